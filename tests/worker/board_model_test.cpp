// Attack and health from base values, buffs and auras (with the clamp at each record's own visit),
// the copy of a board, moves with their rules, change of control and finding a unit.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::at;
using testing::BoardCase;
using testing::monster;
using testing::planner;
using testing::put;

// Puts cells on a board, lets the planner work on them and compares the result. The rows of the
// two tables hold three functions, for setup, action and check, and may end with the CPU's side,
// which is 1 in one row. The first table sets now_field and recomputes it with buff_update(); the
// second calls move_field() and control_change(). The tests after them call copy_field() and
// detect_monster_position() directly. Cells are addressed by side (0 or 1) and position, where 0
// to 2 are monsters and 3 is the avatar.
class Board_model : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Board_model, Resolves) { testing::run(GetParam()); }

// Derives attack and health of now_field in place; cells written straight into the board have no
// auras applied before this. The second argument is left out, so timed buffs still count.
void recompute(Main& m) { m.buff_update(m.now_field); }

// Uses one amount for both attack and health: buffed(2, 3, {}, 1, 2) should resolve to 2 + 1 + 2 =
// 5 attack and 3 + 1 + 2 = 6 health.
Cell buffed(int attack, int health, std::initializer_list<int> skills, int lasting, int timed) {
    Cell c = monster(attack, health, skills);
    c.lasting_attack = c.lasting_health = lasting;
    c.timed_attack = c.timed_health = timed;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Auras, Board_model,
    ::testing::Values(
        BoardCase{"buffs_add_and_timed_leave_at_the_end",
                  [](Main& m) { m.now_field.at(0, 0) = buffed(2, 3, {}, 1, 2); },
                  [](Main& m) {
                      recompute(m);
                      // default_field merely keeps the first result, because the check runs after
                      // both passes.
                      m.default_field = m.now_field;
                      // With true the timed part drops out, leaving 2 + 1 = 3 and 3 + 1 = 4.
                      m.buff_update(m.now_field, true);
                  },
                  [](const Main& m) {
                      EXPECT_EQ(m.default_field.at(0, 0).attack, 5);
                      EXPECT_EQ(m.default_field.at(0, 0).health, 6);
                      EXPECT_EQ(at(m, 0, 0).attack, 3);
                      EXPECT_EQ(at(m, 0, 0).health, 4);
                  }},
        BoardCase{"219_counts_buffs_twice",
                  [](Main& m) { m.now_field.at(0, 0) = buffed(2, 3, {219}, 1, 2); },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).attack, 2 + 2 * 3);
                      EXPECT_EQ(at(m, 0, 0).health, 3 + 2 * 3);
                  }},
        BoardCase{"220_counts_buffs_negatively",
                  [](Main& m) { m.now_field.at(0, 0) = buffed(4, 9, {220}, 1, 1); },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).attack, 4 - 2);
                      EXPECT_EQ(at(m, 0, 0).health, 9 - 2);
                  }},
        BoardCase{"210_with_seven_cards",
                  [](Main& m) {
                      m.hand[1].assign(7, 1);
                      m.now_field.at(1, 1) = monster(1, 1, {210});
                      m.now_field.at(0, 0) = monster(5, 5);
                      m.now_field.at(0, 1) = monster(5, 5, {219});
                      m.now_field.at(0, 2) = monster(5, 5, {220});
                  },
                  recompute,
                  [](const Main& m) {
                      // 210 takes 2 from the opposing cells: 5 - 2 = 3. With 219 the loss counts
                      // twice, 5 - 4 = 1, and with 220 it turns into a gain, 5 + 2 = 7.
                      EXPECT_EQ(at(m, 0, 0).attack, 3);
                      EXPECT_EQ(at(m, 0, 1).attack, 1);
                      EXPECT_EQ(at(m, 0, 2).attack, 7);
                  }},
        BoardCase{"210_with_two_cards_does_nothing",
                  [](Main& m) {
                      m.hand[1].assign(2, 1);
                      m.now_field.at(1, 1) = monster(1, 1, {210});
                      m.now_field.at(0, 0) = monster(5, 5);
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, 5); }},
        BoardCase{"210_on_the_cpu_side_does_nothing",
                  [](Main& m) {
                      // The hand is as large as in the first row for 210, so it is the side of the
                      // cell that switches the effect off.
                      m.hand[1].assign(7, 1);
                      m.now_field.at(0, 1) = monster(1, 1, {210});
                      m.now_field.at(0, 0) = monster(5, 5);
                      m.now_field.at(1, 0) = monster(5, 5);
                  },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).attack, 5);
                      EXPECT_EQ(at(m, 1, 0).attack, 5);
                  }},
        // The CPU's record is visited (and clamped) before the other side's 99 lowers it.
        BoardCase{"99_after_the_clamp_when_cpu_is_side_0",
                  [](Main& m) {
                      // Side 0 is clamped at its own visit while its attack is still 1; the 99
                      // then takes 2, and 1 - 2 = -1 stays negative.
                      m.now_field.at(0, 0) = monster(1, 5);
                      m.now_field.at(1, 2) = monster(1, 5, {99});
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, -1); }},
        BoardCase{"99_before_the_clamp_when_cpu_is_side_1",
                  [](Main& m) {
                      // The order is reversed: the 99 on side 0 lowers the attack to 1 - 2 = -1
                      // first, and the later clamp lifts it to 0.
                      m.now_field.at(1, 0) = monster(1, 5);
                      m.now_field.at(0, 2) = monster(1, 5, {99});
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 1, 0).attack, 0); }, 1},
        BoardCase{"69_raises_every_other_own_cell",
                  [](Main& m) {
                      m.now_field.at(0, 1) = monster(1, 5, {69});
                      m.now_field.at(0, 2) = monster(1, 5);
                  },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 2).attack, 3);
                      EXPECT_EQ(at(m, 0, 0).attack, 2) << "an empty cell's attack moves too";
                      EXPECT_EQ(at(m, 0, 1).attack, 1);
                  }},
        BoardCase{"147_and_150",
                  [](Main& m) {
                      m.now_field.at(0, 0) = monster(3, 5, {147, 150});
                      m.now_field.at(0, 1) = monster(1, 5);
                      m.now_field.at(1, 2) = monster(3, 5);
                  },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 2).attack, 2);
                      EXPECT_EQ(at(m, 0, 1).attack, 2);
                  }},
        BoardCase{"151_the_first_other_occupied_cell",
                  [](Main& m) {
                      // Position 1 is left empty, so the search for the first other cell has to
                      // pass over it and reach position 2.
                      m.now_field.at(0, 0) = monster(1, 5, {151});
                      m.now_field.at(0, 2) = monster(1, 5);
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 2).attack, 2); }},
        BoardCase{"125_at_one_life",
                  [](Main& m) { m.now_field.at(0, 0) = monster(1, 3, {125}, 2); },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, 3); }},
        BoardCase{"336_on_a_side_cell_78_in_the_middle",
                  [](Main& m) {
                      m.now_field.at(0, 0) = monster(1, 3, {336, 78});
                      m.now_field.at(0, 1) = monster(1, 3, {336, 78});
                  },
                  recompute,
                  [](const Main& m) {
                      // Both cells carry both skills but gain 2 just once, 1 + 2 = 3: the position
                      // decides which of the two applies.
                      EXPECT_EQ(at(m, 0, 0).attack, 3);
                      EXPECT_EQ(at(m, 0, 1).attack, 3);
                  }},
        BoardCase{"347_once_for_any_damaged_opponent",
                  [](Main& m) {
                      m.now_field.at(0, 0) = monster(1, 3, {347});
                      // Two damaged opponents, yet the bonus of 3 is given once: 1 + 3 = 4, not 7.
                      m.now_field.at(1, 0) = monster(1, 3, {}, 1);
                      m.now_field.at(1, 1) = monster(1, 3, {}, 1);
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, 4); }},
        BoardCase{"242_without_card_168",
                  [](Main& m) { m.now_field.at(0, 0) = monster(4, 3, {242}); },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, 1); }},
        BoardCase{"242_with_168_on_both_sides",
                  [](Main& m) {
                      // With card 168 on the board, once on the own side and twice opposite, the
                      // attack ends 3 above its base of 4; the row before ends 3 below it.
                      m.now_field.at(0, 0) = monster(4, 3, {242});
                      Cell a = monster(1, 3);
                      a.card_number = 168;
                      m.now_field.at(0, 2) = a;
                      m.now_field.at(1, 1) = a;
                      m.now_field.at(1, 2) = a;
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 0, 0).attack, 7); }},
        BoardCase{"344_112_255",
                  [](Main& m) {
                      m.now_field.at(1, 0) = monster(1, 3, {344, 112, 255}, 1);
                      m.now_field.at(0, 2) = monster(1, 3);
                  },
                  recompute, [](const Main& m) { EXPECT_EQ(at(m, 1, 0).attack, 1 + 3 + 4 + 3); }},
        BoardCase{"damage_at_health_marks_dying",
                  [](Main& m) { m.now_field.at(0, 0) = buffed(1, 3, {}, 0, -1); m.now_field.at(0, 0).damage = 2; },
                  recompute, [](const Main& m) { EXPECT_TRUE(at(m, 0, 0).dying); }},
        BoardCase{"empty_cells_are_reset_not_counted",
                  [](Main& m) {
                      Cell gone = monster(3, 3);
                      // The removed record still holds its 3/3, and recomputing has to bring both
                      // to 0.
                      gone.empty = true;
                      m.now_field.at(0, 0) = gone;
                  },
                  recompute,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).attack, 0);
                      EXPECT_EQ(at(m, 0, 0).health, 0);
                  }}),
    testing::row_name<BoardCase>);

