// The start flow against a real kolvex-web started by the test: a fresh store registers and
// reaches home, the same store logs in again as a returning player, and starts offline with the
// server gone; and the login and transfer cases that the server's operator rows bring about.
#include <chrono>
#include <thread>

#include "support/Local_web_server.h"
#include "core/Save_summary.h"
#include "core/Settings.h"
#include "start_fixture.h"

namespace kolvex::test {
namespace {

class StartFlow : public Start_fixture {
protected:
    void SetUp() override {
        Start_fixture::SetUp();
        ASSERT_TRUE(web.running()) << web.log_text();
        web.install_settings();
        S_d::domain(web.base_url());
    }
    void TearDown() override {
        Start_fixture::TearDown();
        Settings::install(previous);
        S_d::domain(previous.web_base);
    }

    // Frames with a little real time each, so the server's replies can arrive.
    bool wait(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            app->step(1);
            if (WebServer::http().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool wait_phase(Top::Phase phase) { return wait([&] { return top->phase() == phase; }); }

    // A first run through the registration to the home hub.
    void register_and_enter(const std::string& name, const std::string& password) {
        start();
        open_registration();
        fill_registration(name, password);
        tap(button("1st_kettei"));
        ASSERT_TRUE(wait_phase(Top::Phase::registered)) << web.log_text();
        ASSERT_TRUE(until([&] { return window_open("2nd"); }));
        tap(button("2nd_kettei"));
        ASSERT_TRUE(until([&] { return home_shown(); }));
    }
    // A returning start to the tap wait.
    void start_returning() {
        start();
        ASSERT_TRUE(wait_phase(Top::Phase::ready)) << web.log_text();
    }
    std::string id() { return S_d::load_data("id").get<std::string>(); }

    Settings previous = Settings::current();
    Local_web_server web;
};

TEST_F(StartFlow, FreshStoreRegistersThenReturnsThenStartsOffline) {
    start();
    ASSERT_TRUE(until_phase(Top::Phase::title));
    EXPECT_TRUE(S_d::erace_trelvik());
    open_registration();
    fill_registration("かいと", "pass1234");
    tap(button("1st_kettei"));
    ASSERT_TRUE(wait_phase(Top::Phase::registered)) << web.log_text();
    ASSERT_TRUE(until([&] { return window_open("2nd"); }));
    tap(button("2nd_kettei"));
    // The loading screen's bar through its three stages.
    std::vector<double> widths;
    ASSERT_TRUE(until([&] {
        widths.push_back(top->bar_width());
        return home_shown();
    }));
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.front(), 0);
    for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]) << i;
    EXPECT_NE(std::find(widths.begin(), widths.end(), 60.0), widths.end()) << "the card atlas ends at 60";
    EXPECT_DOUBLE_EQ(widths.back(), 220);
    EXPECT_NE(top->loading_sprite, nullptr) << "the loading screen covers the home hub when it comes";
    ASSERT_TRUE(until([&] { return top->loading_sprite == nullptr; }, 40)) << "and fades out over 0.5 s";
    const std::string my_id = id();
    EXPECT_EQ(my_id.size(), 6u);
    EXPECT_EQ(my_id.find('m'), std::string::npos);
    EXPECT_EQ(S_d::load_data("first_win"), true);
    EXPECT_EQ(S_d::load_data("login"), 0);

    // Second start: a returning login of the same account.
    start_returning();
    EXPECT_EQ(S_d::load_data("login"), 1);
    EXPECT_EQ(id(), my_id);
    tap(*top->touch_image);
    ASSERT_TRUE(until([&] { return home_shown(); }));

