// What the card-flow operations show: the attack's turn, lunge, recoil and knock-back, the draw's
// flight, the discard's way to the used-card pile and the choice's glide. Each runs on the
// harness's board places with the clock stepped frame by frame (20 ms); the rules are pinned
// elsewhere, these pin that the display ends where it started and moves as designed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <cmath>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "support/scenario/Scenario.h"
#include "scenes/Battle_sim.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

constexpr int frames_per_second = 50;
int frames(double seconds) { return static_cast<int>(std::lround(seconds * frames_per_second)); }

// Side 0's cell 0 faces side 1's cell 2; the lane runs straight up the screen.
const char* facing_board = R"({"sides": [{"cells": [{"card": 1, "attack": %d, "health": 50}, null, null]},
                                        {"cells": [null, null, {"card": 1, "attack": %d, "health": 50}]}]})";

std::string board(int attacker_attack, int target_attack) {
    char text[512];
    std::snprintf(text, sizeof text, facing_board, attacker_attack, target_attack);
    return text;
}

void expect_at(const platform::DisplayObject& o, double x, double y) {
    EXPECT_NEAR(o.x, x, 0.5);
    EXPECT_NEAR(o.y, y, 0.5);
}

// At rest a unit stands on its cell at the cell's own angle: upright on the near side, turned by
// a half circle on the far side.
void expect_at_rest(const Field_sprite& u, const Place& home) {
    expect_at(u, home.x, home.y);
    EXPECT_NEAR(std::remainder(u.rotation - home.rotation, 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_NEAR(u.scale_x, 1, 1e-9);
    EXPECT_NEAR(u.scale_y, 1, 1e-9);
}

TEST(FlowMotion, DeclarationTurnsTheUnitsOverATenthOfASecond) {
    Scenario s(R"({"sides": [{"cells": [{"card": 1}, null, null]}, {"cells": [null, {"card": 1}, null]}]})");
    Monster_sprite& a = *B_d::monster(0, 0);
    Monster_sprite& t = *B_d::monster(1, 1);
    s.ability().attack_1(0, 0, 1);
    EXPECT_EQ(a.rotation, 0);  // not at once
    s.frames(frames(0.1));
    EXPECT_NEAR(a.rotation, B_d::radian_A[0][0][1][1][0], 1e-9);
    // The far side's unit starts turned by a half circle and takes the short way from there.
    EXPECT_NEAR(std::remainder(t.rotation - B_d::radian_A[1][1][0][0][0], 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_LT(std::abs(t.rotation - B_d::field_card_place_A[1][1].rotation), std::numbers::pi);
}

// The attacker alone: it lunges 70 % of the way, the target is knocked back by four times the
// attack plus five pixels (at most 30), and both end where they stood.
TEST(FlowMotion, LoneStrikeLungesAndKnocksBackByTheAttack) {
    struct Case {
        int attack;
        double knock;
    };
    for (const Case c : {Case{0, 5}, Case{3, 17}, Case{6, 29}, Case{7, 30}, Case{20, 30}}) {
        SCOPED_TRACE("attack " + std::to_string(c.attack));
        Scenario s(board(c.attack, 0));
        const Place from = B_d::field_card_place_A[0][0];
        const Place to = B_d::field_card_place_A[1][2];
        auto a = B_d::field_A[0][0];
        auto t = B_d::field_A[1][2];
        B_d::blocker_power(false);
        s.ability().attack_2(0, 0, 2);
        s.frames(frames(0.4));
        expect_at(*a, from.x + (to.x - from.x) * 0.7, from.y + (to.y - from.y) * 0.7);
        s.frames(frames(0.1));
        expect_at(*t, to.x, to.y - c.knock);  // away from the attacker, up the lane
        EXPECT_LT(a->scale_y, 1);              // squashed on impact
        s.frames(frames(1.5));
        expect_at_rest(*a, from);
        expect_at_rest(*t, to);
    }
}

TEST(FlowMotion, BothStrikeMeetNearTheMiddleAndReturn) {
    Scenario s(board(3, 2));
    const Place from = B_d::field_card_place_A[0][0];
    const Place to = B_d::field_card_place_A[1][2];
    auto a = B_d::field_A[0][0];
    auto t = B_d::field_A[1][2];
    B_d::blocker_power(true);
    s.ability().attack_2(0, 0, 2);
    s.frames(frames(0.4));
    expect_at(*a, from.x + (to.x - from.x) * 0.45, from.y + (to.y - from.y) * 0.45);
    expect_at(*t, to.x + (from.x - to.x) * 0.45, to.y + (from.y - to.y) * 0.45);
    s.frames(frames(1.5));
    expect_at_rest(*a, from);
    expect_at_rest(*t, to);
    EXPECT_EQ(a->damage, 2);
    EXPECT_EQ(t->damage, 3);
}

// The local player's card turns face up and comes 70 px out of the deck towards the middle and
// the bottom edge; the opponent's only comes 50 px out and stays face down.
TEST(FlowMotion, DrawFlightShowsOnlyTheOwnersCard) {
    struct Case {
        int side;
        double shift;
        bool face_up;
    };
    for (const Case c : {Case{0, 70, true}, Case{1, 50, false}}) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        Scenario s(R"({"sides": [{"deck": [1, 2]}, {"deck": [1, 2]}]})");
        s.ability().draw_card(c.side, 1);
        s.frames(frames(0.8));
        ASSERT_EQ(B_d::hand_A[c.side].size(), 1u);  // joined at 0.48 s
        const Card& card = *B_d::hand_A[c.side].back();
        const auto& deck = B_d::deck_place_A[c.side];
        const double inward = deck[0] < 240 ? c.shift : -c.shift;
        const double outward = c.side == B_d::player() ? c.shift : -c.shift;
        expect_at(card, deck[0] + inward, deck[1] + outward);
        EXPECT_EQ(card.omote->alpha, c.face_up ? 1 : 0);
        EXPECT_NEAR(card.scale_x, c.face_up ? 0.8 : 0.4, 1e-9);
    }
}

TEST(FlowMotion, DiscardedCardGoesToTheUsedPileWhenItIsRemoved) {
    Scenario s(R"({"sides": [{"hand": [[4, 21], [1, 22]]}, {}]})");
    std::shared_ptr<Card> card = B_d::hand_A[0][0];
    s.ability().discard(0, 21);
    s.frames(frames(0.1 + 0.5));
    EXPECT_NEAR(card->scale_x, 0.7, 1e-9);
    EXPECT_EQ(card->omote->alpha, 1);
    EXPECT_TRUE(s.histories.empty());  // still on the board
    s.frames(frames(0.6));
    EXPECT_EQ(s.histories, std::vector<int>{4});
    EXPECT_EQ(card->parent(), nullptr);
    EXPECT_EQ(B_d::hand_A[0].size(), 1u);
}

// The offer glides 40 px in from the left while fading in; the pick pulses and all fade out.
TEST(FlowMotion, ChoiceCardsGlideInAndFadeAfterThePick) {
    Scenario s(R"({"sides": [{}, {}]})");
    B_d::choice_A({1, 2, 4});
    s.ability().card_choice();
    const auto cards = B_d::choice_card_A();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_NEAR(cards[0]->x, 80 - 40, 1e-9);
    EXPECT_EQ(cards[0]->alpha, 0);
    s.frames(frames(0.5));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(cards[i]->x, 80 + 160.0 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(cards[i]->alpha, 1, 1e-9);
    }
    s.frames(frames(0.3));  // selectable at 0.65 s
    s.ability().card_choice_3(2);
    s.frames(frames(0.1));
    EXPECT_NEAR(cards[1]->scale_x, 0.8, 1e-9);  // the pick, out at the top of its first pulse
    s.frames(frames(0.3));
    EXPECT_NEAR(cards[0]->alpha, 0, 1e-9);
    EXPECT_NEAR(cards[1]->alpha, 1, 1e-9);     // fades only from 0.5 s on
    s.frames(frames(0.4));
    EXPECT_NEAR(cards[1]->alpha, 0, 1e-9);
}

// A unit bounced into a hand fades off its cell; its card joins the receiving hand face up where
// that hand is the local player's and turns face down where it is the opponent's.
TEST(FlowMotion, BouncedUnitFadesAndItsCardFacesItsNewOwner) {
    struct Case {
        bool enemy;
        int unit_side;
        int receiver;
    };
    for (const Case c : {Case{false, 0, 0}, Case{false, 1, 1}, Case{true, 0, 1}, Case{true, 1, 0}}) {
        SCOPED_TRACE(std::string(c.enemy ? "enemy_bounce" : "bounce") + " of side " + std::to_string(c.unit_side));
        Scenario s(R"({"sides": [{"cells": [null, {"card": 1}, null]}, {"cells": [null, {"card": 4}, null]}]})");
        auto unit = B_d::field_A[c.unit_side][1];
        s.ability().bounce_array = Value::array({Value::array({unit->total_field_number})});
        if (c.enemy)
            s.ability().enemy_bounce();
        else
            s.ability().bounce();
        ASSERT_EQ(B_d::hand_A[c.receiver].size(), 1u);
        const Card& card = *B_d::hand_A[c.receiver].back();
        EXPECT_EQ(card.omote->alpha, 1);  // shown face up first
        s.frames(frames(0.3));
        EXPECT_NEAR(unit->alpha, 0, 1e-9);
        EXPECT_TRUE(unit->disposed());
        s.frames(frames(0.3));
        const bool local = c.receiver == B_d::player();
        EXPECT_EQ(card.omote->alpha, local ? 1 : 0);
        EXPECT_NEAR(card.scale_x, 0.5, 1e-9);
    }
}

// Without a board the motions jump to their ends: the end values at once, a motion there and
// back ends where it began, a turned card shows the face its skew gives, and nothing is left
// running on the clock.
TEST(FlowMotion, StillMotionsJumpToTheirEnds) {
    Scenario s(R"({"sides": [{}, {}]})");
    const Flow_motion::Still still;
    auto card = std::make_shared<Card>(1, 1, true, 0);
    bool done = false;
    const std::size_t running = Board_env::clock().num_tweens();
    Motion(card, 0.5, "easeOut").delay(0.3).to(100, 200).scale(0.8).skew(0).then([&] { done = true; });
    Motion(card, 0.1).rotation(1).alpha(0.5).repeat(2, true);
    expect_at(*card, 100, 200);
    EXPECT_EQ(card->scale_x, 0.8);
    EXPECT_EQ(card->omote->alpha, 1);
    EXPECT_EQ(card->rotation, 0);
    EXPECT_EQ(card->alpha, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(Board_env::clock().num_tweens(), running);
}

// The motions change nothing the rules see: a battle shown on a board and the same battle run
// without one end alike.
TEST(FlowMotion, BattlesOnAndOffTheBoardEndAlike) {
    platform::LogCapture quiet;
    for (int seed : {4, 17}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Sim_result still = Battle_sim::play(seed, seed % 12, 1 + seed % 5);
        const Sim_result shown = Battle_sim::play(seed, seed % 12, 1 + seed % 5, {}, 120, true);
        EXPECT_FALSE(shown.stalled);
        EXPECT_EQ(shown.last_line(), still.last_line());
        EXPECT_EQ(shown.log["phase"], still.log["phase"]);
    }
}

}  // namespace
}  // namespace kolvex
