// A recorded online battle, written in the web server's record form, plays back headless to the
// same final state as the device that played it reached.
#include <gtest/gtest.h>

#include "online_game.h"
#include "platform/log/Log.h"
#include "scenes/Replay_playback.h"

namespace kolvex::test {
namespace {

Value record_of(const Online_game& g) {
    Value r = Value::object();
    r["name"] = "f1a2b";
    r["type"] = "free_battle";
    r["seed"] = g.seed;
    r["win"] = g.loser == 0 ? 1 : g.loser == 1 ? 0 : 2;
    r["p0_deck"] = Value(g.deck0).dump();
    r["p1_deck"] = Value(g.deck1).dump();
    r["p0_jewel"] = 2;
    r["p1_jewel"] = 1;
    r["p0_name"] = "left";
    r["p1_name"] = "right";
    r["p1_id"] = "peer";
    r["phase"] = g.phase.dump();
    return r;
}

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
