/*
 * Draws uniform numbers from an engine; the shared instance is made once per thread, with seed 1.
 */
#include "platform/display/ScreenRandom.h"

namespace kolvex::platform {

double ScreenRandom::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

int ScreenRandom::next_int(int n) {
    if (n <= 0) return 0;
    // This distribution includes both ends, hence n - 1.
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

ScreenRandom& ScreenRandom::shared() {
    thread_local ScreenRandom random(1);
    return random;
}

}  // namespace kolvex::platform
