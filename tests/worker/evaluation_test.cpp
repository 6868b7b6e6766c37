// The board evaluation: the base worth's floating-point order, skill worth with its repeat rules,
// the position factors, avatars, draws, empty decks and adjustments, and truncation toward zero.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::avatar;
using testing::monster;
using testing::planner;
using testing::put;

// One record and its base worth. The expected numbers fit 10 * (sqrt(P) + 0.3 * a), cut to a whole
// number, where a is the attack and P = (a + 1) * (health - damage + 1). For a 2/3 record P is 12,
// and 3.464 + 0.6 = 4.064 gives 40.
struct WorthRow {
    const char* name;
    int attack, health, damage;
    int expected;
};
// GoogleTest finds this overload through the argument's type and prints the row's name in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const WorthRow& c, std::ostream* os) { *os << c.name; }

class BaseWorth : public ::testing::TestWithParam<WorthRow> {};

TEST_P(BaseWorth, FollowsTheWrittenOrder) {
    const WorthRow& r = GetParam();
    Cell c = monster(r.attack, r.health, {}, r.damage);
    // Called on the class, so the base worth depends on the record alone and needs no planner,
    // skill table or board.
    EXPECT_EQ(Main::base_worth(c), r.expected);
}

// The last rows probe the edge of the product. 9/3 with 4 damage has P = 10 * 0, which leaves only
// the attack part. 3/1 with 3 damage has P = 4 * -1, and the whole worth becomes 0, not the 9 that
// its attack part would give.
INSTANTIATE_TEST_SUITE_P(Examples, BaseWorth,
                         ::testing::Values(WorthRow{"a0h1", 0, 1, 0, 14}, WorthRow{"a1h1", 1, 1, 0, 23},
                                           WorthRow{"a1h2", 1, 2, 0, 27}, WorthRow{"a2h2", 2, 2, 0, 36},
                                           WorthRow{"a2h3", 2, 3, 0, 40}, WorthRow{"a3h3", 3, 3, 0, 49},
                                           WorthRow{"a3h4", 3, 4, 0, 53}, WorthRow{"a4h4", 4, 4, 0, 62},
                                           WorthRow{"a5h5", 5, 5, 0, 75},
                                           // 9 * 0.3 is just below 2.7: 26, not 27.
                                           WorthRow{"a9_zero_product", 9, 3, 4, 26},
                                           // Damage equal to health keeps P = a + 1.
                                           WorthRow{"damage_equals_health", 3, 2, 2, 29},
                                           WorthRow{"negative_product", 3, 1, 3, 0}),
                         testing::row_name<WorthRow>);

// Skill worth of the tests: a "percent" skill 100 (+10 %), a flat skill 101 (+7), a flat -60
// skill 102, a -50 % skill 103, a -150 % skill 104; the guard family 2, 5, 8, 10, 11, 12 as in the
// game's tables (15, -50, 10, 20, 35, 50 %).
void worth_table(Main& m) {
    // Writes into the planner's own skill table, so worth_table has to run before a board is
    // scored.
    auto pct = [&](int id, int p) { m.tables.skills[static_cast<std::size_t>(id)].percent_worth = p; };
    pct(100, 10);
    m.tables.skills[101].flat_worth = 7;
    // Larger than the base of 14 that a 0/1 record has, so the total goes below zero, as the
    // truncation rows need.
    m.tables.skills[102].flat_worth = -60;
    pct(103, -50);
    pct(104, -150);
    // On the 2/3 record of the repeat rows, with its base of 40, these percentages give whole
    // amounts: 6, -20, 4, 8, 14 and 20. The sums therefore show which entries were counted, with
    // no rounding in the way.
    pct(2, 15);
    pct(5, -50);
    pct(8, 10);
    pct(10, 20);
    pct(11, 35);
    pct(12, 50);
}

// The expected value is seen from the CPU: its own side adds and the opponent's subtracts,
// whichever side number it has. build receives a planner whose skill worths are already filled in.
struct ValueRow {
    const char* name;
    int cpu_side;
    std::function<void(Main&)> build;
    int expected;  // field_value of the built board (the empty board is worth 0)
};
void PrintTo(const ValueRow& c, std::ostream* os) { *os << c.name; }

