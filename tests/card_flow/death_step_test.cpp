// The death step's rules: exile in place of death, soul for spawn monsters (never past 3), the
// records of destroyed monsters, and the death triggers in their buffers and order.
#include "battle/Death_step.h"

#include "flow_fixture.h"

namespace kolvex {
namespace {

using test::Flow_fixture;
namespace card = test::card;

class Death : public Flow_fixture {
protected:
    Death_plan run(std::vector<int> die, std::vector<int> exile = {}) { return Death_step::run(die, exile); }
    static std::vector<int> abilities(const Value& buffer) {
        std::vector<int> out;
        for (const Value& e : buffer) out.push_back(e[0].get<int>());
        return out;
    }
};

TEST_F(Death, SoulFromSpawnMonstersIsCappedAtThree) {
    const int a = put(0, 0, card::spawn).total_field_number;
    const int b = put(0, 1, card::spawn).total_field_number;
    const int d = put(0, 2, card::doll).total_field_number;
    const int k = put(1, 0, card::knight).total_field_number;
    const int s = put(1, 1, card::spawn).total_field_number;
    B_d::soul_now({2, 0});
    const Death_plan plan = run({a, b, d, k, s, 999});
    EXPECT_EQ(B_d::soul_now(), (B_d::Sides{3, 1}));
    EXPECT_EQ(plan.soul_gain, (std::array<int, 2>{3 - 2, 1}));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(0, c), nullptr);
    EXPECT_EQ(plan.removed.size(), 5u);
    EXPECT_EQ(B_d::destroyed_monster().size(), 5u);
    EXPECT_TRUE(B_d::destroyed_monster()[2].doll);
    EXPECT_EQ(B_d::now_destroying(), (std::vector<int>{a, b, d, k, s, 999}));
}

TEST_F(Death, SideToMoveIsRemovedAndRecordedFirst) {
    B_d::now_turn(1);
    const int a = put(0, 0, card::knight).total_field_number;
    const int b = put(1, 2, card::brute).total_field_number;
    run({a, b});
    ASSERT_EQ(B_d::destroyed_monster().size(), 2u);
    EXPECT_EQ(B_d::destroyed_monster()[0], (Destroyed_entry{card::brute, 0, 1, false}));
    EXPECT_EQ(B_d::destroyed_monster()[1], (Destroyed_entry{card::knight, 0, 0, false}));
}

TEST_F(Death, StandingExilerTurnsDeathsIntoExiles) {
    skill(20, 120, 20);  // last words
    put(1, 0, card::knight, {262});
    const int a = put(0, 0, card::spawn, {20}).total_field_number;
    const Death_plan plan = run({a});
    EXPECT_TRUE(plan.stock_1st.empty());
    EXPECT_TRUE(B_d::destroyed_monster().empty());
    EXPECT_TRUE(B_d::now_destroying().empty());
    EXPECT_EQ(B_d::soul_now()[0], 0);
    ASSERT_EQ(plan.removed.size(), 1u);
    EXPECT_TRUE(plan.removed[0].exiled);

    // An exiler that is itself listed exiles nothing.
    B_d::field_A = {};
    const int x = put(1, 0, card::knight, {262}).total_field_number;
    const int y = put(0, 0, card::spawn, {20}).total_field_number;
    const Death_plan second = run({x, y});
    EXPECT_EQ(abilities(second.stock_1st), (std::vector<int>{120}));
    EXPECT_EQ(B_d::destroyed_monster().size(), 2u);
}

TEST_F(Death, ListedToDieAndToBeExiledCountsAsDyingButLeavesNoRecord) {
    skill(20, 120, 20);
    skill(21, 121, 21);  // an ally dies
    const int a = put(0, 0, card::spawn, {20}).total_field_number;
    put(0, 1, card::knight, {21});
    const Death_plan plan = run({a}, {a});
    EXPECT_EQ(abilities(plan.stock_1st), (std::vector<int>{120}));
    EXPECT_EQ(abilities(plan.stock_2nd), (std::vector<int>{121}));
    EXPECT_TRUE(B_d::destroyed_monster().empty());
    EXPECT_EQ(B_d::soul_now()[0], 0);
    EXPECT_TRUE(plan.removed[0].exiled);
}

// Golden order with side 1 to move: side 1's monsters are scanned first; a dying unit's own last
// words come last skill first and carry no check ids; reactions carry ids and repeat per death.
TEST_F(Death, TriggersAreCollectedSideToMoveFirst) {
    skill(20, 120, 20);
    skill(25, 125, 20);
    skill(21, 121, 21);
    skill(22, 122, 22);
    skill(23, 123, 23);
    skill(24, 124, 24);
    B_d::now_turn(1);
    Monster_sprite& a0 = put(0, 0, card::spawn, {20, 25});
    Monster_sprite& a1 = put(0, 1, card::doll);
    Monster_sprite& a2 = put(0, 2, card::knight, {21, 24});
    Monster_sprite& b1 = put(1, 1, card::brute, {23, 22});
    const int a0_id = a0.total_field_number, a2_id = a2.total_field_number, b1_id = b1.total_field_number;
    const Death_plan plan = run({a0_id, a1.total_field_number});

    EXPECT_EQ(plan.stock_1st, Value::array({Value::array({125, 0, false, Value::array({0, 0, nullptr, card::spawn}), 0}),
                                           Value::array({120, 0, false, Value::array({0, 0, nullptr, card::spawn}), 0})}));
    // b1 (side 1, scanned first): 23 for both enemy deaths, 22 for both; then a2: 21 twice, 24 once
    // (the doll does not count).
    EXPECT_EQ(abilities(plan.stock_2nd), (std::vector<int>{123, 123, 122, 122, 121, 121, 124}));
    EXPECT_EQ(plan.stock_2nd[0][5], b1_id);
    EXPECT_EQ(plan.stock_2nd[0][6], 23);
    EXPECT_EQ(plan.stock_2nd[4][5], a2_id);
    EXPECT_EQ(plan.stock_2nd[4][3], Value::array({0, 2, nullptr, nullptr, 21}));
    EXPECT_TRUE(plan.stock_0st.empty());
}

TEST_F(Death, StaleIdsAndEmptyListsRemoveNothing) {
    put(0, 0, card::knight);
    const Death_plan plan = run({42}, {43});
    EXPECT_TRUE(plan.removed.empty());
    EXPECT_NE(at(0, 0), nullptr);
    EXPECT_TRUE(run({}).removed.empty());
}

}  // namespace
}  // namespace kolvex
