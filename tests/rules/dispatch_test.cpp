// The dispatcher: check mode and its answers, dry runs, the one-continuation rule with chained
// clips and the quick path, the step patterns with their choices (one candidate, none, several;
// asked of the local player, the CPU, the peer or nobody), the hand-card and choose-one shapes,
// and the engine steps that need no card flow.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "support/scenario/Scenario.h"
#include "support/test_names.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

std::vector<std::string> dumps(const char* json) {
    std::vector<std::string> lines;
    for (const Value& e : Value::parse(json)) lines.push_back(e.dump());
    return lines;
}

// A targeted ability 700 of type 2 (every other monster), as the ability tables write them.
void targeted(Scenario& s, std::vector<Value>& hits) {
    s.stand_in(700, [&hits](Ability& a, Ability_step& st) {
        const Value self = Value::array({st.a(0), st.a(1)});
        switch (st.step) {
            case 0: a.target_ability(st, false, 2, self); return true;
            case 1: a.target_ability_2(st, false, 2, self); return true;
            case 2:
                hits.push_back(Value::array({st.A[2], st.A[3]}));
                a.next_play();
                return true;
            default: return false;
        }
    });
}

constexpr const char* two_targets = R"({"sides": [{"cells": [{"card": 0}, {"card": 1}]}, {"cells": [{"card": 4}]}]})";
constexpr const char* one_target = R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}]})";

// A check only answers. The statics, which a real run from the stack answers by going on with the
// chain, once ran the next entry from a check, and through the legality checks that ran more
// checks until the stack overflowed.
TEST(Dispatch, CheckOfAStaticNeverContinuesTheChain) {
    for (const int num : {332, 333, 336, 343}) {
        SCOPED_TRACE(num);
        Scenario s(one_target);
        B_d::stock(Value::parse(R"([[-1, 0, false, [], 0]])"));
        const Value stock = B_d::stock();
        const std::string before = Scenario::digest();
        EXPECT_EQ(s.ability().play(num, 0, true, Value::array({0})).check, 0);
        EXPECT_EQ(B_d::stock(), stock);
        EXPECT_EQ(Scenario::digest(), before);
        EXPECT_TRUE(s.trace_of("run").empty());
    }
}

TEST(Dispatch, CheckModeAnswersAndChangesNothing) {
    Scenario s(two_targets);
    const std::string before = Scenario::digest();
    const Value stock = B_d::stock();
    for (int i = 0; i < 50; ++i) {
        const Play_answer damage = s.ability().play(0, 0, true);
        EXPECT_EQ(damage.check, 1);
        EXPECT_EQ(damage.select_array, Value::parse("[[true,true,false,true],[true,false,false,true],[false]]"));
        EXPECT_EQ(s.ability().play(1, 0, true).check, 0);
        EXPECT_EQ(s.ability().play(399, 0, true).check, 0);  // no case: the default answer
        EXPECT_EQ(s.ability().play(520, 0, true).select_array, damage.select_array);  // the ruby: type 0 too
    }
    EXPECT_EQ(Scenario::digest(), before);
    EXPECT_EQ(B_d::stock(), stock);
    EXPECT_TRUE(s.trace().empty());
    s.frames(10);
    EXPECT_EQ(s.handed_back, 0);

    Scenario hidden(R"({"sides": [{"skills": [6]}, {"skills": [6]}]})");
    EXPECT_EQ(hidden.ability().play(0, 0, true).check, 2);
}

