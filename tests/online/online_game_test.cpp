// The online battle from the battle tab, as a player plays it: the home screen on a headless stage
// is driven by synthetic touches only (the kind's button, the room password, the mulligan, the turn
// end, the battle menu's surrender, the result panel's way out) against a peer device of the duel
// in a thread of its own, through a real backend service and web server. Also the waiting window's
// cancel and its failure window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "battle/B_d.h"
#include "battling/battle_tab_fixture.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "core/WebServer.h"
#include "network/Matching_battle.h"
#include "platform/backend/BackendClient.h"
#include "scenes/Battle.h"
#include "scenes/Battle_menu.h"
#include "scenes/Online_duel.h"
#include "support/Local_web_server.h"
#include "support/backend_server.h"
#include "support/find_named.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Text_input.h"

namespace kolvex {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPeerSeed = 7;
constexpr int room_open_frames = 40;  // the waiting window unfolds in 0.6 s
// The room password the duel's device uses for this seed ("d" and five letters of it).
std::string peer_room_password() {
    std::string p = "d";
    int n = kPeerSeed;
    for (int i = 0; i < 5; ++i, n /= 26) p += static_cast<char>('a' + n % 26);
    return p;
}

class OnlineGame : public BattleTabFixture {
protected:
    void SetUp() override {
        BattleTabFixture::SetUp();
        saved_settings_ = Settings::current();
        record["ban"] = false;
        record["id"] = "T3STAB";  // of the id alphabet, as the web server hands them out
        S_d::gs(nullptr);
        S_d::gs_request(nullptr);
        S_d::gs_connecting(false);
        S_d::battle_mode(-2);
        S_d::room_id(nullptr);
        app->add_frame_hook([] { WebServer::poll(); });
    }

    void TearDown() override {
        stop_ = true;
        if (peer_.joinable()) peer_.join();
        BattleTabFixture::TearDown();
        S_d::gs(nullptr);
        S_d::gs_request(nullptr);
        S_d::gs_connecting(false);
        Settings::install(saved_settings_);
    }

    // Both servers on free ports; the game's settings point at them.
    void start_servers(int grace_ms = 2000) {
        backend_.grace_ms = grace_ms;
        ASSERT_TRUE(backend_.start());
        ASSERT_TRUE(web_.running());
        Settings s = saved_settings_;
        s.web_base = web_.base_url();
        s.backend_endpoint = backend_.endpoint();
        s.backend_api_secret = backend_.api_secret();
        Settings::install(s);
        S_d::domain(web_.base_url());
    }

    void start_peer(const std::string& mode) {
        Duel_options o;
        o.seed = kPeerSeed;
        o.mode = mode;
        o.settings = Settings::current();
        o.stop = &stop_;
        peer_ = std::thread([this, o] { peer_outcome_ = play_online_device(o, 0); });
    }

