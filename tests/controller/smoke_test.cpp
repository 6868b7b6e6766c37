// Whole headless battles against the CPU from 1,000 seeds, in shards that run in parallel: every
// battle reaches its end (or the turn limit) without a stall or a refused entry, and re-executing
// its written log reproduces the same final state.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

constexpr int shard_seeds = 50;
constexpr int shards = 20;

class BattleSmoke : public ::testing::TestWithParam<int> {};

TEST_P(BattleSmoke, RandomBattlesEndAndReplayToTheSameDigest) {
    platform::LogCapture quiet;
    int ended = 0;
    for (int seed = 1 + GetParam() * shard_seeds; seed <= (GetParam() + 1) * shard_seeds; ++seed) {
        const Sim_result r = Battle_sim::play(seed, seed % 12, 1 + seed % 5);
        ASSERT_FALSE(r.stalled) << "seed " << seed << ": " << r.last_line() << "\n" << r.log["phase"].dump();
        EXPECT_EQ(r.refused_entries, 0) << "seed " << seed << ": the policy picks only legal entries";
        if (r.loser != -2) ++ended;
        const Sim_result again = Battle_sim::replay(r.log);
        EXPECT_EQ(again.last_line(), r.last_line()) << "seed " << seed;
        EXPECT_TRUE(again.refused.empty()) << "seed " << seed;
        EXPECT_EQ(again.refused_entries, 0) << "seed " << seed;
    }
    EXPECT_GT(ended, shard_seeds / 2) << "most random battles end well within the turn limit";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleSmoke, ::testing::Range(0, shards));

}  // namespace
}  // namespace kolvex
