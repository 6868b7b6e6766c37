// The effect stack runner: which entries run and which are dropped, how their side and places are
// rewritten from the units they name, the flush order of the trigger buffers, the 0.01 s pace,
// and the chain's hand-back when the stack runs dry.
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

// Side 0: #1 slime [30] on cell 0, #2 knight [31] on cell 2; side 1: #3 slime [30] on cell 1.
// Side 1 holds card id 10.
constexpr const char* board = R"({
  "sides": [{"cells": [{"card": 0, "skills": [30]}, null, {"card": 1, "skills": [31]}]},
            {"cells": [null, {"card": 0, "skills": [30]}, null], "hand": [[0, 10]]}]})";

struct Drop_case {
    const char* name;
    const char* entry;     // pushed alone; ability 900 has no case and just continues
    const char* expected;  // the run line, or "" when the entry is dropped
};
void PrintTo(const Drop_case& c, std::ostream* os) { *os << c.name; }

class StackEntries : public ::testing::TestWithParam<Drop_case> {};

TEST_P(StackEntries, RunOrDropAndRewrite) {
    const Drop_case& c = GetParam();
    Scenario s(board);
    ASSERT_TRUE(s.run_entries(Value::array({Value::parse(c.entry)})));
    const auto runs = s.trace_of("run");
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(runs.empty()) << c.name;
        EXPECT_EQ(s.trace_of("drop").size(), 1u) << c.name;
    } else {
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_EQ(runs[0], Value::parse(c.expected).dump()) << c.name;
    }
    EXPECT_EQ(s.handed_back, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StackEntries,
    ::testing::Values(
        Drop_case{"no ids always runs", R"([900, 1, false, [5, 5, 5, 5], 2])", R"([900, 1, false, [5, 5, 5, 5], 2])"},
        Drop_case{"source rewrites side and cell", R"([900, 1, false, [1, 0, null, null, 31], 0, 2, 31])",
                  R"([900, 0, false, [0, 2, null, null, 31], 0, 2, 31])"},
        Drop_case{"source skill -1 accepts any", R"([900, 0, false, [0, 0], 0, 3, -1])",
                  R"([900, 1, false, [1, 1], 0, 3, -1])"},
        Drop_case{"source without the skill is dropped", R"([900, 0, false, [0, 0], 0, 1, 31])", ""},
        Drop_case{"gone source is dropped", R"([900, 0, false, [0, 0], 0, 9, -1])", ""},
        Drop_case{"null and 0 ids mean none", R"([900, 0, false, [7], 0, null, null, 0, 0])",
                  R"([900, 0, false, [7], 0, null, null, 0, 0])"},
        Drop_case{"target rewrites its places", R"([900, 0, false, [0, 0, 0, 0, 30], 0, 1, 30, 3])",
                  R"([900, 0, false, [0, 0, 1, 1, 30], 0, 1, 30, 3])"},
        Drop_case{"gone target is dropped though the source stands", R"([900, 0, false, [0, 0, 0, 0], 0, 1, 30, 8])",
                  ""},
        Drop_case{"hand card in that side's hand", R"([900, 1, false, [1, 0, null, null], 0, null, null, null, 10])",
                  R"([900, 1, false, [1, 10, null, null], 0, null, null, null, 10])"},
        Drop_case{"hand card of the other side is dropped",
                  R"([900, 0, false, [0, 0, null, null], 0, null, null, null, 10])", ""},
        Drop_case{"an avatar source (id 0) is never tested", R"([900, 0, false, [0, 3], 0, 0, 30])",
                  R"([900, 0, false, [0, 3], 0, 0, 30])"},
        Drop_case{"malformed entry is dropped", R"([900, 7, false, null, 0])", ""}),
    [](const auto& info) { return test::test_name(info.param.name); });

TEST(Stack, ASourceThatLostItsSkillAtTheSettleIsDropped) {
    // The unit was changed into a card without skill 30: the settle rebuilds its list.
    Scenario s(board);
    B_d::monster(0, 0)->default_skill = {};
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[-1, 0, false, null, 0], [900, 0, false, [0, 0], 0, 1, 30]])")));
    EXPECT_EQ(s.trace_of("run").size(), 1u);  // the settle only
    EXPECT_EQ(s.trace_of("drop").size(), 1u);
}

