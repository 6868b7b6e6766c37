#pragma once
// Random numbers that only change what the screen shows (the reorder of the opponent's face-down
// hand, the opponent-hand fidget, effect offsets). Never used for a rule: rule draws go through
// the battle generator so both devices stay in step; this one differs per device on purpose.
// One generator per thread (one thread is one device).
#include <random>

namespace kolvex {

class Screen_random {
public:
    // A fraction in [0, 1).
    static double next();
    // An integer in [0, n); 0 when n <= 0.
    static int below(int n);
    // Tests pin the sequence.
    static void reseed(unsigned seed);

private:
    static std::mt19937& engine();
};

}  // namespace kolvex
