// Battle set-ups: the CPU side of a CPU battle from its table row and level bonus codes.
#include <gtest/gtest.h>

#include "battle/Ability.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

class Setup : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        const std::vector<int> deck{3, 3, 0, 3, 0, 3};
        B_d::moto_deck(B_d::Lists{deck, deck});
    }
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    std::unique_ptr<Battle> battle;
};

// A CPU row: name, Jewel, English name, face, bonus codes of levels 1-5 (a list, a dotted text
// or nothing), unused columns, gold, decks.
Value cpu_row(const Value& level_1_codes, const Value& level_2_codes) {
    Value row = Value::array({"ルーク", 3, "Luke", 1, level_1_codes, level_2_codes, "", "", ""});
    while (row.size() < 24) row.push_back(0);
    return row;
}

struct Bonus_case {
    const char* name;
    int player;
    int level;
    std::vector<int> skills;
    int mana_raise;
};

class Cpu_bonus_at_set_up : public Setup, public ::testing::WithParamInterface<Bonus_case> {};

TEST_P(Cpu_bonus_at_set_up, TheCpuAvatarGetsItsSkillsAndTheCpuSideItsMana) {
    const Bonus_case& c = GetParam();
    S_d::cpu_data(Value::array({cpu_row(Value::array({7, 3, 1, 3}), "3.4.5.8.0")}));
    B_d::player(c.player);
    Battle_sim::set_up_cpu_side(0, c.level);
    const int cpu = 1 - c.player;
    EXPECT_EQ(B_d::add_skill(), c.skills);
    EXPECT_EQ(B_d::mana_max()[static_cast<std::size_t>(cpu)], c.mana_raise);
    EXPECT_EQ(B_d::mana_max()[static_cast<std::size_t>(c.player)], 0);
    EXPECT_EQ(B_d::gem()[static_cast<std::size_t>(cpu)], 3);
    EXPECT_EQ(B_d::character()[static_cast<std::size_t>(cpu)], 1);

    battle = std::make_unique<Battle>(false);
    EXPECT_EQ(B_d::avatar(cpu)->default_skill, c.skills);
    EXPECT_TRUE(B_d::avatar(c.player)->default_skill.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, Cpu_bonus_at_set_up,
                         ::testing::Values(
                             // 1 and 7 give skills in their fixed order; 3 counts once.
                             Bonus_case{"codes_7_3_1_3", 0, 1, {290, 294}, 1},
                             Bonus_case{"codes_3_4_5_8_0", 0, 2, {292}, 3},
                             Bonus_case{"cpu_on_side_0", 1, 1, {290, 294}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Setup, TheCpusCheaperJewelCountsFromTheFirstSettle) {
    S_d::cpu_data(Value::array({cpu_row(Value::array({1}), Value())}));
    Battle_sim::set_up_cpu_side(0, 1);
    battle = std::make_unique<Battle>(false);
    B_d::phase(Value::parse("[[], []]"));
    B_d::now_phase(2);
    battle->ability->status_check();
    ASSERT_TRUE(run_until([] { return B_d::gem_cost()[1] != 2 || B_d::gem_cost()[0] != 2; }, 100));
    EXPECT_EQ(B_d::gem_cost()[0], 2) << "the table's cost";
    EXPECT_EQ(B_d::gem_cost()[1], 2 - 1) << "290 lowers the CPU's by 1";
}

TEST_F(Setup, AMissingRowOrLevelLeavesTheDefaults) {
    S_d::cpu_data(Value::array({Value::array({"short row"})}));
    Battle_sim::set_up_cpu_side(0, 5);
    EXPECT_TRUE(B_d::add_skill().empty());
    Battle_sim::set_up_cpu_side(7, 1);
    EXPECT_TRUE(B_d::add_skill().empty());
    EXPECT_EQ(B_d::mana_max(), (B_d::Sides{0, 0}));
}

}  // namespace
}  // namespace kolvex