class FieldValue : public ::testing::TestWithParam<ValueRow> {};

TEST_P(FieldValue, ScoresTheBoard) {
    const ValueRow& r = GetParam();
    auto m = planner(r.cpu_side);
    worth_table(*m);
    r.build(*m);
    // Read after the build, so that the difference of 1 belongs to the single field_value call
    // below.
    const int before = m->ai_count;
    EXPECT_EQ(m->field_value(m->now_field), r.expected);
    EXPECT_EQ(m->ai_count, before + 1) << "every evaluation is counted";
}

// Rows that put the CPU on side 1 use plain side numbers, because there these two names would be
// the wrong way round.
const int P = 0;  // the CPU's side in most rows
const int E = 1;

// The avatar rows count 6 per point of life left, so two avatars at 30 cancel out at 180 each. An
// opponent avatar's attack counts 20 per point, and a fallen avatar loses 1,000,000 more. With 20
// health, 21 damage and attack 2 the opponent's avatar is therefore worth 6 * -1 + 40 - 1,000,000,
// which is subtracted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldValue,
    ::testing::Values(
        ValueRow{"empty_board", 0, [](Main&) {}, 0},
        // 2/3 with +10 %: base 40, 44, in the middle 46; on the opponent's side 46 * 1.3 = 59.
        ValueRow{"example_cpu_middle", 0, [](Main& m) { put(m, P, 1, monster(2, 3, {100})); }, 46},
        ValueRow{"example_opponent_middle", 0, [](Main& m) { put(m, E, 1, monster(2, 3, {100})); }, -59},
        ValueRow{"example_cpu_on_side_1", 1, [](Main& m) { put(m, 1, 1, monster(2, 3, {100})); }, 46},
        ValueRow{"example_side_cell", 0, [](Main& m) { put(m, P, 2, monster(2, 3, {100})); }, 44},
        ValueRow{"sapphire_worth_once",
                 0,
                 [](Main& m) { m.sapphire_worth = 35; },
                 35},
        ValueRow{"sapphire_worth_no_middle_factor",
                 0,
                 [](Main& m) {
                     // Two of the CPU's cells are free, the middle one among them, yet 35 is added
                     // once and without the middle factor of 1.05.
                     m.sapphire_worth = 35;
                     put(m, P, 0, monster(2, 3, {100}));
                 },
                 44 + 35},
        ValueRow{"sapphire_worth_not_for_opponent_cells",
                 0,
                 [](Main& m) {
                     m.sapphire_worth = 35;
                     // With the CPU's three cells filled the 35 is not added, although the
                     // opponent's cells are all empty: only free cells of the CPU count.
                     for (int c = 0; c < 3; ++c) put(m, P, c, monster(2, 3, {100}));
                 },
                 44 + 46 + 44},
        ValueRow{"repeat_2_counts_once", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {2, 2})); }, 40 + 6},
        ValueRow{"repeat_5_counts_once", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {5, 5})); }, 40 - 20},
        ValueRow{"repeat_8_counts_once", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {8, 8})); }, 40 + 4},
        ValueRow{"repeat_10_counts_once", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {10, 10})); }, 40 + 8},
        ValueRow{"10_after_11_adds_nothing", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {11, 10})); }, 40 + 14},
        ValueRow{"10_after_12_adds_nothing", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {12, 10})); }, 40 + 20},
        ValueRow{"11_after_10_adds", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {10, 11})); }, 40 + 8 + 14},
        ValueRow{"11_twice_adds_twice", 0, [](Main& m) { put(m, P, 0, monster(2, 3, {11, 11})); }, 40 + 14 + 14},
        ValueRow{"percent_of_base_not_of_running_worth",
                 0,
                 [](Main& m) { put(m, P, 0, monster(2, 3, {101, 100, 100})); },
                 40 + 7 + 4 + 4},
        // 23 - 11.5 is stored as 11 (cut toward zero of the sum, not 23 + trunc(-11.5) = 12).
        ValueRow{"negative_percent_truncates_the_sum", 0, [](Main& m) { put(m, P, 0, monster(1, 1, {103})); }, 11},
        // 23 - 34.5 = -11.5 is stored as -11, not -12.
        ValueRow{"negative_worth_toward_zero", 0, [](Main& m) { put(m, P, 0, monster(1, 1, {104})); }, -11},
        // 14 - 60 = -46; in the middle -48.3 is stored as -48.
        ValueRow{"negative_worth_middle", 0, [](Main& m) { put(m, P, 1, monster(0, 1, {102})); }, -48},
        // On the opponent's side -46 * 1.3 = -59.8 is stored as -59 and subtracted.
        ValueRow{"negative_worth_opponent", 0, [](Main& m) { put(m, E, 0, monster(0, 1, {102})); }, 59},
        ValueRow{"negative_product_keeps_flat_skills",
                 0,
                 [](Main& m) {
                     // The product is negative, so the base is 0 and the 10 % of skill 100 adds
                     // nothing. The flat 7 of skill 101 does not depend on the base and remains.
                     Cell c = monster(3, 1, {100, 101});
                     c.damage = 3;
                     m.now_field.at(P, 0) = c;
                 },
                 7},
        // The CPU avatar at 0 life with attack 5 and no opponent monster: 10 * 5 - 1,000,000; the
        // opponent's avatar at 30 is -180.
        ValueRow{"cpu_avatar_fallen",
                 0,
                 [](Main& m) { m.now_field.at(P, 3) = avatar(5, 30, 30); },
                 50 - 1000000 - 180},
        ValueRow{"opponent_avatar_fallen",
                 0,
                 [](Main& m) { m.now_field.at(E, 3) = avatar(2, 20, 21); },
                 180 - (6 * -1 + 40 - 1000000)},
        ValueRow{"opponent_avatar_attack", 0, [](Main& m) { m.now_field.at(E, 3).attack = 3; }, -60},
        ValueRow{"cpu_avatar_attack_without_opponent_monsters",
                 0,
                 [](Main& m) { m.now_field.at(P, 3).attack = 5; },
                 50},
        ValueRow{"cpu_avatar_attack_limited_by_weakest_opponent",
                 0,
                 [](Main& m) {
                     // The avatar's attack counts only up to the least health left among the
                     // opponent's monsters: 4 - 1 = 3 against 6, so 3 of the 5 points count. The
                     // monsters cost 26 and 33, and the total is 30 - 26 - 33 = -29.
                     m.now_field.at(P, 3).attack = 5;
                     put(m, E, 0, monster(0, 4, {}, 1));
                     put(m, E, 2, monster(0, 6));
                 },
                 // 10 * 3 for the avatar, less the two monsters: 0/4 with 1 damage (20) and 0/6 (26).
                 30 - static_cast<int>(20 * 1.3) - static_cast<int>(26 * 1.3)},
        ValueRow{"dying_opponent_monster_counts_for_the_avatar",
                 0,
                 [](Main& m) {
                     // The dying monster has 1 health left and still limits the avatar to 10 * 1.
                     // It is scored as well: 14 * 1.05 is cut to 14, 14 * 1.3 to 18, and the total
                     // is -8.
                     m.now_field.at(P, 3).attack = 5;
                     Cell c = monster(0, 3, {}, 2);
                     c.dying = true;
                     m.now_field.at(E, 1) = c;
                 },
                 10 - static_cast<int>(static_cast<int>(14 * 1.05) * 1.3)},
        ValueRow{"six_cards_cpu_draw",
                 0,
                 [](Main& m) {
                     // Six cards in hand make a draw worth 10, so two draws give 20.
                     m.hand[P].assign(6, 1);
                     m.now_field.draw = {2, 0};
                 },
                 20},
        ValueRow{"opponent_draw", 0, [](Main& m) { m.now_field.draw = {0, 3}; }, -45},
        ValueRow{"cpu_deck_empty",
                 0,
                 [](Main& m) {
                     // An empty deck costs the CPU a flat 100, and the pending draws keep their
                     // worth beside it.
                     m.hand[P].assign(6, 1);
                     m.deck_length = {0, 10};
                     m.now_field.draw = {2, 0};
                 },
                 20 - 100},
        ValueRow{"opponent_deck_empty",
                 0,
                 [](Main& m) {
                     // The opponent's empty deck brings 50, half of what the CPU loses for its
                     // own; its pending draw still costs 15.
                     m.deck_length = {10, 0};
                     m.now_field.draw = {0, 1};
                 },
                 -15 + 50},
        ValueRow{"draws_by_side_number_when_cpu_is_1",
                 1,
                 [](Main& m) {
                     // One card in the hand of side 1 makes the CPU's draw worth 20. The draw of
                     // side 0 is the opponent's and costs the fixed 15.
                     m.hand[1].assign(1, 1);
                     m.now_field.draw = {1, 1};
                 },
                 20 - 15},
        ValueRow{"value_adjustments", 0, [](Main& m) { m.now_field.adjust = {7, 3}; }, 4}),
    testing::row_name<ValueRow>);

