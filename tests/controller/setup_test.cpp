// Battle set-ups: the CPU side of a CPU battle from its table row and level bonus codes, and the
// one-turn puzzle from its save record.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <unistd.h>

#include "battle/Ability.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/Save_record.h"
#include "platform/store/KeyValueStore.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"

namespace kolvex {
namespace {

// The battle is held by the fixture so that each test can choose when to build it, after the
// tables and board state it reads are in place.
class Setup : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        const std::vector<int> deck{3, 3, 0, 3, 0, 3};
        B_d::moto_deck(B_d::Lists{deck, deck});
    }
    void TearDown() override {
        // The battle has to go before the base TearDown. As a member it would otherwise live until
        // the test object is destroyed, after the fixture has already taken its state down.
        battle.reset();
        Controller_fixture::TearDown();
    }
    std::unique_ptr<Battle> battle;
};

// A CPU row: name, Jewel, English name, face, bonus codes of levels 1-5 (a list, a dotted text
// or nothing), unused columns, gold, decks.
Value cpu_row(const Value& level_1_codes, const Value& level_2_codes) {
    // Level n reads column 3 + n, so the two arguments land in columns 4 and 5, and levels 3 to 5
    // get empty texts. The nine values here are then padded with zeros to 24 columns.
    Value row = Value::array({"ルーク", 3, "Luke", 1, level_1_codes, level_2_codes, "", "", ""});
    while (row.size() < 24) row.push_back(0);
    return row;
}

