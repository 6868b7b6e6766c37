// The end of a battle: a loss, a draw, the loss step, a surrender by either side (logged and
// scored once), a surrender during a running chain, and the replay's end.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "support/scenario/Scenario.h"

namespace kolvex {
namespace {

using test::Scenario;

TEST(End, FinishEndsTheBattleOnce) {
    for (const int loser : {0, 1, -1}) {
        Scenario s("{}");
        s.ability().finish(loser);
        s.ability().finish(1 - loser);
        s.frames(100);
        EXPECT_EQ(s.game_ends, (std::vector<int>{loser}));
        EXPECT_TRUE(B_d::end());
        B_d::stock(Value::parse("[[900, 0, false, null, 0]]"));
        s.ability().next_play();
        s.frames(5);
        EXPECT_TRUE(s.trace_of("run").empty());  // an ended battle runs nothing more
    }
}

TEST(End, TheLossStepLosesTheEntrySide) {
    Scenario s("{}");
    ASSERT_TRUE(s.run_entries(Value::parse("[[12, 1, false, [1, 0, 0, 0], 0]]")));
    EXPECT_EQ(s.game_ends, (std::vector<int>{1}));
}

struct Surrender_case {
    const char* name;
    int player;     // local side
    int gave_up;    // side whose surrender flag is set
    int loser;
};

TEST(End, SurrenderIsLoggedAsTheLocalSideAndScoredOnce) {
    for (const Surrender_case& c : {Surrender_case{"local gives up", 0, 0, 0}, Surrender_case{"peer gives up", 0, 1, 1},
                                    Surrender_case{"local side 1 gives up", 1, 1, 1},
                                    Surrender_case{"peer of side 1 gives up", 1, 0, 0}}) {
        Scenario s(R"({"ai": false})");
        B_d::player(c.player);
        B_d::surrender()[static_cast<std::size_t>(c.gave_up)] = true;
        s.ability().surrender();
        s.ability().surrender();  // a second one is ignored
        EXPECT_TRUE(B_d::end()) << c.name;
        s.frames(24);
        EXPECT_TRUE(s.game_ends.empty()) << c.name;  // 0.5 s later
        s.frames(2);
        EXPECT_EQ(s.game_ends, (std::vector<int>{c.loser})) << c.name;
        EXPECT_EQ(B_d::phase(), Value::parse("[[14, " + std::to_string(c.player) + "]]")) << c.name;
        s.frames(50);
        EXPECT_EQ(s.game_ends.size(), 1u) << c.name;
    }
}

TEST(End, ASurrenderDuringAChainStopsItAndAFlagAloneIsNoticedByTheRunner) {
    Scenario s("{}");
    B_d::stock(Value::parse("[[900, 0, false, null, 0], [901, 0, false, null, 0]]"));
    s.ability().next_play();  // 900 is taken and runs 0.01 s later
    s.ability().surrender();
    s.ability().next_play();
    s.frames(30);
    EXPECT_EQ(s.trace_of("run").size(), 1u);
    EXPECT_EQ(s.game_ends, (std::vector<int>{1}));  // the flag was not set: the peer is taken to have left

    Scenario flagged("{}");
    B_d::surrender()[0] = true;
    B_d::stock(Value::parse("[[900, 0, false, null, 0]]"));
    flagged.ability().next_play();
    flagged.frames(30);
    EXPECT_TRUE(flagged.trace_of("run").empty());
    EXPECT_EQ(flagged.game_ends, (std::vector<int>{0}));
}

TEST(End, AReplayFinishLeavesTheScreenToTheViewer) {
    Scenario s(R"({"replay": true})");
    S_d::exe(true);
    s.ability().finish(1);
    EXPECT_TRUE(s.game_ends.empty());
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(s.ability().loser(), 1);
}

}  // namespace
}  // namespace kolvex
