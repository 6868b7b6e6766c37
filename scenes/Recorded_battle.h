#pragma once
// Recorded_battle: an online battle as side 0's device plays it, headless, and the replay record
// the winner's device would post of it. Side 0 is the local player (a seeded legal-random driver),
// side 1 the peer, whose entries are appended to the log when the device waits for them, as if
// they had arrived. The tests and the gallery use it to have stored battles to play back.
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex {

struct Online_game {
    int seed = 0;
    std::vector<int> deck0, deck1;
    Value phase;
    int loser = -2;
    std::string digest;
};

// Plays the battle of `seed` (at most turn_limit turns).
Online_game play_online(int seed, int turn_limit = 60);
// The record of a played battle in the web server's form (lists as JSON text), under `id`.
Value record_of(const Online_game& game, const std::string& id = "f1a2b");

}  // namespace kolvex
