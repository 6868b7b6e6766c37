// The card-flow operations run through the engine and its stack: golden trigger orders of attack,
// damage and death, simultaneous strikes, draws and the deck-out penalty, refused moves and
// summons, and the pace of quiet steps.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

// A stand-in ability that only hands the chain on, so its runs show in the trace.
void pass_on(Scenario& s, int num) {
    s.stand_in(num, [](Ability& a, Ability_step&) {
        a.next_play();
        return true;
    });
}

std::vector<int> run_numbers(const Scenario& s) {
    std::vector<int> out;
    for (const std::string& line : s.trace_of("run")) out.push_back(Value::parse(line)[0].get<int>());
    return out;
}

// Golden attack order: the attacker's triggers last skill first, then the attacked monster's, then
// the guards, then the strike; both strikes land in one batch, so both units die at the settle.
TEST(FlowScenario, AttackRunsReversedDeclarationTriggersThenStrikesTogether) {
    Scenario s(R"({"skills": {"30": [901, 37], "31": [902, 37], "32": [903, 38], "471": [341, 0]},
        "sides": [{"cells": [{"card": 1, "skills": [30, 31], "attack": 3, "health": 3}, null, null]},
                  {"cells": [{"card": 1, "skills": [471]}, null,
                             {"card": 1, "skills": [32], "attack": 4, "health": 2}]}]})");
    for (int n : {901, 902, 903, 341}) pass_on(s, n);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[4, 0, false, [0, 0, 0, 2], 0]])")));
    const std::vector<int> runs = run_numbers(s);
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 6), (std::vector<int>{4, 902, 901, 903, 341, 4}));
    EXPECT_EQ(B_d::monster(0, 0), nullptr);  // took 4 with 3 life
    EXPECT_EQ(B_d::monster(1, 2), nullptr);  // took 3 with 2 life
    EXPECT_EQ(B_d::destroyed_monster().size(), 2u);
    EXPECT_EQ(s.handed_back, 1);
}

// Whether the attacked unit strikes back is fixed at the declaration; the strike reads the
// attacks as they stand then.
TEST(FlowScenario, StrikeBackIsFixedAtTheDeclaration) {
    {
        Scenario s(R"({"skills": {"30": [901, 37]},
            "sides": [{"cells": [{"card": 1, "skills": [30]}, null, null]},
                      {"cells": [null, {"card": 4, "attack": 0}, null]}]})");
        s.stand_in(901, [](Ability& a, Ability_step&) {
            B_d::monster(1, 1)->attack = 5;  // raised after the declaration
            a.next_play();
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[4, 0, false, [0, 0, 0, 1], 0]])")));
        EXPECT_EQ(B_d::monster(0, 0)->damage, 0);
        EXPECT_EQ(B_d::monster(1, 1)->damage, 3);
    }
    {
        // Lowered to 0 after the declaration: it still strikes back, with 0 raised by skill 170.
        Scenario s(R"({"skills": {"30": [901, 37]},
            "sides": [{"cells": [{"card": 1, "skills": [30]}, null, {"card": 0, "skills": [170]}]},
                      {"cells": [null, {"card": 4, "health": 9}, null]}]})");
        s.stand_in(901, [](Ability& a, Ability_step&) {
            B_d::monster(1, 1)->attack = 0;
            a.next_play();
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[4, 0, false, [0, 0, 0, 1], 0]])")));
        ASSERT_NE(B_d::monster(0, 0), nullptr);
        ASSERT_NE(B_d::monster(1, 1), nullptr);
        EXPECT_EQ(B_d::monster(0, 0)->damage, 0 + 2);
        EXPECT_EQ(B_d::monster(1, 1)->damage, 3 + 2);
    }
}

TEST(FlowScenario, AttackWhoseTargetLeftEndsQuietly) {
    Scenario s(R"({"skills": {"30": [901, 37]},
        "sides": [{"cells": [{"card": 1, "skills": [30]}, null, null]},
                  {"cells": [null, {"card": 1}, null]}]})");
    s.stand_in(901, [](Ability& a, Ability_step&) {
        B_d::field_A[1][1].reset();  // the trigger takes the target away
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[4, 0, false, [0, 0, 0, 1], 0]])")));
    EXPECT_EQ(B_d::monster(0, 0)->damage, 0);
    EXPECT_EQ(s.handed_back, 1);
    EXPECT_TRUE(s.game_ends.empty());
}

TEST(FlowScenario, AvatarStrikeSpendsItsAttack) {
    Scenario s(R"({"sides": [{}, {"cells": [{"card": 4, "skills": [8]}, null, null]}]})");
    B_d::avatar(0)->attack = 2;
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[4, 0, false, [0, 3, 0, 0], 0]])")));
    EXPECT_EQ(B_d::avatar(0)->attack, 0);
    EXPECT_EQ(B_d::avatar(0)->before_attack, 2);  // kept through the redraws that follow
    EXPECT_EQ(B_d::monster(1, 0)->damage, 2);
    EXPECT_EQ(B_d::avatar(0)->damage, 5);  // the ogre strikes back
}

// Golden damage order with side 1 to move: side 1's triggers first, places ascending, then the
// after-damage settle.
TEST(FlowScenario, DamageTriggersRunSideToMoveFirstBeforeTheAfterDamageStep) {
    Scenario s(R"({"turn": 1, "skills": {"40": [911, 30], "41": [912, 30], "42": [913, 33]},
        "sides": [{"cells": [{"card": 4, "skills": [40]}, null, null]},
                  {"skills": [41], "cells": [null, {"card": 4, "skills": [42, 40]}, null]}]})");
    for (int n : {911, 912, 913}) pass_on(s, n);
    s.stand_in(950, [](Ability& a, Ability_step&) {
        a.damage_array = Value::parse("[[1, 0, 0, 1], [1, 1, 3, 1], [1, 1, 1, 1]]");
        a.damage();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[950, 1, false, null, 0]])")));
    const std::vector<int> runs = run_numbers(s);
    ASSERT_GE(runs.size(), 6u);
    // Side 1 cell 1: 911 (its own hit, collected last), 913 (its avatar's hit); side 1 avatar: 912;
    // side 0 cell 0: 911.
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 6), (std::vector<int>{950, 911, 913, 912, 911, -3}));
}

TEST(FlowScenario, QuietDamageSetsTheQuickFlagAndHandsOnAtOnce) {
    Scenario s(R"({"sides": [{"cells": [{"card": 4}, null, null]}, {}]})");
    s.stand_in(950, [](Ability& a, Ability_step&) {
        a.damage_array = Value::parse("[[1, 0, 0, 1]]");
        a.damage();
        return true;
    });
    const long long before = s.frame();
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[950, 0, false, null, 0]])")));
    EXPECT_LT(s.frame() - before, 30);  // no 0.6 s pause
    EXPECT_EQ(B_d::monster(0, 0)->damage, 1);
}

// Golden death order: the settle in front, then the dying unit's last words (last skill first,
// without check ids), then the reactions of the board (one per death).
TEST(FlowScenario, DeathRunsSettleThenLastWordsThenReactions) {
    Scenario s(R"({"skills": {"20": [921, 20], "25": [922, 20], "21": [923, 21], "23": [924, 23]},
        "sides": [{"soul": 2, "cells": [{"card": 0, "skills": [20, 25], "damage": 5}, {"card": 0, "damage": 5},
                                        {"card": 1, "skills": [21]}]},
                  {"cells": [{"card": 1, "skills": [23]}, null, null]}]})");
    for (int n : {921, 922, 923, 924}) pass_on(s, n);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0]])")));
    const std::vector<int> runs = run_numbers(s);
    ASSERT_GE(runs.size(), 8u);
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 8), (std::vector<int>{-1, -1, 922, 921, 923, 923, 924, 924}));
    EXPECT_EQ(B_d::soul_now()[0], 3);  // two spawn monsters at 2 soul: capped
    EXPECT_EQ(B_d::monster(0, 0), nullptr);
}

// After a quick damage step the death step waits 0.8 s only when a last word will act.
TEST(FlowScenario, QuickDeathWaitsOnlyForAnActingLastWord) {
    std::array<long long, 2> took{};
    for (const bool acts : {false, true}) {
        Scenario s(R"({"skills": {"20": [921, 20]}, "sides": [{"cells": [{"card": 0, "skills": [20]}, null, null]}, {}]})");
        s.stand_in(921, [acts](Ability& a, Ability_step&) {
            if (B_d::wait_check()) {
                B_d::need_wait(acts);
                return true;
            }
            a.next_play();
            return true;
        });
        s.stand_in(950, [](Ability& a, Ability_step&) {
            a.damage_array = Value::parse("[[5, 0, 0, 1]]");
            a.damage();
            return true;
        });
        const long long start = s.frame();
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[950, 0, false, null, 0]])")));
        EXPECT_EQ(B_d::monster(0, 0), nullptr);
        EXPECT_EQ(s.trace_of("run").back(), "[921,0,false,[0,0,null,0],0]");
        took[acts] = s.frame() - start;
    }
    const long long acting_wait_frames = 40;  // 0.8 s
    EXPECT_GE(took[1] - took[0], acting_wait_frames - 2);
}

