// The turn planner's answers on small requests: the amethyst shortcut, the turn end on either
// side, the level-0 guard, ties between a Jewel line and a card, and the effect-target choice.
#include <gtest/gtest.h>

#include <ostream>

#include "worker/planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::avatar;
using testing::monster;

// Builds a playable hand entry that names no targets. A test whose card needs one sets
// needs_target and targets itself afterwards.
HandEntry entry(int id, int cost, int card, CardKind kind = CardKind::monster) {
    HandEntry e;
    e.instance_id = id;
    e.kind = kind;
    e.cost = cost;
    e.card_number = card;
    return e;
}

// One shortcut case. The level, mana, cost and static mana are those of the CPU, which is side 1;
// the opponent's values are fixed in the test body.
struct Amethyst_case {
    const char* name;
    int level, usable, cost, static_mana;
    bool awake;
    std::vector<int> entry_costs;
    PhaseEntry answer;  // {} when the shortcut is not taken
};
void PrintTo(const Amethyst_case& c, std::ostream* os) { *os << c.name; }

class Amethyst : public ::testing::TestWithParam<Amethyst_case> {};

// The request fields are filled by hand because execute is called directly, with no message
// parsed. ai_count then tells which path was taken: it stays 0 when the shortcut answers and rises
// once a search runs.
TEST_P(Amethyst, ShortcutAnswersWithoutAnySearch) {
    const Amethyst_case& c = GetParam();
    auto m = testing::planner(1);
    m->_gem = 4;
    // default_field holds the board of the request, so a board built in now_field has to be copied
    // there before execute is called.
    m->default_field = m->now_field;
    m->gem_enable = {{0, 0}};
    m->gem_level = {0, c.level};
    m->mana = {0, c.usable};
    m->gem_cost = {2, c.cost};
    m->static_mana = {0, c.static_mana};
    m->awake_enable = c.awake;
    m->gem_available = {true, true};
    m->hand[1] = {1, 1, 1};
    int id = 1;
    for (const int cost : c.entry_costs) m->hand_enable.push_back(entry(id++, cost, 1));
    m->execute();
    // An empty PhaseEntry can't be a real answer here, so it marks the rows in which the search
    // has to run. Those rows check only that it ran, not what it chose.
    if (c.answer != PhaseEntry{}) {
        EXPECT_EQ(m->stock, c.answer);
        EXPECT_EQ(m->ai_count, 0) << "no search runs";
    } else {
        EXPECT_GT(m->ai_count, 0) << "the shortcut is not taken";
    }
}

// The first two rows are answered at once, with phase 5 for the power and 10 for the awakening.
// The other two fall through to the search: one has level 0, mana 2 equal to the cost and static
// mana 1, the other has four playable entries although 9 mana is far above the cost of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Amethyst,
    ::testing::Values(Amethyst_case{"power_at_level_1", 1, 6, 3, 0, false, {2, 3}, {5, 1, 3, 1, -1}},
                      Amethyst_case{"awakening_at_level_0", 0, 7, 2, 0, true, {1, 2, 2}, {10, 1, 0, 0, 0}},
                      Amethyst_case{"guard_mana_equal_to_cost_with_static_mana", 0, 2, 2, 1, false, {}, {}},
                      Amethyst_case{"four_entries", 1, 9, 3, 0, false, {1, 1, 1, 1}, {}}),
    testing::row_name<Amethyst_case>);

// With no monsters, no playable cards and no Jewel targets, the answer is phase 2. Its other
// numbers stay 0 for side 1 too, so the side isn't encoded in a turn end.
TEST(Planner, NothingWorthDoingEndsTheTurnOnEitherSide) {
    for (const int side : {0, 1}) {
        auto m = testing::planner(side);
        m->_gem = 2;
        m->default_field = m->now_field;
        m->execute();
        EXPECT_EQ(m->stock, (PhaseEntry{2, 0, 0, 0, 0})) << "side " << side;
    }
}

// The answer reads phase 4, attacker at side 1 cell 2, target at side 0 place 3, which is the
// avatar.
TEST(Planner, AttackOfTheBestPlanIsAnswered) {
    auto m = testing::planner(1);
    m->_gem = 2;
    m->now_field.at(1, 2) = monster(3, 4);
    m->now_field.at(0, kAvatar) = avatar(0, 30, 27);  // 3 life left: the blow wins
    m->default_field = m->now_field;
    m->execute();
    EXPECT_EQ(m->stock, (PhaseEntry{4, 1, 2, 0, 3}));
}

