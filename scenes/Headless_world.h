#pragma once
// Headless_world: what a battle played off screen needs for its lifetime: its own animation clock
// (installed as the toolkit's), empty picture stores, an in-memory store when the device has none,
// the screen's random numbers seeded from the battle's seed, and the battle generator. The
// destructor purges the clock and takes all of it away again. One at a time, main thread only.
#include "platform/clock/Juggler.h"

namespace kolvex {

class Headless_world {
public:
    explicit Headless_world(int seed);
    ~Headless_world();
    Headless_world(const Headless_world&) = delete;
    Headless_world& operator=(const Headless_world&) = delete;

    platform::Juggler clock;
};

}  // namespace kolvex