// The side in `player` is the human's; the CPU takes 1 - player. `skills` is compared in order,
// and `mana_raise` is the CPU side's whole maximum, as both sides start from 0.
struct Bonus_case {
    const char* name;
    int player;
    int level;
    std::vector<int> skills;
    int mana_raise;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes.
void PrintTo(const Bonus_case& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is added to the fixture instead of using TestWithParam, which would bring in
// a second ::testing::Test base.
class Cpu_bonus_at_set_up : public Setup, public ::testing::WithParamInterface<Bonus_case> {};

TEST_P(Cpu_bonus_at_set_up, TheCpuAvatarGetsItsSkillsAndTheCpuSideItsMana) {
    const Bonus_case& c = GetParam();
    S_d::cpu_data(Value::array({cpu_row(Value::array({7, 3, 1, 3}), "3.4.5.8.0")}));
    // The player's side must be set before the set-up call, which is given only a row and a level
    // and puts the bonuses on the other side.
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

// The third case repeats the codes of the first with the sides swapped, so a bonus tied to side 1
// instead of the CPU would fail there. Case names become test names, so they must be unique and
// use only letters, digits and underscores.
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
    // The wait ends when either side's cost leaves 2, so a reduction given to the wrong side also
    // stops it and is then caught by the two checks below.
    ASSERT_TRUE(run_until([] { return B_d::gem_cost()[1] != 2 || B_d::gem_cost()[0] != 2; }, 100));
    EXPECT_EQ(B_d::gem_cost()[0], 2) << "the table's cost";
    EXPECT_EQ(B_d::gem_cost()[1], 2 - 1) << "290 lowers the CPU's by 1";
}

TEST_F(Setup, AMissingRowOrLevelLeavesTheDefaults) {
    S_d::cpu_data(Value::array({Value::array({"short row"})}));
    // The only row has one column, so level 5 has no cell to read; the later call asks for row 7
    // of a one-row table.
    Battle_sim::set_up_cpu_side(0, 5);
    EXPECT_TRUE(B_d::add_skill().empty());
    Battle_sim::set_up_cpu_side(7, 1);
    EXPECT_TRUE(B_d::add_skill().empty());
    EXPECT_EQ(B_d::mana_max(), (B_d::Sides{0, 0}));
}

// ---- the one-turn puzzle ------------------------------------------------------------------------

class Puzzle : public Setup {
protected:
    void SetUp() override {
        Setup::SetUp();
        // The process id keeps test programs running at the same time out of each other's folder,
        // and the removal clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("kolvex-puzzle-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        S_d::write_record(Save_record::first_record("Id", "Mika", 1, 4));
        S_d::save_data({{"chara", 3}});
        S_d::tumemasu(true);
        // Starting on side 1 lets a test see that building the puzzle moves the player to side 0.
        B_d::player(1);
    }
    void TearDown() override {
        // The battle is destroyed here, while puzzle mode is still on and the folder still exists.
        Setup::TearDown();
        S_d::tumemasu(false);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(Puzzle, TheBattleIsBuiltFromTheRecordWithoutDrawingFromTheGenerator) {
    // Hand 2, 0; own knight in cell 1, an opposing imp in cell 1; life 7; mana 4; soul 2; emerald;
    // haste for the own avatar.
    S_d::save_data({{"tumemasu", Value::parse("[[2, 0], [-1, 1, -1, -1, 5, -1], 7, 4, 2, 3, [1]]")}});
    battle = std::make_unique<Battle>(false);
    EXPECT_EQ(B_d::player(), 0);
    std::vector<int> own{2, 0};
    // The own pile is the hand in record order, followed by twelve copies of card 1.
    own.insert(own.end(), 12, 1);
    EXPECT_EQ(B_d::deck()[0], own);
    EXPECT_EQ(B_d::deck()[1], std::vector<int>(8, 0));
    EXPECT_EQ(B_d::gem(), (B_d::Sides{3, 2}));
    EXPECT_EQ(B_d::mana_max()[0], 4);
    EXPECT_EQ(B_d::player_life(), (B_d::Sides{30, 7}));
    EXPECT_EQ(B_d::soul_now(), (B_d::Sides{2, 0}));
    EXPECT_EQ(B_d::character(), (B_d::Sides{3, 1}));
    EXPECT_EQ(B_d::name()[0], "Mika");
    // A single draw during construction would shift the sequence, and the next number would no
    // longer match that of a new generator with the same seed.
    Sfmt fresh(B_d::seed());
    EXPECT_EQ(S_d::random()->nextMt(), fresh.nextMt()) << "the generator is as seeded";
}

TEST_F(Puzzle, TheStartDealsTheHandSummonsTheBoardAndOpensTheOneTurn) {
    S_d::save_data({{"tumemasu", Value::parse("[[2, 0], [-1, 1, -1, -1, 5, -1], 7, 4, 2, 3, [1]]")}});
    battle = std::make_unique<Battle>(false);
    int opened = 0;
    // The policy is set before the start so that no request is missed; a request of kind 0 is
    // taken as the sign that the turn is open.
    battle->local_policy = [&](int kind) {
        if (kind == 0) ++opened;
        return Value();
    };
    battle->load_ready_2();
    ASSERT_TRUE(run_until([&] { return opened > 0; }));
    std::vector<int> hand;
    for (const auto& c : B_d::hand_A[0]) hand.push_back(c->card_number);
    EXPECT_EQ(hand, (std::vector<int>{2, 0}));
    ASSERT_NE(B_d::monster(0, 1), nullptr);
    EXPECT_EQ(B_d::monster(0, 1)->card_number, 1);
    ASSERT_NE(B_d::monster(1, 1), nullptr);
    EXPECT_EQ(B_d::monster(1, 1)->card_number, 5);
    EXPECT_TRUE(B_d::avatar(0)->has_skill(1)) << "the record's avatar skill lasts";
    EXPECT_EQ(B_d::now_turn(), 0);
    EXPECT_TRUE(Battle::action_enable(0, 1).attack) << "the puzzle's units may act at once";
    EXPECT_FALSE(battle->frame_loop_on()) << "no timer runs in the puzzle";
}

TEST_F(Puzzle, AMalformedRecordSetsUpAnEmptyPuzzle) {
    // The records fail in three ways: not a list at all, a list that stops after the hand, and a
    // full-length list with wrong types and out-of-range numbers.
    for (const char* record : {R"("broken")", "[[1, 2]]", R"([["x", 99], [99, -1], "y", -3, 1000, 9, [99999]])"}) {
        SCOPED_TRACE(record);
        // Assigning over a live battle would build the new one before destroying the old, so the
        // old one is dropped first.
        battle.reset();
        S_d::save_data({{"tumemasu", Value::parse(record)}});
        battle = std::make_unique<Battle>(false);
        const std::vector<int>& pile = B_d::deck()[0];
        // This must stop the test on a shorter pile, since `end() - 12` below would then point
        // before its start.
        ASSERT_GE(pile.size(), 12u);
        EXPECT_EQ(std::vector<int>(pile.end() - 12, pile.end()), std::vector<int>(12, 1));
        for (const int n : pile) EXPECT_LT(n, 6) << "only cards of the table";
        EXPECT_GE(B_d::player_life()[1], 1);
        EXPECT_LE(B_d::gem()[0], 4);
    }
}

}  // namespace
}  // namespace kolvex