TEST(Stack, DroppingSeveralThenEmptyHandsBackAtOnce) {
    Scenario s(board);
    const Value stale = Value::parse(R"([[900, 0, false, [0, 0], 0, 9, -1], [900, 0, false, [0, 0], 0, 8, -1],
                                         [900, 0, false, [0, 0], 0, null, null, null, 77]])");
    for (auto it = stale.rbegin(); it != stale.rend(); ++it) s.ability().push_front(*it);
    const long long frame = s.frame();
    s.ability().next_play();
    EXPECT_EQ(s.handed_back, 1);  // no 0.01 s wait
    EXPECT_EQ(s.frame(), frame);
    EXPECT_EQ(s.trace_of("drop").size(), 3u);
}

TEST(Stack, PlayRunsOneHundredthOfASecondLater) {
    Scenario s(board);
    s.ability().push_front(Ability::entry(-1, 0, Value()));
    s.ability().next_play();
    EXPECT_TRUE(s.trace_of("settle").empty());
    s.frames(1);
    EXPECT_EQ(s.trace_of("settle").size(), 1u);
}

TEST(Stack, FlushPutsTheBuffersInFrontInOrder) {
    Scenario s(board);
    Ability& a = s.ability();
    B_d::stock(Value::parse(R"([[901, 0, false, null, 0]])"));
    a.stock_2nd = Value::parse(R"([[921, 0, false, null, 0], [922, 0, false, null, 0]])");
    a.stock_1st = Value::parse(R"([[911, 0, false, null, 0], [912, 0, false, null, 0]])");
    a.stock_0st = Value::parse(R"([[900, 0, false, null, 0]])");
    a.flush();
    std::vector<int> order;
    for (const Value& e : B_d::stock()) order.push_back(e[0].get<int>());
    EXPECT_EQ(order, (std::vector<int>{900, 911, 912, 921, 922, 901}));
    EXPECT_TRUE(a.stock_0st.empty() && a.stock_1st.empty() && a.stock_2nd.empty());
}

TEST(Stack, AnEndedBattleIgnoresNextPlayAndAClosedReplayEndsIt) {
    Scenario s(board);
    B_d::stock(Value::parse(R"([[900, 0, false, null, 0]])"));
    B_d::end(true);
    s.ability().next_play();
    s.frames(5);
    EXPECT_TRUE(s.trace_of("run").empty());
    EXPECT_EQ(s.handed_back, 0);

    B_d::end(false);
    B_d::replay_end(true);
    s.ability().next_play();
    EXPECT_EQ(s.game_ends, (std::vector<int>{1}));
    EXPECT_TRUE(s.trace_of("run").empty());
}

TEST(Stack, AnUnknownNumberContinuesTheChain) {
    Scenario s(board);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[399, 0, false, null, 0], [14, 0, false, null, 0], [4, 0, false, [0, 0, 1, 0], 2]])")));
    EXPECT_EQ(s.trace_of("run").size(), 3u);
    EXPECT_EQ(s.handed_back, 1);
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

TEST(Stack, BadEntriesAndUnknownNumbersAreReportedOnce) {
    test::Scenario s("{}");
    ASSERT_TRUE(s.run_entries(Value::parse(R"([["x", 0], [398, 0, false, null, 0], [398, 0, false, null, 1]])")));
    const auto count = [&](const std::string& part) {
        return std::count_if(s.log.begin(), s.log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("malformed stack entry"), 1);
    EXPECT_EQ(count("ability 398"), 1);  // a long battle logs each unknown number once
    EXPECT_EQ(s.handed_back, 1);
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

// Two triggers that set each other off would run for ever: the runner ends such a chain at its
// step limit, logs it once and hands the battle back; the next chain starts counting afresh.
TEST(Stack, AChainThatNeverEndsIsEndedAtTheLimit) {
    test::Scenario s("{}");
    int runs = 0;
    s.stand_in(700, [&runs](Ability& a, Ability_step&) {
        ++runs;
        B_d::stock().push_back(Value::parse("[700, 0, false, [], 0]"));
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[700, 0, false, [], 0]]"), 4 * Ability::chain_step_limit));
    EXPECT_EQ(runs, Ability::chain_step_limit);
    EXPECT_EQ(s.handed_back, 1);
    EXPECT_TRUE(B_d::stock().empty());
    EXPECT_EQ(std::count_if(s.log.begin(), s.log.end(),
                            [](const std::string& l) { return l.find("without ending") != std::string::npos; }),
              1);
    // A short chain afterwards runs whole.
    runs = 0;
    s.stand_in(701, [&runs](Ability& a, Ability_step&) {
        ++runs;
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[701, 0, false, [], 0], [701, 0, false, [], 0]]")));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(s.handed_back, 2);
}

}  // namespace
}  // namespace kolvex
