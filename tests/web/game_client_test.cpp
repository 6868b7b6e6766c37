// The game's own web client against the real server: a first login, the save-summary upload on
// going to the background, and a replay record posted and read back as the options screen does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/Save_summary.h"
#include "core/WebServer.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "support/Local_web_server.h"
#include "utls/Base645.h"

namespace kolvex::test {
namespace {

// Points the game's global state, its local store and its server address, at a temporary folder
// and a local server for the length of one test.
class Game_client : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.log_text();
        // The process id keeps parallel runs apart, and the removal below clears anything left by
        // an earlier run that had the same id.
        folder_ = std::filesystem::temp_directory_path() / ("kolvex-web-client-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder_));
        S_d::domain(server.base_url());
        platform::LogCapture quiet;  // no tables here, only the configuration rows from the settings
        S_d::parse_tables([](std::string_view) { return std::string_view(); });
    }
    void TearDown() override {
        // The store is global and would outlive the test, so it is detached before its folder is
        // deleted.
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Takes both keys from the game's own configuration rows, so the test scrambles as the client
    // does. Decrypting a reply further down needs just the first of them, row 7.
    static std::string scramble(const std::string& plain) {
        return Base645::encrypts(plain, S_d::crypt_data()[7][1].get<std::string>(),
                                 S_d::crypt_data()[13][1].get<std::string>());
    }

    // Posts through the game's client and polls it like the frame loop until the reply is in.
    platform::UrlVariables exchange(const std::string& page, const platform::HttpClient::Fields& fields) {
        platform::UrlVariables reply;
        bool done = false;
        // Either callback sets done, so the check after pump() fails when no answer came at all,
        // while a failed request is reported with its own reason.
        WebServer::post(
            page, fields,
            [&](const platform::UrlVariables& r) {
                reply = r;
                done = true;
            },
            [&](const std::string& reason) {
                ADD_FAILURE() << page << ": " << reason;
                done = true;
            });
        pump();
        EXPECT_TRUE(done) << page;
        return reply;
    }
    // Waits until no request is pending or ten seconds have passed, so a server that hangs fails
    // the test instead of blocking it. It watches the client's request count, not a callback, and
    // therefore also serves uploads the game starts by itself.
    void pump() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (WebServer::http().pending() > 0 && std::chrono::steady_clock::now() < end) {
            WebServer::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Local_web_server server;
    std::filesystem::path folder_;
};

// The steps build on each other: the login creates the account, the local record must exist before
// the upload can summarise it, and the transfer can return a summary once the upload has arrived.
TEST_F(Game_client, LogsInUploadsAndWatchesAReplay) {
    const auto login = exchange("login.php", {{"all", scramble("QWERTY 0 100 100 pass1234 7654321")}});
    const Value player = S_d::network_data(login, "player");
    ASSERT_EQ(player.size(), 1u);
    // network_data yields real numbers here, so the rate compares with 1500 and not with a text.
    EXPECT_EQ(player[0]["rate"], 1500);
    EXPECT_TRUE(S_d::network_data(login, "present").empty());
    ASSERT_EQ(S_d::network_data(login, "version").size(), 1u);

    S_d::write_record(Save_record::first_record("QWERTY", "プレイヤー", 1, 4));
    // These values differ from the starting rate of 1500, so the comparison below cannot pass on
    // an untouched account.
    S_d::save_data({{"money", 321}, {"rate", 1544}});
    Save_summary::upload_my_data();
    // upload_my_data() offers no callback here, so the queue is drained before the transfer asks
    // for the copy.
    pump();
    // The server now holds that summary: the account transfer gives it back.
    const auto moved = exchange("data_move.php", {{"id", scramble("QWERTY pass1234")}});
    ASSERT_TRUE(moved.has("zenbu")) << server.log_text();
    const std::string inner = Base645::decrypt(*moved.get("zenbu"), S_d::crypt_data()[7][1].get<std::string>());
    EXPECT_EQ(inner.substr(3), Save_summary::text());

    // Every field is sent as text, the lists as JSON; on the way back seed is a number and phase
    // and the decks are parsed lists.
    const platform::HttpClient::Fields record = {
        {"type", "free"},   {"name", "f2Kq8"},    {"phase", "[[],[5],[1,0,7,1,0],[14,1]]"},
        {"win", "1"},       {"seed", "4321"},     {"finish_type", "surrender"},
        {"room", "none"},   {"p0_id", "ASDFGH"},  {"p0_chara", "1"},
        {"p0_deck", "[0,2,2]"}, {"p0_jewel", "1"}, {"p0_name", "相手"},
        {"p0_rate", "1500"}, {"p1_id", "QWERTY"}, {"p1_chara", "0"},
        {"p1_deck", "[2,0,1]"}, {"p1_jewel", "2"}, {"p1_name", "プレイヤー"},
        {"p1_rate", "1544"}};
    exchange("battle.php", record);
    // The record was posted with type "free" but is fetched with "free_battle".
    const auto fetched = exchange("replay.php", {{"id", "f2Kq8"}, {"type", "free_battle"}});
    const Value rows = S_d::network_data(fetched, "replay");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["seed"], 4321);
    EXPECT_EQ(rows[0]["p1_id"], "QWERTY");
    EXPECT_EQ(rows[0]["phase"], Value::parse("[[],[5],[1,0,7,1,0],[14,1]]"));
    EXPECT_EQ(rows[0]["p0_deck"], Value::parse("[0,2,2]"));
    EXPECT_EQ(rows[0]["p1_name"], "プレイヤー");
    // One differing letter in the name must give an empty list, not a near match or an error.
    EXPECT_TRUE(S_d::network_data(exchange("replay.php", {{"id", "f2Kq9"}, {"type", "free_battle"}}), "replay").empty());
}

}  // namespace
}  // namespace kolvex::test
