// A recorded online battle, written in the web server's record form, plays back headless to the
// same final state as the device that played it reached.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "scenes/Recorded_battle.h"
#include "scenes/Replay_playback.h"

namespace kolvex::test {
namespace {

class Online_record : public ::testing::TestWithParam<int> {
protected:
    platform::LogCapture quiet;
};

TEST_P(Online_record, ReplaysToTheSameFinalDigest) {
    const Online_game live = play_online(GetParam());
    ASSERT_NE(live.loser, -2) << "the battle ended";
    ASSERT_GT(live.phase.size(), 12u) << "a battle of several turns";
    const Sim_result replayed = Replay_playback::play(record_of(live));
    ASSERT_TRUE(replayed.error.empty()) << replayed.error;
    EXPECT_EQ(replayed.digest, live.digest);
    EXPECT_EQ(replayed.loser, live.loser);
    EXPECT_EQ(replayed.refused_entries, 0);
    EXPECT_EQ(replayed.log["executed"], live.phase.size()) << replayed.last_line();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Online_record, ::testing::Values(3, 41, 977, 5150));

}  // namespace
}  // namespace kolvex::test
