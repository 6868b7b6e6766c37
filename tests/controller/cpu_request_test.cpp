// The requests the battle puts to the CPU planner: the cell records, the side-state record, the
// playable hand and its filters, the Jewel targets, and the check of planned answers.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Cpu_request.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// Puts a bare battle with side 1 to move into the shared B_d state, then checks what the CPU
// planner is told of it and which of its answers are accepted. The tests write hands, units, piles
// and Jewel values straight into B_d; the cpu_request functions read them from there, so
// everything must be set before the call. Side 1 starts with 5 mana, 2 soul and an available,
// unawakened Jewel of cost 2, and each test changes only what it examines.
class Cpu_request : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        // The deck lists must stand before the Battle is built from them; empty ones leave the
        // piles for each test to fill.
        B_d::moto_deck(B_d::Lists{std::vector<int>{}, std::vector<int>{}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(1);  // side 1, the CPU, moves
        B_d::mana_now({0, 5});
        B_d::soul_now({0, 2});
        B_d::static_mana({0, 0});
        B_d::gem_level({0, 0});
        B_d::gem_cost({2, 2});
        B_d::gem_available({true, true});
    }
    // The battle goes first, while the state the base fixture tears down still stands.
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    // The id is the number by which requests and answers name this copy. A cost of -1 keeps the
    // card's own cost; 0 or more replaces it.
    void give(int side, int card, int id, int cost = -1) {
        auto c = std::make_shared<Card>(card, 1, false, side);
        c->total_card_number = id;
        if (cost >= 0) c->cost = cost;
        B_d::hand_A[static_cast<std::size_t>(side)].push_back(c);
    }
    // Replaces whatever the cell held. The reference stays good only while field_A keeps the unit.
    Monster_sprite& place(int side, int cell, int card) {
        auto m = std::make_shared<Monster_sprite>(card, side);
        m->position_number = cell;
        m->turn_count = 1;
        B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = m;
        return *m;
    }
    std::unique_ptr<Battle> battle;
};

// Place 8 tells the kinds of cell apart: -1 for an empty cell, -100 for the avatar in cell 3, and
// a unit's total_field_number otherwise.
TEST_F(Cpu_request, CellRecordsOfEmptyCellsAvatarsAndMonsters) {
    EXPECT_EQ(cpu_request::cell_record(0, 1),
              Value::parse("[0, 0, 0, [], 0, 0, 0, false, -1, -1, true, false, [0, 0], [0, 0], 0, 0]"));
    B_d::avatar(1)->damage = 4;
    const Value avatar = cpu_request::cell_record(1, 3);
    EXPECT_EQ(avatar[2], 4);
    EXPECT_EQ(avatar[8], -100);
    EXPECT_EQ(avatar[9], -100);

    Monster_sprite& m = place(1, 2, 1);
    m.total_field_number = 9;
    m.damage = 1;
    m.attack_count = 1;
    m.doll = true;
    m.enchant_status = {{2, 0, 100}, {0, -1, 0}, {1, 1, 10}};
    const Value r = cpu_request::cell_record(1, 2);
    // Enchantments are summed by duration: {0, -1} of 0 turns and {1, 1} of 10 turns give the
    // timed pair [1, 0], while {2, 0} of 100 turns gives the lasting pair [2, 0].
    EXPECT_EQ(r, Value::parse("[0, 0, 1, [], 1, 0, 1, true, 9, 1, false, false, [1, 0], [2, 0], 3, 4]"))
        << "attack and health are left to the planner; an enchantment of 10 turns is timed";
    const Value field = cpu_request::make_field_data();
    ASSERT_EQ(field.size(), 4u);
    EXPECT_EQ(field[1][2], r);
    EXPECT_EQ(field[2], Value::array({0, 0}));
    EXPECT_EQ(field[3], Value::array({0, 0}));
}

// Id 6 is dropped as a second copy of card 0, id 8 because 9 exceeds 5 mana, and id 9 because side
// 0 holds it.
TEST_F(Cpu_request, CopiesGiveOnePlayableEntryButEveryMonsterCost) {
    give(1, 0, 5);
    give(1, 0, 6);
    give(1, 2, 7);  // cost 5, affordable
    give(1, 1, 8, 9);  // too dear
    give(0, 1, 9);
    const Value hand = cpu_request::make_hand_enable(*battle->ability, 1);
    EXPECT_EQ(hand, Value::parse(R"([[5, "monster", 1, 0], [7, "monster", 5, 2]])"));
    // No filter here: both copies and the unaffordable card stay, the latter with its replaced
    // cost of 9.
    EXPECT_EQ(cpu_request::make_monster_cost(1), Value::parse("[[0, 1, 0], [0, 1, 0], [2, 5, 0], [1, 9, 0]]"));
    EXPECT_EQ(cpu_request::make_hand_array(), Value::parse("[[1], [0, 0, 2, 1]]"));
}