    // Frames at a pace the servers can answer in, until `done` holds; false after `seconds`.
    bool live_until(const std::function<bool()>& done, double seconds) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        while (!done()) {
            if (Clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void tap_at(double x, double y, int after = 20) {
        app->tap(x, y);
        frames(after);
    }

    static platform::DisplayObject* find(platform::DisplayObject* root, const std::string& name) {
        return test::find_named(root, name);
    }

    bool battle_shown() const {
        return title->battle && title->mode_A.size() == 1 && title->mode_A[0] == B_d::total_sprite() &&
               title->mode_A[0]->parent();
    }
    static bool own_turn_open() {
        return !S_d::exe() && B_d::mover() == B_d::player() && B_d::now_phase() > 2 &&
               static_cast<int>(B_d::phase().size()) <= B_d::now_phase();
    }

    // From the home screen to the online battle shown: the kind's button (and the room password),
    // the peer started, the found state, the swap.
    void tap_into_battle(const char* button, const char* peer_mode) {
        Battling& t = tab();
        const bool room = std::string(button) == "battle_friend";
        tap(*t.s_sprite(button), room ? room_open_frames : 5);
        if (room) {
            ASSERT_FALSE(S_d::exe()) << "the room window leaves the lock free for typing";
            ASSERT_TRUE(t.text_input->parent()) << "the password input is in the room window";
            tap(*t.text_input, 5);
            EXPECT_TRUE(t.text_input->focused());
            t.text_input->set_text("");
            t.text_input->type(peer_room_password());
            tap(*t.s_button("friend_kettei"), 5);
        }
        EXPECT_TRUE(S_d::exe()) << "the search holds the lock";
        EXPECT_FALSE(t.s_button("net_cancel")->touchable) << "no cancel before the own challenge exists";
        start_peer(peer_mode);
        ASSERT_TRUE(live_until([&] { return t.s_image("found_opponent")->parent() != nullptr; }, 40))
            << "the tab never found the peer";
        if (room) {
            EXPECT_EQ(S_d::friend_room(), peer_room_password()) << "the password is remembered";
        }
        ASSERT_TRUE(live_until([&] { return battle_shown(); }, 30)) << "the battle screen never replaced the tab";
    }

    // The mulligan kept by the decide button, then the first own turn ended by its button.
    void keep_hand_and_end_a_turn() {
        const auto P = static_cast<std::size_t>(B_d::player());
        ASSERT_TRUE(live_until([&] { return B_d::hand_A[P].size() == 4 && !S_d::exe(); }, 30)) << "no mulligan";
        tap_at(435, 360);
        ASSERT_TRUE(live_until([&] { return B_d::now_phase() >= 2; }, 30)) << "the peer's mulligan list never came";
        ASSERT_TRUE(live_until([&] { return own_turn_open() || title->battle->ended(); }, 60));
        ASSERT_FALSE(title->battle->ended());
        const std::size_t logged = B_d::phase().size();
        tap_at(435, 360);
        ASSERT_TRUE(live_until([&] { return B_d::phase().size() > logged; }, 10)) << "the turn end was not logged";
    }

    // The web server's record under a replay id: its name, "none", or why the fetch failed. The
    // upload is a request of its own that may still be on its way: a few fetches, a moment apart.
    std::string stored_record(const std::string& id, const std::string& kind) {
        std::string stored;
        for (int attempt = 0; attempt < 10; ++attempt) {
            stored.clear();
            WebServer::post("replay.php", {{"id", id}, {"type", kind + "_battle"}},
                            [&](const platform::UrlVariables& reply) {
                                const Value rows = S_d::network_data(reply, "replay");
                                stored = rows.is_array() && rows.size() == 1 ? rows[0]["name"].get<std::string>() : "none";
                            },
                            [&](const std::string& why) { stored = "failed: " + why; });
            if (!live_until([&] { return !stored.empty(); }, 10)) return "no answer";
            if (stored != "none") return stored;
            live_until([] { return false; }, 0.2);
        }
        return stored;
    }

    // The result panel's way out, back to the battle tab.
    void leave_by_the_result_panel() {
        ASSERT_TRUE(live_until([&] { return title->battle->menu->result_shown(); }, 10));
        platform::DisplayObject* close = find(title->battle->menu->end_panel().get(), "close_game");
        ASSERT_NE(close, nullptr);
        const platform::Rect r = close->bounds_in(nullptr);
        tap_at(r.x + r.width / 2, r.y + r.height / 2, 5);
        ASSERT_TRUE(live_until([&] { return !title->battle && !S_d::exe(); }, 10));
        EXPECT_NO_THROW(tab());
        EXPECT_EQ(title->s_sprite("menu")->parent(), title.get());
    }

    Settings saved_settings_;
    test::Backend_server backend_;
    test::Local_web_server web_;
    std::atomic<bool> stop_{false};
    std::thread peer_;
    Duel_outcome peer_outcome_;
};

struct Kind_case {
    const char* name;
    const char* peer_mode;  // the duel's mode
    const char* button;     // the battle tab's kind
    const char* kind;       // connect_type and the replay list's kind
    int rate_after;         // the saved rating once the battle is lost
};
void PrintTo(const Kind_case& c, std::ostream* os) { *os << c.name; }

class OnlineGameKinds : public OnlineGame, public testing::WithParamInterface<Kind_case> {};

TEST_P(OnlineGameKinds, TheTabFindsThePeerAndTheBattleIsPlayedByTapsToItsRecords) {
    const Kind_case& c = GetParam();
    start_servers();
    open_home();
    ASSERT_NO_FATAL_FAILURE(tap_into_battle(c.button, c.peer_mode));
    EXPECT_EQ(S_d::battle_mode(), 20);
    EXPECT_EQ(S_d::connect_type(), c.kind);
    const Value pair = S_d::load_data(std::string("battle_") + c.kind);
    ASSERT_TRUE(pair.is_array());
    EXPECT_EQ(pair[0], 1) << "the battle is counted when it starts";
    EXPECT_EQ(S_d::load_data("rate"), c.rate_after) << "a ranked loss is booked when the battle starts";

    // One own turn ended by its button, then the surrender from the battle menu on the next.
    ASSERT_NO_FATAL_FAILURE(keep_hand_and_end_a_turn());
    const auto P = static_cast<std::size_t>(B_d::player());
    const int turn = B_d::now_turn();
    ASSERT_TRUE(live_until([&] { return (own_turn_open() && B_d::now_turn() > turn) || title->battle->ended(); }, 60))
        << "the peer's turn never came back";
    ASSERT_FALSE(title->battle->ended()) << "the peer won early; the seed no longer gives a surrender";
    tap_at(430, 31);
    platform::DisplayObject* give_up = find(B_d::total_sprite().get(), "surrender");
    ASSERT_NE(give_up, nullptr);
    const platform::Rect g = give_up->bounds_in(nullptr);
    tap_at(g.x + g.width / 2, g.y + g.height / 2, 5);
    ASSERT_TRUE(live_until([&] { return title->battle->ended(); }, 10));
    EXPECT_EQ(title->battle->result_loser(), B_d::player());
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_TRUE(S_d::room_id().is_null());

    // The peer took the surrender, won and uploaded the battle.
    peer_.join();
    EXPECT_EQ(peer_outcome_.error, "");
    EXPECT_EQ(peer_outcome_.loser, static_cast<int>(P));
    EXPECT_EQ(peer_outcome_.finish, "surrender");
    // The surrender ends the peer's battle wherever its animations are (a turn start may still be
    // running there), so the two end states need not match; the lockstep itself refused nothing.
    EXPECT_EQ(peer_outcome_.refused, 0) << "the peer refused an entry or a message of this game";
    EXPECT_GE(peer_outcome_.entries, static_cast<std::size_t>(B_d::now_phase())) << "the peer took every entry run here";
    EXPECT_TRUE(peer_outcome_.uploader);
    EXPECT_EQ(peer_outcome_.stored, "yes");

    const Value list = S_d::load_data("replay");
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0][0], c.kind);
    EXPECT_EQ(list[0][1], peer_outcome_.replay) << "both devices name the same record";
    EXPECT_EQ(list[0][2], "敗北");
    EXPECT_EQ(list[0][3], "duel0");
    EXPECT_EQ(S_d::load_data("rate"), c.rate_after) << "the booked loss stays";
    EXPECT_EQ(S_d::load_data(std::string("battle_") + c.kind), pair) << "no win counted";
    if (std::string(c.kind) == "rate") {
        const std::string line = "レートが " + std::to_string(c.rate_after - 1500) + " 変化しました";
        EXPECT_NE(title->battle->result_text.find(line), std::string::npos) << title->battle->result_text;
    }
    EXPECT_EQ(stored_record(peer_outcome_.replay, c.kind), peer_outcome_.replay) << web_.log_text();
    leave_by_the_result_panel();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnlineGameKinds,
                         testing::Values(Kind_case{"ranked", "rate", "battle_rate", "rate", 1500 + S_d::rate_calc(1500, 1500)[1]},
                                         Kind_case{"free", "free", "battle_free", "free", 1500},
                                         Kind_case{"room", "room", "battle_friend", "friend", 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineGame, ACancelOnceTheOwnChallengeWaitsClosesTheWindowAndStopsTheSearch) {
    start_servers();
    open_home();
    Battling& t = tab();
    tap(*t.s_sprite("battle_free"), 5);
    ASSERT_TRUE(live_until([] { return S_d::battle_mode() == 1 && !S_d::exe(); }, 30)) << "the own challenge never waited";
    auto cancel = t.s_button("net_cancel");
    EXPECT_TRUE(cancel->touchable) << "the cancel is back once the own challenge waits";
    EXPECT_TRUE(S_d::room_id().is_string());
    tap(*cancel, 40);
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_TRUE(S_d::room_id().is_null());
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(t.s_window("net_battle")->parent()) << "the window is closed";
    EXPECT_TRUE(t.s_window("online")->parent()) << "the online page is back";
    // The matchmaker does not search again after its patience: the match is over.
    const std::size_t waited = network::Matching_battle::kHostPatienceFrames + network::Matching_battle::kHostJitterFrames;
    frames(static_cast<int>(waited) + 10);
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_TRUE(S_d::room_id().is_null());
}

struct Leave_case {
    const char* name;
    int grace_ms;             // the service's wait before it tells the game
    const char* finish_type;  // how the game won
};
void PrintTo(const Leave_case& c, std::ostream* os) { *os << c.name; }

class OnlineGameLeave : public OnlineGame, public testing::WithParamInterface<Leave_case> {};

// The peer's device leaves mid-battle: the game wins, by the service's notice (as a surrender) when
// it comes at once, by the disconnection balance when the silence lasts longer; either way it books
// the ranked gain in place of the loss, counts the win and uploads the record itself.
TEST_P(OnlineGameLeave, APeerThatLeavesLosesAndTheGameUploadsItsWin) {
    const Leave_case& c = GetParam();
    start_servers(c.grace_ms);
    record["archive"][0] = 0;  // no ranked win yet: the first one is a milestone
    open_home();
    ASSERT_NO_FATAL_FAILURE(tap_into_battle("battle_rate", "rate"));
    ASSERT_NO_FATAL_FAILURE(keep_hand_and_end_a_turn());
    stop_ = true;
    peer_.join();
    ASSERT_TRUE(live_until([&] { return title->battle->ended(); }, 20)) << "the peer's leaving was never noticed";
    const auto P = B_d::player();
    EXPECT_EQ(title->battle->result_loser(), 1 - P);
    EXPECT_EQ(B_d::finish_type(), c.finish_type);
    EXPECT_EQ(S_d::load_data("rate"), 1500 + S_d::rate_calc(1500, 1500)[0]) << "the gain replaces the booked loss";
    EXPECT_EQ(S_d::load_data("battle_rate"), Value::array({1, 1}));
    const int gain = S_d::rate_calc(1500, 1500)[0];
    EXPECT_NE(title->battle->result_text.find("レートが +" + std::to_string(gain) + " 変化しました"), std::string::npos)
        << title->battle->result_text;
    EXPECT_NE(title->battle->result_text.find("対人戦勝利ボーナス"), std::string::npos);
    EXPECT_NE(title->battle->result_text.find("ランク戦初勝利ボーナス　200G"), std::string::npos);
    EXPECT_EQ(S_d::load_data("archive")[0], 1) << "the first-win milestone moved the kind's slot on";
    const Value list = S_d::load_data("replay");
    ASSERT_TRUE(list.is_array() && list.size() == 1);
    EXPECT_EQ(list[0][2], "勝利");
    const std::string id = list[0][1].get<std::string>();
    EXPECT_EQ(stored_record(id, "rate"), id) << web_.log_text();
    leave_by_the_result_panel();
}

INSTANTIATE_TEST_SUITE_P(Ends, OnlineGameLeave,
                         testing::Values(Leave_case{"notice_of_the_service", 0, "surrender"},
                                         Leave_case{"silence_past_the_balance", 60000, "disconnect"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Failure_case {
    const char* name;
    const char* button;
    const char* window;
};
void PrintTo(const Failure_case& c, std::ostream* os) { *os << c.name; }

class OnlineGameFailure : public OnlineGame, public testing::WithParamInterface<Failure_case> {};

// A site that does not answer the probe: the failure window of the kind, its OK closes it.
TEST_P(OnlineGameFailure, AnUnreachableSiteShowsTheFailureWindowWhoseOkCloses) {
    const Failure_case& c = GetParam();
    open_home();
    title->probe = [](std::function<void(bool)> report) { report(false); };
    Battling& t = tab();
    tap(*t.s_sprite(c.button), room_open_frames);
    if (std::string(c.button) == "battle_friend") {
        t.text_input->set_text("");
        t.text_input->type(peer_room_password());
        tap(*t.s_button("friend_kettei"), 20);
    }
    auto ok = t.s_button("net_ryokai");
    ASSERT_TRUE(ok->parent()) << "the failure window shows its OK";
    EXPECT_EQ(ok->parent(), t.s_window(c.window).get());
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(t.s_button("net_cancel")->parent()) << "the window was emptied for the failure";
    EXPECT_FALSE(t.text_input->parent());
    tap(*ok, 40);
    EXPECT_FALSE(t.s_window(c.window)->parent());
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_TRUE(t.s_window("online")->parent()) << "the online page is back";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnlineGameFailure,
                         testing::Values(Failure_case{"ranked", "battle_rate", "net_battle"},
                                         Failure_case{"room", "battle_friend", "friend_battle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex
