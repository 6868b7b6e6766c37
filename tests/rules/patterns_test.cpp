// Step patterns with board effects: the change of control (the board follows before the chain
// goes on), the wobble, the hand trigger, the hand-card choice with a follow-up entry, and the
// skill helpers.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

// Each unit gets its own id, so the test can follow it across the swap: unit 1 goes from side 0
// cell 0 to side 1 cell 2, and unit 2 comes the other way.
TEST(Patterns, ChangeOfControlSwapsOwnersAndTheBoardBeforeTheChainGoesOn) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "id": 1}]}, {"cells": [null, null, {"card": 1, "id": 2, "turn": 3}]}]})");
    std::string seen;
    s.stand_in(740, [&seen](Ability& a, Ability_step& st) {
        if (st.step == 0) {
            // The continuation is queued before the swap starts. Step 1 then runs only once
            // change_control carries the chain on, so what it reads is the board as the next step
            // finds it.
            a.push_step(st, 1);
            a.change_control(0, 0, 1, 2);
            return true;
        }
        const Monster_sprite* there = B_d::monster(1, 2);
        const Monster_sprite* here = B_d::monster(0, 0);
        // An empty cell is written as 0, which neither unit's id can be mistaken for.
        seen = std::to_string(there ? there->total_field_number : 0) + "," + std::to_string(here ? here->total_field_number : 0);
        a.next_play();
        return true;
    });
    std::vector<std::string> handlers;
    s.ability().bat.action_touch = [&handlers](Field_sprite& unit, bool local) {
        handlers.push_back(std::to_string(unit.total_field_number) + (local ? "+" : "-"));
    };
    ASSERT_TRUE(s.run_entries(Value::parse("[[740, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(seen, "1,2");
    // The callback runs once per moved unit and already sees the new owner: unit 1 now belongs to
    // side 1 and is not local, unit 2 to side 0 and is.
    EXPECT_EQ(handlers, (std::vector<std::string>{"1-", "2+"}));  // the local side is 0
    const Monster_sprite& taken = *B_d::monster(1, 2);
    EXPECT_EQ(taken.player, 1);
    EXPECT_EQ(taken.position_number, 2);
    const Monster_sprite& given = *B_d::monster(0, 0);
    EXPECT_EQ(given.player, 0);
    EXPECT_EQ(given.turn_count, 0);  // it changed hands: summoning-sick again
}

TEST(Patterns, ChangeOfControlWithinASideKeepsTheOwner) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "id": 1, "turn": 2}]}]})");
    // A move to an empty cell of the same side leaves the old cell empty and keeps the turn count
    // of 2, unlike a move between sides, which resets it.
    ASSERT_TRUE(s.run([&] { s.ability().change_control(0, 0, 0, 1); }));
    ASSERT_NE(B_d::monster(0, 1), nullptr);
    EXPECT_EQ(B_d::monster(0, 0), nullptr);
    EXPECT_EQ(B_d::monster(0, 1)->player, 0);
    EXPECT_EQ(B_d::monster(0, 1)->position_number, 1);
    EXPECT_EQ(B_d::monster(0, 1)->turn_count, 2);
}

TEST(Patterns, TheWobbleContinuesWhenAsked) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}]})");
    const long long start = s.frame();
    ASSERT_TRUE(s.run([&] { s.ability().chara_move(0, 0, 0, 0, true); }));
    // The three parts add up to 0.4 s, which is 20 frames of 0.02 s.
    EXPECT_EQ(s.frame() - start, 20);  // 0.2 s back, 0.05 s pause, 0.15 s forward
    EXPECT_EQ(s.handed_back, 1);
}

TEST(Patterns, AHandTriggerGoesOnAtOnceToItsEffectStep) {
    Scenario s(R"({"sides": [{"hand": [[1, 30]]}]})");
    std::vector<int> steps;
    s.stand_in(741, [&steps](Ability& a, Ability_step& st) {
        steps.push_back(st.step);
        // Step 0 leaves the continuation to hand_ability; step 1 must call next_play itself, or
        // the chain would stall.
        if (st.step == 0)
            a.hand_ability(st);
        else
            a.next_play();
        return true;
    });
    // The last field, 30, is the id of the card in side 0's hand, the same id as in the target
    // list.
    ASSERT_TRUE(s.run_entries(Value::parse("[[741, 0, false, [0, 30, null, null], 0, null, null, null, 30]]")));
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_GT(B_d::hand_A[0][0]->rainbow_counter() + 1, 0);
}

TEST(Patterns, AHandCardChoiceOfOneCardFillsTheFollowUpEntry) {
    Scenario s(R"({"sides": [{"hand": [[1, 30]]}]})");
    std::vector<std::string> runs;
    s.stand_in(742, [](Ability& a, Ability_step& st) {
        // Declining the later step is enough: a number without a case lets the chain go on, so 742
        // at step 2 and then 743 still run.
        if (st.step != 0) return false;
        B_d::selecting_type(1);
        a.selecting_ability(st, false, Ability::entry(743, 0, Value::parse("[0, 0, null, null]"), 0));
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[742, 0, false, [0, 0, null, null], 0]]")));
    const auto lines = s.trace_of("run");
    ASSERT_EQ(lines.size(), 3u);
    // With a single card in hand nobody is asked: its id 30 goes into the last target slot of both
    // the continuation and the waiting 743 entry.
    EXPECT_EQ(lines[1], Value::parse("[742, 0, false, [0, 0, null, 30], 2]").dump());
    EXPECT_EQ(lines[2], Value::parse("[743, 0, false, [0, 0, null, 30], 0]").dump());
}

TEST(Patterns, SkillHelpers) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "skills": [4, 8, 4], "granted": [[4, 1], [9, 0]]}]}]})");
    EXPECT_TRUE(Ability::check_skill(0, 0, 9));
    EXPECT_TRUE(Ability::check_skill(0, 0, 8));
    EXPECT_FALSE(Ability::check_skill(0, 1, 8));
    Ability::delete_skill(0, 0, 4);
    // Both own copies of 4 and the granted one go in one call, while 8 and the granted 9 stay.
    EXPECT_EQ(B_d::monster(0, 0)->default_skill, (std::vector<int>{8}));
    EXPECT_EQ(B_d::monster(0, 0)->enchant_skill, (std::vector<Enchant_skill>{{9, 0, -1}}));
    EXPECT_FALSE(Ability::check_skill(0, 0, 4));
    EXPECT_EQ(Ability::check_gem("green"), 3);
    EXPECT_EQ(Ability::check_gem("white"), -1);
    B_d::deck()[1] = {3, 1, 2};
    EXPECT_TRUE(Ability::deck_tyohuku_check(1));
    // The two 3s are not neighbours, so a check of adjacent cards alone would miss them.
    B_d::deck()[1] = {3, 1, 3};
    EXPECT_FALSE(Ability::deck_tyohuku_check(1));
}

}  // namespace
}  // namespace kolvex
