// From the home hub, against the local web server holding two presents and a news row with its
// picture: the device logs in and receives the rows, then by taps receives both presents, reads
// the news with its picture, changes name and avatar, switches the music off, and finds
// everything as left after the game is started again on the same store.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "core/S_d.h"
#include "core/Settings.h"
#include "core/WebServer.h"
#include "options_fixture.h"
#include "platform/display/TextureSource.h"
#include "platform/http/UrlVariables.h"
#include "scenes/Login_merge.h"
#include "scenes/Login_request.h"
#include "support/Local_web_server.h"
#include "utls/Base645.h"
#include "utls/Menu_button.h"
#include "utls/Mozi.h"
#include "utls/Right_number.h"

namespace kolvex::test {
namespace {

std::string png_bytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 140, 200));
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    std::string out;
    if (IMG_SavePNG_RW(s, rw, 0) == 0) out.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

class Home_options : public Options_fixture {
protected:
    void SetUp() override {
        Options_fixture::SetUp();
        Picture_loader::set_fetch({});  // the real fetch through the web server's client
        ASSERT_TRUE(web.running()) << web.log_text();
        old_domain = S_d::domain();
        S_d::domain(web.base_url());
        hook_app();

        // The account exists on the server (under an id of the server's alphabet); the operator then
        // adds the rows and the picture.
        Value wins = Value::array();
        for (int i = 0; i < 12; ++i) wins.push_back(i == 3 ? 2 : 0);
        S_d::save_data({{"id", "H9ME21"}, {"apple", 5}, {"win_cpu", wins}, {Login_merge::kLoginToken, token}});
        ASSERT_TRUE(login(0, "pass1234")) << web.log_text();
        const auto picture = folder / "a.png";
        { std::ofstream(picture, std::ios::binary) << png_bytes(64, 40); }
        ASSERT_EQ(web.admin({"present", "--text", "記念", "--apple", "100"}), 0);
        ASSERT_EQ(web.admin({"present", "--text", "お詫び", "--apple", "50"}), 0);
        ASSERT_EQ(web.admin({"news", "--month", "12", "--day", "24", "--title", "冬のイベント", "--picture", "news/a",
                             "--file", picture.string()}),
                  0);
        // The next start's login brings them into the record, as the root scene merges it.
        const auto reply = login(1, Settings::current().login_password);
        ASSERT_TRUE(reply) << web.log_text();
        Login_context c;
        c.record = S_d::load_record();
        c.card_count = static_cast<int>(S_d::card_data().size());
        const Login_result merged = Login_merge::merge(c, *reply);
        ASSERT_EQ(merged.outcome, Login_outcome::merged);
        S_d::write_record(merged.record);
        ASSERT_EQ(S_d::load_data("present").size(), 2u) << S_d::load_data("present").dump();
        ASSERT_EQ(S_d::load_data("news").size(), 1u) << S_d::load_data("news").dump();
    }
    void TearDown() override {
        S_d::domain(old_domain);
        Options_fixture::TearDown();
    }
    void hook_app() {
        app->add_frame_hook([] { WebServer::poll(); });
    }
    // A login of this device (count 0 registers it) through the game's client; its reply.
    std::optional<platform::UrlVariables> login(long long count, const std::string& password) {
        Login_fields f;
        f.id = S_d::load_data("id").get<std::string>();
        f.login = count;
        f.password = password;
        f.token = token;
        std::optional<platform::UrlVariables> reply;
        bool over = false;
        WebServer::post("login.php", {{"all", Base645::encrypts(Login_request::text(f), S_d::config(7), S_d::config(13))}},
                        [&](const platform::UrlVariables& r) {
                            reply = r;
                            over = true;
                        },
                        [&](const std::string&) { over = true; });
        for (int i = 0; i < 5000 && !over; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            WebServer::poll();
        }
        if (reply && !reply->get("player")) reply.reset();
        return reply;
    }
    // Frames at a pace that lets the server answer within the clock's time-outs.
    bool paced_until(const std::function<bool()>& done) {
        for (int f = 0; f < 3000 && !done(); ++f) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            frames(1);
        }
        return done();
    }
    // The game closed and started again on the same store.
    void restart() {
        title.reset();
        app->juggler().purge();
        app.reset();
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        hook_app();
        title = std::make_shared<Title>();
        app->start([this](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            root->add_child(title);
            return root;
        });
    }

    Local_web_server web;
    const std::string token = Login_request::new_token();
    std::string old_domain;
};

TEST_F(Home_options, PresentsNewsNameAvatarAndSoundSurviveARestart) {
    Optioning& o = open_options();
    tap_named("present");
    tap_named("uketoru_0");
    tap_named("uketoru_0");
    EXPECT_EQ(apple(), 155);
    EXPECT_EQ(o.number_apple->number, 155);
    tap_named("close_present");
    EXPECT_FALSE(o.s_o_button("present")->touchable);

    tap_named("news");
    tap(*o.scroll_button_A[0]);
    ASSERT_TRUE(paced_until([] { return !S_d::exe(); }));
    EXPECT_TRUE(o.load_ok);
    ASSERT_NE(o.picture, nullptr);
    EXPECT_EQ(o.picture->parent(), o.s_window("syosai").get());
    EXPECT_EQ(o.picture->texture()->width(), 64);
    EXPECT_EQ(title->menu_button_A[3]->news_on->parent(), nullptr);
    tap_named("close_syosai");
    tap_named("close_news");

    tap_named("name");
    for (int i = 0; i < 4; ++i) app->send_backspace();
    app->send_text("ユウキ");
    tap_named("name_kettei");
    EXPECT_EQ(o.mozi->text().rfind("ユウキ[", 0), 0u);

    tap_named("chara");
    tap_named("change_chara_4");
    tap_named("close_chara");

    tap_named("sound");
    tap_named("bgm");
    tap_named("close_sound");

    restart();
    Optioning& again = open_options();
    EXPECT_EQ(again.mozi->text().rfind("ユウキ[", 0), 0u);
    EXPECT_EQ(S_d::load_data("chara"), 4);
    EXPECT_EQ(S_d::load_data("apple"), 155);
    EXPECT_TRUE(S_d::load_data("present").empty());
    EXPECT_FALSE(again.s_o_button("present")->touchable);
    tap_named("sound");
    EXPECT_TRUE(shows(*again.s_image("bgm"), "t_nasi"));
    EXPECT_TRUE(shows(*again.s_image("se"), "t_ari"));
    EXPECT_EQ(S_d::load_data("bgm_on"), false);
}

}  // namespace
}  // namespace kolvex::test