TEST_F(Cpu_request, SideStateRecordAndAwakening) {
    B_d::static_mana({0, 1});
    B_d::gem_cost({2, 3});
    B_d::deck()[1] = {0, 0, 0};
    const Value other = cpu_request::make_other_data(1);
    ASSERT_EQ(other.size(), 11u);
    EXPECT_EQ(other[0], Value::array({0, 6})) << "usable mana counts the static mana";
    // These are the pile sizes, none and three, not the Jewel costs {2, 3}.
    EXPECT_EQ(other[3], Value::array({0, 3}));
    EXPECT_EQ(other[5], 1);
    EXPECT_EQ(other[7], Value::array({14, 15}));
    EXPECT_TRUE(cpu_request::make_awake_enable(1));
    B_d::soul_now()[1] = 1;
    EXPECT_FALSE(cpu_request::make_awake_enable(1)) << "two soul are needed";
    // Soul is restored first, so that the level alone can cause the next refusal.
    B_d::soul_now()[1] = 2;
    B_d::gem_level()[1] = 1;
    EXPECT_FALSE(cpu_request::make_awake_enable(1)) << "only an unawakened Jewel";
}

struct Amethyst_case {
    const char* name;
    // All four describe side 1; damage is what its avatar has taken.
    int hand, pile, level, damage;
    bool listed;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const Amethyst_case& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class Amethyst : public Cpu_request, public ::testing::WithParamInterface<Amethyst_case> {};

TEST_P(Amethyst, ListedOnlyWithRoomInHandCardsInThePileAndLifeOrAwakening) {
    const Amethyst_case& c = GetParam();
    B_d::gem({2, 4});
    for (int i = 0; i < c.hand; ++i) give(1, 0, 10 + i);
    B_d::deck()[1] = std::vector<int>(static_cast<std::size_t>(c.pile), 0);
    B_d::gem_level()[1] = c.level;
    B_d::avatar(1)->damage = c.damage;
    const Value list = cpu_request::make_gem_enable(*battle->ability, 1);
    EXPECT_EQ(list, c.listed ? Value::parse("[[0, 0]]") : Value::array());
}

// Damage of life - 5 = 25 leaves 5 life.
const int life = 30;
// The cases sit on the limits: 7 cards in hand pass and 8 fail, a pile of 3 passes and 2 fails,
// and 5 life fails until the level is 1.
INSTANTIATE_TEST_SUITE_P(Cases, Amethyst,
                         ::testing::Values(Amethyst_case{"seven_cards", 7, 3, 0, 0, true},
                                           Amethyst_case{"eight_cards", 8, 3, 0, 0, false},
                                           Amethyst_case{"two_in_pile", 1, 2, 0, 0, false},
                                           Amethyst_case{"five_life", 1, 3, 0, life - 5, false},
                                           Amethyst_case{"five_life_awakened", 1, 3, 1, life - 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cpu_request, JewelTargetsAreEmptyWhenSpentOrTooDear) {
    B_d::gem({2, 4});
    B_d::deck()[1] = {0, 0, 0};
    B_d::gem_available()[1] = false;
    EXPECT_EQ(cpu_request::make_gem_enable(*battle->ability, 1), Value::array());
    // Available again, so only the cost of 6 against 5 mana can empty the list.
    B_d::gem_available()[1] = true;
    B_d::gem_cost()[1] = 6;
    EXPECT_EQ(cpu_request::make_gem_enable(*battle->ability, 1), Value::array());
}

TEST_F(Cpu_request, KindTwoNamesThePendingAbilityAndItsCell) {
    EXPECT_TRUE(cpu_request::kind2(*battle->ability, 1).is_null()) << "no pending step";
    B_d::stock(Value::parse("[[91, 1, false, [1, 2, -1, -1], 2]]"));
    const Value r = cpu_request::kind2(*battle->ability, 1);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(r[8], Value::array({91, 2}));
    // Clears the pending step so that it does not outlast the test.
    B_d::stock(Value::array());
}

TEST_F(Cpu_request, PlannedAnswersOutsideTheRulesAreRefused) {
    give(1, 0, 5);
    Monster_sprite& own = place(1, 0, 1);
    own.attack = 3;
    place(0, 2, 0).skill = {2};  // a taunt in the cell that CPU cell 0 faces ...
    // With a unit here, the refused attack on cell 1 is due to the taunt and not to an empty cell.
    place(0, 1, 0);
    EXPECT_TRUE(battle->cpu_answer_legal(Value::parse("[1, 1, 5, 0, 1]"), 1));
    EXPECT_FALSE(battle->cpu_answer_legal(Value::parse("[1, 1, 5, 0, 0]"), 1)) << "the cell is taken";
    EXPECT_TRUE(battle->cpu_answer_legal(Value::parse("[4, 1, 0, 0, 2]"), 1));
    EXPECT_FALSE(battle->cpu_answer_legal(Value::parse("[4, 1, 0, 0, 1]"), 1)) << "... binds cell 0's attack";
    EXPECT_FALSE(battle->cpu_answer_legal(Value::parse("[4, 1, 0, 0, 3]"), 1));
    EXPECT_FALSE(battle->cpu_answer_legal(Value::parse("[4, 0, 0, 1, 0]"), 1)) << "not the planned side";
    // A turn end passes even though it names side 0 while side 1 is planned.
    EXPECT_TRUE(battle->cpu_answer_legal(Value::parse("[2, 0, 0, 0, 0]"), 1));
    // Awakening is within reach: 5 mana against a cost of 2, and exactly the 2 soul needed.
    EXPECT_TRUE(battle->cpu_answer_legal(Value::parse("[10, 1, 0, 0, 0]"), 1));
}

}  // namespace
}  // namespace kolvex
