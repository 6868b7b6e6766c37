#pragma once
// The row of the skill-ability tables: a named board, the entries to run and what must hold
// afterwards, with the board members and battle state a row may add.
#include <functional>
#include <ostream>
#include <string>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "rules/harness/Scenario.h"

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
