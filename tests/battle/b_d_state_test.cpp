// B_d's state rules: battle-start values, kept fields, thread isolation, ids, geometry, mana.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

#include "battle/B_d.h"
#include "battle/Board_layout.h"

namespace kolvex {
namespace {

constexpr double pi = std::numbers::pi;

// Each field written first gets a value that differs from what the reset must leave, so a field
// the reset skipped would fail its check. Where both sides reset to the same number, the two sides
// are mostly dirtied differently as well.
TEST(BdReset, AssignsBattleStartValues) {
    // Dirty every field the reset owns, then check each comes back.
    B_d::mana_now({5, 6});
    // The reset treats the two sides differently here: {3, 3} must come back as {0, 1}, not as {0,
    // 0}.
    B_d::static_mana({3, 3});
    B_d::soul_now({2, 3});
    B_d::rest_time(17);
    B_d::phase(Value::array({1, 2}));
    B_d::stock(Value::array({Value::array({-1, 0, false, nullptr, 0})}));
    B_d::total_card_number(40);
    B_d::total_field_number(12);
    B_d::field_type({{{1, 2, 0}, {0, 0, 2}}});
    B_d::finish_type("surrender");
    B_d::destroyed_monster({{3, 0, 1, false}});
    B_d::add_skill({290});
    B_d::emotion(false);
    B_d::pick_player(1);
    B_d::set_destroying(5);
    B_d::next_function([] {});
    B_d::device({"desktop", "desktop"});

    B_d::battle_reset();

    // The parentheses around each braced value are needed: the preprocessor splits macro arguments
    // at commas inside braces, so without them EXPECT_EQ would receive too many arguments.
    EXPECT_EQ(B_d::player_life(), (B_d::Sides{B_d::base_life(), B_d::base_life()}));
    EXPECT_EQ(B_d::mana_now(), (B_d::Sides{0, 0}));
    EXPECT_EQ(B_d::mana_max(), (B_d::Sides{0, 0}));
    EXPECT_EQ(B_d::static_mana(), (B_d::Sides{0, 1}));  // the second mover starts with 1
    EXPECT_EQ(B_d::soul_now(), (B_d::Sides{0, 0}));
    EXPECT_EQ(B_d::rate(), (B_d::Sides{0, 0}));
    EXPECT_EQ(B_d::first_hand(), (B_d::Sides{4, 4}));
    EXPECT_EQ(B_d::marigan_enable(), (B_d::Sides{3, 3}));
    EXPECT_EQ(B_d::hand_limit(), (B_d::Sides{8, 8}));
    EXPECT_EQ(B_d::gem_use_max(), (B_d::Sides{1, 1}));
    EXPECT_EQ(B_d::gem_available(), (B_d::Flags{true, true}));
    EXPECT_EQ(B_d::device(), (B_d::Texts{"none", "none"}));
    EXPECT_EQ(B_d::field_type(), (B_d::Cells{}));
    EXPECT_EQ(B_d::rest_time(), 1000);
    EXPECT_TRUE(B_d::no_draw());
    EXPECT_TRUE(B_d::phase().empty());
    EXPECT_TRUE(B_d::stock().empty());
    EXPECT_EQ(B_d::total_card_number(), 1);
    EXPECT_EQ(B_d::total_field_number(), 1);
    EXPECT_EQ(B_d::finish_type(), "normal");
    EXPECT_TRUE(B_d::destroyed_monster().empty());
    EXPECT_TRUE(B_d::add_skill().empty());
    EXPECT_TRUE(B_d::emotion());
    // Sides are numbered 0 and 1, so the reset uses -1 for "nobody picked"; a 0 here would name a
    // side.
    EXPECT_EQ(B_d::pick_player(), -1);
    EXPECT_EQ(B_d::set_destroying(), -1);
    EXPECT_FALSE(B_d::next_function());
}

// These fields outlive a battle reset, so whoever starts a battle has to set them itself. The
// reset runs twice in a row to show that a second call on an already reset state changes none of
// them either.
TEST(BdReset, LeavesKeptFieldsAndIsIdempotent) {
    B_d::player(1);
    B_d::seed(4321);
    B_d::gem({3, 4});
    B_d::gem_cost({0, 5});
    B_d::character({7, 8});
    B_d::marigan_rest(2);
    B_d::now_targeting(9);
    B_d::now_discarding(-1);
    B_d::kyomei(true);
    B_d::add_card_A({Value::array({Value::array({5})}), Value::array()});
    B_d::active(false);

    B_d::battle_reset();
    B_d::battle_reset();

    EXPECT_EQ(B_d::player(), 1);
    EXPECT_EQ(B_d::seed(), 4321);
    EXPECT_EQ(B_d::gem(), (B_d::Sides{3, 4}));
    EXPECT_EQ(B_d::gem_cost(), (B_d::Sides{0, 5}));
    EXPECT_EQ(B_d::character(), (B_d::Sides{7, 8}));
    EXPECT_EQ(B_d::marigan_rest(), 2);
    EXPECT_EQ(B_d::now_targeting(), 9);
    EXPECT_EQ(B_d::now_discarding(), -1);
    EXPECT_TRUE(B_d::kyomei());
    EXPECT_EQ(B_d::add_card_A()[0].size(), 1u);
    EXPECT_FALSE(B_d::active());
    // The state belongs to the thread and the reset keeps this flag, so it is put back by hand;
    // otherwise later tests on the same thread would start with it false.
    B_d::active(true);
}

// The storage is per thread: a new thread starts from the initial values, which are not the same
// as the reset's. Soul shows the difference, being {0, 1} in a fresh thread but {0, 0} after
// battle_reset.
TEST(BdStorage, EachThreadIsOneDeviceWithStaticDefaults) {
    B_d::battle_reset();
    B_d::mana_now({7, 7});
    B_d::Sides other_life{}, other_soul{}, other_mana{};
    int other_rest = 0;
    int other_discarding = 0;
    std::thread device([&] {
        // A fresh thread sees the static defaults, not this thread's battle.
        other_life = B_d::player_life();
        other_soul = B_d::soul_now();
        other_rest = B_d::rest_time();
        other_mana = B_d::mana_now();
        other_discarding = B_d::now_discarding();
        B_d::mana_now({1, 1});
    });
    // The new thread only copies its values into locals, and they are compared after the join. The
    // join orders those writes before the reads below, so the locals need no lock.
    device.join();
    EXPECT_EQ(other_life, (B_d::Sides{25, 25}));
    EXPECT_EQ(other_soul, (B_d::Sides{0, 1}));
    EXPECT_EQ(other_rest, B_d::rest_time_default());
    EXPECT_EQ(other_mana, (B_d::Sides{0, 0}));
    EXPECT_EQ(other_discarding, -1);  // no card number: the first discard is still to be noted
    // The other thread wrote {1, 1} to the same field before it ended, so finding {7, 7} here
    // shows that writes do not cross threads either.
    EXPECT_EQ(B_d::mana_now(), (B_d::Sides{7, 7}));
}

// Ids follow the sorted card numbers within a side, equal cards taking theirs from left to right,
// and side 1 continues where side 0 stopped. The result keeps the order of the hand, so ids[0][3]
// is 1 because the card 3 in the last position is the smallest.
TEST(BdIds, MulliganRenumbersSideZeroFirstInCardOrder) {
    B_d::battle_reset();
    B_d::total_card_number(30);  // the mulligan's dealing used ids; the renumbering restarts at 1
    const auto ids = B_d::renumber_opening_hands({{{12, 5, 12, 3}, {7, 7, 2, 9}}});
    EXPECT_EQ(ids[0], (std::vector<int>{3, 2, 4, 1}));  // 3 -> 1, 5 -> 2, first 12 -> 3, second -> 4
    EXPECT_EQ(ids[1], (std::vector<int>{6, 7, 5, 8}));  // 2 -> 5, the 7s -> 6 and 7, 9 -> 8
    // The counter holds the next id to give out. Eight cards took 1 to 8, so this call returns 9
    // and leaves the counter at 10, which the next line reads.
    EXPECT_EQ(B_d::next_card_id(), 9);
    EXPECT_EQ(B_d::total_card_number(), 10);
}

// Each call returns the current id and then advances. The second reset comes after two ids were
// given out, so getting 1 again shows that the count restarts with each battle.
TEST(BdIds, UnitIdsStartAtOne) {
    B_d::battle_reset();
    EXPECT_EQ(B_d::next_unit_id(), 1);
    EXPECT_EQ(B_d::next_unit_id(), 2);
    B_d::battle_reset();
    EXPECT_EQ(B_d::next_unit_id(), 1);
}

// Places are indexed by side number but laid out by who is local, so every expectation must hold
// for both values of the local player. The enemy row is mirrored: its cell 0 is at x 345 and its
// cell 2 at 135, above the local cell 0.
TEST(BdGeometry, LocalSideIsAlwaysAtTheBottom) {
    for (int local : {0, 1}) {
        B_d::player(local);
        // The places are computed from the current player, so this has to run again after each
        // change of player; otherwise the second round would still see the layout of the first.
        B_d::make_places();
        const int enemy = 1 - local;
        EXPECT_EQ(B_d::field_card_place_A[local][0], Place(135, 430, 0)) << local;
        EXPECT_EQ(B_d::field_card_place_A[enemy][0], Place(345, 290, pi)) << local;
        EXPECT_EQ(B_d::field_card_place_A[enemy][2], Place(135, 290, pi)) << local;
        EXPECT_EQ(B_d::field_card_place_A[local][3], Place(240, 550, 0));
        EXPECT_EQ(B_d::field_card_place_A[enemy][4], Place(415, 170, 0));
        EXPECT_EQ(B_d::deck_place_A[local], (std::array<double, 2>{467, 530}));
        EXPECT_EQ(B_d::deck_place_A[enemy], (std::array<double, 2>{17, 190}));
        EXPECT_EQ(B_d::hand_place_A[enemy], (std::array<double, 2>{-980, pi}));
        EXPECT_EQ(B_d::area_place_A[enemy][0], (std::array<int, 4>{296, 231, 120, 128}));
        EXPECT_EQ(B_d::area_place_A[local][4], (std::array<int, 4>{10, 490, 120, 120}));
        EXPECT_EQ(B_d::gem_place_A[enemy], (std::array<double, 2>{415, 170}));
    }
}

// The table is indexed by side and cell of the start, then side and cell of the target, and holds
// the angle and the distance. Screen y grows downwards, so dy is start minus target, and atan2(dx,
// dy) gives 0 for up and positive angles to the right.
TEST(BdGeometry, RadianIsClockwiseFromUpWithTruncatedDistance) {
    B_d::player(0);
    B_d::make_places();
    // Cell 1 bottom (240, 430) to cell 1 top (240, 290): straight up, 140 px.
    EXPECT_EQ(B_d::radian_A[0][1][1][1], (B_d::Radian{0, 140}));
    // A cell paired with itself has no direction; its entry is angle 0 and distance 0.
    EXPECT_EQ(B_d::radian_A[0][2][0][2], (B_d::Radian{0, 0}));
    // Cell 0 bottom (135, 430) to cell 0 top (345, 290): up and to the right.
    const double dx = 345 - 135, dy = 430 - 290;
    EXPECT_DOUBLE_EQ(B_d::radian_A[0][0][1][0][0], std::atan2(dx, dy));
    EXPECT_EQ(B_d::radian_A[0][0][1][0][1], std::trunc(std::sqrt(dx * dx + dy * dy)));  // 252.38 -> 252
    // The way back points the opposite way (down and to the left).
    EXPECT_DOUBLE_EQ(B_d::radian_A[1][0][0][0][0], std::atan2(-dx, -dy));
    // Avatar to avatar is straight down from the top one.
    EXPECT_DOUBLE_EQ(B_d::radian_A[1][3][0][3][0], pi);
}

// The answer is true only in the rows where the side is both the local player and the one whose
// turn it is. Row {0, 1, 0} fails on the turn alone, and {0, 0, 1} because side 1 is not local.
TEST(BdAvailable, OnlyTheLocalSideOnItsTurn) {
    struct Case {
        int player, now_turn, side;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, true}, {0, 0, 1, false}, {0, 1, 0, false},
                                           {1, 1, 1, true}, {1, 2, 1, false}, {1, 3, 0, false}}) {
        B_d::player(c.player);
        B_d::now_turn(c.now_turn);
        EXPECT_EQ(B_d::available(c.side), c.expected) << c.player << c.now_turn << c.side;
    }
}

