// Playback of a stored battle, headless: a battle played by the simulator is written in the web
// server's record form, checked, and played back through the battle's replay mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/ScreenRandom.h"
#include "platform/store/KeyValueStore.h"
#include "platform/log/Log.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "scenes/Replay_playback.h"
#include "scenes/Replay_record.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex::test {
namespace {

// The record a winner's device posts, from a simulated battle's written log.
Value record_of(const Sim_result& live) {
    Value r = Value::object();
    r["name"] = "r0001";
    r["type"] = "rate_battle";
    r["seed"] = live.log["seed"];
    r["win"] = live.loser == 0 ? 1 : live.loser == 1 ? 0 : 2;
    r["p0_deck"] = live.log["decks"][0];
    r["p1_deck"] = live.log["decks"][1].dump();  // the server may keep lists as JSON text
    r["p0_jewel"] = 2;
    r["p1_jewel"] = 1;
    r["p0_name"] = "left";
    r["p1_name"] = "right";
    r["p0_rate"] = 1500;
    r["p1_rate"] = 1500;
    r["p0_chara"] = 0;
    r["p1_chara"] = 0;
    r["p1_id"] = "someone else";
    r["phase"] = live.log["phase"];
    return r;
}

struct Playback {
    int frames = 0;
    bool over = false;
    bool left = false;
    int now_phase = 0;
    std::size_t entries = 0;
    std::string digest;
    std::array<std::vector<int>, 2> opening_ids;
};

// Loads the record the way the home hub does and plays it in automatic playback.
Playback play_back(const Value& row, bool auto_from_start, int frame_limit = 200000) {
    Battle_sim::ensure_tables();
    const Value record = Replay_record::decoded(row);
    platform::Juggler clock;
    Toolkit::set_clock(&clock);
    G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));
    G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
    if (!S_d::has_local_store()) S_d::local_store(platform::KeyValueStore::in_memory());
    platform::ScreenRandom::shared().seed(1);
    Battle_sim::reset_state(record["seed"].get<int>());
    S_d::ai(false);
    S_d::replay(true);
    B_d::player(0);
    B_d::moto_deck({record["p0_deck"].get<std::vector<int>>(), record["p1_deck"].get<std::vector<int>>()});
    for (std::size_t s = 0; s < 2; ++s) B_d::gem()[s] = record[s == 0 ? "p0_jewel" : "p1_jewel"].get<int>();
    B_d::phase(record["phase"]);
    B_d::now_phase(0);
    B_d::replay_win(record["win"].get<int>());
    S_d::random(std::make_shared<Sfmt>(record["seed"].get<int>()));
    Playback out;
    {
        Battle battle(false);
        battle.on_replay_leave = [&out] { out.left = true; };
        battle.load_ready_2();
        if (auto_from_start) battle.replay_touch("replay_auto");
        bool ids_taken = false;
        while (out.frames < frame_limit && !B_d::end() && !out.left) {
            clock.advance_frame();
            ++out.frames;
            if (!ids_taken && B_d::now_phase() >= 2) {
                ids_taken = true;
                for (std::size_t s = 0; s < 2; ++s)
                    for (const auto& c : B_d::hand_A[s]) out.opening_ids[s].push_back(c ? c->total_card_number : -1);
            }
            if (clock.num_delayed_calls() == 0 && clock.num_tweens() == 0 && clock.num_animatables() == 0) break;
        }
        out.over = B_d::end();
        out.now_phase = B_d::now_phase();
        out.entries = B_d::phase().size();
        out.digest = Battle::digest();
    }
    clock.purge();
    G_d::asset_manager_2(nullptr);
    G_d::asset_manager(nullptr);
    S_d::random(nullptr);
    S_d::replay(false);
    Toolkit::set_clock(nullptr);
    return out;
}

class Replay_playback : public ::testing::Test {
protected:
    platform::LogCapture quiet;
};

TEST_F(Replay_playback, AutomaticPlaybackRunsTheWholeLogAndDealsTheRecordedHands) {
    const Sim_result live = Battle_sim::play(11, 0, 1);
    ASSERT_NE(live.loser, -2);
    const Value row = record_of(live);
    std::string why;
    ASSERT_TRUE(Replay_record::check(row, &why)) << why;
    Playback first = play_back(row, true);
    EXPECT_EQ(first.now_phase, static_cast<int>(first.entries)) << "every entry ran, none beyond the log";
    for (auto& ids : first.opening_ids) std::sort(ids.begin(), ids.end());
    EXPECT_EQ(first.opening_ids[0], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(first.opening_ids[1], (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(Replay_playback, StepModeWaitsForTheStepButton) {
    const Sim_result live = Battle_sim::play(12, 0, 1);
    const Playback stepped = play_back(record_of(live), false, 2000);
    // Without taps nothing beyond the mulligan display's first wait runs.
    EXPECT_EQ(stepped.now_phase, 0);
    EXPECT_FALSE(S_d::exe());
}

TEST_F(Replay_playback, ABadRecordIsRefusedBeforeItPlays) {
    Value row = record_of(Battle_sim::play(13, 0, 1));
    row["phase"].push_back(Value::array({13, 0}));
    const Sim_result r = kolvex::Replay_playback::play(row);
    EXPECT_NE(r.error.find("unknown code 13"), std::string::npos) << r.error;
    EXPECT_EQ(r.frames, 0);
}

}  // namespace
}  // namespace kolvex::test
