// The hub's online connection against a recording backend client: probe, connect, authenticate
// or register once, the link going down in every stage, the reconnection watch, cancel and the
// background build of the online battle screen.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <random>

#include "battle/B_d.h"
#include "core/Backend_setup.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/backend/RecordingBackendClient.h"
#include "platform/backend/WebSocketBackendClient.h"
#include "platform/services/FakeServices.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Title_online.h"

namespace kolvex {
namespace {

using platform::RecordingBackendClient;

// Counts the calls the connection makes on the hub, so a test can tell "once" from "twice" as well
// as from "not at all".
struct Fake_hub : Title_online::Hub {
    void network_error() override { ++errors; }
    void matchmaker_start() override { ++starts; }
    void battle_reset() override { ++resets; }
    void disconnect_lose() override { ++losses; }
    void screen_view(const std::string& name) override { views.push_back(name); }
    void game_ready(bool value) override { ready = value; }
    void build_battle() override { ++builds; }
    int errors = 0, starts = 0, resets = 0, losses = 0, builds = 0;
    // Starts as true so that making_game's false can be seen.
    bool ready = true;
    std::vector<std::string> views;
};

class TitleOnline : public ::testing::Test {
protected:
    // S_d and B_d hold static state that outlives a test. What these tests depend on is therefore
    // set here, or one test's battle mode or room would leak into the next.
    void SetUp() override {
        // The random part keeps test processes that run side by side out of each other's store.
        folder_ = std::filesystem::temp_directory_path() / ("kolvex-online-" + std::to_string(std::random_device{}()));
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder_));
        S_d::write_record(Value{{"id", "AB12cd"}, {"gs_registed", false}});
        S_d::battle_mode(-2);
        S_d::room_id(nullptr);
        S_d::gs_connecting(false);
        B_d::net_disconnect(false);
        // The starting value is true so that the link-loss tests can see it turn false in a
        // battle.
        B_d::net_disconnect_enemy(true);
        B_d::net_disconnect_count(0);
        B_d::active(true);
    }
    void TearDown() override {
        // The store is let go before its folder is deleted.
        S_d::local_store(nullptr);
        S_d::gs_connecting(false);
        S_d::battle_mode(-2);
        S_d::room_id(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw when the folder cannot be removed, so
        // cleanup does not end the test run.
        std::filesystem::remove_all(folder_, ec);
    }
    // Probe reachable, link up: the state the online tests start from.
    void search() {
        // The order matters: this call probes and connects, and only then does the link going up
        // lead to the authenticate request that the tests answer.
        online_.battle_connection();
        client_.set_available(true);
    }
    std::size_t count(const std::string& op) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : client_.requests()) n += r.op == op;
        return n;
    }

    std::filesystem::path folder_;
    Fake_hub hub_;
    RecordingBackendClient client_;
    bool reachable_ = true;
    int probes_ = 0;
    // Declared last because it refers to hub_ and client_ and its probe uses the members above. It
    // is built after them and destroyed before them. The probe answers within the call, so
    // battle_connection has already handled the result when it returns.
    Title_online online_{hub_, client_, [this](std::function<void(bool)> report) {
                             ++probes_;
                             report(reachable_);
                         }};
};

TEST_F(TitleOnline, UnreachableSiteOpensTheFailureWindowAndChangesNothing) {
    reachable_ = false;
    online_.battle_connection();
    EXPECT_EQ(hub_.errors, 1);
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_EQ(client_.connects(), 0);
}