// The function returns the angle to turn to and also rewrites the rotation through its reference,
// bringing it into the range of half a turn either way. From -3 to 3 is 6 radians, more than pi,
// so the target becomes 3 - 2 * pi, about -3.28, only 0.28 away. In the rows with preset 100 the
// rotation is wrapped but not replaced; preset 5 replaces it and is then wrapped to about -1.28.
TEST(BdAngle, AdjestRadianTakesTheShortWay) {
    struct Case {
        double angle, rotation, preset, expected, rotation_after;
    };
    const std::vector<Case> cases{
        {3, -3, 100, 3 - 2 * pi, -3},          // short way across pi
        {3, 0, 100, 3, 0},                       // already short
        {0, 0, 5, 0, 5 - 2 * pi},                // preset first, brought into range
        {pi, 0, 100, pi, 0},                     // exactly half a turn stays
        {-pi / 2, 3 * pi / 2 + 2 * pi, 100, -pi / 2, -pi / 2},  // rotation wrapped twice
        {7 * pi / 4, pi / 4, 100, -pi / 4, pi / 4},             // target brought into range
    };
    for (const Case& c : cases) {
        // The case is const and the call changes its rotation argument, so a copy is passed and
        // checked afterwards.
        double rotation = c.rotation;
        EXPECT_NEAR(B_d::adjest_radian(c.angle, rotation, c.preset), c.expected, 1e-12)
            << c.angle << " from " << c.rotation;
        EXPECT_NEAR(rotation, c.rotation_after, 1e-12);
    }
}