// The arguments of move_field() and control_change() begin with the side and position left, then
// the side and position entered: (0, 1, 0, 0) goes from cell 1 to cell 0 of side 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, Board_model,
    ::testing::Values(
        BoardCase{"63_rewards_the_others_only",
                  [](Main& m) {
                      put(m, 0, 1, monster(1, 3, {63}));
                      put(m, 0, 2, monster(1, 3, {63}));
                  },
                  [](Main& m) { m.move_field(0, 1, 0, 0, true); },
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 1).empty);
                      // The moving cell has 63 too, so it would show 1 here if it rewarded its own
                      // move.
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 0);
                      EXPECT_EQ(at(m, 0, 2).lasting_attack, 1);
                      EXPECT_EQ(at(m, 0, 2).lasting_health, 1);
                  }},
        BoardCase{"149_strikes_who_arrives_192_strikes_back",
                  [](Main& m) {
                      put(m, 0, 1, monster(1, 9, {192}));
                      put(m, 1, 2, monster(1, 9, {149}));
                  },
                  [](Main& m) { m.move_field(0, 1, 0, 0); },
                  [](const Main& m) {
                      // The 149 deals 3 to the unit that arrives, and that unit's 192 returns 3 to
                      // the cell at (1, 2).
                      EXPECT_EQ(at(m, 0, 0).damage, 3);
                      EXPECT_EQ(at(m, 1, 2).damage, 3);
                  }},
        BoardCase{"168_and_191",
                  [](Main& m) { put(m, 0, 0, monster(1, 9, {168, 191})); },
                  [](Main& m) { m.move_field(0, 0, 0, 1); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 1).lasting_attack, -1);
                      EXPECT_EQ(at(m, 0, 1).lasting_health, -3);
                  }},
        BoardCase{"control_change_resets_attacks_and_turns",
                  [](Main& m) {
                      Cell c = monster(1, 9);
                      c.attacks = 1;
                      c.moves = 1;
                      c.turns = 4;
                      c.damage = 2;
                      put(m, 1, 0, c);
                  },
                  [](Main& m) { m.control_change(1, 0, 0, 2); },
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 0).empty);
                      // detect_monster_position() also finds records marked empty, so an id left
                      // behind would make the unit appear in its old cell as well.
                      EXPECT_EQ(at(m, 1, 0).unit_id, -1);
                      EXPECT_EQ(at(m, 0, 2).attacks, 0);
                      EXPECT_EQ(at(m, 0, 2).turns, 0);
                      EXPECT_EQ(at(m, 0, 2).moves, 1);
                      EXPECT_EQ(at(m, 0, 2).damage, 2);
                  }}),
    testing::row_name<BoardCase>);