// The pair is the number of cards in the CPU's hand and the worth of one draw at that number.
class DrawWeight : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DrawWeight, ByCardsInTheCpuHand) {
    auto m = planner(0);
    m->hand[0].assign(static_cast<std::size_t>(GetParam().first), 1);
    m->hand[1].assign(9, 1);  // the opponent's hand does not matter
    EXPECT_EQ(m->draw_weight(), GetParam().second);
    // One pending draw on a board otherwise worth 0 makes field_value return the bare weight, so
    // the second check ties the evaluation to draw_weight.
    m->now_field.draw = {1, 0};
    EXPECT_EQ(m->field_value(m->now_field), GetParam().second);
}

// The weight falls as the hand grows and levels off at 7 from nine cards on. Test names have to be
// unique, which the card count provides.
INSTANTIATE_TEST_SUITE_P(Hands, DrawWeight,
                         ::testing::Values(std::pair{0, 25}, std::pair{1, 20}, std::pair{2, 16}, std::pair{3, 14},
                                           std::pair{4, 12}, std::pair{5, 11}, std::pair{6, 10}, std::pair{7, 9},
                                           std::pair{8, 8}, std::pair{9, 7}, std::pair{10, 7}),
                         [](const auto& info) { return "cards_" + std::to_string(info.param.first); });

