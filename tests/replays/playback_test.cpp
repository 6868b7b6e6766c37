// Playback of a stored battle, headless: the mulligan display, stepping against automatic play,
// the end button, and records refused before they play.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "platform/log/Log.h"
#include "scenes/Battle.h"
#include "scenes/Recorded_battle.h"
#include "scenes/Replay_playback.h"
#include "utls/Card.h"

namespace kolvex::test {
namespace {

// The tests share one path: play_online plays a battle from a seed, record_of turns it into a
// stored row, and Replay_playback::play runs that row and returns a Sim_result. The optional
// callback is handed the Battle while the playback runs, and the tests use it to read the B_d and
// S_d state or to stand in for the player's touches. That state is still readable after play
// returns, so some tests also check that the S_d::exe lock was released.
class Replay_playback_test : public ::testing::Test {
protected:
    platform::LogCapture quiet;
};

TEST_F(Replay_playback_test, TheMulliganDisplayEndsWithTheOpeningIdsOfALiveBattle) {
    const Value row = record_of(play_online(11));
    std::array<std::vector<int>, 2> ids;
    bool taken = false;
    Replay_playback::play(row, [&](Battle&) {
        // Entries 0 and 1 of the log are the two mulligan lists, so a phase of 2 means both are
        // behind. The flag limits the copy to the first such call; later calls could find hands
        // already changed by play.
        if (taken || B_d::now_phase() < 2) return;
        taken = true;
        // An empty hand slot is stored as -1, which sorts first and makes the comparison fail
        // instead of passing unseen.
        for (std::size_t s = 0; s < 2; ++s)
            for (const auto& c : B_d::hand_A[s]) ids[s].push_back(c ? c->total_card_number : -1);
    });
    ASSERT_TRUE(taken);
    // Only which ids each side holds matters, not their order in the hand.
    for (auto& side : ids) std::sort(side.begin(), side.end());
    EXPECT_EQ(ids[0], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids[1], (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(Replay_playback_test, StepTapsReachTheSameEndAsAutomaticPlayback) {
    const Value row = record_of(play_online(41));
    // The run without a callback is the reference that the stepped run has to match.
    const Sim_result automatic = Replay_playback::play(row);
    int taps = 0;
    const Sim_result stepped = Replay_playback::play(row, [&](Battle& b) {
        // Automatic play is stopped whenever it is found on, so every advance after that has to
        // come from replay_step.
        if (B_d::replay_auto()) b.replay_touch("replay_auto_stop");
        // A step is tapped only while the lock is free and the battle goes on, so each counted tap
        // falls between two actions.
        if (!S_d::exe() && !B_d::end()) {
            ++taps;
            b.replay_step();
        }
    });
    // Guards against a hollow pass: if playback had stayed automatic, the results would agree with
    // hardly any taps.
    EXPECT_GT(taps, 10);
    EXPECT_EQ(stepped.digest, automatic.digest);
    EXPECT_EQ(stepped.loser, automatic.loser);
    EXPECT_EQ(stepped.log["executed"], automatic.log["executed"]);
}

// The callback stops automatic play and then never steps, so play has to notice by itself that
// nothing moves and return with stalled set.
TEST_F(Replay_playback_test, WithoutTapsStepModeWaitsAndReleasesTheLock) {
    const Sim_result r = Replay_playback::play(record_of(play_online(41)), [](Battle& b) {
        if (B_d::replay_auto()) b.replay_touch("replay_auto_stop");
    });
    EXPECT_TRUE(r.stalled);
    EXPECT_EQ(r.log["executed"], 0) << "nothing runs past the mulligan display without a tap";
    EXPECT_FALSE(S_d::exe());
}

TEST_F(Replay_playback_test, TheEndButtonDuringAnActionLeavesAtTheNextEngineStep) {
    bool asked = false;
    const Sim_result r = Replay_playback::play(record_of(play_online(3)), [&](Battle& b) {
        // Waits until the log is past its first entries and the lock is held, so that the touch
        // lands in the middle of an action; the flag keeps it to one touch.
        if (!asked && B_d::now_phase() > 6 && S_d::exe()) {
            asked = true;
            b.replay_touch("replay_end");
            EXPECT_TRUE(B_d::replay_end());
        }
    });
    ASSERT_TRUE(asked);
    EXPECT_EQ(r.log["left"], true);
    // Fewer entries run than the log holds shows that the battle was left partway and not played
    // out first.
    EXPECT_LT(r.log["executed"].get<std::size_t>(), r.log["phase"].size());
}

TEST_F(Replay_playback_test, ALogThatEndsWithoutAClosingEntryStopsThere) {
    Value row = record_of(play_online(3));
    // record_of stores the log as text, so it is parsed before cutting. It goes back as an array,
    // a form that play accepts as well.
    Value log = Value::parse(row["phase"].get<std::string>());
    // Keeps entries 0 to 11. The log must hold at least 12 entries for begin() + 12 to be valid.
    log.erase(log.begin() + 12, log.end());
    row["phase"] = log;
    const Sim_result r = Replay_playback::play(row);
    EXPECT_EQ(r.log["executed"], 12) << "no entry is run beyond the end of the log";
    EXPECT_EQ(r.loser, -2) << "the battle is not over";
    EXPECT_FALSE(S_d::exe());
}

// One defect applied to an otherwise playable row: field is the key to overwrite, and reason is a
// piece of text the error must contain.
struct Bad_record {
    const char* name;
    const char* field;
    Value value;
    const char* reason;
};
void PrintTo(const Bad_record& c, std::ostream* os) { *os << c.name; }

class Refused_records : public Replay_playback_test, public ::testing::WithParamInterface<Bad_record> {};

TEST_P(Refused_records, AreRefusedBeforeTheyPlay) {
    const Bad_record& c = GetParam();
    Value row = record_of(play_online(13));
    // The field name "entry" is no key of the row: it means that the value is appended to the
    // recorded log, leaving the entries before it intact.
    if (std::string(c.field) == "entry") {
        Value log = Value::parse(row["phase"].get<std::string>());
        log.push_back(c.value);
        row["phase"] = log;
    } else {
        row[c.field] = c.value;
    }
    const Sim_result r = Replay_playback::play(row);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // Zero frames proves that the whole row, including a bad entry at the very end of the log, is
    // checked before playback starts.
    EXPECT_EQ(r.frames, 0);
}

// Decks are lists of copy counts that must add up to 25. {2, 2, 2} gives only 6, while 3 + 11 * 2
// = 25 has the right total, so that case can fail only for its three copies.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused_records,
    ::testing::Values(Bad_record{"seed_out_of_range", "seed", 10000, "seed"},
                      Bad_record{"seed_not_a_number", "seed", "12a", "seed"},
                      Bad_record{"win_out_of_range", "win", 3, "win"},
                      Bad_record{"jewel_out_of_range", "p1_jewel", 7, "p1_jewel"},
                      Bad_record{"deck_too_small", "p0_deck", Value::array({2, 2, 2}), "25"},
                      Bad_record{"deck_three_copies", "p1_deck", Value::array({3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}), "copies"},
                      Bad_record{"deck_not_a_list", "p0_deck", "[1, 2", "copy counts"},
                      Bad_record{"log_missing", "phase", Value(), "phase"},
                      Bad_record{"mulligan_of_a_card_not_in_the_deck", "phase", Value::parse("[[999], []]"), "mulligan list 0"},
                      Bad_record{"disconnection_entry", "entry", Value::array({13, 0}), "unknown code 13"},
                      Bad_record{"entry_with_text", "entry", Value::array({1, 0, "x", 0, 0}), "not a number"},
                      Bad_record{"surrender_of_no_side", "entry", Value::array({14, 5}), "winner"}),
    [](const ::testing::TestParamInfo<Bad_record>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