TEST_F(TitleOnline, FirstSearchRegistersOnceThenLogsIn) {
    // A room left from an earlier search, which the new search must clear to null.
    S_d::room_id("old");
    online_.battle_connection();
    EXPECT_EQ(S_d::battle_mode(), -1);
    EXPECT_TRUE(S_d::room_id().is_null());
    EXPECT_EQ(hub_.resets, 1);
    EXPECT_EQ(client_.connects(), 1);
    EXPECT_EQ(client_.endpoint(), Settings::current().backend_endpoint);
    client_.set_available(true);
    EXPECT_TRUE(S_d::gs_connecting());
    const auto auth = client_.last("authenticate");
    ASSERT_TRUE(auth);
    // Kept as a copy, so it can be compared with requests sent later.
    const std::string secret = client_.requests()[*auth].fields["password"];
    EXPECT_EQ(client_.requests()[*auth].fields["user"], "AB12cd");
    EXPECT_EQ(secret, Title_online::backend_secret()) << "the device's own secret, the same every time";
    EXPECT_GE(secret.size(), 32u);
    // The password in the settings is the same for whoever uses those settings, so it must not
    // serve as the device's own.
    EXPECT_NE(secret, Settings::current().backend_password);

    // The record still says not registered, so this refusal is taken as "no such account" and
    // leads to a registration instead of the failure window.
    client_.answer(*auth, false);
    const auto reg = client_.last("register");
    ASSERT_TRUE(reg);
    EXPECT_EQ(client_.requests()[*reg].fields,
              (Value{{"user", "AB12cd"}, {"password", secret}, {"display_name", "vornel_player"}}));
    // Success is stored first and followed by a second login. The matchmaker starts only once that
    // login is accepted.
    client_.answer(*reg, true);
    EXPECT_EQ(S_d::load_data("gs_registed"), Value(true));
    EXPECT_EQ(count("authenticate"), 2u);
    client_.answer(*client_.last("authenticate"), true);
    EXPECT_EQ(hub_.starts, 1);
    EXPECT_EQ(hub_.errors, 0);

    // A later refusal of the registered account opens the failure window; no second registration.
    online_.authenticate("AB12cd", secret);
    client_.answer(*client_.last("authenticate"), false);
    EXPECT_EQ(hub_.errors, 1);
    EXPECT_EQ(count("register"), 1u);
}

TEST_F(TitleOnline, RefusedRegistrationOpensTheFailureWindow) {
    search();
    client_.answer(*client_.last("authenticate"), false);
    client_.answer(*client_.last("register"), false);
    EXPECT_EQ(hub_.errors, 1);
    // The flag stays false, so a later search may try to register again.
    EXPECT_EQ(S_d::load_data("gs_registed"), Value(false));
    EXPECT_EQ(hub_.starts, 0);
}

TEST_F(TitleOnline, UnregisteredAccountThatLogsInIsNotRegisteredAgain) {
    // The record says not registered, but the login is tried first and its success is enough.
    search();
    client_.answer(*client_.last("authenticate"), true);
    EXPECT_EQ(count("register"), 0u);
    EXPECT_EQ(hub_.starts, 1);
}

TEST_F(TitleOnline, SecondSearchWhileTheLinkIsUpGoesStraightToTheMatchmaker) {
    search();
    client_.answer(*client_.last("authenticate"), true);
    // Back to idle, as if the first search had ended while the link stayed up.
    S_d::battle_mode(-2);
    online_.battle_connection();
    // The site is probed again even though the link is up. Only connecting and logging in are
    // skipped.
    EXPECT_EQ(probes_, 2);
    EXPECT_EQ(client_.connects(), 1);
    EXPECT_EQ(count("authenticate"), 1u);
    EXPECT_EQ(hub_.starts, 2);
    EXPECT_EQ(S_d::battle_mode(), -1);
}

TEST_F(TitleOnline, RegisteredRefusalDuringABattleReportsNothing) {
    S_d::save_data({{"gs_registed", true}});
    search();
    // Mode 20 is a running battle, where a failure window would get in the way. The registered
    // flag set above also rules out a new registration.
    S_d::battle_mode(20);
    client_.answer(*client_.last("authenticate"), false);
    EXPECT_EQ(hub_.errors, 0);
    EXPECT_EQ(count("register"), 0u);
}

// The link going down, stage by stage.
struct Link_loss {
    const char* name;
    int mode;
    bool search_ends;  // room "" and mode -2 with the failure window
};
void PrintTo(const Link_loss& c, std::ostream* os) { *os << c.name; }

// TitleOnline is already a gtest Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class TitleOnlineLinkLoss : public TitleOnline, public ::testing::WithParamInterface<Link_loss> {};

TEST_P(TitleOnlineLinkLoss, ReactsAsTheStageRequires) {
    search();
    S_d::battle_mode(GetParam().mode);
    S_d::room_id("R1");
    client_.set_available(false);
    EXPECT_FALSE(S_d::gs_connecting());
    EXPECT_EQ(count("withdraw"), 0u) << "a lost link never withdraws";
    if (GetParam().search_ends) {
        // A lost link leaves an empty text, whereas a cancel leaves null. Code that looks for a
        // real room has to treat both as none.
        EXPECT_EQ(S_d::room_id(), Value(""));
        EXPECT_EQ(S_d::battle_mode(), -2);
        EXPECT_EQ(hub_.errors, 1);
    } else {
        EXPECT_EQ(S_d::room_id(), Value("R1"));
        EXPECT_EQ(S_d::battle_mode(), GetParam().mode);
        EXPECT_EQ(hub_.errors, 0);
    }
    // Only a battle attaches the reconnection watch. It also marks the own side as disconnected
    // and clears the opponent's mark, so the loss is counted against this device.
    EXPECT_EQ(online_.reconnect_attached(), GetParam().mode == 20);
    EXPECT_EQ(B_d::net_disconnect(), GetParam().mode == 20);
    EXPECT_EQ(B_d::net_disconnect_enemy(), GetParam().mode != 20);
}

