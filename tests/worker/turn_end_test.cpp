// The end-of-turn skills: two passes, the CPU side first whichever side number it has, records
// skipped once they are empty or dying, then the death check.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::at;
using testing::BoardCase;
using testing::monster;
using testing::planner;

// Each row builds a board in a Main, ends the turn through turn_end_effect and checks the cells
// that remain; the one parameterised test hands each row to testing::run. Rows place monsters by
// side and place, and place 3 is the avatar. Side 0 is the CPU except in the last row, whose
// trailing 1 swaps the roles. The expectations depend on order: a monster killed early in the turn
// must leave no trace of its own later skills.
class Turn_end : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Turn_end, Applies) { testing::run(GetParam()); }

// The action shared by every row, so the rows differ only in their setup, their checks and which
// side the CPU plays.
void end_turn(Main& m) { m.turn_end_effect(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Turn_end,
    ::testing::Values(
        BoardCase{"66_hits_damaged_opponents_only",
                  [](Main& m) {
                      m.now_field.at(0, 1) = monster(1, 5, {66});
                      m.now_field.at(1, 0) = monster(1, 5, {}, 1);
                      m.now_field.at(1, 1) = monster(1, 5);
                      // A full record with damage 2 that is only flagged empty. If 66 looked at
                      // the record without the flag, the damage would rise to 3.
                      Cell gone = monster(1, 5, {}, 2);
                      gone.empty = true;
                      m.now_field.at(1, 2) = gone;
                  },
                  end_turn,
                  [](const Main& m) {
                      // The damage was 1, so 66 adds exactly one point; the undamaged neighbour at
                      // place 1 stays at 0.
                      EXPECT_EQ(at(m, 1, 0).damage, 2);
                      EXPECT_EQ(at(m, 1, 1).damage, 0);
                      EXPECT_EQ(at(m, 1, 2).damage, 2) << "an empty cell keeps its old record untouched";
                  }},
        BoardCase{"66_kill_skips_the_victims_turn",
                  [](Main& m) {
                      m.now_field.at(0, 1) = monster(1, 5, {66});
                      // Health 2 with damage 1 leaves one point, so the single point from 66 is
                      // deadly. Its 236 faces the CPU monster and its 20 would lower its attack,
                      // so either one acting after death would show.
                      m.now_field.at(1, 1) = monster(1, 2, {236, 20}, 1);
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 1).empty);
                      EXPECT_FALSE(at(m, 0, 1).empty) << "the dying monster's 236 does not act";
                      EXPECT_EQ(at(m, 1, 1).lasting_attack, 0) << "nor its second-pass loss";
                  }},
        BoardCase{"123_alone_dies",
                  [](Main& m) { m.now_field.at(1, 0) = monster(1, 5, {123, 21}); },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 0).empty);
                      // The 21 on the same monster would leave a lasting attack loss; 0 shows that
                      // 123 had already taken it out before that skill's turn.
                      EXPECT_EQ(at(m, 1, 0).lasting_attack, 0);
                  }},
        BoardCase{"123_with_a_companion_stays",
                  [](Main& m) {
                      m.now_field.at(1, 0) = monster(1, 5, {123});
                      // A healthy second monster on the same side, even without skills, is enough
                      // to keep the 123 monster on the board.
                      m.now_field.at(1, 2) = monster(1, 5);
                  },
                  end_turn, [](const Main& m) { EXPECT_FALSE(at(m, 1, 0).empty); }},
        BoardCase{"123_with_a_dying_companion_dies",
                  [](Main& m) {
                      m.now_field.at(1, 0) = monster(1, 5, {123});
                      Cell c = monster(1, 5);
                      // The companion is still in its cell but already marked as dying, so it does
                      // not count as company and both cells end up empty.
                      c.dying = true;
                      m.now_field.at(1, 2) = c;
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 0).empty);
                      EXPECT_TRUE(at(m, 1, 2).empty);
                  }},
        BoardCase{"123_on_the_cpu_side_does_nothing",
                  [](Main& m) { m.now_field.at(0, 0) = monster(1, 5, {123}); },
                  end_turn, [](const Main& m) { EXPECT_FALSE(at(m, 0, 0).empty); }},
        BoardCase{"236_removes_the_facing_cpu_unit_without_triggers",
                  [](Main& m) {
                      // Facing places mirror each other: place 0 looks at place 2 on the other
                      // side, and place 1 at place 1.
                      m.now_field.at(1, 0) = monster(1, 5, {236});
                      m.now_field.at(0, 2) = monster(1, 5, {267});
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 2).empty);
                      // When 267 dies through the death check, adjust[0] becomes 40, as the next
                      // row shows; 0 here means that the removal bypassed that check.
                      EXPECT_EQ(m.now_field.adjust[0], 0);
                  }},
        BoardCase{"236_facing_a_dying_cpu_unit",
                  [](Main& m) {
                      m.now_field.at(1, 0) = monster(1, 5, {236});
                      Cell c = monster(1, 5, {267});
                      // Being marked as dying shields the unit from the silent removal by 236, so
                      // its death trigger still runs.
                      c.dying = true;
                      m.now_field.at(0, 2) = c;
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 2).empty);
                      EXPECT_EQ(m.now_field.adjust[0], 40) << "it dies at the death check, with its trigger";
                  }},
        BoardCase{"two_154_heal_the_same_place",
                  [](Main& m) {
                      m.now_field.at(0, 0) = monster(1, 5, {154});
                      m.now_field.at(0, 1) = monster(1, 5, {154});
                      // The 4 at place 2 is the only damage on the board, so both healers have the
                      // same place to heal.
                      m.now_field.at(0, 2) = monster(1, 9, {}, 4);
                  },
                  end_turn, [](const Main& m) { EXPECT_EQ(at(m, 0, 2).damage, 0); }},
        BoardCase{"154_heals_the_avatar_last",
                  [](Main& m) {
                      m.now_field.at(0, 0) = monster(1, 5, {154});
                      // With no damaged monster on the side, the heal goes to place 3. One point
                      // of damage is enough to check that the result does not fall below 0.
                      m.now_field.at(0, 3).damage = 1;
                  },
                  end_turn, [](const Main& m) { EXPECT_EQ(at(m, 0, 3).damage, 0) << "healing stops at 0"; }},
        BoardCase{"154_only_for_the_cpu",
                  [](Main& m) {
                      m.now_field.at(1, 0) = monster(1, 5, {154});
                      m.now_field.at(1, 1) = monster(1, 5, {}, 2);
                  },
                  end_turn, [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 2); }},
        BoardCase{"losses_of_20_21_22_add_up",
                  [](Main& m) {
                      // Together the three skills take 6 from both values: attack goes from 7 to 1
                      // and health from 9 to 3.
                      m.now_field.at(0, 0) = monster(7, 9, {20, 21, 22});
                      // Acting once, 20 takes health from 3 to 2; acting once per entry it would
                      // leave 1.
                      m.now_field.at(1, 0) = monster(1, 3, {20, 20});
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).attack, 1);
                      EXPECT_EQ(at(m, 0, 0).health, 3);
                      EXPECT_EQ(at(m, 1, 0).health, 2) << "a skill acts once however many entries";
                  }},
        BoardCase{"loss_to_zero_health_dies",
                  [](Main& m) { m.now_field.at(1, 0) = monster(3, 3, {22}); },
                  end_turn, [](const Main& m) { EXPECT_TRUE(at(m, 1, 0).empty); }},
        BoardCase{"cpu_side_first_when_cpu_is_1",
                  [](Main& m) {
                      // The mirror of the 66_kill row. If side 0 went first, its 236 would remove
                      // this monster before 66 could act; with the CPU side first, 66 kills the
                      // 236 carrier instead.
                      m.now_field.at(1, 1) = monster(1, 5, {66});
                      m.now_field.at(0, 1) = monster(1, 2, {236}, 1);
                  },
                  end_turn,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 1).empty);
                      EXPECT_FALSE(at(m, 1, 1).empty);
                  },
                  1}),
    testing::row_name<BoardCase>);

}  // namespace
}  // namespace kolvex::worker
