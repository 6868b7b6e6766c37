#pragma once
// The shared battle generator: SFMT-19937 in plain 32-bit words, with this game's own seeding
// (the seeding loop starts at word 0, its products are rounded to doubles, and no period
// certification touches the state). It is the only source of rule randomness: both devices of an
// online battle and every replay rebuild it from the battle seed and must draw the same words in the
// same order, so its output is part of the replay format and must never change.
// Held in S_d::random(); drawn only by the battle set-up and the rules, on the device's thread.
#include <array>
#include <cstdint>

namespace kolvex {

class Sfmt {
public:
    static constexpr int kWords = 624;

    explicit Sfmt(std::int32_t seed);

    // The next output word (signed; read it as unsigned where a number is needed).
    std::int32_t nextMt();
    // An integer from 0 to n - 1 (0 for n = 0); always consumes exactly one word.
    int nextInt(int n);
    // A real in [0, 1) from two words. Nothing in the rules draws with it.
    double nextUnif();

    // One seeding step: the word after s at index i (public for the tests of its rounding).
    static std::int32_t seedStep(std::int32_t s, int i);

    // Words left before the next regeneration (for tests and diagnostics).
    int index() const { return index_; }

private:
    void initMt(std::int32_t seed);
    void periodCertification();
    void genRandAll();

    std::array<std::uint32_t, kWords> x_{};
    int index_ = kWords;
};

}  // namespace kolvex