// The four that survive are attack, health, damage and skills. Nothing is recomputed on copying:
// damage 25 exceeds health 20, and still the copied avatar is not marked dying.
TEST(Copy_field, CarriesOnlyFourPositionsOfAnAvatar) {
    auto m = planner(0);
    Board b = m->now_field;
    b.at(1, 3) = testing::avatar(2, 20, 25, {53});
    b.at(1, 3).dying = true;
    b.at(1, 3).attacks = 1;
    b.at(0, 0) = monster(2, 3, {5});
    b.at(0, 0).dying = true;
    b.draw = {1, 2};
    b.adjust = {-3, 4};
    const Board copy = m->copy_field(b);
    const Cell& a = copy.at(1, 3);
    EXPECT_EQ(a.attack, 2);
    EXPECT_EQ(a.health, 20);
    EXPECT_EQ(a.damage, 25);
    EXPECT_TRUE(a.skills.has(53));
    EXPECT_FALSE(a.dying) << "the copy's avatar is not dying";
    EXPECT_FALSE(a.empty);
    EXPECT_EQ(a.attacks, 0);
    EXPECT_TRUE(copy.at(0, 0).dying) << "cells keep every position";
    EXPECT_EQ(copy.draw, b.draw);
    EXPECT_EQ(copy.adjust, b.adjust);
}

TEST(Detect_monster_position, FindsRemovedRecordsAndNotAvatars) {
    auto m = planner(0);
    Cell c = monster(1, 1);
    c.unit_id = 77;
    c.empty = true;
    m->now_field.at(1, 2) = c;
    m->now_field.at(0, 3).unit_id = 78;
    EXPECT_EQ(m->detect_monster_position(77), (std::array<int, 2>{1, 2}));
    EXPECT_FALSE(m->detect_monster_position(78));
    EXPECT_FALSE(m->detect_monster_position(5));
}

}  // namespace
}  // namespace kolvex::worker
