// The replay window and the ranking window on a home hub, driven by synthetic touches against a
// scripted web server.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "core/WebServer.h"
#include "home/home_fixture.h"
#include "scenes/Ranking.h"
#include "scenes/Replay_button.h"
#include "scenes/Replaying.h"
#include "utls/New_button.h"
#include "utls/Text_input.h"

namespace kolvex::test {
namespace {

// The window tests run on a home hub whose web transport is replaced by a scripted one: it stores
// every request and answers at once from reply, or fails if fail_transport is set. A test sets the
// script first, then opens a window or touches it, and checks both what was sent and what is
// shown. Windows get a closing callback that frees the S_d::exe lock, and most tests check that
// lock, since a lock left set would block the screen. The Ranks cases need no screen and call
// Ranking::ranks directly.
struct Request {
    std::string page;
    platform::HttpClient::Fields fields;
};

class Screens : public Home_fixture {
protected:
    // The transport is in place before start_home, so a request sent while the hub starts would be
    // recorded too; the tests that expect exactly one request rely on there being none.
    void SetUp() override {
        Home_fixture::SetUp();
        for (const char* key : {"replay_win", "replay_lose", "replay_draw"})
            G_d::asset_manager_1()->add_texture(key, platform::Texture::solid(220, 70, 0x80A0C0));
        // The callbacks run inside the request call itself, so a test can check the outcome right
        // after the tap without waiting for frames. Either callback may be empty and is tested
        // before use.
        WebServer::set_transport([this](const std::string& page, const platform::HttpClient::Fields& fields,
                                        WebServer::Done done, WebServer::Failed failed) {
            requests.push_back({page, fields});
            if (fail_transport) {
                if (failed) failed("scripted failure");
            } else if (done) {
                done(platform::UrlVariables::decode(reply));
            }
        });
        start_home();
    }
    // The transport lambda holds this fixture's pointer, so it is replaced before the fixture goes
    // away; a later request would otherwise call into a dead object.
    void TearDown() override {
        WebServer::set_transport({});
        Home_fixture::TearDown();
    }

    void touch(double x, double y, double hold_seconds, double dx = 0, double dy = 0) {
        app->inject_touch(1, platform::TouchPhase::began, x, y);
        frames(1);
        // A frame counts as 0.02 s, so 0.2 s is 10 frames: the one already run after the touch
        // began, plus hold - 1 = 9 below. A slide spends one frame more.
        const int hold = static_cast<int>(hold_seconds / 0.02);
        if (dx != 0 || dy != 0) {
            app->inject_touch(1, platform::TouchPhase::moved, x + dx, y + dy);
            frames(1);
        }
        if (hold > 1) frames(hold - 1);
        app->inject_touch(1, platform::TouchPhase::ended, x + dx, y + dy);
        frames(1);
    }
    // 0.02 s is a single frame, so the finger lifts right after the frame in which it went down.
    void tap(double x, double y) { touch(x, y, 0.02); }

    // A saved replay list entry.
    static Value entry(const std::string& type, const std::string& id, const std::string& result) {
        // The position carries the meaning: index 0 is the type, 1 the id and 2 the result, as the
        // list test relies on when it reads list[i][1].
        return Value::array({type, id, result, "Opponent", "3/14 9:05"});
    }

