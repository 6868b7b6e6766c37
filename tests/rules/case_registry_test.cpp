// The case registry: every group's list of numbers says exactly which numbers the group takes
// (checked number by number in a dry run), has_case answers from those lists, and the played-number
// record counts only real steps of a group's case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/Ability.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "support/scenario/Scenario.h"

namespace kolvex {
namespace {

using test::Scenario;

// Units on both sides, cards in hand and deck: a step 0 that looks for a source, a target or a
// card finds one.
constexpr const char* board = R"({"sides": [
    {"cells": [{"card": 0}, {"card": 1}, null], "hand": [0, 4], "deck": [0, 1, 4], "soul": 3},
    {"cells": [{"card": 4}, null, {"card": 0}], "hand": [1], "deck": [4, 0], "soul": 3}]})";

// The group whose list holds num, -1 for none.
int listed_group(int num) {
    const auto& groups = Ability::cases();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<int>& list = groups[g].numbers();
        if (std::binary_search(list.begin(), list.end(), num)) return static_cast<int>(g);
    }
    return -1;
}

// Step 0 of num for side 0 as a dry run; the group that took it.
int dry_run_group(Scenario& s, int num) {
    Ability_step step;
    step.num = num;
    step.P = 0;
    step.A = Value::array({0, 1, 1, 0});
    B_d::wait_check(true);
    B_d::need_wait(false);
    s.ability().run(step);
    B_d::wait_check(false);
    return step.group;
}

TEST(CaseRegistry, ListsAreAscendingAndDisjoint) {
    std::vector<int> all;
    for (const Ability_group& g : Ability::cases()) {
        const std::vector<int>& list = g.numbers();
        EXPECT_FALSE(list.empty());
        EXPECT_TRUE(std::adjacent_find(list.begin(), list.end(), std::greater_equal<int>()) == list.end())
            << "a list is strictly ascending (has_case searches it)";
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end())
        << "a number listed twice would be shadowed by the earlier group";
}

// Every number from -10 to 700: a listed number is taken by its own group, an unlisted one by no
// group, and has_case agrees. A fresh board each time: the engine steps act even in a dry run.
TEST(CaseRegistry, EveryListSaysWhatItsGroupTakes) {
    std::string wrong;
    for (int num = -10; num <= 700; ++num) {
        Scenario s(board);
        const int listed = listed_group(num);
        const int took = dry_run_group(s, num);
        if (took != listed)
            wrong += std::to_string(num) + ": listed by group " + std::to_string(listed) + ", taken by group " +
                     std::to_string(took) + "\n";
        EXPECT_EQ(Ability::has_case(num), listed >= 0) << num;
    }
    EXPECT_EQ(wrong, "");
}

// A dry run of any later step of a skill ability or a Jewel power (the steps a chain pushes), and of
// any step of a spell, only answers: the board, the stack and the trace stay as they were. The row dispatchers
// answer these for every row, so no ability can change a board from a dry run.
TEST(CaseRegistry, DryRunsOfLaterStepsChangeNothing) {
    struct Table {
        const std::vector<int>& numbers;
        int first_step;
    };
    const std::vector<Table> tables{{skills_20_81_numbers(), 1},   {skills_82_142_numbers(), 1},
                                    {skills_143_209_numbers(), 1}, {skills_210_262_numbers(), 1},
                                    {skills_263_312_numbers(), 1}, {skills_313_363_numbers(), 1},
                                    {Ability::spell_numbers(), 0},     {Ability::jewel_numbers(), 1}};
    std::string changed;
    for (const Table& table : tables) {
        for (const int num : table.numbers)
            for (int step = table.first_step; step <= 6; ++step) {
                Scenario s(board);
                const std::string before = Scenario::digest();
                const Value stock = B_d::stock();
                Ability_step st;
                st.num = num;
                st.P = 0;
                st.A = Value::array({0, 1, 1, 0});
                st.step = step;
                B_d::wait_check(true);
                B_d::need_wait(false);
                s.ability().run(st);
                B_d::wait_check(false);
                if (Scenario::digest() != before || B_d::stock() != stock || !s.trace_of("run").empty())
                    changed += std::to_string(num) + " step " + std::to_string(step) + "\n";
            }
    }
    EXPECT_EQ(changed, "");
}

TEST(CaseRegistry, OnlyRealStepsOfACaseAreRecordedAsPlayed) {
    Scenario s(board);
    s.stand_in(9, [](Ability& a, Ability_step&) {
        a.next_play();
        return true;
    });
    Ability::reset_played();
    s.ability().play(0, 0, true);       // check mode
    dry_run_group(s, 20);               // dry run
    s.ability().play(399, 0);           // no case
    ASSERT_TRUE(s.run_entries(Value::parse("[[9, 0, false, [0, 0], 0]]")));  // a stand-in's step
    EXPECT_EQ(Ability::played(), std::vector<int>{});

    ASSERT_TRUE(s.run_entries(Value::parse("[[1, 0, false, [0, 1], 0], [-1, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(Ability::played(), (std::vector<int>{-1, 1}));
    Ability::reset_played();
    EXPECT_EQ(Ability::played(), std::vector<int>{});
}

}  // namespace
}  // namespace kolvex