TEST(Dispatch, DryRunsOnlyReport) {
    Scenario s(one_target);
    std::vector<Value> hits;
    targeted(s, hits);
    s.stand_in(701, [](Ability& a, Ability_step& st) {
        if (st.step != 0) return false;
        a.trigger_ability(st);
        return true;
    });
    B_d::wait_check(true);
    const auto ask = [&](int num, const Value& A) {
        B_d::need_wait(!B_d::need_wait());
        s.ability().play(num, 0, false, A, 0);
        return B_d::need_wait();
    };
    EXPECT_TRUE(ask(700, Value::parse("[0, 0]")));   // one candidate
    EXPECT_TRUE(ask(701, Value::parse("[0, 0]")));   // a trigger always acts
    EXPECT_FALSE(ask(399, Value::parse("[0, 0]")));  // nothing to do
    B_d::field_A[1][1] = nullptr;
    EXPECT_FALSE(ask(700, Value::parse("[0, 0]")));  // no candidate left
    B_d::wait_check(false);
    EXPECT_TRUE(s.trace().empty());
    s.frames(20);
    EXPECT_EQ(s.handed_back, 0);

    // The entry form the summon and death steps use, and bad entries.
    B_d::field_A[1][1] = std::make_shared<Monster_sprite>(4, 1);
    EXPECT_TRUE(s.ability().dry_run(Value::parse("[700, 0, false, [0, 0], 0]")));
    EXPECT_FALSE(B_d::wait_check());
    EXPECT_FALSE(s.ability().dry_run(Value::parse("[700, 0, false, [0, 0], 5]")));  // no such step
    EXPECT_FALSE(s.ability().dry_run(Value::parse("[\"x\"]")));
    EXPECT_TRUE(B_d::stock().empty());
}

