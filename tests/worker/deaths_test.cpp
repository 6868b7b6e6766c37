// The death check: the CPU side's pass first, death triggers in their order, the reactions of the
// units that see a death, skill 262's hold, and the final sweep that removes late deaths quietly.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::at;
using testing::BoardCase;
using testing::doll;
using testing::monster;
using testing::planner;

// The fixture has no state of its own. A BoardCase carries the board to set up, the action and the
// checks, so a further rule is covered by adding a row below.
class Deaths : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Deaths, Resolve) { testing::run(GetParam()); }

// Serves as the action of the rows below, so they differ only in the board, the expected result
// and, where a trailing 1 is given, the CPU's side.
void check(Main& m) { m.death_check(); }

// A record that dies at the next check: its damage has reached its health.
Cell doomed(std::initializer_list<int> skills) { return monster(1, 2, skills, 2); }

// Cell c faces cell 2 - c on the other side, so cell 0 faces the opponent's cell 2; cell 3 holds
// the avatar. Boards are indexed by side number, not by role, so in a row that ends in 1 the CPU's
// records are at index 1.
INSTANTIATE_TEST_SUITE_P(
    Orders, Deaths,
    ::testing::Values(
        BoardCase{"two_cpu_deaths_both_trigger",
                  [](Main& m) {
                      // One 267 is worth 40 to its side, so 80 shows that both triggers ran. The
                      // 164 between them survives and draws one card per death.
                      m.now_field.at(0, 0) = doomed({267});
                      m.now_field.at(0, 2) = doomed({267});
                      m.now_field.at(0, 1) = monster(1, 5, {164});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 0).empty);
                      EXPECT_TRUE(at(m, 0, 2).empty);
                      EXPECT_EQ(m.now_field.adjust[0], 80);
                      EXPECT_EQ(m.now_field.draw[0], 2) << "the witness reacts to each death";
                  }},
        BoardCase{"cpu_trigger_kills_in_the_later_pass_with_triggers",
                  [](Main& m) {
                      // The 1-health record is still alive when the check starts. The trigger of
                      // 222 fells it during the CPU's pass, early enough for the opponent's pass
                      // to find it dead and run its 267 for 40.
                      m.now_field.at(0, 2) = doomed({222});
                      m.now_field.at(1, 0) = monster(1, 1, {267});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 0).empty);
                      EXPECT_EQ(m.now_field.adjust[1], 40);
                  }},
        BoardCase{"later_pass_kills_cpu_record_quietly",
                  [](Main& m) {
                      // The CPU's pass is over by the time 300 fells the record in cell 0, so that
                      // record is left to the final sweep: no 40 from 267 and no second reaction
                      // from 229. The 229 record takes 1 damage as well and needs the health to
                      // outlive it.
                      m.now_field.at(1, 1) = doomed({300});
                      m.now_field.at(0, 0) = monster(1, 1, {267});
                      m.now_field.at(0, 2) = monster(1, 9, {229});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 0).empty);
                      EXPECT_EQ(m.now_field.adjust[0], 0) << "no trigger";
                      EXPECT_EQ(at(m, 0, 2).lasting_health, 1) << "a reaction to the first death only";
                      EXPECT_EQ(at(m, 0, 2).damage, 1);
                  }},
        BoardCase{"cpu_trigger_is_the_same_order_when_cpu_is_side_1",
                  [](Main& m) {
                      // The same board with the side numbers swapped. If the passes went by side
                      // number, side 0 would be done before 222 fires, its 267 would go without a
                      // trigger and the adjustment would stay 0.
                      m.now_field.at(1, 2) = doomed({222});
                      m.now_field.at(0, 0) = monster(1, 1, {267});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 0).empty);
                      EXPECT_EQ(m.now_field.adjust[0], 40) << "the opponent's pass comes second";
                  },
                  1},
        BoardCase{"lower_cell_of_the_same_pass_goes_quietly",
                  [](Main& m) {
                      // The pass walks the cells upward and has left cell 0 behind when 339 in
                      // cell 2 fells the doll. It does not turn back, so 267 adds nothing and only
                      // the removal remains.
                      m.now_field.at(1, 2) = doomed({339});
                      Cell d = doll(1, 1, {267});
                      m.now_field.at(1, 0) = d;
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 1, 0).empty);
                      EXPECT_EQ(m.now_field.adjust[1], 0);
                  }},
        BoardCase{"live_262_silences_every_death",
                  [](Main& m) {
                      // The holder of 262 stands on the other side from the dying record, so the
                      // hold covers both sides. It stops the trigger of 267 and the reaction of
                      // 229, but not the removal itself.
                      m.now_field.at(1, 1) = monster(1, 5, {262});
                      m.now_field.at(0, 0) = doomed({267});
                      m.now_field.at(0, 1) = monster(1, 5, {229});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_TRUE(at(m, 0, 0).empty);
                      EXPECT_EQ(m.now_field.adjust[0], 0);
                      EXPECT_EQ(at(m, 0, 1).lasting_health, 0);
                  }},
        BoardCase{"dying_262_does_not_hold_itself",
                  [](Main& m) { m.now_field.at(0, 0) = doomed({262, 267}); },
                  check, [](const Main& m) { EXPECT_EQ(m.now_field.adjust[0], 40); }},
        BoardCase{"198_facing_four_health",
                  [](Main& m) {
                      // The area hit of 2 comes first, then 3 more for the facing cell: cell 2
                      // ends at 2 + 3 = 5, cell 0 at 2. With 4 health the facing record outlives
                      // the first hit, so the second one lands.
                      m.now_field.at(0, 0) = doomed({198});
                      m.now_field.at(1, 2) = monster(1, 4);
                      m.now_field.at(1, 0) = monster(1, 9);
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 2).damage, 5);
                      EXPECT_TRUE(at(m, 1, 2).empty);
                      EXPECT_EQ(at(m, 1, 0).damage, 2);
                      EXPECT_EQ(at(m, 0, 3).damage, 2) << "avatars are hit too";
                      EXPECT_EQ(at(m, 1, 3).damage, 2);
                  }},
        BoardCase{"198_facing_two_health",
                  [](Main& m) {
                      // Here the first hit of 2 already uses up the health, and the extra 3 is not
                      // dealt. A damage of 5 would mean that the target is not checked between the
                      // hits, a damage of 3 that their order is reversed.
                      m.now_field.at(0, 0) = doomed({198});
                      m.now_field.at(1, 2) = monster(1, 2);
                  },
                  check, [](const Main& m) { EXPECT_EQ(at(m, 1, 2).damage, 2); }},
        BoardCase{"avatar_is_marked_not_removed",
                  [](Main& m) {
                      // Two deaths of 198 strike the avatars twice. The opponent's falls to the
                      // first 2 and is skipped by the second, while the CPU's own takes 2 + 2 = 4.
                      // A fallen avatar keeps its cell and has dying set instead.
                      m.now_field.at(0, 0) = doomed({198});
                      m.now_field.at(0, 2) = doomed({198});
                      m.now_field.at(1, 3).health = 2;
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_FALSE(at(m, 1, 3).empty);
                      EXPECT_TRUE(at(m, 1, 3).dying);
                      EXPECT_EQ(at(m, 1, 3).damage, 2) << "a dying avatar is not hit again";
                      EXPECT_EQ(at(m, 0, 3).damage, 4);
                  }},
        BoardCase{"320_hits_its_area_only",
                  [](Main& m) {
                      // With 9 health no record falls to a hit of 2, so the damage left on the
                      // board shows exactly whom 320 reached.
                      for (int s = 0; s < 2; ++s)
                          for (int c = 0; c < 3; ++c) m.now_field.at(s, c) = monster(1, 9);
                      // Has to follow the loop, which would otherwise overwrite the doomed record.
                      m.now_field.at(0, 0) = doomed({320});
                  },
                  check,
                  [](const Main& m) {
                      // Seen from cell 0, the area is the centre of its own side and, across from
                      // it, the facing cell 2 and the centre. The two far cells and both avatars
                      // stay at 0.
                      EXPECT_EQ(at(m, 0, 1).damage, 2);
                      EXPECT_EQ(at(m, 0, 2).damage, 0);
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                      EXPECT_EQ(at(m, 1, 1).damage, 2);
                      EXPECT_EQ(at(m, 1, 2).damage, 2);
                      EXPECT_EQ(at(m, 0, 3).damage + at(m, 1, 3).damage, 0);
                  }},
        BoardCase{"card_35_feeds_108_on_both_sides",
                  [](Main& m) {
                      // The dying record has no skills: the bonus of 3 depends on its card number
                      // alone.
                      Cell r = doomed({});
                      r.card_number = 35;
                      m.now_field.at(1, 1) = r;
                      m.now_field.at(0, 0) = monster(1, 9, {108});
                      m.now_field.at(1, 2) = monster(1, 9, {108, 108});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 3);
                      EXPECT_EQ(at(m, 1, 2).lasting_attack, 3) << "once per death, however many entries";
                  }},
        BoardCase{"196_costs_the_cpu_from_either_side",
                  [](Main& m) { m.now_field.at(0, 1) = doomed({196}); },
                  check, [](const Main& m) { EXPECT_EQ(m.now_field.adjust[1], -100); }, 1},
        BoardCase{"facing_triggers_by_doll_flag",
                  [](Main& m) {
                      // Both dying records carry both skills, yet each target takes only 2, so
                      // just one of the two fired on it. The doll flag of the facing record
                      // decides which.
                      m.now_field.at(0, 0) = doomed({334, 271});
                      m.now_field.at(1, 2) = doll(1, 9);
                      m.now_field.at(0, 2) = doomed({334, 271});
                      m.now_field.at(1, 0) = monster(1, 9);
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 2).damage, 2) << "334 on a doll";
                      EXPECT_EQ(at(m, 1, 0).damage, 2) << "271 on a non-doll";
                  }},
        BoardCase{"avatar_triggers",
                  [](Main& m) {
                      m.now_field.at(0, 0) = doomed({97, 310, 266});
                      // Damage is placed here so that the healing shows: it is back at 0 after the
                      // check.
                      m.now_field.at(1, 3).damage = 2;
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 3).attack, 2);
                      EXPECT_EQ(at(m, 1, 3).damage, 0);
                      EXPECT_EQ(at(m, 0, 3).damage, 5);
                  }},
        BoardCase{"276_hits_dying_dolls_too",
                  [](Main& m) {
                      m.now_field.at(0, 0) = doomed({276});
                      Cell d = doll(1, 2);
                      // The doll's damage already equals its health, but cell 0 is handled first
                      // and 276 still adds 1, making 3. Damage beyond the health does not hinder
                      // the removal.
                      d.damage = 2;
                      m.now_field.at(0, 1) = d;
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 1).damage, 3);
                      EXPECT_TRUE(at(m, 0, 1).empty);
                  }},
        BoardCase{"279_and_364",
                  [](Main& m) {
                      // Together the two skills take 2 attack from the survivors on both sides and
                      // give 2 attack and 2 health to the dying record's own side.
                      m.now_field.at(0, 0) = doomed({279, 364});
                      m.now_field.at(0, 1) = monster(4, 4);
                      m.now_field.at(1, 1) = monster(4, 4);
                  },
                  check,
                  [](const Main& m) {
                      // The attack ends where it began, which alone would prove nothing. The
                      // health of 6 and the opponent's attack of 2 show that both changes took
                      // place.
                      EXPECT_EQ(at(m, 0, 1).attack, 4 - 2 + 2);
                      EXPECT_EQ(at(m, 0, 1).health, 6);
                      EXPECT_EQ(at(m, 1, 1).attack, 2);
                  }},
        BoardCase{"reactions_by_side",
                  [](Main& m) {
                      // Both watchers carry the same four skills and the dying record has none, so
                      // a difference between the sides comes from where the watcher stands.
                      // Although 212 is held on both sides, the avatar takes a single hit of 2.
                      m.now_field.at(0, 0) = doomed({});
                      m.now_field.at(0, 1) = monster(1, 9, {164, 324, 331, 212});
                      m.now_field.at(1, 1) = monster(1, 9, {164, 324, 331, 212});
                  },
                  check,
                  [](const Main& m) {
                      EXPECT_EQ(m.now_field.draw[0], 1);
                      EXPECT_EQ(m.now_field.draw[1], 0);
                      EXPECT_EQ(at(m, 0, 1).lasting_attack, 1) << "324 on the dying record's side";
                      EXPECT_EQ(at(m, 1, 1).lasting_attack, 2) << "331 on the other side";
                      EXPECT_EQ(at(m, 0, 3).damage, 2) << "212 hits the dying record's avatar";
                  }},
        BoardCase{"quiet_board_only_recomputes",
                  [](Main& m) { m.now_field.at(0, 0) = monster(2, 3, {}, 1); },
                  check,
                  [](const Main& m) {
                      // With 1 damage against 3 health nothing is due to die, and the attack comes
                      // out of the recomputation unchanged.
                      EXPECT_FALSE(at(m, 0, 0).empty);
                      EXPECT_EQ(at(m, 0, 0).attack, 2);
                  }}),
    testing::row_name<BoardCase>);

}  // namespace
}  // namespace kolvex::worker
