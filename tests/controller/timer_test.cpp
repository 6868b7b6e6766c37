// The frame loop on the stepped clock: the local turn timer of an online battle with its time-up
// entries, the background speed, the opponent's silence and the win by disconnection, and the
// modes in which no timer runs.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/Ability.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

constexpr int full_turn = 2500;
constexpr int after_own_time_out = 500;

class Timer : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        twelve_card_decks();
    }
    void TearDown() override {
        battle.reset();
        B_d::active(true);
        B_d::net_disconnect_enemy(false);
        B_d::net_disconnect_count(0);
        Controller_fixture::TearDown();
    }
    // An online battle past its mulligan, on the local player's (side 0) first turn, input open.
    void open_online_turn() {
        S_d::ai(false);
        battle = std::make_unique<Battle>(false);
        B_d::phase(Value::parse("[[], []]"));
        B_d::now_phase(2);
        S_d::exe(true);
        battle->start_frame_loop();
        battle->turn_start(true);
        ASSERT_TRUE(run_until([] { return !S_d::exe(); }));
    }
    // Frames until the log grows, at most `limit`; the number of frames advanced.
    int frames_until_entry(int limit) {
        const std::size_t before = B_d::phase().size();
        int frames = 0;
        while (B_d::phase().size() == before && frames < limit) {
            clock.advance_frame();
            ++frames;
        }
        return frames;
    }
    static Value last_entry() { return B_d::phase()[B_d::phase().size() - 1]; }
    // The opponent's turn end arrives; runs to the local player's next open turn.
    void opponent_ends_turn() {
        ASSERT_TRUE(run_until([] { return B_d::mover() == 1 && B_d::taiki(); }));
        battle->write(Value::array({2, 0, 0, 0, 0}));
        ASSERT_TRUE(run_until([] { return B_d::mover() == 0 && !S_d::exe(); }));
    }
    std::unique_ptr<Battle> battle;
};

TEST_F(Timer, AnIdleTurnEndsInTheFrameAfterItsTimeAndTheNextTurnIsShort) {
    open_online_turn();
    // The frame that opened the turn already counted.
    EXPECT_EQ(B_d::rest_time(), full_turn - 1);
    EXPECT_EQ(frames_until_entry(full_turn), full_turn) << "2500 counted frames, the entry in the next one";
    EXPECT_EQ(last_entry(), Value::array({2, 0, 0, 0, 0}));
    EXPECT_TRUE(B_d::time_up());
    EXPECT_TRUE(battle->use_time);

    opponent_ends_turn();
    EXPECT_EQ(B_d::rest_time(), after_own_time_out - 1) << "10 s after an own time-out";
    EXPECT_FALSE(battle->use_time);
    // This time the player ends the turn: the turn after it has the full time again.
    battle->write(Value::array({2, 0, 0, 0, 0}));
    opponent_ends_turn();
    EXPECT_EQ(B_d::rest_time(), full_turn - 1);
}

TEST_F(Timer, InTheBackgroundTheTimerRunsTwentyTimesFaster) {
    open_online_turn();
    B_d::active(false);
    B_d::rest_time(full_turn);
    EXPECT_EQ(frames_until_entry(full_turn), full_turn / 20 + 1);
    EXPECT_EQ(last_entry(), Value::array({2, 0, 0, 0, 0}));
}

// A time-out while a choice is open takes the choice's default; the turn then ends by the chain
// continuation, once, and the next turn keeps its full time.
struct Open_choice {
    const char* name;
    bool target;
    Value expected;
};
void PrintTo(const Open_choice& c, std::ostream* os) { *os << c.name; }

class Timer_choice : public Timer, public ::testing::WithParamInterface<Open_choice> {};

TEST_P(Timer_choice, TheDefaultIsLoggedThenTheTurnEnds) {
    const Open_choice& c = GetParam();
    open_online_turn();
    // A choice of the rules engine waits for the player while the engine keeps input locked.
    S_d::exe(true);
    if (c.target)
        B_d::effect_exe(true);
    else
        B_d::selecting_exe(true);
    B_d::rest_time(3);
    const std::size_t before = B_d::phase().size();
    EXPECT_EQ(frames_until_entry(10), 4) << "the timer runs during a choice";
    ASSERT_TRUE(run_until([&] { return B_d::phase().size() >= before + 2; }));
    EXPECT_EQ(B_d::phase()[before], c.expected);
    EXPECT_EQ(B_d::phase()[before + 1], Value::array({2, 0, 0, 0, 0})) << "then the turn end, once";
    EXPECT_EQ(B_d::phase().size(), before + 2);
    EXPECT_FALSE(battle->use_time);
    opponent_ends_turn();
    EXPECT_EQ(B_d::rest_time(), full_turn - 1);
}

