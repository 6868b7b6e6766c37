#pragma once
// Replay_playback: a stored battle record (one "replay.php" row) played back headless in the
// battle's replay mode, in automatic playback, with side 0 viewing. The developer CLI and the tests
// use it. A record that fails Replay_record::check is not played: its reason is in `error`.
#include "platform/value.h"
#include "scenes/Battle_sim.h"

namespace kolvex {

struct Replay_playback {
    static Sim_result play(const Value& row, long long frame_limit = 200000);
};

}  // namespace kolvex
