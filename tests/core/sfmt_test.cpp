// The battle generator against a second implementation written from the generator's description
// alone: 128-bit elements as unsigned __int128, the seeding's rounding done as a floating remainder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "utls/Sfmt.h"

namespace {

using u128 = unsigned __int128;

// The seeding step written literally: the rounded product plus the index, truncated, reduced modulo
// 2^32 by a floating remainder and brought back to [0, 2^32).
std::int32_t reference_seed_step(std::int32_t s, int i) {
    const std::uint32_t u = static_cast<std::uint32_t>(s);
    const std::int32_t v = static_cast<std::int32_t>(u ^ (u >> 30));
    const double p = 1812433253.0 * static_cast<double>(v);
    const double q = p + static_cast<double>(i);
    double m = std::fmod(std::trunc(q), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

class Reference {
public:
    explicit Reference(std::int32_t seed, bool published = false) {
        std::uint32_t w[624];
        if (published) {
            // The published seeding: word 0 is the seed, exact 32-bit products, from index 1.
            w[0] = static_cast<std::uint32_t>(seed);
            for (std::uint32_t i = 1; i < 624; ++i) w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
            // Its period certification: an even parity against the mask flips bit 0 of word 0.
            const std::uint32_t parity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};
            std::uint32_t inner = 0;
            for (int j = 0; j < 4; ++j) inner ^= w[j] & parity[j];
            for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
            if ((inner & 1) == 0) w[0] ^= 1;
        } else {
            std::int32_t s = seed;
            for (int i = 0; i < 624; ++i) {
                s = reference_seed_step(s, i);
                w[i] = static_cast<std::uint32_t>(s);
            }
        }
        for (int k = 0; k < 156; ++k) {
            el_[k] = 0;
            for (int j = 3; j >= 0; --j) el_[k] = (el_[k] << 32) | w[4 * k + j];
        }
    }

    std::uint32_t next() {
        if (pos_ == 624) {
            regenerate();
            pos_ = 0;
        }
        const int k = pos_ / 4, j = pos_ % 4;
        ++pos_;
        return static_cast<std::uint32_t>(el_[k] >> (32 * j));
    }

private:
    static u128 per_word(u128 x, int shift, bool left) {
        u128 out = 0;
        for (int j = 0; j < 4; ++j) {
            std::uint32_t word = static_cast<std::uint32_t>(x >> (32 * j));
            word = left ? word << shift : word >> shift;
            out |= static_cast<u128>(word) << (32 * j);
        }
        return out;
    }

    void regenerate() {
        const u128 mask = (static_cast<u128>(0xbffffff6u) << 96) | (static_cast<u128>(0xbffaffffu) << 64) |
                          (static_cast<u128>(0xddfecb7fu) << 32) | 0xdfffffefu;
        for (int i = 0; i < 156; ++i) {
            const u128 a = el_[i];
            const u128 b = el_[(i + 122) % 156];
            const u128 c = el_[(i + 154) % 156];  // written two steps earlier
            const u128 d = el_[(i + 155) % 156];  // written one step earlier
            el_[i] = a ^ (a << 8) ^ (per_word(b, 11, false) & mask) ^ (c >> 8) ^ per_word(d, 18, true);
        }
    }

    u128 el_[156];
    int pos_ = 624;
};

TEST(Sfmt, MatchesTheReferenceOverSeedsAndSeveralRegenerations) {
    std::vector<std::int32_t> seeds = {0, 1, 2, 42, 1234, 4999, 9998, 9999, -1, -123456, 2147483647,
                                       static_cast<std::int32_t>(0x80000000u)};
    for (std::int32_t s = 3; s < 10000; s += 97) seeds.push_back(s);
    for (const std::int32_t seed : seeds) {
        kolvex::Sfmt sfmt(seed);
        Reference ref(seed);
        for (int i = 0; i < 624 * 3 + 5; ++i) {
            const std::uint32_t got = static_cast<std::uint32_t>(sfmt.nextMt());
            const std::uint32_t want = ref.next();
            ASSERT_EQ(got, want) << "seed " << seed << " word " << i;
        }
    }
}

// Words whose step crosses the places where the rounding or the reduction could go wrong: the
// extremes of v, both signs, products just under and over 2^53 (where doubles stop being exact),
// remainders next to 0 and 2^32, and every index of the loop.
TEST(Sfmt, SeedStepMatchesTheFloatingRemainderOnEdgeWords) {
    std::vector<std::int32_t> vs = {0, 1, -1, 2, -2, std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::min() + 1};
    const std::int64_t exact_limit = (std::int64_t{1} << 53) / 1812433253;  // last v with an exact product
    for (std::int64_t d = -3; d <= 3; ++d) {
        vs.push_back(static_cast<std::int32_t>(exact_limit + d));
        vs.push_back(static_cast<std::int32_t>(-exact_limit - d));
    }
    // v whose exact product sits next to a multiple of 2^32: the remainder is near 0 or near 2^32.
    for (std::int64_t k = 1; k < 4; ++k) vs.push_back(static_cast<std::int32_t>((k << 32) / 1812433253));
    std::uint32_t lcg = 12345;
    for (int n = 0; n < 4000; ++n) vs.push_back(static_cast<std::int32_t>(lcg = lcg * 1664525u + 1013904223u));
    for (const std::int32_t v : vs) {
        // The step reads s through u ^ (u >> 30); pick the s that yields this v (the map is invertible).
        const std::uint32_t want_v = static_cast<std::uint32_t>(v);
        const std::uint32_t s = want_v ^ (want_v >> 30);
        ASSERT_EQ(static_cast<std::int32_t>(s ^ (s >> 30)), v);
        for (const int i : {0, 1, 2, 311, 622, 623})
            ASSERT_EQ(kolvex::Sfmt::seedStep(static_cast<std::int32_t>(s), i),
                      reference_seed_step(static_cast<std::int32_t>(s), i))
                << "v " << v << " index " << i;
    }
}

// The published generator for seed 1234 starts with these words; with its seeding our regeneration
// must give them too, which pins the recursion independently of both implementations above.
TEST(Sfmt, ReferenceRegenerationGivesThePublishedWords) {
    Reference published(1234, true);
    const std::uint32_t expected[] = {3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u};
    for (std::uint32_t e : expected) EXPECT_EQ(published.next(), e);
}

TEST(Sfmt, DiffersFromThePublishedSeeding) {
    for (std::int32_t seed : {0, 1, 1234, 9999}) {
        kolvex::Sfmt sfmt(seed);
        Reference published(seed, true);
        int same = 0;
        for (int i = 0; i < 624; ++i) same += static_cast<std::uint32_t>(sfmt.nextMt()) == published.next();
        EXPECT_LT(same, 5) << "seed " << seed;
    }
}

TEST(Sfmt, SameSeedSameSequenceHoweverTheDrawsAreSpread) {
    kolvex::Sfmt a(777), b(777), other(778);
    std::vector<std::int32_t> first, second;
    for (int i = 0; i < 1500; ++i) first.push_back(a.nextMt());
    for (int i = 0; i < 1500; ++i) {
        for (int k = 0; k < i % 4; ++k) other.nextMt();  // another generator drawing in between
        second.push_back(b.nextMt());
    }
    EXPECT_EQ(first, second);
}

TEST(Sfmt, NextIntUsesOneWordAndScalesIt) {
    kolvex::Sfmt gen(5);
    Reference ref(5);
    for (int n : {1, 0, 2, 3, 10, 25, 100, 1 << 21}) {
        for (int k = 0; k < 50; ++k) {
            const std::uint64_t w = ref.next();
            const int want = static_cast<int>((static_cast<std::uint64_t>(n) * w) >> 32);  // floor(n w / 2^32)
            EXPECT_EQ(gen.nextInt(n), want) << "n " << n;
        }
    }
    EXPECT_EQ(gen.index(), 8 * 50);  // one word per draw, whatever the bound
}

TEST(Sfmt, NextUnifCombinesTwoWords) {
    kolvex::Sfmt gen(31);
    Reference ref(31);
    for (int k = 0; k < 400; ++k) {
        const std::uint64_t a = ref.next() >> 11;
        const std::uint64_t b = ref.next();
        const double want = static_cast<double>((b << 21) + a) / 9007199254740992.0;
        const double got = gen.nextUnif();
        EXPECT_EQ(got, want);
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 1.0);
    }
}

TEST(Sfmt, RegeneratesAtTheFirstAndThe625thWord) {
    kolvex::Sfmt gen(9);
    EXPECT_EQ(gen.index(), 624);
    gen.nextMt();
    EXPECT_EQ(gen.index(), 1);
    for (int i = 1; i < 624; ++i) gen.nextMt();
    EXPECT_EQ(gen.index(), 624);
    gen.nextMt();  // the 625th word: a second regeneration
    EXPECT_EQ(gen.index(), 1);
}

}  // namespace