// The lambda builds a fresh planner for each call, so the two results share no state. They differ
// only in usable mana and static mana.
TEST(Planner, JewelPowerIsTakenUnlessTheLevelZeroGuardCostsMore) {
    // Ruby power on the opponent's avatar is worth its 1 damage at no cost beyond the cheapest.
    auto ruby = [](int usable, int static_mana) {
        auto m = testing::planner(1);
        m->_gem = 2;
        m->default_field = m->now_field;
        m->gem_enable = {{0, 3}};
        m->gem_cost = {2, 2};
        m->mana = {0, usable};
        m->static_mana = {0, static_mana};
        m->gem_available = {true, true};
        m->execute();
        return m->stock;
    };
    // Phase 5 names the CPU avatar (1, 3) as the actor and the opponent's avatar (0, 3) as the
    // target.
    EXPECT_EQ(ruby(4, 0), (PhaseEntry{5, 1, 3, 0, 3}));
    EXPECT_EQ(ruby(2, 1), (PhaseEntry{2, 0, 0, 0, 0})) << "the level-0 guard's 15 outweighs 1 damage";
}

// Both monsters are 4/5 and the 8 damage kills either, so the two casts are worth the same and
// only the tie rule decides.
TEST(Planner, EqualSpellTargetsGoToTheHigherRankedOpponentMonster) {
    auto m = testing::planner(1);
    m->_gem = 2;
    m->now_field.at(0, 0) = monster(4, 5);
    m->now_field.at(0, 2) = monster(4, 5);
    m->default_field = m->now_field;
    m->mana = {0, 5};
    HandEntry spell = entry(7, 1, 343, CardKind::spell);  // 8 damage to the target
    spell.needs_target = true;
    spell.targets = {{0, 2}, {0, 0}};
    m->hand_enable = {spell};
    m->hand[1] = {343};
    m->execute();
    // The first 7 is the phase and the second is the instance id given to the entry; the last two
    // numbers are the target.
    EXPECT_EQ(m->stock, (PhaseEntry{7, 1, 7, 0, 0})) << "cell 2 is met first, but of equal monsters cell 0 ranks first";
}

// Ability 9999 is unknown and the board has no monsters, so both target numbers stay -1.
TEST(EffectTarget, UnknownAbilityOrNoCandidateAnswersNoChoice) {
    auto m = testing::planner(1);
    m->default_field = m->now_field;
    m->now_effect = {9999, 0};
    m->effect_execute();
    EXPECT_EQ(m->stock, (PhaseEntry{6, 1, 0, -1, -1}));
}

// The CPU's own monster in cell 0 is the source and can't be chosen. Two damage leaves the
// opponent's health 5 at 3 but kills the health 2, so the later candidate wins on value.
TEST(EffectTarget, FirstOfEqualCandidatesAndTheBetterOne) {
    auto m = testing::planner(1);
    m->now_field.at(1, 0) = monster(1, 3);
    m->now_field.at(0, 0) = monster(1, 5);
    m->now_field.at(0, 2) = monster(1, 2);  // two damage kills this one
    m->default_field = m->now_field;
    m->now_effect = {91, 0};  // 2 damage to a monster other than the source
    m->effect_execute();
    EXPECT_EQ(m->stock, (PhaseEntry{6, 1, 0, 0, 2}));

    // Here both candidates drop from 9 to 7, so neither is better. A later candidate has to be
    // strictly better to replace an earlier one, and cell 0 stays.
    auto tie = testing::planner(1);
    tie->now_field.at(1, 0) = monster(1, 3);
    tie->now_field.at(0, 0) = monster(1, 9);
    tie->now_field.at(0, 2) = monster(1, 9);
    tie->default_field = tie->now_field;
    tie->now_effect = {91, 0};
    tie->effect_execute();
    EXPECT_EQ(tie->stock, (PhaseEntry{6, 1, 0, 0, 0})) << "equal values: the first candidate";
}

}  // namespace
}  // namespace kolvex::worker
