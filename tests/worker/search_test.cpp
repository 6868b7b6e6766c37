// The attack and move search on small boards: the ban at nine and ten first-level attack options,
// the coding of attacks on the opponent's avatar and the order in which a plan is answered, the
// stop plan against equal values, the move penalty and a spell cast last.
#include <gtest/gtest.h>

#include "worker/planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::avatar;
using testing::doll;
using testing::monster;

bool acts(const std::vector<ActionPair>& plan, int actor) {
    for (const ActionPair& p : plan)
        if (p[0] == actor) return true;
    return false;
}

// CPU side 1: a weak cell 0 that alone can finish the opponent's avatar (1 life left), two strong
// cells and an avatar that may not strike avatars. Opponent cell 0 admits dolls only, so a doll in
// CPU cell 1 adds the tenth first-level attack option.
std::unique_ptr<Main> ban_board(bool tenth_option) {
    auto m = testing::planner(1);
    m->now_field.at(1, 0) = monster(1, 5);
    m->now_field.at(1, 1) = tenth_option ? doll(5, 9, {175}) : monster(5, 9, {175});
    m->now_field.at(1, 2) = monster(5, 9, {175});
    m->now_field.at(1, kAvatar) = avatar(2, 30, 0, {175});
    m->now_field.at(0, 0) = monster(1, 9, {244});
    m->now_field.at(0, 1) = monster(1, 9);
    m->now_field.at(0, 2) = monster(1, 9);
    m->now_field.at(0, kAvatar) = avatar(0, 30, 29);
    m->default_field = m->now_field;
    return m;
}

TEST(Search, TenAttackOptionsBanTheWeakestActorNineDoNot) {
    auto nine = ban_board(false);
    nine->simulation();
    EXPECT_TRUE(acts(nine->max_value_A, 0)) << "nine options: the weak cell strikes the avatar";
    EXPECT_EQ(nine->max_value_A.front(), (ActionPair{0, 3})) << "the shortest winning plan";

    auto ten = ban_board(true);
    ten->simulation();
    EXPECT_FALSE(acts(ten->max_value_A, 0)) << "ten options: the weakest attacker is banned for the whole call";
    EXPECT_LT(ten->max_value, nine->max_value);
}

TEST(Search, AvatarThatStrikesBackIsCodedFourAndThenThree) {
    auto m = testing::planner(1);
    m->now_field.at(1, 0) = monster(2, 9);
    m->now_field.at(1, 1) = monster(2, 9);
    m->now_field.at(0, kAvatar) = avatar(2, 30, 26);  // 4 life left: two blows
    m->default_field = m->now_field;
    m->simulation();
    ASSERT_EQ(m->max_value_A.size(), 2u);
    EXPECT_EQ(m->max_value_A[0], (ActionPair{0, 4})) << "its attack is 2 when listed";
    EXPECT_EQ(m->max_value_A[1], (ActionPair{1, 3})) << "its return blow spent its attack";
}

TEST(Search, PlansAreAnsweredMonstersAndMovesFirstThenTheStrikingAvatar) {
    const std::vector<ActionPair> plan{{0, 3}, {1, 4}, {2, 0}, {1, 6}};
    EXPECT_EQ(Main::to_player_attack_sort(plan), (std::vector<ActionPair>{{2, 0}, {1, 6}, {1, 4}, {0, 3}}));
}

TEST(Search, NothingToDoLeavesTheStopPlan) {
    auto m = testing::planner(0);
    m->now_field.at(0, 1) = monster(0, 3);  // no attack: cannot strike
    m->now_field.at(1, 1) = monster(2, 3);
    m->default_field = m->now_field;
    m->simulation();
    EXPECT_TRUE(m->max_value_A.empty());
    EXPECT_GT(m->ai_count, 0);
}

TEST(Search, EqualValueNeverReplacesTheStop) {
    // A blow that changes nothing the evaluation sees (an invincible target) ties the stop: the stop
    // stays.
    auto m = testing::planner(0);
    m->now_field.at(0, 1) = monster(1, 5);
    m->now_field.at(1, 1) = monster(0, 5, {9});
    m->now_field.at(1, kAvatar) = avatar(0, 30, 0, {399});  // out of reach
    m->default_field = m->now_field;
    m->simulation();
    EXPECT_TRUE(m->max_value_A.empty());
}

TEST(Search, SkillSixtyTwoActsAgainAfterDamagingAMonster) {
    auto m = testing::planner(0);
    m->now_field.at(0, 1) = monster(3, 20, {62});
    m->now_field.at(1, 0) = monster(0, 3);
    m->now_field.at(1, 2) = monster(0, 3);
    m->default_field = m->now_field;
    m->simulation();
    ASSERT_GE(m->max_value_A.size(), 2u);
    EXPECT_EQ(m->max_value_A[0][0], 1);
    EXPECT_EQ(m->max_value_A[1][0], 1) << "the same actor twice in one plan";
}

TEST(Search, SpellCastLastCountsOnceInTheStopAndInEveryPlan) {
    auto with_spell = [](bool spell) {
        auto m = testing::planner(0);
        m->now_field.at(0, 0) = monster(2, 9);
        m->now_field.at(0, 2) = monster(2, 9);
        m->now_field.at(1, kAvatar) = avatar(0, 30, 26);
        m->default_field = m->now_field;
        if (spell) m->simulation(nullptr, "spell", -1, 314);  // the CPU draws 3 more
        else m->simulation();
        return std::make_pair(m->max_value, m->max_value_A);
    };
    const auto plain = with_spell(false);
    const auto last = with_spell(true);
    ASSERT_EQ(plain.second.size(), 2u);
    EXPECT_EQ(last.second, plain.second);
    EXPECT_EQ(last.first - plain.first, 3 * (100 / 4)) << "three draws once, not once per action";
}

TEST(Search, NewMonsterGetsItsHealthBeforeItsAbilityHitsIt) {
    // Ability 179 deals 3 to its own source: a new monster of health 4 survives it, one of 3 does
    // not. The record comes as the summon model builds it, attack and health still 0.
    auto value = [](int health) {
        auto m = testing::planner(0);
        Cell made = monster(1, health);
        made.attack = made.health = 0;
        m->now_field.at(0, 1) = made;
        m->now_field.at(1, kAvatar) = avatar(0, 30, 0, {399});  // nothing to attack
        m->default_field = m->now_field;
        const Board board = m->now_field;
        m->simulation(&board, "monster", 179, 1);
        return m->max_value;
    };
    EXPECT_GT(value(4) - value(3), 20) << "the survivor's worth";
}

}  // namespace
}  // namespace kolvex::worker