TEST(FlowScenario, DrawThreeWithOneCardLeftDiscardsTwiceAtRandom) {
    Scenario s(R"({"sides": [{"deck": [1], "hand": [0, 4]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[1, 0, false, [0, 3, 0, -1], 0]])")));
    EXPECT_TRUE(B_d::deck()[0].empty());
    EXPECT_EQ(B_d::hand_A[0].size(), 2u + 1u - 2u);
    EXPECT_EQ(s.trace_of("draw").size(), 2u);  // one pick per random discard
    EXPECT_TRUE(s.game_ends.empty());
}

TEST(FlowScenario, DrawFromNothingLosesUnlessTheAvatarRefusesDraws) {
    {
        Scenario s(R"({"sides": [{}, {}]})");
        s.run_entries(Value::parse(R"([[1, 0, false, [0, 1, 0, -1], 0]])"));
        EXPECT_EQ(s.game_ends, (std::vector<int>{0}));
    }
    {
        Scenario s(R"({"sides": [{"skills": [461]}, {}]})");
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0], [1, 0, false, [0, 1, 0, -1], 0]])")));
        EXPECT_TRUE(s.game_ends.empty());
    }
}

// Two draws with a draw trigger: the trigger runs after each card, before the next draw.
TEST(FlowScenario, DrawTriggersRunBetweenDraws) {
    Scenario s(R"({"turn": 0, "skills": {"70": [931, 70]},
        "sides": [{"deck": [0, 1, 4], "cells": [null, {"card": 1, "skills": [70]}, null]},
                  {"cells": [{"card": 1, "skills": [70]}, null, null]}]})");
    pass_on(s, 931);
    const int first_id = B_d::total_card_number();
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[1, 0, false, [0, 2, 0, -1], 0]])")));
    EXPECT_EQ(run_numbers(s), (std::vector<int>{1, 931, 1, 931, -1, -1}));
    ASSERT_EQ(B_d::hand_A[0].size(), 2u);
    EXPECT_EQ(B_d::hand_A[0][0]->card_number, 0);
    EXPECT_EQ(B_d::hand_A[0][0]->total_card_number, first_id);
    EXPECT_EQ(B_d::hand_A[0][1]->total_card_number, first_id + 1);
    EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4}));
}

TEST(FlowScenario, MoveIntoAnOccupiedCellIsRefusedAndTheChainGoesOn) {
    Scenario s(R"({"sides": [{"cells": [{"card": 1}, {"card": 0}, null]}, {}]})");
    const int id = B_d::monster(0, 0)->total_field_number;
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[3, 0, false, [0, 0, 0, 1], 0]])")));
    EXPECT_EQ(B_d::monster(0, 0)->total_field_number, id);
    EXPECT_EQ(s.handed_back, 1);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[3, 0, false, [0, 0, 0, 2], 0]])")));
    EXPECT_EQ(B_d::monster(0, 2)->total_field_number, id);
    EXPECT_EQ(B_d::monster(0, 2)->position_number, 2);
}

TEST(FlowScenario, MoveRunsSettleThenOwnMoveThenReactions) {
    Scenario s(R"({"skills": {"40": [941, 40], "41": [942, 41]},
        "sides": [{"cells": [{"card": 1, "skills": [40]}, null, null]},
                  {"cells": [{"card": 1, "skills": [41]}, null, null]}]})");
    for (int n : {941, 942}) pass_on(s, n);
    pass_on(s, 960);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[3, 0, false, [0, 0, 0, 1], 0], [960, 0, false, null, 0]])")));
    EXPECT_EQ(run_numbers(s), (std::vector<int>{3, -1, 941, 942, 960}));
}

TEST(FlowScenario, SummonsGetConsecutiveIdsAndAnOccupiedCellIsRefused) {
    Scenario s(R"({"sides": [{"cells": [{"card": 1}, null, null]}, {}]})");
    const int next = B_d::total_field_number();
    s.stand_in(970, [](Ability& a, Ability_step&) {
        a.summon_array = Value::parse("[[0, 0, 0, false], [4, 0, 1, false], [0, 1, 2, false]]");
        a.summon_monster();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::monster(0, 0)->card_number, 1);  // not overwritten
    EXPECT_EQ(B_d::monster(0, 1)->total_field_number, next);
    EXPECT_EQ(B_d::monster(1, 2)->total_field_number, next + 1);
    EXPECT_TRUE(s.ability().summon_array.empty());
}

}  // namespace
}  // namespace kolvex