    // Third start with the server gone: offline, straight to the tap wait.
    web.stop();
    start_returning();
    EXPECT_EQ(S_d::load_data("login"), 2);
    tap(*top->touch_image);
    ASSERT_TRUE(until([&] { return home_shown(); }));
}

TEST_F(StartFlow, OperatorRowsReachTheRecordAtTheNextLogin) {
    register_and_enter("なまえ", "pass1234");
    const std::string me = id();
    ASSERT_EQ(web.admin({"present", "--text", "gift", "--apple", "50"}), 0);
    ASSERT_EQ(web.admin({"present", "--text", "card", "--card", "59", "--player", me}), 0);
    ASSERT_EQ(web.admin({"present", "--text", "rate", "--rate", "25", "--player", me}), 0);
    ASSERT_EQ(web.admin({"season", "2"}), 0);
    ASSERT_EQ(web.admin({"news", "--month", "12", "--day", "27", "--title", "hello", "--picture", "news/one"}), 0);
    const int cards_59 = S_d::load_data("card")[59].get<int>();
    start_returning();
    const Value present = S_d::load_data("present");
    ASSERT_EQ(present.size(), 1u) << present.dump();
    EXPECT_EQ(present[0][1], "gift");
    EXPECT_EQ(present[0][2], 50);
    EXPECT_EQ(S_d::load_data("card")[59], cards_59 + 1);
    EXPECT_EQ(S_d::load_data("season"), 2);
    EXPECT_EQ(S_d::load_data("rate"), 1525) << "the present counts after the season's reset";
    ASSERT_EQ(S_d::load_data("news").size(), 1u);
    EXPECT_EQ(S_d::load_data("news")[0][3], "hello");
    // Nothing is delivered twice.
    start_returning();
    EXPECT_EQ(S_d::load_data("present").size(), 1u);
    EXPECT_EQ(S_d::load_data("card")[59], cards_59 + 1);
}

TEST_F(StartFlow, ServerFlagsBanRefuseAndRequireAnUpdate) {
    register_and_enter("なまえ", "pass1234");
    const std::string me = id();
    ASSERT_EQ(web.admin({"flag", "--player", me, "--flag", "ban"}), 0);
    start_returning();
    EXPECT_EQ(S_d::load_data("ban"), true);

    ASSERT_EQ(web.admin({"min-version", "--android", "99"}), 0);
    start();
    ASSERT_TRUE(wait_phase(Top::Phase::stopped));
    EXPECT_NE(top->update_window, nullptr);
    ASSERT_EQ(web.admin({"min-version", "--android", "1"}), 0);

    ASSERT_EQ(web.admin({"flag", "--player", me, "--flag", "can_not"}), 0);
    start();
    ASSERT_TRUE(wait_phase(Top::Phase::stopped));
    EXPECT_NE(top->s_window_top("cant_use"), nullptr);
}

TEST_F(StartFlow, ARestoreBringsBackTheUploadedProgress) {
    register_and_enter("なまえ", "pass1234");
    S_d::change_apple(77);
    S_d::set_rate(1666);
    Save_summary::upload_my_data();
    ASSERT_TRUE(wait([] { return WebServer::http().pending() == 0; }));
    S_d::change_apple(-77);
    S_d::set_rate(1400);
    ASSERT_EQ(web.admin({"flag", "--player", id(), "--flag", "god"}), 0);
    start_returning();
    EXPECT_EQ(S_d::load_data("apple"), 77);
    EXPECT_EQ(S_d::load_data("rate"), 1666);
}

TEST_F(StartFlow, ATransferMovesTheProgressAndTheAccountsSecret) {
    // Device A: an account with uploaded progress.
    register_and_enter("あ", "movepass1");
    const std::string a_id = id();
    S_d::change_apple(40);
    S_d::set_rate(1590);
    Save_summary::upload_my_data();
    ASSERT_TRUE(wait([] { return WebServer::http().pending() == 0; }));
    const Value a_record = S_d::load_record();
    stop();

    // Device B: its own account, then the transfer of A's.
    S_d::local_store(nullptr);
    std::filesystem::remove_all(folder_);
    open_store();
    register_and_enter("び", "bpass123");
    const std::string b_id = id();
    start_returning();
    tap(button("data_move"));
    ASSERT_TRUE(until([&] { return window_open("3rd"); }));
    type(*top->text_input3, a_id);
    type(*top->text_input4, "wrongpass");
    tap(button("3rd_kettei"));
    ASSERT_TRUE(wait([&] { return top->s_image("a4")->alpha > 0; })) << "a wrong password";
    ASSERT_TRUE(until([] { return !S_d::exe(); }, 200));
    top->text_input4->set_text("");
    type(*top->text_input4, "movepass1");
    tap(button("3rd_kettei"));
    ASSERT_TRUE(wait([&] { return window_open("4th"); })) << web.log_text();
    EXPECT_EQ(S_d::load_data("apple"), 40);
    EXPECT_EQ(S_d::load_data("rate"), 1590);
    EXPECT_EQ(id(), b_id) << "the device keeps its own id";

    // A's old device no longer logs in with its secret: it starts offline.
    S_d::write_record(a_record);
    start_returning();
    EXPECT_NE(web.log_text().find("device token does not match"), std::string::npos);
}

}  // namespace
}  // namespace kolvex::test
