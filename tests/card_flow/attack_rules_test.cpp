// An attack's declaration triggers (their found order, so the reversed run order) and its strikes.
#include "battle/Attack_rules.h"

#include "flow_fixture.h"

namespace kolvex {
namespace {

using test::Flow_fixture;
namespace card = test::card;

class Attack : public Flow_fixture {
protected:
    void SetUp() override {
        Flow_fixture::SetUp();
        skill(37, 137, 37);  // attacks
        skill(38, 138, 37);
        skill(39, 139, 38);  // blocks
        skill(391, 191, 0);
        B_d::deck({std::vector<int>{1}, std::vector<int>{1}});
    }
    static std::vector<int> abilities(const std::vector<Value>& found) {
        std::vector<int> out;
        for (const Value& e : found) out.push_back(e[0].get<int>());
        return out;
    }
};

// Golden order: what the declaration finds, in order; pushed to the front one by one, it runs
// reversed: the attacker's last skill first, then the attacked monster's, then the guards.
TEST_F(Attack, FacingAttackFindsGuardsThenTargetThenAttacker) {
    put(0, 0, card::brute, {37, 117, 38, 199});
    put(1, 2, card::knight, {39, 481, 117, 470});
    put(1, 0, card::knight, {471, 472});
    const std::vector<Value> found = Attack_rules::declaration_triggers(0, 0, 2);
    EXPECT_EQ(abilities(found), (std::vector<int>{341, 341, 139, 347, 92, 137, 92, 138}));
    EXPECT_EQ(found[0][3], Value::array({1, 0, 0, 0}));  // 471 of the other unit, met first by cell
    EXPECT_EQ(found[1][3], Value::array({1, 2, 0, 0}));  // 470 of the attacked monster itself
    EXPECT_EQ(found[3], Value::array({347, 0, false, Value::array({1, 2, nullptr, nullptr}), 0}));
    EXPECT_EQ(found[4], Value::array({92, 1, false, Value::array({1, 2, 0, 0}), 0}));
    EXPECT_EQ(found[6], Value::array({92, 0, false, Value::array({0, 0, 1, 2}), 0}));
    for (const Value& e : found) EXPECT_EQ(e.size(), 5u);  // no check ids
}

TEST_F(Attack, UnfacedAndAvatarAttacks) {
    put(0, 0, card::brute, {37, 199, 117});
    put(1, 1, card::knight, {39, 117, 470, 472});
    EXPECT_EQ(abilities(Attack_rules::declaration_triggers(0, 0, 1)), (std::vector<int>{341, 137}));
    // On the avatar: 472 guards, 199 fires, nothing can block.
    EXPECT_EQ(abilities(Attack_rules::declaration_triggers(0, 0, 3)), (std::vector<int>{341, 137, 158}));
    // An attacking avatar raises no guard and no trigger of its own.
    EXPECT_TRUE(Attack_rules::declaration_triggers(0, 3, 1).empty());
}

TEST_F(Attack, SkillThreeNinetyOneNeedsBothDecksAndAnEnemyMonster) {
    put(0, 1, card::brute, {391});
    EXPECT_TRUE(Attack_rules::declaration_triggers(0, 1, 3).empty());
    put(1, 0, card::knight);
    EXPECT_EQ(abilities(Attack_rules::declaration_triggers(0, 1, 3)), (std::vector<int>{191}));
    B_d::deck()[1].clear();
    EXPECT_TRUE(Attack_rules::declaration_triggers(0, 1, 3).empty());
}

TEST_F(Attack, StrikesNameTheirSourceAndType) {
    Monster_sprite& a = put(0, 2, card::knight);
    Monster_sprite& t = put(1, 0, card::brute);
    EXPECT_EQ(Attack_rules::strikes(0, 2, 0, true),
              Value::array({Value::array({3, 1, 0, 0, a.total_field_number}),
                            Value::array({5, 0, 2, 0, t.total_field_number})}));
    avatar(1).attack = 4;
    EXPECT_EQ(Attack_rules::strikes(1, 3, 2, false), Value::array({Value::array({4, 0, 2, 2, -1})}));
    // An end that has left: no strike at all.
    B_d::field_A[1][0].reset();
    EXPECT_TRUE(Attack_rules::strikes(0, 2, 0, true).empty());
    EXPECT_TRUE(Attack_rules::declaration_triggers(0, 2, 0).empty());
}

}  // namespace
}  // namespace kolvex
