// The scenario harness fails a battle that never comes to rest: a step without its continuation,
// and a chain that runs for ever.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scenario/Scenario.h"

namespace kolvex {
namespace {

using test::Scenario;

TEST(Harness, AStepWithoutContinuationFailsWithTheStack) {
    Scenario s(R"({"ai": true})");
    s.stand_in(730, [](Ability& a, Ability_step& st) {
        a.push_step(st, 1);  // and then nothing carries the chain on
        return true;
    });
    EXPECT_NONFATAL_FAILURE(s.run_entries(Value::parse("[[730, 0, false, [0, 0], 0]]")), "stalled");
}

TEST(Harness, AChainThatNeverEndsFailsAtTheFrameLimit) {
    Scenario s("{}");
    s.stand_in(731, [](Ability& a, Ability_step& st) {
        a.push_step(st, st.step + 1);
        a.next_play();
        return true;
    });
    EXPECT_NONFATAL_FAILURE(s.run_entries(Value::parse("[[731, 0, false, [0, 0], 0]]"), 200), "frame limit");
}

TEST(Harness, TheDigestShowsWhatTheRulesDecide) {
    Scenario s(R"({"sides": [{"life": 20, "mana": 3, "soul": 2, "deck": [1, 0], "hand": [[0, 7]],
                              "cells": [null, {"card": 1, "damage": 1}]}, {}]})");
    const std::string d = Scenario::digest();
    EXPECT_NE(d.find("S0 life=20 mana=3/3+0 soul=2"), std::string::npos) << d;
    EXPECT_NE(d.find("hand=[7:0:"), std::string::npos) << d;
    EXPECT_NE(d.find("deck=[1,0] | - | #1 c1 3/4 d1 [2] | -"), std::string::npos) << d;
}

}  // namespace
}  // namespace kolvex
