// From the home hub, against a web server on loopback that serves the news picture: receive both
// presents, read the news with its picture, change name and avatar, switch the music off, and find
// everything as left after the game is started again on the same store.
#include <httplib.h>
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>

#include "core/S_d.h"
#include "core/WebServer.h"
#include "options_fixture.h"
#include "platform/display/TextureSource.h"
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
        picture = png_bytes(64, 40);
        server.Get("/kolvex/news/a.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/jpeg");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        old_domain = S_d::domain();
        S_d::domain("http://127.0.0.1:" + std::to_string(port) + "/kolvex/");
        hook_app();

        Value wins = Value::array();
        for (int i = 0; i < 12; ++i) wins.push_back(i == 3 ? 2 : 0);
        S_d::save_data({{"present", Value::array({present(2, "お詫び", 50), present(1, "記念", 100)})},
                        {"news", Value::array({news(1, 12, 24, "冬のイベント", "news/a", true)})},
                        {"apple", 5},
                        {"win_cpu", wins}});
    }
    void TearDown() override {
        server.stop();
        thread.join();
        S_d::domain(old_domain);
        Options_fixture::TearDown();
    }
    void hook_app() {
        app->add_frame_hook([] { WebServer::poll(); });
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

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string picture;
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
