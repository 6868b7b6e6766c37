#pragma once
// The row of the skill-ability tables: a named board, the entries to run and what must hold
// afterwards, with the board members and battle state a row may add.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "support/scenario/Scenario.h"

namespace kolvex::test {

struct Skill_case {
    const char* name;
    const char* sides;  // the "sides" member of the board (the whole board where a table says so)
    const char* entries;
    std::function<void(Scenario&)> check;
    const char* extra = "";                 // more board members ("turn", "player", "skills"), with a trailing comma
    std::function<void()> prepare = [] {};  // battle state the description cannot give, set before the run
};

// Failures name the row, not its bytes.
inline void PrintTo(const Skill_case& c, std::ostream* os) { *os << c.name; }

// Test names of a table's rows: the row's own name.
inline std::string row_name(const testing::TestParamInfo<Skill_case>& i) { return i.param.name; }

// Runs a table row on the scenario of its board: the prepared battle state, the entries, what the
// row says must hold. Every row runs to an empty stack without asking a question of anyone and
// without ending the battle.
inline void run_row(Scenario& s, const Skill_case& c) {
    if (c.prepare) c.prepare();
    ASSERT_TRUE(s.run_entries(Value::parse(c.entries)));
    EXPECT_TRUE(s.effect_selects.empty()) << "a case without a choice asked a question";
    EXPECT_TRUE(s.card_selects.empty()) << "the local player was asked for a card";
    c.check(s);
    EXPECT_TRUE(B_d::stock().empty()) << B_d::stock().dump();
    EXPECT_TRUE(s.game_ends.empty()) << "the battle ended";
}

// One entry of ability `num` run for `side` with arguments `A`, as the list a scenario runs.
inline Value entry(int num, int side, const Value& A) { return Value::array({Value::array({num, side, false, A, 0})}); }

// The ogre (card 4, a 5/5) alone on side 0 cell 0: the source of the stat-change families.
constexpr const char* ogre_source = R"({"sides": [{"cells": [{"card": 4}]}, {}]})";

// A board of the table's extra cards, the row's extra members and its sides.
inline std::string skill_board(const char* cards, const char* sides, const char* extra = "") {
    return std::string("{") + extra + cards + R"(, "sides": )" + sides + "}";
}

// Whether a group's case function claims `num` in a dry run (side 0 to move, arguments `A`): a
// claimed number answers the dry run, one without a case falls through. The dry-run flag is
// left as it was.
template <class Case>
bool claims_in_dry_run(Case skills_case, Ability& a, int num, const Value& A) {
    Ability_step step;
    step.num = num;
    step.P = 0;
    step.A = A;
    const bool was = B_d::wait_check();
    B_d::wait_check(true);
    const bool claimed = skills_case(a, step);
    B_d::wait_check(was);
    return claimed;
}

}  // namespace kolvex::test