INSTANTIATE_TEST_SUITE_P(Choices, Timer_choice,
                         ::testing::Values(Open_choice{"target", true, Value::array({6, 0, 0, -1, -1})},
                                           Open_choice{"hand_card", false, Value::array({9, 0, -1, 0, 0})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timer, TheTimerHoldsWhileInputIsLockedWithoutAChoice) {
    open_online_turn();
    S_d::exe(true);
    const int rest = B_d::rest_time();
    clock.advance_frames(100);
    EXPECT_EQ(B_d::rest_time(), rest);
    S_d::exe(false);
    clock.advance_frames(100);
    EXPECT_EQ(B_d::rest_time(), rest - 100);
}

TEST_F(Timer, ASilentOpponentHoldsTheTimerAndLosesAfterTheBalancePasses700) {
    for (const bool foreground : {true, false}) {
        SCOPED_TRACE(foreground ? "foreground" : "background");
        battle.reset();
        clock.purge();
        B_d::active(true);
        B_d::net_disconnect_enemy(false);
        B_d::battle_reset();
        S_d::random(std::make_shared<Sfmt>(seed));
        open_online_turn();
        int loser = -2;
        battle->on_end = [&](int l) { loser = l; };
        B_d::active(foreground);
        B_d::net_disconnect_enemy(true);
        const int rest = B_d::rest_time();
        const int limit = foreground ? 701 : 71;
        clock.advance_frames(limit - 1);
        EXPECT_FALSE(B_d::end());
        EXPECT_EQ(B_d::rest_time(), rest) << "no time-out against a silent opponent";
        clock.advance_frame();
        EXPECT_TRUE(B_d::end()) << "the balance passed 700 in this frame";
        EXPECT_EQ(B_d::finish_type(), "disconnect");
        EXPECT_EQ(last_entry(), Value::array({13, 1}));
        EXPECT_FALSE(battle->frame_loop_on());
        ASSERT_TRUE(run_until([&] { return loser != -2; }));
        EXPECT_EQ(loser, 1);
    }
}

TEST_F(Timer, AShortOutageDecaysBackToZero) {
    open_online_turn();
    B_d::net_disconnect_enemy(true);
    clock.advance_frames(300);
    EXPECT_EQ(B_d::net_disconnect_count(), 300);
    B_d::net_disconnect_enemy(false);
    clock.advance_frames(300);
    EXPECT_EQ(B_d::net_disconnect_count(), 0);
    clock.advance_frames(10);
    EXPECT_EQ(B_d::net_disconnect_count(), 0);
    EXPECT_FALSE(B_d::end());
}

TEST_F(Timer, NoTimerRunsAgainstTheCpu) {
    battle = std::make_unique<Battle>(false);
    battle->load_ready_2();
    ASSERT_TRUE(run_until([] { return B_d::hand_A[0].size() == 4 && !S_d::exe(); }));
    battle->marigan_decide({});
    ASSERT_TRUE(run_until([] { return B_d::mover() == 0 && !S_d::exe(); }));
    EXPECT_TRUE(battle->frame_loop_on()) << "the frame loop runs from the end of the mulligan";
    const int rest = B_d::rest_time();
    clock.advance_frames(3000);
    EXPECT_EQ(B_d::rest_time(), rest);
    EXPECT_FALSE(B_d::time_up());
    EXPECT_EQ(B_d::phase().size(), 2u) << "nothing logged for the idle player";
}

TEST_F(Timer, TheOpponentsHandFidgetsOnlineOnTheOpponentsTurn) {
    open_online_turn();
    battle->write(Value::array({2, 0, 0, 0, 0}));
    ASSERT_TRUE(run_until([] { return B_d::mover() == 1 && B_d::taiki(); }));
    ASSERT_FALSE(B_d::hand_A[1].empty());
    const std::string rules = Battle::digest();
    // The first lift comes within 150 + 349 frames of the last entry, the lowering after it.
    EXPECT_TRUE(run_until([] { return B_d::enemy_pick() >= 0; }, 500));
    EXPECT_LT(B_d::enemy_pick(), static_cast<int>(B_d::hand_A[1].size()));
    EXPECT_TRUE(run_until([] { return B_d::enemy_pick() < 0; }, 400));
    EXPECT_EQ(Battle::digest(), rules) << "the fidget is picture only";
}

}  // namespace
}  // namespace kolvex