TEST(Dispatch, OneCandidateIsTakenAndNoneContinues) {
    Scenario s(one_target);
    std::vector<Value> hits;
    targeted(s, hits);
    ASSERT_TRUE(s.run_entries(Value::parse("[[700, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(s.trace_of("run"), dumps("[[700, 0, false, [0, 0], 0], [700, 0, false, [0, 0, 1, 1], 2]]"));
    EXPECT_EQ(hits, (std::vector<Value>{Value::parse("[1, 1]")}));
    EXPECT_TRUE(s.effect_selects.empty());

    B_d::field_A[1][1] = nullptr;
    s.clear_trace();
    ASSERT_TRUE(s.run_entries(Value::parse("[[700, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(s.trace_of("run").size(), 1u);
    EXPECT_EQ(hits.size(), 1u);
}

struct Chooser_case {
    const char* name;
    bool ai;
    int P;      // the ability's side
    int mover;  // side to move (the local side is 0)
    const char* asked;  // "local", "cpu", "peer" or "nobody"
};
void PrintTo(const Chooser_case& c, std::ostream* os) { *os << c.name; }

class TargetChoice : public ::testing::TestWithParam<Chooser_case> {};

TEST_P(TargetChoice, SeveralCandidatesAreAskedOfTheRightChooser) {
    const Chooser_case& c = GetParam();
    Scenario s(std::string(R"({"ai": )") + (c.ai ? "true" : "false") + ", \"turn\": " + std::to_string(c.mover) +
               R"(, "sides": [{"cells": [{"card": 0}, {"card": 1}]}, {"cells": [{"card": 4}]}]})");
    B_d::phase(Value::parse("[[], [], [2, 0]]"));  // one entry not yet executed
    B_d::now_phase(2);
    std::vector<Value> hits;
    targeted(s, hits);
    ASSERT_TRUE(s.run_entries(Value::parse("[[700, " + std::to_string(c.P) + ", false, [0, 0], 0]]")));
    const std::string asked = c.asked;
    EXPECT_EQ(s.effect_selects.size(), asked == "local" ? 1u : 0u) << c.name;
    EXPECT_EQ(s.ai_selects, asked == "cpu" ? 1 : 0) << c.name;
    EXPECT_EQ(s.executes, asked == "peer" ? 1 : 0) << c.name;
    if (asked == "nobody") {
        // The default, the first candidate in scan order, at once.
        const Value first = c.mover == 0 ? Value::parse("[0, 1]") : Value::parse("[1, 0]");
        EXPECT_EQ(hits, (std::vector<Value>{first})) << c.name;
        return;
    }
    EXPECT_TRUE(hits.empty()) << c.name;
    // The paused step waits at the front with the default written in.
    ASSERT_FALSE(B_d::stock().empty());
    EXPECT_EQ(B_d::stock()[0][4], 2) << c.name;
    if (asked == "local") {
        EXPECT_EQ(s.effect_selects[0][1], Value::parse("[[false,true,false,false],[true,false,false,false],[false]]"));
        EXPECT_GE(B_d::rest_time(), 250);
        // The pick is written into the front entry and the chain resumes.
        B_d::stock()[0][3][2] = 1;
        B_d::stock()[0][3][3] = 0;
        ASSERT_TRUE(s.run([&] { s.ability().next_play(); }));
        EXPECT_EQ(hits, (std::vector<Value>{Value::parse("[1, 0]")}));
    }
    if (asked == "peer") {
        EXPECT_EQ(B_d::taiki(), c.mover != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetChoice,
    ::testing::Values(Chooser_case{"local player on its turn", true, 0, 0, "local"},
                      Chooser_case{"CPU on its turn", true, 1, 1, "cpu"},
                      Chooser_case{"local trigger on the CPU turn", true, 0, 1, "cpu"},
                      Chooser_case{"online peer on its turn", false, 1, 1, "peer"},
                      Chooser_case{"online side not to move", false, 1, 0, "nobody"},
                      Chooser_case{"online local off turn", false, 0, 1, "nobody"}),
    [](const auto& info) { return test::test_name(info.param.name); });

// A lane ability 720 of type 2: the lane forms of the targeted shape.
void lane_targeted(Scenario& s, std::vector<Value>& picks) {
    s.stand_in(720, [&picks](Ability& a, Ability_step& st) {
        const Value self = Value::array({st.a(0), st.a(1)});
        switch (st.step) {
            case 0: a.target_line_ability(st, false, 2, self); return true;
            case 1: a.target_line_ability_2(st, false, 2, self); return true;
            case 2:
                picks.push_back(Value::array({st.A[2], st.A[3]}));
                a.next_play();
                return true;
            default: return false;
        }
    });
}

TEST(Dispatch, ALaneChoiceTakesTheOnlyLaneAsksForSeveralAndSkipsNone) {
    std::vector<Value> picks;
    Scenario one(one_target);
    lane_targeted(one, picks);
    ASSERT_TRUE(one.run_entries(Value::parse("[[720, 0, false, [0, 0], 0]]")));
    // Side 1's cell 1 stands in lane 1.
    EXPECT_EQ(one.trace_of("run"), dumps("[[720, 0, false, [0, 0], 0], [720, 0, false, [0, 0, 0, 1], 2]]"));
    EXPECT_EQ(picks, (std::vector<Value>{Value::parse("[0, 1]")}));
    EXPECT_TRUE(one.effect_selects.empty());

    picks.clear();
    Scenario several(two_targets);
    lane_targeted(several, picks);
    ASSERT_TRUE(several.run_entries(Value::parse("[[720, 0, false, [0, 0], 0]]")));
    ASSERT_EQ(several.effect_selects.size(), 1u);
    EXPECT_EQ(several.effect_selects[0][0], 2);  // lane mode
    // Lanes 1 (own cell 1) and 2 (the enemy's cell 0), flagged on both sides of each lane.
    EXPECT_EQ(several.effect_selects[0][1], Value::parse("[[false,true,true,false],[true,true,false,false],[true]]"));
    ASSERT_FALSE(B_d::stock().empty());
    EXPECT_EQ(B_d::stock()[0][3], Value::parse("[0, 0, 0, 1]"));  // the default: the first cell's lane
    EXPECT_TRUE(picks.empty());
    B_d::stock()[0][3][3] = 2;
    ASSERT_TRUE(several.run([&] { several.ability().next_play(); }));
    EXPECT_EQ(picks, (std::vector<Value>{Value::parse("[0, 2]")}));

    picks.clear();
    Scenario none(R"({"sides": [{"cells": [{"card": 0}]}, {}]})");
    lane_targeted(none, picks);
    ASSERT_TRUE(none.run_entries(Value::parse("[[720, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(none.trace_of("run").size(), 1u);
    EXPECT_TRUE(picks.empty());
}

TEST(Dispatch, ALaneChoiceOffTheLocalTurnGoesToTheCpuOrKeepsItsDefault) {
    std::vector<Value> picks;
    Scenario cpu(R"({"ai": true, "turn": 1, "sides": [{"cells": [{"card": 4}]}, {"cells": [{"card": 0}, {"card": 1}]}]})");
    lane_targeted(cpu, picks);
    ASSERT_TRUE(cpu.run_entries(Value::parse("[[720, 1, false, [1, 0], 0]]")));
    EXPECT_EQ(cpu.ai_selects, 1);
    EXPECT_TRUE(cpu.effect_selects.empty());

    Scenario online(R"({"ai": false, "turn": 0, "sides": [{"cells": [{"card": 4}]}, {"cells": [{"card": 0}, {"card": 1}]}]})");
    lane_targeted(online, picks);
    ASSERT_TRUE(online.run_entries(Value::parse("[[720, 1, false, [1, 0], 0]]")));
    // Side 1 is not to move: nobody is asked and the first cell's lane stands (side 0's cell 0).
    EXPECT_EQ(picks, (std::vector<Value>{Value::parse("[0, 0]")}));
}

TEST(Dispatch, TwoChainedClipsContinueOnceAndBuffWithOnlyASettleIsQuick) {
    Scenario s(one_target);
    s.stand_in(710, [](Ability& a, Ability_step& st) {
        if (st.step != 0) return false;
        a.push_step(st, 1);
        a.chained_clip("cip", 0, 0);
        a.chained_clip("blood", 1, 1);
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[710, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(s.trace_of("run"), dumps("[[710, 0, false, [0, 0], 0], [710, 0, false, [0, 0], 1]]"));
    EXPECT_EQ(s.handed_back, 1);
    s.frames(30);
    EXPECT_EQ(s.handed_back, 1);

    s.stand_in(711, [](Ability& a, Ability_step& st) {
        a.push_front(Ability::entry(-1, st.P, st.A));
        a.chained_clip(st.step == 0 ? "buff" : "cip", 0, 0);
        return true;
    });
    for (const int step : {0, 1}) {
        const long long start = s.frame();
        ASSERT_TRUE(s.run_entries(Value::parse("[[711, 0, false, [0, 0], " + std::to_string(step) + "]]")));
        // Quick: the settle runs 0.01 s after the clip starts; a cip carries the chain to its last
        // frame. A clip started from a callback shows its first frame for a whole frame before it
        // advances, hence the one extra frame.
        EXPECT_EQ(s.frame() - start, step == 0 ? 2 : test::harness_clip_frames + 1) << step;
    }
}

TEST(Dispatch, HandLimitChoiceTakesTheOnlyCardOrAsksOrTakesTheCpuCheapest) {
    {
        Scenario s(R"({"sides": [{"hand": [[1, 30]]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[8, 0, false, [0, 1, 1, 1], 0]]")));
        // The discard runs, then its own settle.
        EXPECT_EQ(s.trace_of("run").rbegin()[1], Value::parse("[7, 0, false, [0, 1, 1, 30], 0]").dump());
        EXPECT_TRUE(s.card_selects.empty());
    }
    {
        Scenario s("{}");
        ASSERT_TRUE(s.run_entries(Value::parse("[[8, 0, false, [0, 1, 1, 1], 0]]")));
        EXPECT_EQ(s.trace_of("run").size(), 1u);
    }
    {
        Scenario s(R"({"sides": [{"hand": [[1, 30], [0, 31]]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[8, 0, false, [0, 1, 1, 1], 0]]")));
        EXPECT_EQ(s.card_selects, (std::vector<int>{0}));
        EXPECT_EQ(B_d::stock()[0][0], 7);
    }
    {
        // The CPU's own discard: its cheapest card, the lower id of equal costs, after 0.1 s.
        Scenario s(R"({"turn": 1, "sides": [{}, {"hand": [[1, 30], [0, 33], [0, 31]]}]})");
        s.ability().status_check();
        ASSERT_TRUE(s.run_entries(Value::parse("[[8, 1, false, [1, 1, 1, 1], 0]]")));
        EXPECT_TRUE(s.card_selects.empty());
        EXPECT_EQ(s.trace_of("run").rbegin()[1], Value::parse("[7, 1, false, [1, 1, 1, 31], 0]").dump());
    }
}

TEST(Dispatch, AChooseOneNobodyAnswersTakesTheSmallestCardNumber) {
    Scenario s(R"({"turn": 1, "sides": [{}, {"cells": [{"card": 0}]}]})");
    std::vector<int> picked;
    s.stand_in(720, [&picked](Ability& a, Ability_step& st) {
        switch (st.step) {
            case 0: a.choice_ability(st, 1); return true;
            case 1: a.choice_ability_2(st); return true;
            case 3:
                picked.push_back(st.a(3));
                a.next_play();
                return true;
            default: return false;
        }
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[720, 1, false, [1, 0], 0]]")));
    EXPECT_EQ(picked, (std::vector<int>{369}));
    auto shown = B_d::choice_A();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{369, 370, 371}));
}

TEST(Dispatch, CountdownStepsAndThePuzzleAndDamageSteps) {
    struct Case {
        std::vector<int> before;
        std::vector<int> after;
    };
    for (const Case& c : {Case{{19}, {18}}, Case{{5, 18}, {5, 17}}, Case{{17, 19}, {19}}}) {
        Scenario s(R"({"sides": [{"cells": [{"card": 0}]}]})");
        B_d::monster(0, 0)->default_skill = c.before;
        ASSERT_TRUE(s.run_entries(Value::parse("[[10, 0, false, [0, 0, null, null], 0]]")));
        EXPECT_EQ(B_d::monster(0, 0)->default_skill, c.after);
    }
    Scenario s("{}");
    ASSERT_TRUE(s.run_entries(Value::parse("[[-4, 0, false, [0, 0, 0, 4], 0], [0, 0, false, [0, 3, 1, 3], 0]]")));
    // The deal's settle and the after-damage step run where the operations put them.
    EXPECT_EQ(s.trace_of("run"), dumps(R"([[-4, 0, false, [0, 0, 0, 4], 0], [-1, 0, false, null, 0],
                                          [-4, 0, false, [0, 0, 0, 4], 1],
                                          [0, 0, false, [0, 3, 1, 3], 0], [0, 0, false, [0, 3, 1, 3], 1],
                                          [-3, 0, false, null, 0]])"));
}

// Skills 50 and 51 wait for the countdown (abilities 850 and 851); they run in reverse list order.
TEST(DispatchGolden, ACountdownAtItsEndFiresItsWaitingAbilitiesAfterASettle) {
    Scenario s(R"({"skills": {"50": [850, 6], "51": [851, 6], "52": [852, 60]},
                   "sides": [{"cells": [{"card": 0, "skills": [17, 50, 52, 51]}, {"card": 0, "skills": [50]}]}]})");
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[10, 0, false, [0, 0, null, null, 10], 0, 1, -1],
                                              [900, 0, false, null, 0]])")));
    EXPECT_EQ(s.trace_of("run"), dumps(R"([
        [10, 0, false, [0, 0, null, null, 10], 0, 1, -1],
        [10, 0, false, [0, 0, null, null, 10], 1],
        [-1, 0, false, [0, 0, null, null, 10], 0],
        [851, 0, false, [0, 0, null, null, 10], 0],
        [850, 0, false, [0, 0, null, null, 10], 0],
        [900, 0, false, null, 0]])"));
    EXPECT_EQ(B_d::monster(0, 0)->skill, (std::vector<int>{50, 52, 51}));
}

// A target check's flags are kept as its mask: read as a list they must be the list the check
// would have built, and the place test must agree with that list everywhere (the lane row and
// places outside the rows included), through copies and moves.
TEST(Dispatch, MaskFlagsReadAsTheListTheCheckBuilds) {
    Target_answer r;
    r.mask[0] = {true, false, false, true};
    r.mask[1] = {false, true, false, false};
    r.lane = true;
    Play_answer answer(1);
    answer.set_select_array(r.mask, r.lane);
    Play_answer listed(1);
    listed.set_select_array(r.select_array());
    EXPECT_EQ(answer.select_array.value(), r.select_array());
    EXPECT_EQ(answer.select_array, listed.select_array);
    for (int s = -1; s <= 3; ++s)
        for (int p = -1; p <= 4; ++p)
            EXPECT_EQ(answer.select_array.flagged(s, p), listed.select_array.flagged(s, p)) << s << "," << p;

    const Play_answer copy = answer;
    EXPECT_EQ(copy.select_array.value(), r.select_array());
    Play_answer moved = std::move(answer);
    EXPECT_TRUE(moved.select_array.flagged(0, 3));
    EXPECT_TRUE(answer.select_array.is_default());  // NOLINT(bugprone-use-after-move): the documented state
    EXPECT_EQ(answer.select_array.value(), Play_answer::default_select_array());
    EXPECT_FALSE(answer.select_array.flagged(0, 0));
    moved.reset();
    EXPECT_EQ(moved.select_array.value(), Play_answer::default_select_array());
}

}  // namespace
}  // namespace kolvex
