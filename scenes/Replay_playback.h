#pragma once
// Replay_playback: a stored battle record (one "replay.php" row) played back headless in the
// battle's replay mode, in automatic playback, with side 0 viewing. The developer CLI and the tests
// use it. A record that fails Replay_record::check is not played: its reason is in `error`.
// The result's log holds "phase" (the record's log), "executed" (the entries run) and "left"
// (the playback was left through its way out).
#include <functional>

#include "platform/value.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
class Battle;
}

namespace kolvex {

struct Replay_playback {
    // each_frame, when set, sees the battle after every frame.
    static Sim_result play(const Value& row, const std::function<void(Battle&)>& each_frame = {},
                           long long frame_limit = 200000);
};

}  // namespace kolvex
