// The settle step: Jewel cost and uses, hand limit and hand costs, enchantment ageing and palsy,
// the static passes and their order, the attack floor, deaths under damage_time and the
// no-death form, the battle end by life, and overlap_check.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

struct Gem_case {
    int table;
    std::vector<int> skills;
    int expected;
};

TEST(Settle, JewelCostFromTheAvatarSkills) {
    const std::vector<Gem_case> cases{
        {2, {}, 2},
        {2, {290}, 2 - 1},
        {2, {31}, 2 - 2},
        {3, {291}, 3 - 2},
        {3, {53}, 3 - 2},
        {3, {290, 290}, 3 - 1 - 1},
        {2, {53, 290}, 0},  // 2 - 2 - 1 is below 0
        {3, {217}, 0},
        {3, {327}, 3 + 2},
        {3, {327, 327, 290}, 3 + 2 + 2 - 1},
    };
    for (const Gem_case& c : cases)
        EXPECT_EQ(Ability::gem_cost_of(c.table, c.skills), c.expected) << ::testing::PrintToString(c.skills);
}

TEST(Settle, JewelCostHandLimitAndHandCostsThroughTheSettle) {
    // Ruby's table cost is 2 at level 0 and 3 awakened.
    Scenario s(R"({"sides": [{"gem_level": 1, "skills": [327, 137, 137], "hand": [[0, 20]]},
                             {"skills": [290]}]})");
    Card& card = *B_d::hand_A[0][0];
    card.cost_change_default = {51};
    s.ability().status_check();
    EXPECT_EQ(B_d::gem_cost()[0], 3 + 2);
    EXPECT_EQ(B_d::gem_cost()[1], 2 - 1);
    EXPECT_EQ(B_d::hand_limit()[0], B_d::hand_limit_default() - 3 - 3);
    EXPECT_EQ(B_d::hand_limit()[1], B_d::hand_limit_default());
    EXPECT_EQ(card.cost_change, (std::vector<int>{327, 137, 137, 51}));
}

TEST(Settle, JewelUsesFromUnitsOnTheBoard) {
    Scenario s(R"({"sides": [{"gem_used": 2, "cells": [{"card": 0, "skills": [451]}, {"card": 0, "skills": [253]}]},
                             {"skills": [253]}]})");
    s.ability().status_check();
    EXPECT_EQ(B_d::gem_use_max(), (B_d::Sides{3, 2}));
    EXPECT_TRUE(B_d::gem_available()[0]);  // 3 uses, 2 made

    B_d::field_A[0][0] = nullptr;  // the 451 holder leaves
    s.ability().status_check();
    EXPECT_EQ(B_d::gem_use_max()[0], 2);
    EXPECT_FALSE(B_d::gem_available()[0]);
    EXPECT_TRUE(B_d::gem_available()[1]);
}

TEST(Settle, EndOfTurnAgesEnchantmentsAndRemovesThePalsyOfTheEndingSide) {
    // Side 0 ends its turn. Slime is 1/2.
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "status": [[2, 0, 0], [1, 1, 1], [3, 3, 100]],
                                         "granted": [[5, 10], [1, 0]]}]},
                             {"cells": [{"card": 0, "granted": [[5, 10]]}]}]})");
    Ability& a = s.ability();
    a.status_check(true);
    const Monster_sprite& mine = *B_d::monster(0, 0);
    const Monster_sprite& theirs = *B_d::monster(1, 0);
    EXPECT_EQ(mine.attack, 1 + 1 + 3);  // the 0-turn +2 ended
    EXPECT_EQ(mine.health, 2 + 1 + 3);
    EXPECT_TRUE(mine.skill.empty());    // palsy gone whatever its turns, haste of 0 turns ended
    EXPECT_EQ(theirs.enchant_skill, (std::vector<Enchant_skill>{{5, 9, -1}}));  // only aged
    EXPECT_EQ(mine.turn_count, 1 + 1);
    a.status_check(true);
    EXPECT_EQ(B_d::monster(0, 0)->attack, 1 + 3);  // the 1-turn entry lasted one more turn end
    a.status_check();
    EXPECT_EQ(B_d::monster(0, 0)->attack, 1 + 3);  // a plain settle ages nothing
}

TEST(Settle, StaticsRunByUnitIdThenBoardOrderAndMakeNoContinuation) {
    // Skill 40 is a code-4 static (ability 700), 41 a code-5 static (701) that takes 5 attack from
    // side 0's first monster, 42 a code-5 static (702) that takes 5 from its own monster.
    Scenario s(R"({"skills": {"40": [700, 4], "41": [701, 5], "42": [702, 5]},
                   "sides": [{"cells": [{"card": 0, "id": 5, "skills": [40]}, null, {"card": 0, "id": 3, "skills": [41, 40]}]},
                             {"cells": [{"card": 0, "id": 2, "skills": [40, 41]}, {"card": 0, "id": 9, "skills": [42]}]}]})");
    std::vector<std::string> order;
    const auto record = [&order](Ability&, Ability_step& st) {
        const Monster_sprite* m = B_d::monster(st.a(0), st.a(1));
        order.push_back(std::to_string(st.num) + "#" + std::to_string(m->total_field_number));
        if (st.num == 701) B_d::monster(0, 0)->attack -= 5;
        if (st.num == 702) B_d::monster(st.a(0), st.a(1))->attack -= 5;
        EXPECT_TRUE(st.from_settle);
        return true;
    };
    s.stand_in(700, record);
    s.stand_in(701, record);
    s.stand_in(702, record);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0]])")));
    EXPECT_EQ(order, (std::vector<std::string>{"700#2", "700#3", "700#5", "701#3", "701#2", "702#9"}));
    EXPECT_EQ(s.handed_back, 1);
    // Side 0 cell 0 had its turn in the pass before the statics that lowered it: it stays below 0
    // until the next settle. A monster lowered by its own static is floored at once.
    EXPECT_EQ(B_d::monster(0, 0)->attack, 1 - 5 - 5);
    EXPECT_EQ(B_d::monster(1, 1)->attack, 0);
}