    std::vector<Request> requests;
    // Read when a request arrives, so a test can change it between two requests. It must be in
    // URL-encoded name=value form, because the transport decodes it.
    std::string reply;
    bool fail_transport = false;
};

// ---- replays --------------------------------------------------------------------------------

TEST_F(Screens, ReplayListShowsTheSavedEntriesInOrderAtMostTenWithTheirLocks) {
    Value list = Value::array();
    // Twelve entries, two more than the window shows. The ids repeat after ten, so entries 10 and
    // 11 carry r0000 and r0001 again; types cycle in threes and results alternate.
    for (int i = 0; i < 12; ++i) list.push_back(entry(i % 3 == 0 ? "rate" : i % 3 == 1 ? "free" : "friend", "r000" + std::to_string(i % 10), i % 2 ? "敗北" : "勝利"));
    // Locks are kept apart from the list, as an array of ids; here only the fourth entry is
    // locked.
    S_d::save_data({{"replay", list}, {"replay_save", Value::array({"r0003"})}});
    auto window = open_replays(*title, *title, [] { S_d::exe(false); });
    ASSERT_EQ(window->replay_button_A.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& b = window->replay_button_A[i];
        EXPECT_EQ(b->name, "replay_" + std::to_string(i));
        EXPECT_EQ(b->id, list[i][1]);
        EXPECT_EQ(b->x, i % 2 == 0 ? 126 : 354) << "even entries on the left";
        EXPECT_EQ(b->locking, b->id == "r0003");
    }
    EXPECT_EQ(window->replay_button_A[0]->field->text(), "レート戦 3/14 9:05\nvs Opponent\nID:r0000");
}

TEST_F(Screens, AHoldTogglesTheLockAndATapFillsTheInput) {
    S_d::save_data({{"replay", Value::array({entry("free", "fAAAA", "引分"), entry("rate", "rBBBB", "勝利")})},
                    {"replay_save", Value::array()}});
    auto window = open_replays(*title, *title, [] { S_d::exe(false); });
    auto& first = *window->replay_button_A[0];

    touch(126, 345, 0.2);  // lifted between 0.15 s and 0.31 s: the toggle still runs
    // With the 11 frames of the touch this reaches about 0.42 s after it began, past the 0.31 s at
    // which the toggle is done.
    frames(10);
    EXPECT_TRUE(first.locking);
    EXPECT_TRUE(first.key->visible);
    // The lock must reach the saved data and not just the button, or it would be lost when the
    // window is opened again.
    EXPECT_EQ(S_d::load_data("replay_save"), Value::array({"fAAAA"}));
    EXPECT_EQ(window->text_input_id->text(), "") << "a hold does not fill the input";

    touch(126, 345, 0.5);  // a long hold unlocks again
    EXPECT_FALSE(first.locking);
    EXPECT_EQ(S_d::load_data("replay_save"), Value::array());

    touch(126, 345, 0.5, 30, 0);  // slid away: neither
    EXPECT_FALSE(first.locking);
    EXPECT_EQ(window->text_input_id->text(), "");

    tap(354, 345);
    // Long enough that a toggle wrongly started by the tap would have shown by now.
    frames(20);
    EXPECT_EQ(window->text_input_id->text(), "rBBBB");
    EXPECT_FALSE(window->replay_button_A[1]->locking) << "a tap leaves the lock as it was";
    EXPECT_FALSE(S_d::exe());
}

// Two separate guards are covered: the check made on the tap, which catches the empty input, and
// the disabled button, which catches a non-empty id of the wrong length.
TEST_F(Screens, WatchWithAnInvalidIdSendsNothingAndReleasesTheLock) {
    auto window = open_replays(*title, *title, [] { S_d::exe(false); });
    tap(390, 220);  // enabled while the input is empty; the test of the tap fails
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(S_d::exe());
    frames(15);
    EXPECT_GT(window->s_image("t_replay_3")->alpha, 0) << "the invalid-id message blinks";
    window->text_input_id->set_text("r12345");
    EXPECT_FALSE(window->watch_button->touchable) << "six characters keep Watch disabled";
}

// The message is the name of the image that has to become visible for this reply.
struct Reply_case {
    const char* name;
    bool fail_transport;
    std::string reply;
    const char* message;
};
void PrintTo(const Reply_case& c, std::ostream* os) { *os << c.name; }

class Bad_replies : public Screens, public ::testing::WithParamInterface<Reply_case> {};

TEST_P(Bad_replies, BlinkTheirMessageReleaseTheLockAndPlayNothing) {
    const Reply_case& c = GetParam();
    fail_transport = c.fail_transport;
    reply = c.reply;
    auto window = open_replays(*title, *title, [] { S_d::exe(false); });
    // A well-formed id, so the tap gets past the window's own check and the failure can come only
    // from the reply.
    window->text_input_id->set_text("k1234567890123456");
    tap(390, 220);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].page, "replay.php");
    EXPECT_EQ(requests[0].fields, (platform::HttpClient::Fields{{"id", "k1234567890123456"}, {"type", "friend_battle"}}));
    // Checked without running a frame: the scripted answer has already arrived inside the tap.
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(S_d::replay());
    frames(15);
    EXPECT_GT(window->s_image(c.message)->alpha, 0);
    // Two more seconds of frames, so that a battle started by mistake would have time to appear.
    frames(100);
    EXPECT_FALSE(title->battle);
}

