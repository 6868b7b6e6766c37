// The planner's models of played cards: spell rows and reactions, on-play rows, and the record a
// new monster gets.
#include <gtest/gtest.h>

#include <ostream>

#include "worker/planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::monster;

// One row of the Spell331 table: the turn on which the card is used and the value then expected in
// adjust[0], the entry of the casting side 0.
struct Turn_case {
    const char* name;
    int turn, adjust;
};
void PrintTo(const Turn_case& c, std::ostream* os) { *os << c.name; }

class Spell331 : public ::testing::TestWithParam<Turn_case> {};

// now_turn is set before the card is used because the value depends on it. In these rows an even
// turn gives 8 more than an odd one (58 against 50, 8 against 0), and the 50 is gone from turn 7
// on.
TEST_P(Spell331, ValueByTurn) {
    auto m = testing::planner(0);
    m->now_turn = GetParam().turn;
    m->use_spell_card(331, std::nullopt);
    EXPECT_EQ(m->now_field.adjust[0], GetParam().adjust);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spell331,
                         ::testing::Values(Turn_case{"turn_2", 2, 58}, Turn_case{"turn_3", 3, 50},
                                           Turn_case{"turn_6", 6, 58}, Turn_case{"turn_7", 7, 0},
                                           Turn_case{"turn_8", 8, 8}),
                         testing::row_name<Turn_case>);

// One monster with skill 247 stands on each side, so the expected 8 on the caster's avatar is 4
// for each of them, whichever side it is on. Cost 3 is the last that causes no reaction.
TEST(Spells, ReactionsOfSkill247CountEachMonsterAndNeedACostOfFour) {
    for (const int cost : {3, 4}) {
        auto m = testing::planner(0);
        m->tables.cards[100].cost = cost;
        testing::put(*m, 0, 0, monster(1, 3, {247}));
        testing::put(*m, 1, 1, monster(1, 3, {247}));
        m->use_spell_card(100, std::nullopt);
        EXPECT_EQ(m->now_field.at(0, kAvatar).damage, cost >= 4 ? 8 : 0) << "cost " << cost;
    }
}

// Only the centre is occupied, so cells 0 and 2 are the empty ones and the charge is 2 x 20 = 40.
// The cast puts card 149 over the monster in the centre and leaves cell 0 empty.
TEST(Spells, Spell326ChargesForEveryEmptyCpuCellAndReplacesTheCentre) {
    auto m = testing::planner(0);
    testing::put(*m, 0, 1, monster(1, 3));
    m->use_spell_card(326, std::nullopt);
    EXPECT_EQ(m->now_field.adjust[0], -40);
    EXPECT_EQ(m->now_field.at(0, 1).card_number, 149);
    EXPECT_EQ(m->now_field.at(0, 1).attack, 12) << "recomputed by the death check";
    EXPECT_TRUE(m->now_field.at(0, 0).empty);
}

// Two facing monsters are the control: the 40 is charged for a count of exactly one, not for each
// monster.
TEST(Spells, Spell337PenalisesExactlyOnePlacedRecord) {
    for (const int facing_monsters : {1, 2}) {
        auto m = testing::planner(0);
        for (int c = 0; c < facing_monsters; ++c) testing::put(*m, 1, c, monster(1, 3));
        m->use_spell_card(337, std::nullopt);
        EXPECT_EQ(m->now_field.adjust[0], facing_monsters == 1 ? -40 : 0);
    }
}

// The target's health equals the damage, so the cell would stay occupied if skill 12 took off even
// one point.
TEST(Spells, Spell304AddsDamagePastArmour) {
    auto m = testing::planner(0);
    testing::put(*m, 1, 0, monster(1, 2, {12}));
    m->use_spell_card(304, Target{1, 0});
    EXPECT_TRUE(m->now_field.at(1, 0).empty) << "2 damage on health 2 dies at the death check";
}

TEST(OnPlay, Row284WithTheSourceAloneChangesNothing) {
    auto m = testing::planner(0);
    testing::put(*m, 0, 1, monster(2, 3));
    m->use_effect_card(284, 1, std::nullopt);
    EXPECT_EQ(m->now_field.at(0, 1).lasting_attack, 0);
    EXPECT_EQ(m->now_field.at(0, 1).attack, 2);
}

// Both monsters have health 3, so attack alone separates them: the source with 2 goes, the
// opponent's with 6 stays.
TEST(OnPlay, Row149RemovesWeakMonstersTheSourceIncluded) {
    auto m = testing::planner(0);
    testing::put(*m, 0, 1, monster(2, 3));
    testing::put(*m, 1, 0, monster(6, 3));
    m->use_effect_card(149, 1, std::nullopt);
    EXPECT_TRUE(m->now_field.at(0, 1).empty);
    EXPECT_FALSE(m->now_field.at(1, 0).empty);
}

// Row 91 is used without the target it needs, and row 144 gets a valid target but is unknown. The
// board is copied first so that the damage can be compared after both calls.
TEST(OnPlay, TargetedRowWithoutTargetAndUnknownRowOnlyCheckDeaths) {
    auto m = testing::planner(0);
    testing::put(*m, 1, 0, monster(1, 3));
    const Board before = m->now_field;
    m->use_effect_card(91, 0, std::nullopt);
    m->use_effect_card(144, 0, Target{1, 0});
    EXPECT_EQ(m->now_field.at(1, 0).damage, before.at(1, 0).damage);
    EXPECT_FALSE(m->now_field.at(1, 0).empty);
}

// The counter is not clamped at zero, so a row that costs a draw stays visible as -1.
TEST(OnPlay, Row298CanTakeTheDrawCounterBelowZero) {
    auto m = testing::planner(1);
    m->use_effect_card(298, 0, std::nullopt);
    EXPECT_EQ(m->now_field.draw[1], -1);
}

}  // namespace
}  // namespace kolvex::worker
