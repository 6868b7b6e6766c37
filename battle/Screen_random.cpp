/*
 * Draws fractions and bounded integers from one generator per thread, seeded from the random
 * device on first use; reseed() restarts only the calling thread's sequence.
 */
#include "battle/Screen_random.h"

namespace kolvex {

std::mt19937& Screen_random::engine() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

double Screen_random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int Screen_random::below(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine());
}

void Screen_random::reseed(unsigned seed) { engine().seed(seed); }

}  // namespace kolvex