// Unlike field_value, monster_value leaves out the 1.05 of the middle and the 1.3 of the
// opponent's side, and its result is positive for either side.
TEST(MonsterValue, CountsRepeatsAndNoPositionFactor) {
    auto m = planner(0);
    worth_table(*m);
    put(*m, 0, 1, monster(2, 3, {100}));
    put(*m, 1, 1, monster(2, 3, {100}));
    EXPECT_EQ(m->monster_value(0, 1), 44);
    EXPECT_EQ(m->monster_value(1, 1), 44) << "the same in any cell, on either side";
    // Each entry counts here, 68 in all. The repeat rule of field_value would count 2 and 10 once
    // each and reach only 40 + 6 + 8 = 54.
    put(*m, 0, 0, monster(2, 3, {2, 2, 10, 10}));
    EXPECT_EQ(m->monster_value(0, 0), 40 + 6 + 6 + 8 + 8) << "repeats included";
    // The cut toward zero is the same as in field_value: 23 - 11.5 becomes 11.
    put(*m, 0, 2, monster(1, 1, {103}));
    EXPECT_EQ(m->monster_value(0, 2), 11);
    const int count = m->ai_count;
    m->monster_value(0, 2);
    EXPECT_EQ(m->ai_count, count) << "not an evaluation of the board";
}

TEST(MonsterValue, EmptyOrDyingIsWorthNothing) {
    auto m = planner(0);
    worth_table(*m);
    // Each record would be worth 75 + 7 = 82. They keep their full numbers and differ from a live
    // one in a single flag, so the flag alone has to bring the worth to 0.
    Cell removed = monster(5, 5, {101});
    removed.empty = true;
    m->now_field.at(1, 0) = removed;
    Cell dying = monster(5, 5, {101});
    dying.dying = true;
    m->now_field.at(1, 1) = dying;
    EXPECT_EQ(m->monster_value(1, 0), 0);
    EXPECT_EQ(m->monster_value(1, 1), 0);
}

}  // namespace
}  // namespace kolvex::worker
