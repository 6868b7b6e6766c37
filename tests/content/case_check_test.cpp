// The cross-check of the skill table against the rules engine: a skill row whose ability number
// no case group lists is reported with its skill id, line and number; engine steps, spells, Jewel
// powers and upkeep count as cases, and a row without a number is left to the form checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Case_check.h"

namespace kolvex {
namespace {

constexpr TableLayout skill_layout{"skill_data", 10, true, ',', 10};

std::string skill_table(const std::vector<std::string>& abilities) {
    std::string out = "\xEF\xBB\xBF";
    for (int h = 0; h < 10; ++h) out += "header " + std::to_string(h) + ",説明\r\n";
    for (std::size_t id = 0; id < abilities.size(); ++id)
        out += std::to_string(id) + ",効果," + abilities[id] + ",10,0,Effect,0,0,1,0,0\r\n";
    return out;
}

TEST(CaseCheck, NamesEveryRowWithoutACase) {
    // Row ids 0.. on lines 11..; the numbers either side of each group's edges.
    const std::vector<std::string> abilities{"0", "-5", "-6", "13", "14", "20", "21", "142", "399", "400",
                                             "408", "448", "449", "502", "503", "600", "606", "607", "", "x"};
    const TableText table(skill_layout, skill_table(abilities));
    std::vector<std::string> found;
    for (const Missing_case& m : skills_without_case(table))
        found.push_back(std::to_string(m.skill) + "@" + std::to_string(m.line) + ":" + std::to_string(m.ability));
    EXPECT_EQ(found, (std::vector<std::string>{"2@13:-6", "4@15:14", "6@17:21", "8@19:399", "10@21:408",
                                               "12@23:449", "14@25:503", "17@28:607"}));
}

}  // namespace
}  // namespace kolvex
