#pragma once
// One online duel between two devices in this process, through the backend service and the web
// server the settings name: both sides are played by the seeded random policy through the real
// online path (matchmaker, handshake, lockstep, supervision, records). The developer command
// `kolvex-tool duel`, the soak script and the end-to-end test use it.
#include <array>
#include <atomic>
#include <string>

#include "core/Settings.h"
#include "platform/value.h"

namespace kolvex {

struct Duel_options {
    int seed = 0;
    std::string mode = "rate";  // "rate", "free" or "room"
    int delay_ms = 0;           // every outgoing message waits a random time up to this
    long long drop_at = -1;     // device 1's link goes quiet for a while from this battle frame
    int surrender_turn = -1;    // device 1 gives up (as through the battle menu) at this turn
    Settings settings;
    // Set from outside: the device gives up (a test whose other side failed need not wait).
    const std::atomic<bool>* stop = nullptr;
};

struct Duel_outcome {
    int side = -1;
    int loser = -2;             // -1 a draw, -2 no end
    int turns = 0;
    std::string digest;
    std::string error;
    int refused = 0;            // entries and messages refused by the checks
    std::string finish;         // finish_type
    std::size_t entries = 0;    // action-log length
    std::string replay;
    std::string stored = "no";  // the uploader read its record back from the web server
    Value record;               // that record (the last row of the reply), null when none came
    bool uploader = false;
    std::size_t list_entries = 0;
};

std::array<Duel_outcome, 2> play_online_duel(const Duel_options& options);

// One device of a duel alone, as device `index` (0 or 1), on the calling thread: the peer of a
// test whose other side is a whole game searching the same kind.
Duel_outcome play_online_device(const Duel_options& options, int index);

}  // namespace kolvex