// Modes -1, 0, 1 and 11 are still searching and end at once. Modes 2 and 12 have an opponent and
// are preparing the battle, so nothing changes yet. Idle has nothing to end, and mode 20 waits for
// the link to return.
INSTANTIATE_TEST_SUITE_P(Stages, TitleOnlineLinkLoss,
                         ::testing::Values(Link_loss{"connecting", -1, true}, Link_loss{"searching", 0, true},
                                           Link_loss{"host_waiting", 1, true}, Link_loss{"guest_joined", 11, true},
                                           Link_loss{"host_preparing", 2, false}, Link_loss{"guest_preparing", 12, false},
                                           Link_loss{"idle", -2, false}, Link_loss{"battle", 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleOnline, LinkLostWhileTheBattleIsPreparedEndsTheMatchAfterTheHandoverTime) {
    for (const int mode : {2, 12}) {
        search();
        S_d::battle_mode(mode);
        S_d::room_id("R1");
        client_.set_available(false);
        // Runs one frame fewer than the limit. The single frame after the checks is the one that
        // ends the match.
        for (int i = 1; i < Title_online::kHandoverFrames; ++i) online_.frame();
        EXPECT_EQ(S_d::battle_mode(), mode) << "still inside the hand-over time";
        EXPECT_EQ(hub_.errors, 0);
        online_.frame();
        EXPECT_EQ(S_d::battle_mode(), -2);
        EXPECT_EQ(S_d::room_id(), Value(""));
        EXPECT_EQ(hub_.errors, 1);
        // The hub is shared by both passes, so its count is cleared for mode 12.
        hub_.errors = 0;
    }
}

TEST_F(TitleOnline, BattleThatStartsInsideTheHandoverTimeIsLeftAlone) {
    search();
    S_d::battle_mode(12);
    client_.set_available(false);
    for (int i = 0; i < 100; ++i) online_.frame();
    client_.set_available(true);
    S_d::battle_mode(20);
    // Together with the 100 frames above this exceeds the hand-over time, so a watch that was
    // still running would end the battle here.
    for (int i = 0; i < Title_online::kHandoverFrames; ++i) online_.frame();
    EXPECT_FALSE(online_.handover_watched());
    EXPECT_EQ(S_d::battle_mode(), 20);
    EXPECT_EQ(hub_.errors, 0);
}

TEST_F(TitleOnline, RefusedLoginAfterTheLinkCameBackInABattleStillLosesItInTime) {
    S_d::save_data({{"gs_registed", true}});
    search();
    client_.answer(*client_.last("authenticate"), true);
    S_d::battle_mode(20);
    client_.set_available(false);
    // The link is back, which detaches the watch and sends a new login. The refusal below hits
    // that login, not the first.
    client_.set_available(true);
    ASSERT_FALSE(online_.reconnect_attached());
    // In a battle this refusal shows no window. The watch is attached again instead, since without
    // it a player who cannot log in would never lose by time.
    client_.answer(*client_.last("authenticate"), false);
    EXPECT_EQ(hub_.errors, 0);
    EXPECT_TRUE(online_.reconnect_attached()) << "the own link still counts as down";
    // The first balance below the limit, so a single frame is enough to lose.
    B_d::net_disconnect_count(Title_online::kLoseBelow - 1);
    online_.frame();
    EXPECT_EQ(hub_.losses, 1);
}

TEST_F(TitleOnline, BattleIsLostWhenTheBalanceFallsBelowMinus700) {
    search();
    client_.answer(*client_.last("authenticate"), true);
    S_d::battle_mode(20);
    client_.set_available(false);
    // The battle screen lowers the balance by one a frame while the app is active.
    int frames = 0;
    // The cap of 1000 lets the test fail instead of running forever if the loss never comes.
    while (hub_.losses == 0 && frames < 1000) {
        B_d::net_disconnect_count(B_d::net_disconnect_count() - 1);
        online_.frame();
        ++frames;
    }
    // The balance starts at 0. After 700 frames it is -700, which is not yet below the limit, and
    // frame 701 brings -701.
    EXPECT_EQ(frames, 701);
    // Losing detaches the watch. Otherwise the next frame would still find the balance below the
    // limit and report a second loss.
    EXPECT_FALSE(online_.reconnect_attached());
    online_.frame();
    EXPECT_EQ(hub_.losses, 1) << "lost once";
}

TEST_F(TitleOnline, LinkBackDuringABattleDetachesTheWatchAndLogsInAgain) {
    search();
    client_.answer(*client_.last("authenticate"), true);
    S_d::battle_mode(20);
    client_.set_available(false);
    ASSERT_TRUE(online_.reconnect_attached());
    client_.set_available(true);
    EXPECT_FALSE(online_.reconnect_attached());
    EXPECT_TRUE(S_d::gs_connecting());
    // The new login takes the same path as the first one, so its success starts the matchmaker a
    // second time.
    client_.answer(*client_.last("authenticate"), true);
    EXPECT_EQ(hub_.starts, 2) << "the matchmaker resumes the battle";
}

TEST_F(TitleOnline, CancelWithdrawsOnlyARealChallenge) {
    // Null means no room was set, and the empty text is what a lost link leaves. Neither names a
    // challenge to withdraw.
    for (const Value& room : {Value(nullptr), Value("")}) {
        S_d::room_id(room);
        online_.battle_cancel();
    }
    EXPECT_EQ(count("withdraw"), 0u);
    S_d::battle_mode(1);
    S_d::room_id("C7");
    online_.battle_cancel();
    ASSERT_EQ(count("withdraw"), 1u);
    EXPECT_EQ(client_.requests().back().fields["challenge_id"], "C7");
    EXPECT_EQ(S_d::battle_mode(), -2);
    EXPECT_TRUE(S_d::room_id().is_null());
    // Each of the three cancels shows the view, including the two that had nothing to withdraw.
    EXPECT_EQ(hub_.views, (std::vector<std::string>{"Battling", "Battling", "Battling"}));
}

TEST_F(TitleOnline, BattleScreenIsBuilt20FramesAfterTheAppIsInTheForeground) {
    B_d::active(false);
    online_.making_game();
    // The hub is told at once that the game is not ready, long before the build begins.
    EXPECT_FALSE(hub_.ready);
    for (int i = 0; i < 100; ++i) online_.frame();
    EXPECT_EQ(hub_.builds, 0) << "nothing is built in the background";
    B_d::active(true);
    online_.frame();  // the first foreground frame starts the count
    // With the frame above this makes 20 foreground frames and still no build. The next one
    // builds, 20 frames after the count began.
    for (int i = 1; i < 20; ++i) online_.frame();
    EXPECT_EQ(hub_.builds, 0);
    online_.frame();
    EXPECT_EQ(hub_.builds, 1);
    // The request is used up by the build, so further frames do not build a second screen.
    for (int i = 0; i < 30; ++i) online_.frame();
    EXPECT_EQ(hub_.builds, 1);
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

TEST(BackendSetup, SettingsChooseTheClient) {
    Settings s;
    // The cast gives null for any other client type, so each check proves which class was made.
    // Default settings choose the web socket client.
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::WebSocketBackendClient>(make_backend_client(s)));
    s.backend_client = "recording";
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::RecordingBackendClient>(make_backend_client(s)));
    s.backend_client = "carrier-pigeon";
    // An unknown name falls back to the web socket client rather than giving none.
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::WebSocketBackendClient>(make_backend_client(s)));
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

TEST_F(TitleOnline, ReachabilityServiceDrivesTheProbe) {
    platform::FakeServices services;
    // A second connection beside the fixture's own, with the same hub and client but a probe that
    // answers later. That delay is what makes a second tap during the probe possible.
    Title_online online(hub_, client_,
                        Title_online::reachability_probe(services.fake_reachability(), "http://127.0.0.1:18080/kolvex/"));
    online.battle_connection();
    online.battle_connection();  // a second tap while the probe runs starts no second probe
    // Nothing connects until the probe has answered.
    EXPECT_EQ(client_.connects(), 0);
    ASSERT_TRUE(services.fake_reachability().answer(true));
    services.frames(1);
    // A false result means no probe was left waiting, so the second tap did not queue one.
    EXPECT_FALSE(services.fake_reachability().answer(true)) << "one probe only";
    EXPECT_EQ(S_d::battle_mode(), -1);
    EXPECT_EQ(client_.connects(), 1);
}

}  // namespace
}  // namespace kolvex
