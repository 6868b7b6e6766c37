#include "utls/Sfmt.h"

#include <cmath>

namespace kolvex {

namespace {

constexpr int kElements = Sfmt::kWords / 4;  // 156 elements of 128 bits
constexpr int kPos1 = 122;
constexpr int kSl1 = 18;
constexpr int kSr1 = 11;
constexpr std::uint32_t kMask[4] = {0xdfffffefU, 0xddfecb7fU, 0xbffaffffU, 0xbffffff6U};

}  // namespace

// The product and the sum are rounded to doubles, as the seeding always did; the result is then
// truncated toward zero and reduced modulo 2^32. Both roundings give integers (a double of magnitude
// 2^53 or more is one, and below that the product and sum are exact), so the truncation changes
// nothing, and |q| <= 2^62 (the exact value is below it, so rounding cannot pass it): the cast to a 64-bit integer is exact, and its
// low 32 bits are the reduction modulo 2^32 for either sign.
std::int32_t Sfmt::seedStep(std::int32_t s, int i) {
    const std::uint32_t u = static_cast<std::uint32_t>(s);
    const std::int32_t v = static_cast<std::int32_t>(u ^ (u >> 30));
    const double p = 1812433253.0 * static_cast<double>(v);
    const double q = p + static_cast<double>(i);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(q)));
}

Sfmt::Sfmt(std::int32_t seed) { initMt(seed); }

void Sfmt::initMt(std::int32_t seed) {
    std::int32_t s = seed;
    x_[0] = static_cast<std::uint32_t>(s);
    for (int i = 0; i < kWords; ++i) {
        s = seedStep(s, i);
        x_[i] = static_cast<std::uint32_t>(s);
    }
    periodCertification();
}

// Kept as its own step for the shape of the published generator, but this game's variant leaves the
// state alone: stored replays depend on the uncertified state.
void Sfmt::periodCertification() { index_ = kWords; }

void Sfmt::genRandAll() {
    std::uint32_t* const w = x_.data();
    const std::uint32_t* c = w + 4 * (kElements - 2);
    const std::uint32_t* d = w + 4 * (kElements - 1);
    for (int i = 0; i < kElements; ++i) {
        std::uint32_t* a = w + 4 * i;
        const std::uint32_t* b = w + 4 * ((i + kPos1) % kElements);
        // a shifted left by 8 bits and c shifted right by 8 bits, each as one 128-bit number.
        const std::uint64_t ah = (static_cast<std::uint64_t>(a[3]) << 32) | a[2];
        const std::uint64_t al = (static_cast<std::uint64_t>(a[1]) << 32) | a[0];
        const std::uint64_t xh = (ah << 8) | (al >> 56);
        const std::uint64_t xl = al << 8;
        const std::uint64_t ch = (static_cast<std::uint64_t>(c[3]) << 32) | c[2];
        const std::uint64_t cl = (static_cast<std::uint64_t>(c[1]) << 32) | c[0];
        const std::uint64_t yh = ch >> 8;
        const std::uint64_t yl = (cl >> 8) | (ch << 56);
        const std::uint32_t xs[4] = {static_cast<std::uint32_t>(xl), static_cast<std::uint32_t>(xl >> 32),
                                     static_cast<std::uint32_t>(xh), static_cast<std::uint32_t>(xh >> 32)};
        const std::uint32_t ys[4] = {static_cast<std::uint32_t>(yl), static_cast<std::uint32_t>(yl >> 32),
                                     static_cast<std::uint32_t>(yh), static_cast<std::uint32_t>(yh >> 32)};
        for (int k = 0; k < 4; ++k)
            a[k] = a[k] ^ xs[k] ^ ((b[k] >> kSr1) & kMask[k]) ^ ys[k] ^ (d[k] << kSl1);
        c = d;
        d = a;
    }
}

std::int32_t Sfmt::nextMt() {
    if (index_ >= kWords) {
        genRandAll();
        index_ = 0;
    }
    return static_cast<std::int32_t>(x_[index_++]);
}

int Sfmt::nextInt(int n) {
    const double w = static_cast<double>(static_cast<std::uint32_t>(nextMt()));
    const double r = (static_cast<double>(n) * (1.0 / 4294967296.0)) * w;
    return static_cast<int>(std::trunc(r));
}

double Sfmt::nextUnif() {
    const std::uint32_t a = static_cast<std::uint32_t>(nextMt()) >> 11;
    const std::uint32_t b = static_cast<std::uint32_t>(nextMt());
    return (static_cast<double>(b) * 2097152.0 + static_cast<double>(a)) * (1.0 / 9007199254740992.0);
}

}  // namespace kolvex