TEST(Settle, DeathsWaitForDamageTimeAndTheNoDeathForm) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "damage": 2}, {"card": 0, "dead": true},
                                        {"card": 0, "status": [[0, -2, 100]]}]}]})");
    Ability& a = s.ability();
    B_d::damage_time(1);
    a.status_check();
    EXPECT_TRUE(a.death_array.empty());
    B_d::damage_time(0);
    a.status_check(false, true);
    EXPECT_TRUE(a.death_array.empty());
    a.status_check();
    EXPECT_EQ(a.death_array, (std::vector<int>{1, 2, 3}));
}

TEST(Settle, AfterDamageStepLowersDamageTimeThenSettles) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "damage": 2}]}]})");
    B_d::damage_time(2);
    s.ability().push_front(Ability::entry(-3, 0, Value()));
    s.ability().next_play();
    s.frames(1);
    EXPECT_EQ(B_d::damage_time(), 1);
    EXPECT_TRUE(s.ability().death_array.empty());
}

struct End_case {
    const char* name;
    int damage0, damage1;
    bool lose0;
    bool none_death;
    int loser;  // -2: the battle goes on
};

TEST(Settle, TheBattleEndsByLife) {
    const std::vector<End_case> cases{
        {"side 0 at 0 life", 25, 0, false, false, 0},
        {"side 1 below 0", 0, 26, false, false, 1},
        {"both at once is a draw", 25, 30, false, false, -1},
        {"no deaths in the -5 form", 25, 0, false, true, -2},
        {"a lost flag ends it even then", 0, 0, true, true, 0},
    };
    for (const End_case& c : cases) {
        Scenario s(R"({"sides": [{"life": 25}, {"life": 25}]})");
        B_d::avatar(0)->damage = c.damage0;
        B_d::avatar(1)->damage = c.damage1;
        B_d::player_lose()[0] = c.lose0;
        s.ability().status_check(false, c.none_death);
        if (c.loser == -2) {
            EXPECT_FALSE(s.ability().finished()) << c.name;
            continue;
        }
        EXPECT_EQ(s.game_ends, (std::vector<int>{c.loser})) << c.name;
        EXPECT_TRUE(B_d::end()) << c.name;
    }
}

TEST(Settle, AQuickStepEndsTheBattleAfterAPauseAndOnlyOnce) {
    Scenario s(R"({"sides": [{"damage": 30}]})");
    B_d::damage_quick(true);
    s.ability().status_check();
    EXPECT_TRUE(s.game_ends.empty());
    // A surrender lands in the pause: the battle still ends once, as the settle decided.
    B_d::surrender()[1] = true;
    s.ability().surrender();
    s.frames(50);
    EXPECT_EQ(s.game_ends, (std::vector<int>{0}));
    EXPECT_TRUE(B_d::phase().empty());  // no surrender entry was logged
}

TEST(Settle, AReplayEndsAsItsLogRecords) {
    struct Case {
        int code;
        int winner;
    };
    for (const Case c : {Case{13, 1}, Case{14, 0}}) {
        Scenario s(R"({"replay": true, "sides": [{"damage": 30}, {}]})");
        B_d::phase(Value::array({Value::array(), Value::array(), Value::array({2, 0}), Value::array({c.code, c.winner})}));
        B_d::now_phase(2);
        s.ability().status_check();
        EXPECT_TRUE(s.ability().finished());
        EXPECT_EQ(s.ability().loser(), 1 - c.winner);
        EXPECT_TRUE(s.game_ends.empty());  // a replay stays open
    }
}

TEST(Settle, ContinuesAtOnceUnlessAValueChanged) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}]})");
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0]])")));
    const long long quiet_frames = s.frame();
    B_d::monster(0, 0)->enchant_status.push_back({1, 0, 100});
    const long long start = s.frame();
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0]])")));
    // 0.01 s to run, then 0.2 s after the change.
    EXPECT_EQ(s.frame() - start, quiet_frames + 10);
}

struct Overlap_case {
    std::vector<int> before;
    std::vector<int> after;
};

TEST(Settle, OverlapCheckKeepsTheStrongestGradeAndAddsIllness) {
    const std::vector<Overlap_case> cases{
        {{10, 11}, {0, 0, 11}},
        {{10}, {0, 10}},
        {{12, 10, 11}, {0, 0, 0, 12}},
        {{13, 15, 14}, {0, 0, 0, 15}},
        {{20, 20}, {0, 0, 21}},
        {{21, 20}, {0, 0, 22}},
        {{20, 20, 20}, {0, 0, 0, 21}},
        {{21, 21}, {21, 21}},
        {{22, 20}, {22, 20}},
        {{1, 2}, {1, 2}},
    };
    for (const Overlap_case& c : cases) {
        Scenario s(R"({"sides": [{"cells": [{"card": 0}]}]})");
        B_d::monster(0, 0)->default_skill = c.before;
        s.ability().overlap_check(0, 0);
        EXPECT_EQ(B_d::monster(0, 0)->default_skill, c.after) << ::testing::PrintToString(c.before);
    }
    Scenario s(R"({"skills": {"45": [705, 20]}, "sides": [{"cells": [{"card": 0, "skills": [45, 1, 45]}]}]})");
    s.ability().overlap_check(0, 0, true);
    EXPECT_EQ(B_d::monster(0, 0)->default_skill, (std::vector<int>{0, 1, 0}));
}

}  // namespace
}  // namespace kolvex
