// The numbers kept off the skill and card tables answer as the json rows do, bad rows included,
// and follow a replaced table (also a card fact that depends on the skill table).
#include <gtest/gtest.h>

#include "battle/Ability.h"
#include "battle/Board_env.h"
#include "battle/Flow_rows.h"
#include "battle/Rules_names.h"
#include "battle/Table_facts.h"
#include "core/S_d.h"

namespace kolvex {
namespace {

// Puts the thread's real tables back after each test.
class TableFacts : public ::testing::Test {
protected:
    void SetUp() override {
        cards_ = S_d::card_data();
        skills_ = S_d::skill_data();
    }
    void TearDown() override {
        S_d::card_data(cards_);
        S_d::skill_data(skills_);
    }

private:
    Value cards_;
    Value skills_;
};

// A card row with the type and skill list columns filled, the health column set.
Value card(const char* type, Value skills, Value health) {
    Value row = Value::array({"name", "red", type, 1, "name", 0, std::move(skills), 1, std::move(health)});
    return row;
}

TEST_F(TableFacts, SkillRowsReadAsTheirCellsWithTheDefaultsForBadRows) {
    S_d::skill_data(Value::array({
        Value::array({"text", 77, 4}),          // 0: ability 77, timing 4
        Value::array({"text", 12.0, 2.0}),      // 1: real numbers read as integers
        Value::array({"text"}),                 // 2: no ability, no timing
        Value::array({"text", "x", true}),      // 3: a text ability, a flag as timing
        Value("not a row"),                     // 4
    }));
    struct Row {
        int id, timing, ability;
    };
    for (const Row& r : {Row{0, 4, 77}, Row{1, 2, 12}, Row{2, 0, -1}, Row{3, 1, -1}, Row{4, 0, -1}, Row{5, 0, -1},
                         Row{-1, 0, -1}}) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(Ability::skill_timing(r.id), r.timing);
        EXPECT_EQ(Board_env::skill_timing(r.id), r.timing);
        EXPECT_EQ(Flow_rows::timing(r.id), r.timing);
        EXPECT_EQ(Ability::skill_ability(r.id), r.ability);
        EXPECT_EQ(Flow_rows::ability(r.id), r.ability);
    }
}

TEST_F(TableFacts, CardFactsAndAReplacedTable) {
    S_d::skill_data(Value::array({Value::array({"a", 401, 0}), Value::array({"b", 30, blessing_timing})}));
    S_d::card_data(Value::array({
        card("spell", Value::array({0}), 0),     // 0: a spell casting 401
        card("monster", Value::array({0, 1}), 5),  // 1: a blessing in second place
        Value("not a row"),                      // 2
        card("monster", Value::array(), "3"),    // 3: no skills, a text health
    }));
    ASSERT_NE(Table_facts::card(0), nullptr);
    EXPECT_TRUE(Table_facts::card(0)->spell);
    EXPECT_EQ(Table_facts::card(0)->first_ability, 401);
    EXPECT_FALSE(Table_facts::card(0)->blessing);
    EXPECT_FALSE(Table_facts::card(1)->spell);
    EXPECT_TRUE(Table_facts::card(1)->blessing);
    EXPECT_EQ(Table_facts::card(1)->printed_health, 5);
    EXPECT_EQ(Table_facts::card(2)->first_ability, -1);
    EXPECT_EQ(Table_facts::card(3)->first_ability, -1);
    EXPECT_EQ(Table_facts::card(3)->printed_health, 0);
    EXPECT_EQ(Table_facts::card(4), nullptr);
    EXPECT_EQ(Table_facts::card(-1), nullptr);

    // A new skill table alone changes the timings and the blessing fact of an unchanged card row.
    S_d::skill_data(Value::array({Value::array({"a", 402, blessing_timing}), Value::array({"b", 30, 0})}));
    EXPECT_EQ(Ability::skill_timing(0), blessing_timing);
    EXPECT_EQ(Table_facts::card(0)->first_ability, 402);
    EXPECT_TRUE(Table_facts::card(0)->blessing);
    // A shorter card table: the dropped numbers have no facts.
    S_d::card_data(Value::array({card("monster", Value::array(), 2)}));
    EXPECT_EQ(Table_facts::cards().size(), 1u);
    EXPECT_EQ(Table_facts::card(1), nullptr);
}

}  // namespace
}  // namespace kolvex