// With 3 refilling and 4 static mana, paying 5 empties the first and takes the remaining 2 from
// the second, leaving 0 and 2. The payment itself does not refuse a price above the total, so a
// caller that must refuse one compares it with check_mana beforehand.
TEST(BdMana, PaymentTakesRefillingManaFirst) {
    struct Case {
        int now, fixed, pay, now_after, fixed_after;
    };
    for (const Case& c : std::vector<Case>{{3, 4, 5, 0, 4 - (5 - 3)},
                                           {5, 4, 5, 0, 4},
                                           {6, 0, 2, 4, 0},
                                           {0, 3, 3, 0, 0},
                                           {2, 1, 9, 0, 0}}) {  // overpaying never goes below 0
        B_d::mana_now({c.now, 0});
        B_d::static_mana({c.fixed, 0});
        EXPECT_EQ(B_d::check_mana(0), c.now + c.fixed);
        B_d::use_mana(0, c.pay);
        EXPECT_EQ(B_d::mana_now()[0], c.now_after) << c.now << "/" << c.fixed << " pay " << c.pay;
        EXPECT_EQ(B_d::static_mana()[0], c.fixed_after);
    }
}

// Two limits apply to the maximum: 10 plus the extra mana, and the 15 slots. With 14 and 9 extra
// the first limit would be 19, so the slots stop it at 15. With 12 and 4 static, growth to 13
// leaves two slots, and static mana drops to 2.
TEST(BdMana, TurnStartGrowthStopsAtTenPlusExtraAndFifteenSlots) {
    struct Case {
        int max, extra, fixed, turns;
        bool no_growth;
        int max_after, fixed_after;
    };
    const std::vector<Case> cases{
        {0, 0, 1, 1, false, 1, 1},
        {10, 0, 0, 1, false, 10, 0},
        {10, 2, 0, 3, false, 12, 0},    // 11, 12, then stops
        {14, 9, 0, 2, false, 15, 0},    // grows to 15 and stops
        {12, 3, 4, 1, false, 13, 15 - 13},  // static gives way to keep 15 slots
        {5, 0, 2, 1, true, 5, 2},       // skill 303: no growth, still refilled
    };
    for (const Case& c : cases) {
        B_d::mana_max({c.max, 0});
        B_d::extra_mana({c.extra, 0});
        B_d::static_mana({c.fixed, 0});
        B_d::mana_now({0, 0});
        for (int t = 0; t < c.turns; ++t) B_d::grow_mana(0, c.no_growth);
        EXPECT_EQ(B_d::mana_max()[0], c.max_after) << c.max << "+" << c.extra;
        EXPECT_EQ(B_d::static_mana()[0], c.fixed_after);
        // Current mana starts at 0 in every case, so matching the new maximum shows that the
        // refill happens after the growth, and also when growth is switched off.
        EXPECT_EQ(B_d::mana_now()[0], c.max_after);
        EXPECT_LE(B_d::mana_max()[0] + B_d::static_mana()[0], board_layout::mana_slots);
    }
}

}  // namespace
}  // namespace kolvex
