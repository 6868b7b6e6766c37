// The executors: what a summon, a Jewel power and an awakening pay and what reaches the board.
#include <gtest/gtest.h>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

class Executors : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        B_d::moto_deck(B_d::Lists{std::vector<int>{4}, std::vector<int>{4}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(0);
        B_d::surrender_enable(true);
        B_d::mana_now({2, 0});
        B_d::mana_max({2, 0});
        B_d::static_mana({2, 0});
        B_d::soul_now({3, 0});
        B_d::gem_cost({2, 2});
        B_d::phase(Value::parse("[[], []]"));
        B_d::now_phase(2);
        opened = 0;
        battle->local_policy = [this](int) -> Value {
            ++opened;
            return Value();
        };
    }
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    void run(const Value& entry) {
        const int before = opened;
        battle->write(entry);
        ASSERT_TRUE(run_until([&] { return opened > before; })) << "input opens again after " << entry.dump();
    }
    std::unique_ptr<Battle> battle;
    int opened = 0;
};

TEST_F(Executors, SummonPaysRefillingFirstAndKeepsTheHandBuff) {
    auto card = std::make_shared<Card>(1, 1, false, 0);  // knight, cost 3, 3/4
    card->total_card_number = 11;
    card->buff_A = Value::parse("[[false, 1, 1]]");  // +1/+1 from a hand effect
    card->change_status();
    B_d::hand_A[0].push_back(card);
    run(Value::array({1, 0, 11, 0, 2}));
    EXPECT_EQ(B_d::mana_now()[0], 0);
    EXPECT_EQ(B_d::static_mana()[0], 2 + 2 - 3);
    EXPECT_EQ(B_d::now_card_cost(), 3);
    EXPECT_TRUE(B_d::hand_A[0].empty());
    const Monster_sprite* m = B_d::monster(0, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->card_number, 1);
    EXPECT_EQ(m->attack, 3 + 1);
    EXPECT_EQ(m->health, 4 + 1);
}

TEST_F(Executors, JewelUseSpendsTheJewelAndOneDiscountSkill) {
    B_d::avatar(0)->default_skill = {53, 53};
    B_d::mana_now({4, 0});
    run(Value::array({5, 0, 0, -1, -1}));
    EXPECT_EQ(B_d::gem_used_time()[0], 1);
    EXPECT_FALSE(B_d::gem_available()[0]) << "one use a turn without units that add more";
    EXPECT_EQ(B_d::avatar(0)->default_skill, (std::vector<int>{53})) << "a second 53 stays until the next use";
}

TEST_F(Executors, AwakeningPaysTheOldCostAndTwoSoulWithoutAJewelUse) {
    B_d::mana_now({4, 0});
    B_d::static_mana({0, 0});
    const int cost = B_d::gem_cost()[0];
    run(Value::array({10, 0, 3, 0, 4}));
    EXPECT_EQ(B_d::gem_level()[0], 1);
    EXPECT_EQ(B_d::soul_now()[0], 3 - 2);
    EXPECT_EQ(B_d::mana_now()[0], 4 - cost);
    EXPECT_EQ(B_d::gem_used_time()[0], 0);
}

}  // namespace
}  // namespace kolvex