// Only no_result, a proper answer from the server, has a message of its own. A failed transport,
// broken JSON, a missing variable and a row that cannot be played all share the cannot-connect
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bad_replies,
    ::testing::Values(Reply_case{"transport_failure", true, "", "t_cannot_connect"},
                      Reply_case{"no_result", false, "replay=no_result", "t_replay_4"},
                      Reply_case{"not_a_row_set", false, "replay=%5Bnot+json", "t_cannot_connect"},
                      Reply_case{"variable_missing", false, "result=ok", "t_cannot_connect"},
                      Reply_case{"record_with_a_bad_deck", false,
                                 "replay=%5B%7B%22seed%22%3A1%2C%22win%22%3A0%2C%22p0_deck%22%3A%5B9%5D%7D%5D",
                                 "t_cannot_connect"}),
    [](const ::testing::TestParamInfo<Reply_case>& info) { return std::string(info.param.name); });

TEST_F(Screens, AReplyWithRowsPlaysTheLastRow) {
    Value good = Value::object();
    good["seed"] = 4321;
    good["win"] = 1;
    good["name"] = "f9999";
    good["p0_jewel"] = 1;
    good["p1_jewel"] = 2;
    // Copy counts again: 1 + 12 * 2 = 25 cards, so the deck is accepted.
    good["p0_deck"] = Value::parse("[1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]");
    good["p1_deck"] = good["p0_deck"];
    // Two empty mulligan lists and no action after them are enough for the battle to start.
    good["phase"] = Value::parse("[[], []]");
    Value first = good;
    // The rows differ only in their seed, so the seed of the running battle tells which one was
    // chosen.
    first["seed"] = 11;
    reply = "replay=" + platform::UrlVariables::escape(Value::array({first, good}).dump());
    auto window = open_replays(*title, *title, [] { S_d::exe(false); });
    window->text_input_id->set_text("f9999");
    tap(390, 220);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields[1].second, "free_battle");
    EXPECT_TRUE(S_d::replay());
    EXPECT_TRUE(S_d::exe()) << "the lock stays set while the replay starts";
    ASSERT_TRUE(run_until([&] { return title->battle != nullptr; }, 200));
    EXPECT_EQ(B_d::seed(), 4321);
}

// ---- ranking --------------------------------------------------------------------------------

struct Rank_case {
    // Ratings are Values and not ints because they may come as numbers, as text or as null.
    const char* name;
    std::vector<Value> rates;
    std::vector<int> ranks;
};
void PrintTo(const Rank_case& c, std::ostream* os) { *os << c.name; }

class Ranks : public ::testing::TestWithParam<Rank_case> {};

// A row shares the rank of the row directly above it if their ratings are equal; otherwise its
// rank is its own position. So 1700, 1500, 1500, 1400 gives 1, 2, 2, 4.
TEST_P(Ranks, FollowTheRunRule) { EXPECT_EQ(Ranking::ranks(GetParam().rates), GetParam().ranks); }

// Ranks follow the given order without sorting: 1400 listed first stays 1. Two null ratings do not
// tie with each other, and the last 1500 does not tie with the first because they are not
// neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranks,
    ::testing::Values(Rank_case{"tie_in_second_place", {1700, 1500, 1500, 1400}, {1, 2, 2, 4}},
                      Rank_case{"tie_at_the_top", {1800, 1800, 1600}, {1, 1, 3}},
                      Rank_case{"server_order_kept", {1400, 1700, 1700, 1500}, {1, 2, 2, 4}},
                      Rank_case{"ratings_as_text", {"1500", "1500", 1500.0, "1400"}, {1, 1, 1, 4}},
                      Rank_case{"unreadable_rating_stands_alone", {1500, Value(), Value(), 1500}, {1, 2, 3, 4}},
                      Rank_case{"empty", {}, {}}),
    [](const ::testing::TestParamInfo<Rank_case>& info) { return std::string(info.param.name); });

