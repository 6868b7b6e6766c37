// One hit or heal: the boost of 170, immunities and reductions, self reactions, source rules with
// their nested hits (splash, overflow), board reactions, healing reactions and the dying mark.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::monster;
using testing::planner;
using testing::put;

constexpr int kHealReactor = 480;  // a skill row with timing 32 (reacts when a monster is healed)

using DamageRow = testing::BoardCase;
using testing::at;
using testing::id_at;

// Each row carries a name and three functions: one sets up the board, one deals the hits and one
// checks the outcome. The last takes a const Main, so a check cannot alter the state it reads.
class Damage : public ::testing::TestWithParam<DamageRow> {};

// The CPU is side 0 and moves now (turn 0).
TEST_P(Damage, Resolves) {
    // The timing is set for all rows, but only monsters that carry kHealReactor can show it. Each
    // entry that reacts adds 2 to lasting_attack, which is how the rows below count reactions.
    testing::run(GetParam(), [](Main& m) { m.tables.skills[kHealReactor].timing = 32; });
}


// GoogleTest needs a unique name for each row, made of letters, digits and underscores, and
// row_name supplies it. Keep this in mind when adding or copying a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damage,
    ::testing::Values(
        DamageRow{"reduction_turns_a_hit_into_a_heal",
                  [](Main& m) {
                      // The reduction is larger than the hit of 1, so the amount turns negative
                      // and is applied as healing. It clears both points of stored damage.
                      put(m, 1, 0, monster(1, 5, {12}, 2));
                      put(m, 0, 2, monster(1, 5, {kHealReactor}));
                  },
                  [](Main& m) { m.damage(1, 1, 0, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                      // The reactor stands on the other side from the healed monster, so healing
                      // reactions are looked up across the whole board and not just on the healed
                      // side.
                      EXPECT_EQ(at(m, 0, 2).lasting_attack, 2) << "the healing reaction plays";
                  }},
        DamageRow{"reduction_on_undamaged_changes_nothing",
                  [](Main& m) {
                      put(m, 1, 0, monster(1, 5, {12}));
                      put(m, 0, 2, monster(1, 5, {kHealReactor}));
                  },
                  [](Main& m) { m.damage(1, 1, 0, kAbility); },
                  [](const Main& m) {
                      // The amount is negative again, but there is nothing to heal. Damage stays
                      // at 0 instead of dropping below it, and without real healing the reactor is
                      // not played.
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                      EXPECT_EQ(at(m, 0, 2).lasting_attack, 0);
                  }},
        DamageRow{"reductions_add_up",
                  [](Main& m) { put(m, 1, 1, monster(1, 9, {10, 11})); },
                  [](Main& m) { m.damage(5, 1, 1, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 2); }},
        DamageRow{"two_entries_170_raise_a_hit_by_4",
                  [](Main& m) {
                      // Both sides count, whoever is hit: one entry on side 0 and one on side 1
                      // add 2 each, so 3 + 2 + 2 = 7. Health 9 keeps the target alive.
                      put(m, 0, 0, monster(1, 9, {170}));
                      put(m, 1, 2, monster(1, 9, {170}));
                      put(m, 1, 1, monster(1, 9));
                  },
                  [](Main& m) { m.damage(3, 1, 1, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 7); }},
        DamageRow{"entries_count_within_one_list",
                  [](Main& m) {
                      // Two entries in one list weigh as much as two monsters with one each: 3 + 2
                      // + 2 = 7 again. Counting only whether a list has 170 would give 5.
                      put(m, 0, 0, monster(1, 9, {170, 170}));
                      put(m, 1, 1, monster(1, 9));
                  },
                  [](Main& m) { m.damage(3, 1, 1, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 7); }},
        DamageRow{"boosted_hit_meets_132",
                  [](Main& m) {
                      // The same two entries as in the row before raise the 3 to 7, and 132 on the
                      // target lets none of it land.
                      put(m, 0, 0, monster(1, 9, {170, 170}));
                      put(m, 1, 1, monster(1, 9, {132}));
                  },
                  [](Main& m) { m.damage(3, 1, 1, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 0); }},
        DamageRow{"heals_are_never_boosted",
                  [](Main& m) {
                      put(m, 0, 0, monster(1, 9, {170, 170}));
                      // Damage 3 healed by 2 leaves 1. If the two entries 170 applied, -2 + 4
                      // would be a hit of 2 and the damage would rise to 5.
                      put(m, 1, 1, monster(1, 9, {}, 3));
                  },
                  [](Main& m) { m.damage(-2, 1, 1, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 1).damage, 1); }},
        DamageRow{"splash_from_the_centre",
                  [](Main& m) {
                      // The striker is passed by instance id, which id_at reads from the board;
                      // the source rules, such as the splash of 239, depend on finding it.
                      put(m, 0, 0, monster(5, 9, {239}));
                      for (int c = 0; c < 3; ++c) put(m, 1, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(5, 1, 1, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 1).damage, 5);
                      // The splash is half the hit, rounded down: 5 / 2 = 2 for each neighbour of
                      // the struck cell.
                      EXPECT_EQ(at(m, 1, 0).damage, 2);
                      EXPECT_EQ(at(m, 1, 2).damage, 2);
                  }},
        DamageRow{"splash_from_a_side_cell_hits_the_centre",
                  [](Main& m) {
                      put(m, 0, 1, monster(5, 9, {239}));
                      // Neighbours are those of the struck cell, not of the striker. A hit on cell
                      // 2 reaches only cell 1, with 4 / 2 = 2, while cell 0 is two cells away and
                      // takes nothing.
                      for (int c = 0; c < 3; ++c) put(m, 1, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(4, 1, 2, kCombatMonster, id_at(m, 0, 1)); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 1).damage, 2);
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                  }},
        DamageRow{"splash_is_raised_by_170_as_its_own_hit",
                  [](Main& m) {
                      put(m, 0, 0, monster(5, 9, {239, 170}));
                      for (int c = 0; c < 3; ++c) put(m, 1, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(5, 1, 1, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) {
                      // The main hit is 5 + 2 = 7. Halving that raised amount would give 3 and
                      // then 3 + 2 = 5 on the neighbours, so the expected 4 pins the order: halve
                      // first, boost afterwards.
                      EXPECT_EQ(at(m, 1, 1).damage, 7);
                      EXPECT_EQ(at(m, 1, 0).damage, 4) << "half of the amount passed in, then + 2";
                  }},
        DamageRow{"strike_of_1_splashes_nothing",
                  [](Main& m) {
                      // 1 / 2 rounds down to 0, so no neighbour is hurt. There is no 170 on the
                      // board, which keeps the boost out of this case.
                      put(m, 0, 0, monster(1, 9, {239}));
                      for (int c = 0; c < 3; ++c) put(m, 1, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(1, 1, 1, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage + at(m, 1, 2).damage, 0); }},
        DamageRow{"counter_strike_never_splashes",
                  [](Main& m) {
                      // The striker stands on side 1 while side 0 has the turn, so this is a
                      // strike back. Skill 239 works only for a monster striking on its own side's
                      // turn.
                      put(m, 1, 1, monster(5, 9, {239}));
                      for (int c = 0; c < 3; ++c) put(m, 0, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(5, 0, 1, kCombatMonster, id_at(m, 1, 1)); },
                  [](const Main& m) { EXPECT_EQ(at(m, 0, 0).damage + at(m, 0, 2).damage, 0); }},
        DamageRow{"splash_needs_combat",
                  [](Main& m) {
                      // The board, the source and the amount match the first splash row. Only the
                      // kind of the hit differs, and kAbility is enough to switch the splash off.
                      put(m, 0, 0, monster(5, 9, {239}));
                      for (int c = 0; c < 3; ++c) put(m, 1, c, monster(1, 9));
                  },
                  [](Main& m) { m.damage(5, 1, 1, kAbility, id_at(m, 0, 0)); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 0); }},
        DamageRow{"overflow_on_the_strikers_turn",
                  [](Main& m) {
                      put(m, 0, 0, monster(5, 9, {8}));
                      // Health 4 with damage 2 leaves 2 points, so of the 5 only 2 land here and
                      // the remaining 3 go to cell 3, the avatar.
                      put(m, 1, 2, monster(1, 4, {}, 2));
                  },
                  [](Main& m) { m.damage(5, 1, 2, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) {
                      // Damage stops at the health of 4 because the rest has moved on to the
                      // avatar. The monster is only marked as dying; its record is still on the
                      // field to be read.
                      EXPECT_EQ(at(m, 1, 2).damage, 4);
                      EXPECT_TRUE(at(m, 1, 2).dying);
                      EXPECT_EQ(at(m, 1, 3).damage, 3);
                  }},
        DamageRow{"overflow_raised_by_170_and_reduced_by_the_avatar",
                  [](Main& m) {
                      put(m, 0, 0, monster(5, 9, {8}));
                      put(m, 0, 1, monster(1, 9, {170}));
                      put(m, 1, 2, monster(1, 4, {}, 2));
                      // The avatar is already in place when the setup runs, so the reduction is
                      // added to its existing list. The overflow is a full hit of its own and
                      // therefore meets both the boost and this entry.
                      m.now_field.at(1, 3).skills.push(10);
                  },
                  [](Main& m) { m.damage(5, 1, 2, kCombatMonster, id_at(m, 0, 0)); },
                  // 5 + 2 = 7 against 2 left: 2 land, the overflow 5 becomes 5 + 2 - 1 on the avatar.
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 2).damage, 4);
                      EXPECT_EQ(at(m, 1, 3).damage, 6);
                  }},
        DamageRow{"no_overflow_off_turn",
                  [](Main& m) {
                      // Handing the turn to side 1 makes the striker on side 0 act off turn, the
                      // one difference from the first overflow row.
                      m.now_turn = 1;
                      put(m, 0, 0, monster(5, 9, {8}));
                      put(m, 1, 2, monster(1, 4, {}, 2));
                  },
                  [](Main& m) { m.damage(5, 1, 2, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) {
                      // Without overflow the whole hit stays on the monster: 2 + 5 = 7, above its
                      // health of 4. Damage is not capped at health, so code that subtracts the
                      // two must expect a negative result.
                      EXPECT_EQ(at(m, 1, 2).damage, 7);
                      EXPECT_EQ(at(m, 1, 3).damage, 0);
                  }},
        DamageRow{"361_stops_avatar_combat_and_spells",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {361})); },
                  [](Main& m) {
                      // Both kinds hit the same monster in turn, so a total of 0 shows that each
                      // one was stopped.
                      m.damage(2, 1, 0, kCombatAvatar);
                      m.damage(2, 1, 0, kSpell);
                  },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 0); }},
        DamageRow{"361_lets_abilities_through",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {361})); },
                  [](Main& m) { m.damage(2, 1, 0, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 2); }},
        DamageRow{"immune_23_to_combat_only",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {23})); },
                  [](Main& m) {
                      // The two amounts differ on purpose: a total of 2 means that only the spell
                      // landed, 3 would mean only the strike, and 5 would mean both.
                      m.damage(3, 1, 0, kCombatMonster);
                      m.damage(2, 1, 0, kSpell);
                  },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 2); }},
        DamageRow{"source_with_23_deals_no_combat_damage",
                  [](Main& m) {
                      // Here the striker carries 23 and the target has no skills, so the rule has
                      // to be looked up on the source as well as on the monster being hit.
                      put(m, 0, 0, monster(3, 9, {23}));
                      put(m, 1, 0, monster(1, 9));
                  },
                  [](Main& m) { m.damage(3, 1, 0, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 0); }},
        DamageRow{"immunity_9_then_reduction_heals",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {9, 10}, 3)); },
                  [](Main& m) { m.damage(4, 1, 0, kAbility); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 2); }},
        DamageRow{"self_reactions_on_a_hit",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {226, 122, 353})); },
                  [](Main& m) {
                      m.damage(1, 1, 0, kAbility);
                      m.damage(1, 1, 0, kAbility);
                  },
                  [](const Main& m) {
                      // Reactions play once for each hit: two hits of 1 give 3 + 3 attack, two
                      // entries of skill 5, and -20 twice on the adjust value of side 1.
                      EXPECT_EQ(at(m, 1, 0).lasting_attack, 6);
                      EXPECT_EQ(at(m, 1, 0).skills.count(5), 2) << "entries accumulate";
                      EXPECT_EQ(m.now_field.adjust[1], -40);
                  }},
        DamageRow{"no_self_reaction_once_reduced_to_nothing",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {226, 122, 10})); },
                  [](Main& m) { m.damage(1, 1, 0, kAbility); },
                  [](const Main& m) {
                      // The hit of 1 is reduced by 1 to exactly 0. Self reactions look at what is
                      // left after reductions, so neither the attack nor skill 5 is gained.
                      EXPECT_EQ(at(m, 1, 0).lasting_attack, 0);
                      EXPECT_FALSE(at(m, 1, 0).skills.has(5));
                  }},
        DamageRow{"heal_on_undamaged_plays_no_reaction",
                  [](Main& m) {
                      put(m, 1, 0, monster(1, 9));
                      // Two reactors would make any stray reaction visible as 4 attack, even
                      // though the healing of 5 finds no damage to remove.
                      put(m, 0, 0, monster(1, 9, {kHealReactor, kHealReactor}));
                  },
                  [](Main& m) { m.damage(-5, 1, 0, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 0);
                  }},
        DamageRow{"heal_is_capped_by_damage_and_reacts_per_entry",
                  [](Main& m) {
                      put(m, 1, 0, monster(1, 9, {}, 2));
                      put(m, 0, 0, monster(1, 9, {kHealReactor, kHealReactor}));
                  },
                  [](Main& m) { m.damage(-5, 1, 0, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 0).damage, 0);
                      // Only 2 of the 5 points can heal. The reaction counts entries and not
                      // points: two entries at 2 each give 4.
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 4);
                  }},
        DamageRow{"heal_on_an_avatar_plays_no_reaction",
                  [](Main& m) {
                      // The avatar really is healed, from 4 to 2, so the silent reactor shows that
                      // the rule depends on the kind of target and not on a lack of damage.
                      m.now_field.at(0, 3).damage = 4;
                      put(m, 0, 0, monster(1, 9, {kHealReactor}));
                  },
                  [](Main& m) { m.damage(-2, 0, 3, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 0, 3).damage, 2);
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 0);
                  }},
        DamageRow{"source_163_destroys",
                  [](Main& m) {
                      // A hit of 1 against health 9 cannot kill by itself, so the dying mark can
                      // come only from skill 163 on the source.
                      put(m, 0, 0, monster(1, 9, {163}));
                      put(m, 1, 0, monster(1, 9));
                  },
                  [](Main& m) { m.damage(1, 1, 0, kCombatMonster, id_at(m, 0, 0)); },
                  [](const Main& m) { EXPECT_TRUE(at(m, 1, 0).dying); }},
        DamageRow{"source_321_weakens_for_good",
                  [](Main& m) {
                      put(m, 0, 0, monster(1, 9, {321}));
                      put(m, 1, 0, monster(3, 9));
                  },
                  [](Main& m) {
                      m.damage(1, 1, 0, kCombatMonster, id_at(m, 0, 0));
                      // The attack values are checked after a recomputation, so this call has to
                      // follow the hit.
                      m.buff_update(m.now_field, true);
                  },
                  [](const Main& m) {
                      // Starting from a base of 3, timed_attack ends 2 lower and attack 1 lower,
                      // so the two fields must not be used in place of each other.
                      EXPECT_EQ(at(m, 1, 0).timed_attack, 1);
                      EXPECT_EQ(at(m, 1, 0).attack, 2) << "-1 once timed buffs are left out";
                      EXPECT_EQ(at(m, 1, 0).health, 8);
                  }},
        DamageRow{"source_231_draws_for_the_cpu",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {231})); },
                  [](Main& m) { m.damage(2, 0, 3, kCombatMonster, id_at(m, 1, 0)); },
                  [](const Main& m) { EXPECT_EQ(m.now_field.draw[0], 1) << "the CPU side, whoever struck"; }},
        DamageRow{"avatar_hit_raises_82_per_entry",
                  [](Main& m) {
                      // The avatar of side 1 is hit, and each entry 82 on that side adds 1 attack,
                      // so two entries give 2. The monster on side 0 has the same skill but gains
                      // nothing.
                      put(m, 1, 0, monster(1, 9, {82, 82}));
                      put(m, 0, 0, monster(1, 9, {82}));
                  },
                  [](Main& m) { m.damage(2, 1, 3, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 0).lasting_attack, 2);
                      EXPECT_EQ(at(m, 0, 0).lasting_attack, 0);
                  }},
        DamageRow{"284_dies_to_combat",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {284})); },
                  [](Main& m) { m.damage(1, 1, 0, kCombatAvatar); },
                  [](const Main& m) { EXPECT_TRUE(at(m, 1, 0).dying); }},
        DamageRow{"284_survives_abilities",
                  [](Main& m) { put(m, 1, 0, monster(1, 9, {284})); },
                  [](Main& m) { m.damage(1, 1, 0, kAbility); },
                  [](const Main& m) { EXPECT_FALSE(at(m, 1, 0).dying); }},
        DamageRow{"90_grows_on_the_opponent_side_for_other_cells",
                  [](Main& m) {
                      put(m, 1, 0, monster(1, 9, {90}));
                      // Two entries make a wrong match stand out as 2. The hit lands in cell 1 of
                      // side 0, so this monster, also in cell 1, is skipped while its neighbour in
                      // cell 0 grows by 1.
                      put(m, 1, 1, monster(1, 9, {90, 90}));
                      put(m, 0, 1, monster(1, 9, {90}));
                  },
                  [](Main& m) { m.damage(1, 0, 1, kAbility); },
                  [](const Main& m) {
                      EXPECT_EQ(at(m, 1, 0).lasting_attack, 1);
                      EXPECT_EQ(at(m, 1, 1).lasting_attack, 0) << "the same cell number as the hit";
                      EXPECT_EQ(at(m, 0, 1).lasting_attack, 0) << "only the CPU's opponent";
                  }},
        DamageRow{"a_zero_hit_still_marks_a_spent_record",
                  [](Main& m) {
                      Cell c = monster(1, 3, {9});
                      m.now_field.at(1, 0) = c;
                      // Damage is set by hand to equal the health of 3 before any hit. Skill 9
                      // cancels the hit of 2, so the mark must come from comparing damage with
                      // health, even when nothing lands.
                      m.now_field.at(1, 0).damage = 3;
                  },
                  [](Main& m) { m.damage(2, 1, 0, kAbility); },
                  [](const Main& m) { EXPECT_TRUE(at(m, 1, 0).dying); }},
        DamageRow{"unknown_source_lands_without_source_rules",
                  [](Main& m) { put(m, 1, 0, monster(1, 9)); },
                  [](Main& m) { m.damage(2, 1, 0, kCombatMonster, 999999); },
                  [](const Main& m) { EXPECT_EQ(at(m, 1, 0).damage, 2); }}),
    testing::row_name<DamageRow>);

}  // namespace
}  // namespace kolvex::worker
