#pragma once
// The table check that every skill row names an ability number the rules engine has a case for
// (Ability::has_case): such a skill would act on nothing when it triggers. kolvex-tool tables
// --check runs it over the embedded skill table; the content checks of core/ cannot see the engine.
#include <vector>

#include "core/content/TableText.h"

namespace kolvex {

struct Missing_case {
    int skill = 0;    // the skill row's id
    int line = 0;     // its line in the table file
    int ability = 0;  // the number it names
};

// The rows of a skill table (layout of skill_data) whose ability number has no case, in row
// order. A row with an empty or non-numeric ability field is left to the form checks.
std::vector<Missing_case> skills_without_case(const TableText& skills);

}  // namespace kolvex