std::string ranking_reply(const std::vector<int>& rates) {
    Value rows = Value::array();
    for (std::size_t i = 0; i < rates.size(); ++i) rows.push_back({{"rate", rates[i]}, {"name", "p" + std::to_string(i)}});
    return "ranking=" + platform::UrlVariables::escape(rows.dump());
}

// Counts the layer's images by name; each comparison adds 0 or 1.
int crowns(const Ranking& r, int rank) {
    int n = 0;
    for (const auto& image : r.layer->image_A) n += image->name == "crown_" + std::to_string(rank);
    return n;
}

TEST_F(Screens, RankingListsEveryRowWithSharedRanksAndCrowns) {
    std::vector<int> rates{1800, 1800, 1600, 1500};
    // Adds 1400 down to 1385, all different, which makes 20 rows whose only tie is at the top.
    for (int i = 0; i < 16; ++i) rates.push_back(1400 - i);
    reply = ranking_reply(rates);
    // Sets the lock by hand as if a button had opened the window, so that its release can be
    // observed.
    S_d::exe(true);
    auto window = open_ranking(*title, *title, [] { S_d::exe(false); });
    EXPECT_FALSE(S_d::exe());
    ASSERT_TRUE(window->name_column);
    const std::string ranks = window->rank_column->text();
    EXPECT_EQ(std::count(ranks.begin(), ranks.end(), '\n'), 20) << "all 20 rows, beyond the frame's 15";
    // Cutting before the first "4位" leaves the first three lines: the two 1800s share rank 1, so
    // 1600 takes rank 3 and no row has rank 2.
    EXPECT_EQ(ranks.substr(0, ranks.find("4位")), "1位\n1位\n3位\n");
    EXPECT_EQ(crowns(*window, 1), 2);
    EXPECT_EQ(crowns(*window, 2), 0);
    EXPECT_EQ(crowns(*window, 3), 1);

    reply = ranking_reply({1700, 1500, 1500, 1400});
    S_d::exe(true);
    // Asks again in the same window. Rank 1 crowns must drop from two to one, which shows that the
    // first table's images are removed and not drawn over.
    window->make_ranking();
    EXPECT_EQ(window->requests, 2);
    EXPECT_EQ(window->rank_column->text(), "1位\n2位\n2位\n4位\n") << "the second table replaces the first";
    EXPECT_EQ(crowns(*window, 2), 2);
    EXPECT_EQ(crowns(*window, 1), 1);
}

TEST_F(Screens, RankingFailuresShowTheCannotConnectTextsAndReleaseTheLock) {
    // The first pass fails in the transport, which ignores reply; the second delivers a reply
    // whose JSON is broken. Both have to end the same way.
    for (const bool transport : {true, false}) {
        fail_transport = transport;
        reply = "ranking=%7Bbroken";
        S_d::exe(true);
        auto window = open_ranking(*title, *title, [] { S_d::exe(false); });
        EXPECT_FALSE(S_d::exe());
        EXPECT_TRUE(window->s_image("t_cannot_connect") == nullptr);  // kept in the layer
        EXPECT_TRUE(window->layer->s_image("t_cannot_connect"));
        EXPECT_FALSE(window->name_column);
        // Takes the window off the hub before the next one is opened.
        window->remove_from_parent();
    }
    fail_transport = false;
    // An empty ranking is a valid answer and no failure: the columns are created, only without
    // text.
    reply = "ranking=no_result";
    S_d::exe(true);
    auto empty = open_ranking(*title, *title, [] { S_d::exe(false); });
    EXPECT_FALSE(S_d::exe());
    ASSERT_TRUE(empty->rank_column);
    EXPECT_EQ(empty->rank_column->text(), "") << "the bare frame";
}

}  // namespace
}  // namespace kolvex::test
