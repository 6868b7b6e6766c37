#pragma once
// Randomness that only the screen sees (particle scatter, explosion offsets, the shown order of a
// choice). Never used for rules: the battle generator lives with the game state, so two devices
// and every replay stay in step whatever the screen draws. One shared generator per thread (one
// device); the application seeds it (fixed in headless runs, so screenshots repeat).
#include <cstdint>
#include <random>

namespace kolvex::platform {

class ScreenRandom {
public:
    explicit ScreenRandom(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }

    // In [0, 1).
    double next();
    // In [0, n); 0 when n <= 0.
    int next_int(int n);
    // In [low, high).
    double range(double low, double high) { return low + (high - low) * next(); }
    // In [-spread, spread).
    double spread(double spread) { return range(-spread, spread); }

    static ScreenRandom& shared();

private:
    std::mt19937 engine_;
};

}  // namespace kolvex::platform
