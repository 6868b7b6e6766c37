// Whole headless battles against the CPU from seeds: every battle reaches its end (or the turn
// limit) without a stall, and re-executing its written log reproduces the same final state.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

TEST(BattleSmoke, RandomBattlesEndAndReplayToTheSameDigest) {
    platform::LogCapture quiet;
    const int seeds = 1000;
    int ended = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const Sim_result r = Battle_sim::play(seed, seed % 12, 1 + seed % 5);
        ASSERT_FALSE(r.stalled) << "seed " << seed << ": " << r.last_line() << "\n" << r.log["phase"].dump();
        EXPECT_EQ(r.refused_entries, 0) << "seed " << seed << ": the policy picks only legal entries";
        if (r.loser != -2) ++ended;
        const Sim_result again = Battle_sim::replay(r.log);
        EXPECT_EQ(again.last_line(), r.last_line()) << "seed " << seed;
        EXPECT_TRUE(again.refused.empty()) << "seed " << seed;
    }
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace kolvex
