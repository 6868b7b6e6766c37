// The CPU planner over many seeded battles, against the random policy and against itself: every
// battle ends, the rules refuse none of the planner's answers, no (request, answer) pair repeats
// within a turn, every log replays to the same digest, and the planner beats the random policy
// nearly every time at every level. Prints the win rate per level.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"
#include "worker/WorkerTest.h"

namespace kolvex {
namespace {

constexpr int kPerLevel = 100;     // CPU against the random policy, at each of the five levels
constexpr int kCpuAgainstCpu = 500;
constexpr int kCpuRows = 12;

struct Planners {
    WorkerTest side[2];
    Sim_setup setup(int seed, bool both) {
        Sim_setup s;
        s.seed = seed;
        s.planner[1] = [this](const Value& r) { return side[1].handle(r).value_or(Value()); };
        if (both) s.planner[0] = [this](const Value& r) { return side[0].handle(r).value_or(Value()); };
        return s;
    }
};

void audit(const Sim_result& r, const std::string& what, int& refused) {
    EXPECT_FALSE(r.stalled) << what;
    EXPECT_NE(r.loser, -2) << what << ": no end within the turn limit";
    EXPECT_EQ(r.repeated_answers, 0) << what;
    refused += r.planner_refused;
    for (const std::string& line : r.planner_refusals) ADD_FAILURE() << what << ": " << line;
    const Sim_result again = Battle_sim::replay(r.log);
    EXPECT_EQ(again.digest, r.digest) << what << ": the log does not replay";
}

// The thousand battles run in shards (ctest runs them side by side): one per level against the
// random policy, and five of the CPU against itself.
struct Audit_shard {
    const char* name;
    int level;  // 1-5: CPU against the random policy at that level; 0: CPU against CPU
    int part;   // which hundred of the CPU-against-CPU battles
};
void PrintTo(const Audit_shard& c, std::ostream* os) { *os << c.name; }

class CpuAudit : public ::testing::TestWithParam<Audit_shard> {};

TEST_P(CpuAudit, BattlesEndReplayAndRefuseNoAnswer) {
    platform::LogCapture quiet;
    int refused = 0;
    auto planners = std::make_unique<Planners>();
    const int level = GetParam().level;
    if (level > 0) {
        int wins = 0, draws = 0;
        for (int i = 0; i < kPerLevel; ++i) {
            const int seed = 10000 * level + i;
            Sim_setup s = planners->setup(seed, false);
            s.cpu = i % kCpuRows;
            s.level = level;
            const Sim_result r = Battle_sim::play(s);
            audit(r, "level " + std::to_string(level) + " seed " + std::to_string(seed), refused);
            wins += r.loser == 0 ? 1 : 0;
            draws += r.loser == -1 ? 1 : 0;
        }
        std::printf("CPU against the random policy, level %d: %d of %d won (%d draws)\n", level, wins, kPerLevel, draws);
        EXPECT_GE(wins, kPerLevel * 9 / 10) << "level " << level;
    } else {
        int side1 = 0;
        const int per_part = kCpuAgainstCpu / 5;
        for (int i = GetParam().part * per_part; i < (GetParam().part + 1) * per_part; ++i) {
            const int seed = 90000 + i;
            Sim_setup s = planners->setup(seed, true);
            s.cpu = i % kCpuRows;
            s.level = i % 5 + 1;
            s.cpu0 = (i * 7 + 3) % kCpuRows;
            s.level0 = (i + 2) % 5 + 1;
            const Sim_result r = Battle_sim::play(s);
            audit(r, "CPU against CPU seed " + std::to_string(seed), refused);
            side1 += r.loser == 0 ? 1 : 0;
        }
        std::printf("CPU against CPU, part %d: side 1 won %d of %d\n", GetParam().part, side1, per_part);
    }
    EXPECT_EQ(refused, 0) << "answers of the planner that the rules refused";
}

INSTANTIATE_TEST_SUITE_P(
    Shards, CpuAudit,
    ::testing::Values(Audit_shard{"AgainstRandomLevel1", 1, 0}, Audit_shard{"AgainstRandomLevel2", 2, 0},
                      Audit_shard{"AgainstRandomLevel3", 3, 0}, Audit_shard{"AgainstRandomLevel4", 4, 0},
                      Audit_shard{"AgainstRandomLevel5", 5, 0}, Audit_shard{"AgainstItself1", 0, 0},
                      Audit_shard{"AgainstItself2", 0, 1}, Audit_shard{"AgainstItself3", 0, 2},
                      Audit_shard{"AgainstItself4", 0, 3}, Audit_shard{"AgainstItself5", 0, 4}),
    [](const ::testing::TestParamInfo<Audit_shard>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kolvex
