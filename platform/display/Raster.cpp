#include "platform/display/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolvex::platform {

namespace {

// ---- channel maths on packed ARGB words (two channels per multiply) ----------------------------

constexpr std::uint32_t rb_lanes = 0x00FF00FFu;

// Two 16-bit lanes, each at most 255 * 255, divided by 255 with rounding.
inline std::uint32_t div255_lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & rb_lanes)) >> 8) & rb_lanes;
}

inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every channel times m / 255.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t m) {
    return div255_lanes((p & rb_lanes) * m) | (div255_lanes(((p >> 8) & rb_lanes) * m) << 8);
}

inline std::uint32_t premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    return (a << 24) | div255_lanes((p & rb_lanes) * a) | (div255(((p >> 8) & 0xFFu) * a) << 8);
}

// a + (b - a) * f / 256 in every channel, f in 0..255.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    if (a == b || f == 0) return a;
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & rb_lanes) * g + (b & rb_lanes) * f) >> 8) & rb_lanes;
    const std::uint32_t ag = ((((a >> 8) & rb_lanes) * g + ((b >> 8) & rb_lanes) * f) >> 8) & rb_lanes;
    return rb | (ag << 8);
}

// A vertex colour as the multiplier of premultiplied texels: its colour scaled by its alpha.
struct Tint {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return (r & g & b & a) == 255; }
    bool grey() const { return r == a && g == a && b == a; }
    // The tint as a premultiplied colour (untextured drawing).
    std::uint32_t colour() const { return (a << 24) | (r << 16) | (g << 8) | b; }
};

Tint tint_of(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return {div255(r * a), div255(g * a), div255(b * a), a};
}

Tint tint_of(const Raster::Vertex& v) { return tint_of(v.r, v.g, v.b, v.a); }

inline std::uint32_t modulate(std::uint32_t s, const Tint& t) {
    if (t.grey()) return t.a == 255 ? s : scale(s, t.a);
    return (div255((s >> 24) * t.a) << 24) | (div255(((s >> 16) & 0xFFu) * t.r) << 16) |
           (div255(((s >> 8) & 0xFFu) * t.g) << 8) | div255((s & 0xFFu) * t.b);
}

// Premultiplied `s` onto `d`.
template <Raster::Blend B>
inline void put(std::uint32_t& d, std::uint32_t s) {
    if constexpr (B == Raster::Blend::normal) {
        const std::uint32_t sa = s >> 24;
        if (sa == 255) d = s;
        else if (sa != 0) d = s + scale(d, 255 - sa);
    } else {
        if ((s & 0xFFFFFFu) == 0) return;
        const std::uint32_t r = std::min(((d >> 16) & 0xFFu) + ((s >> 16) & 0xFFu), 255u);
        const std::uint32_t g = std::min(((d >> 8) & 0xFFu) + ((s >> 8) & 0xFFu), 255u);
        const std::uint32_t b = std::min((d & 0xFFu) + (s & 0xFFu), 255u);
        d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

// ---- the target and the texels -------------------------------------------------------------------

struct Target {
    std::uint32_t* px;
    std::ptrdiff_t pitch;
    int w, h;
    std::uint32_t* row(int y) const { return px + y * pitch; }
};

// A texture's texels and the box (inclusive texel indices) that sampling stays in.
struct Source {
    const std::uint32_t* px;
    std::ptrdiff_t pitch;
    int w, h;
    int x0, y0, x1, y1;
};

// Texel coordinates in 16.16 fixed point, texel centres at whole numbers.
constexpr double fixed_one = 65536.0;
inline std::int64_t to_fixed(double t) { return std::llround(std::clamp(t, -1e6, 1e6) * fixed_one); }

inline int clamp_index(std::int64_t i, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(i, lo, hi));
}

// Four texels (straight alpha) mixed as premultiplied colours: top pair by wx, then the bottom
// pair, then the two by wy (weights of the second of each pair, 0..255). A zero weight gives the
// first of a pair exactly, so clamped taps may repeat a texel.
#if defined(__SSE2__)
[[gnu::always_inline]] inline __m128i div255_16(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Per weight w: (256 - w) in the four low lanes, w in the four high ones.
struct Weights {
    std::int16_t lanes[256][8];
};
constexpr Weights make_weights() {
    Weights t{};
    for (int w = 0; w < 256; ++w)
        for (int k = 0; k < 8; ++k) t.lanes[w][k] = static_cast<std::int16_t>(k < 4 ? 256 - w : w);
    return t;
}
alignas(16) constexpr Weights weights = make_weights();

// The first half's lanes times (256 - w) plus the second half's times w, over 256 (in the low half).
[[gnu::always_inline]] inline __m128i mix_halves(__m128i p, std::uint32_t w) {
    const __m128i m = _mm_mullo_epi16(p, _mm_load_si128(reinterpret_cast<const __m128i*>(weights.lanes[w])));
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
}

// Texels in 16-bit lanes (two per register) premultiplied: each colour lane times its alpha / 255,
// the alpha lanes times 255 / 255.
[[gnu::always_inline]] inline __m128i premultiplied_lanes(__m128i p) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
    const __m128i factor = _mm_max_epi16(alpha, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return div255_16(_mm_mullo_epi16(p, factor));
}

// The bilinear mix of two texel pairs (the top and the bottom row, each in the low 64 bits).
[[gnu::always_inline]] inline std::uint32_t bilinear_pairs(__m128i top_pair, __m128i bottom_pair, std::uint32_t wx,
                                                           std::uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = mix_halves(premultiplied_lanes(_mm_unpacklo_epi8(top_pair, zero)), wx);
    const __m128i bottom = mix_halves(premultiplied_lanes(_mm_unpacklo_epi8(bottom_pair, zero)), wx);
    const __m128i both = mix_halves(_mm_unpacklo_epi64(top, bottom), wy);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(both, both)));
}

[[gnu::always_inline]] inline __m128i pair_of(std::uint32_t a, std::uint32_t b) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
}

[[gnu::always_inline]] inline __m128i pair_at(const std::uint32_t* at) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}

// Flat areas (one texel four times, the mix's own result) and transparent ones are common.
[[gnu::always_inline]] inline std::uint32_t bilinear(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                                                     std::uint32_t p11, std::uint32_t wx, std::uint32_t wy) {
    if (p00 == p10 && p00 == p01 && p00 == p11) return premultiply(p00);
    if (((p00 | p10 | p01 | p11) >> 24) == 0) return 0;
    return bilinear_pairs(pair_of(p00, p10), pair_of(p01, p11), wx, wy);
}

// The bilinear mix of the texels at x and x + 1 of rows r0 and r1 (both inside the texture).
[[gnu::always_inline]] inline std::uint32_t bilinear_run(const std::uint32_t* r0, const std::uint32_t* r1, int x,
                                                         std::uint32_t wx, std::uint32_t wy) {
    const std::uint32_t p = r0[x];
    if (p == r0[x + 1] && p == r1[x] && p == r1[x + 1]) return premultiply(p);
    if (((p | r0[x + 1] | r1[x] | r1[x + 1]) >> 24) == 0) return 0;
    return bilinear_pairs(pair_at(r0 + x), pair_at(r1 + x), wx, wy);
}
#else
inline std::uint32_t bilinear(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                              std::uint32_t wx, std::uint32_t wy) {
    if (((p00 | p10 | p01 | p11) >> 24) == 0) return 0;
    const std::uint32_t top = lerp(premultiply(p00), premultiply(p10), wx);
    if (wy == 0) return top;
    return lerp(top, lerp(premultiply(p01), premultiply(p11), wx), wy);
}

inline std::uint32_t bilinear_run(const std::uint32_t* r0, const std::uint32_t* r1, int x, std::uint32_t wx,
                                  std::uint32_t wy) {
    return bilinear(r0[x], r0[x + 1], r1[x], r1[x + 1], wx, wy);
}
#endif

// A run of n source pixels (premultiplied or straight) tinted and put onto dst.
template <Raster::Blend B>
void put_span(std::uint32_t* dst, const std::uint32_t* src, int n, bool premultiplied, const Tint& tint) {
    int k = 0;
#if defined(__SSE2__)
    if constexpr (B == Raster::Blend::normal) {
        // Four pixels at a time: a transparent four leaves dst, an opaque untinted four is copied,
        // the rest are mixed (premultiplying an opaque texel, or mixing onto dst under an opaque
        // or a transparent one, gives the same as those shortcuts).
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const auto t16 = [](std::uint32_t v) { return static_cast<short>(v); };
        const __m128i tint_lanes = _mm_set_epi16(t16(tint.a), t16(tint.r), t16(tint.g), t16(tint.b), t16(tint.a),
                                                 t16(tint.r), t16(tint.g), t16(tint.b));
        const bool plain = tint.identity();
        const auto over = [&](__m128i px, __m128i below) {
            if (!premultiplied) px = premultiplied_lanes(px);
            if (!plain) px = div255_16(_mm_mullo_epi16(px, tint_lanes));
            const __m128i inverse = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF));
            return _mm_add_epi16(px, div255_16(_mm_mullo_epi16(below, inverse)));
        };
        for (; k + 4 <= n; k += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
            const __m128i alpha = _mm_and_si128(four, alpha_bits);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
            __m128i* to = reinterpret_cast<__m128i*>(dst + k);
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alpha_bits)) == 0xFFFF) {
                _mm_storeu_si128(to, four);
                continue;
            }
            const __m128i below = _mm_loadu_si128(to);
            const __m128i lo = over(_mm_unpacklo_epi8(four, zero), _mm_unpacklo_epi8(below, zero));
            const __m128i hi = over(_mm_unpackhi_epi8(four, zero), _mm_unpackhi_epi8(below, zero));
            _mm_storeu_si128(to, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; k < n; ++k) {
        const std::uint32_t p = premultiplied ? src[k] : premultiply(src[k]);
        if (p != 0) put<B>(dst[k], tint.identity() ? p : modulate(p, tint));
    }
}

// Samples are made in chunks of this many pixels on the stack, then put as one span.
constexpr int chunk = 64;

// Where the premultiplied samples of a filtered draw go: onto the target, and into the kept
// entry being recorded when there is one.
struct Sink {
    Raster_sample_cache::Entry* record = nullptr;
    bool sampled = false;  // the draw took a sampling path (its entry is then complete)

    template <Raster::Blend B>
    void put(std::uint32_t* row, int y, int x, const std::uint32_t* samples, int n, const Tint& tint) {
        put_span<B>(row + x, samples, n, true, tint);
        if (record) record->add(y, x, samples, n);
    }
};

template <bool Smooth>
[[gnu::always_inline]] inline std::uint32_t sample(const Source& s, std::int64_t fx, std::int64_t fy) {
    if constexpr (!Smooth) {
        const int x = clamp_index((fx + 0x8000) >> 16, s.x0, s.x1);
        const int y = clamp_index((fy + 0x8000) >> 16, s.y0, s.y1);
        return premultiply(s.px[y * s.pitch + x]);
    } else {
        const std::int64_t ix = fx >> 16, iy = fy >> 16;
        const auto wx = static_cast<std::uint32_t>((fx >> 8) & 0xFF);
        const auto wy = static_cast<std::uint32_t>((fy >> 8) & 0xFF);
        const int xa = clamp_index(ix, s.x0, s.x1), xb = clamp_index(ix + 1, s.x0, s.x1);
        const int ya = clamp_index(iy, s.y0, s.y1), yb = clamp_index(iy + 1, s.y0, s.y1);
        const std::uint32_t* r0 = s.px + ya * s.pitch;
        const std::uint32_t* r1 = s.px + yb * s.pitch;
        return bilinear(r0[xa], r0[xb], r1[xa], r1[xb], wx, ya == yb ? 0 : wy);
    }
}

inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [first, last) to the steps q of an affine walk f0 + q * d that stay in [lo, hi).
void walk_range(std::int64_t f0, std::int64_t d, std::int64_t lo, std::int64_t hi, int& first, int& last) {
    std::int64_t a = 0, b = 0;
    if (d == 0) {
        if (f0 >= lo && f0 < hi) return;
        last = first;
        return;
    }
    if (d > 0) {
        a = -floor_div(f0 - lo, d);      // ceil((lo - f0) / d)
        b = -floor_div(f0 - hi, d);      // ceil((hi - f0) / d)
    } else {
        a = floor_div(f0 - hi, -d) + 1;
        b = floor_div(f0 - lo, -d) + 1;
    }
    first = static_cast<int>(std::clamp<std::int64_t>(a, first, last));
    last = static_cast<int>(std::clamp<std::int64_t>(b, first, last));
}

// The first pixel whose centre is at or right of (below) `edge`: a span [a, b) covers the pixels
// first_centre(a) .. first_centre(b) - 1.
inline int first_centre(double edge) { return static_cast<int>(std::ceil(std::clamp(edge, -1e7, 1e7) - 0.5)); }

// The box of texel indices that texel-space coordinates lo..hi (texel edges) cover.
void texel_range(double lo, double hi, int size, int& first, int& last) {
    first = std::clamp(static_cast<int>(std::floor(std::clamp(lo, -1e7, 1e7) + 1e-4)), 0, size - 1);
    last = std::clamp(static_cast<int>(std::ceil(std::clamp(hi, -1e7, 1e7) - 1e-4)) - 1, 0, size - 1);
    if (last < first) last = first;
}

bool finite(const Raster::Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// ---- axis-aligned quads ------------------------------------------------------------------------

struct Rect_draw {
    double xl, xr, yt, yb;      // target pixels
    double tul, tur, tvt, tvb;  // texel-space coordinates at those edges
};

template <Raster::Blend B>
void fill(const Target& t, int i0, int i1, int j0, int j1, const Tint& tint) {
    const std::uint32_t c = tint.colour();
    for (int j = j0; j < j1; ++j) {
        std::uint32_t* row = t.row(j);
        if (B == Raster::Blend::normal && tint.a == 255) {
            std::fill(row + i0, row + i1, c);
        } else {
            for (int i = i0; i < i1; ++i) put<B>(row[i], c);
        }
    }
}

// One texel a pixel: the quad moves to the nearest whole pixel and its texels are copied.
template <Raster::Blend B>
void copy(const Target& t, const Source& s, const Rect_draw& r, const Tint& tint, bool flip_x, bool flip_y) {
    const int left = static_cast<int>(std::floor(r.xl + 0.5)), top = static_cast<int>(std::floor(r.yt + 0.5));
    const int n = static_cast<int>(std::lround(r.xr - r.xl)), m = static_cast<int>(std::lround(r.yb - r.yt));
    const int tx = static_cast<int>(std::lround(r.tul)), ty = static_cast<int>(std::lround(r.tvt));
    // Pixel k shows texel tx + k (flipped: tx - 1 - k); only texels inside the box are shown.
    const int first = flip_x ? tx - 1 : tx, step = flip_x ? -1 : 1;
    int k0 = std::max(0, -left), k1 = std::min(n, t.w - left);
    if (flip_x) {
        k0 = std::max(k0, first - s.x1);
        k1 = std::min(k1, first - s.x0 + 1);
    } else {
        k0 = std::max(k0, s.x0 - first);
        k1 = std::min(k1, s.x1 - first + 1);
    }
    const int l0 = std::max(0, -top), l1 = std::min(m, t.h - top);
    const bool plain = tint.identity();
    for (int l = l0; l < l1; ++l) {
        const int sy = flip_y ? ty - 1 - l : ty + l;
        if (sy < s.y0 || sy > s.y1) continue;
        const std::uint32_t* src = s.px + sy * s.pitch + first;
        std::uint32_t* dst = t.row(top + l) + left;
        if (step == 1) {
            if (k1 > k0) put_span<B>(dst + k0, src + k0, k1 - k0, false, tint);
            continue;
        }
        for (int k = k0; k < k1; ++k) {
            const std::uint32_t p = src[k * step];
            const std::uint32_t a = p >> 24;
            if (a == 0) continue;
            if (B == Raster::Blend::normal && plain && a == 255) dst[k] = p;
            else put<B>(dst[k], plain ? premultiply(p) : modulate(premultiply(p), tint));
        }
    }
}

// A column (or row) of a scaled blit: the two texels it mixes and the second one's weight.
struct Tap {
    int a, b;
    std::uint32_t w;
};

template <bool Smooth>
Tap tap_of(std::int64_t f, int lo, int hi) {
    if constexpr (!Smooth) {
        const int i = clamp_index((f + 0x8000) >> 16, lo, hi);
        return {i, i, 0};
    } else {
        const int a = clamp_index(f >> 16, lo, hi), b = clamp_index((f >> 16) + 1, lo, hi);
        return {a, b, a == b ? 0u : static_cast<std::uint32_t>((f >> 8) & 0xFF)};
    }
}

template <Raster::Blend B, bool Smooth>
void blit(const Target& t, const Source& s, const Rect_draw& r, const Tint& tint, int i0, int i1, int j0, int j1,
          Sink& sink) {
    sink.sampled = true;
    const double kx = (r.tur - r.tul) / (r.xr - r.xl), ky = (r.tvb - r.tvt) / (r.yb - r.yt);
    thread_local std::vector<Tap> columns;
    columns.resize(static_cast<std::size_t>(i1 - i0));
    std::int64_t fx = to_fixed(r.tul + (i0 + 0.5 - r.xl) * kx - 0.5);
    const std::int64_t dfx = to_fixed(kx);
    for (Tap& c : columns) {
        c = tap_of<Smooth>(fx, s.x0, s.x1);
        fx += dfx;
    }
    const int n = i1 - i0;
    std::uint32_t samples[chunk];
    for (int j = j0; j < j1; ++j) {
        const Tap row_tap = tap_of<Smooth>(to_fixed(r.tvt + (j + 0.5 - r.yt) * ky - 0.5), s.y0, s.y1);
        const std::uint32_t* r0 = s.px + row_tap.a * s.pitch;
        const std::uint32_t* r1 = s.px + row_tap.b * s.pitch;
        std::uint32_t* out = t.row(j);
        for (int c0 = 0; c0 < n; c0 += chunk) {
            const int m = std::min(chunk, n - c0);
            const Tap* cols = columns.data() + c0;
            for (int i = 0; i < m; ++i) {
                const Tap& c = cols[i];
                samples[i] = bilinear(r0[c.a], r0[c.b], r1[c.a], r1[c.b], c.w, row_tap.w);
            }
            sink.put<B>(out, j, i0 + c0, samples, m, tint);
        }
    }
}

template <Raster::Blend B>
void rect(const Target& t, const Source* s, Rect_draw r, const Tint& tint, bool smooth, Sink& sink) {
    if (r.xr < r.xl) {
        std::swap(r.xl, r.xr);
        std::swap(r.tul, r.tur);
    }
    if (r.yb < r.yt) {
        std::swap(r.yt, r.yb);
        std::swap(r.tvt, r.tvb);
    }
    const int i0 = std::max(0, first_centre(r.xl)), i1 = std::min(t.w, first_centre(r.xr));
    const int j0 = std::max(0, first_centre(r.yt)), j1 = std::min(t.h, first_centre(r.yb));
    if (i0 >= i1 || j0 >= j1) return;
    if (!s) {
        fill<B>(t, i0, i1, j0, j1, tint);
        return;
    }
    const double kx = (r.tur - r.tul) / (r.xr - r.xl), ky = (r.tvb - r.tvt) / (r.yb - r.yt);
    if (std::fabs(std::fabs(kx) - 1) < 1e-3 && std::fabs(std::fabs(ky) - 1) < 1e-3) {
        copy<B>(t, *s, r, tint, kx < 0, ky < 0);
    } else if (smooth) {
        blit<B, true>(t, *s, r, tint, i0, i1, j0, j1, sink);
    } else {
        blit<B, false>(t, *s, r, tint, i0, i1, j0, j1, sink);
    }
}

// ---- triangles -------------------------------------------------------------------------------------

struct Corner {
    double x, y, tu, tv, r, g, b, a;
};

Corner corner_of(const Raster::Vertex& v, const Source* s) {
    return {v.x, v.y, s ? v.u * s->w : 0.0, s ? v.v * s->h : 0.0, static_cast<double>(v.r), static_cast<double>(v.g), static_cast<double>(v.b), static_cast<double>(v.a)};
}

// The x where the edge a-b crosses the row centre yc, when it does (half-open in y). The ends are
// put in one order first, so the two triangles that share an edge compute the same x.
bool crossing(Corner a, Corner b, double yc, double& x) {
    if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
    if (!(a.y <= yc && yc < b.y)) return false;
    x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
    return true;
}

template <Raster::Blend B, bool Smooth>
void triangle(const Target& t, const Source* s, const Corner (&p)[3], Sink& sink) {
    const double d = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::fabs(d) > 1e-9)) return;
    // The per-pixel change of a value given at the three corners.
    auto gradient = [&](double Corner::*f, double& dx, double& dy) {
        const double f1 = p[1].*f - p[0].*f, f2 = p[2].*f - p[0].*f;
        dx = (f1 * (p[2].y - p[0].y) - f2 * (p[1].y - p[0].y)) / d;
        dy = (f2 * (p[1].x - p[0].x) - f1 * (p[2].x - p[0].x)) / d;
    };
    double du_x = 0, du_y = 0, dv_x = 0, dv_y = 0;
    if (s) {
        gradient(&Corner::tu, du_x, du_y);
        gradient(&Corner::tv, dv_x, dv_y);
    }
    const bool one_colour = p[0].r == p[1].r && p[0].r == p[2].r && p[0].g == p[1].g && p[0].g == p[2].g &&
                            p[0].b == p[1].b && p[0].b == p[2].b && p[0].a == p[1].a && p[0].a == p[2].a;
    double dc_x[4] = {}, dc_y[4] = {};
    double Corner::*channels[4] = {&Corner::r, &Corner::g, &Corner::b, &Corner::a};
    if (!one_colour)
        for (int c = 0; c < 4; ++c) gradient(channels[c], dc_x[c], dc_y[c]);
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const Tint flat = tint_of(channel(p[0].r), channel(p[0].g), channel(p[0].b), channel(p[0].a));
    if (one_colour && s) sink.sampled = true;

    const double ymin = std::min({p[0].y, p[1].y, p[2].y}), ymax = std::max({p[0].y, p[1].y, p[2].y});
    const int j0 = std::max(0, first_centre(ymin)), j1 = std::min(t.h, first_centre(ymax));
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        double xa = 0, xb = 0, x = 0;
        int found = 0;
        for (int e = 0; e < 3; ++e) {
            if (!crossing(p[e], p[(e + 1) % 3], yc, x)) continue;
            if (found++ == 0) xa = xb = x;
            xa = std::min(xa, x);
            xb = std::max(xb, x);
        }
        if (found < 2) continue;
        const int i0 = std::max(0, first_centre(xa)), i1 = std::min(t.w, first_centre(xb));
        if (i0 >= i1) continue;
        const double ox = i0 + 0.5 - p[0].x, oy = yc - p[0].y;
        std::uint32_t* row = t.row(j);
        if (one_colour && !s) {
            for (int i = i0; i < i1; ++i) put<B>(row[i], flat.colour());
            continue;
        }
        std::int64_t fx = 0, fy = 0, dfx = 0, dfy = 0;
        if (s) {
            fx = to_fixed(p[0].tu + du_x * ox + du_y * oy - 0.5);
            fy = to_fixed(p[0].tv + dv_x * ox + dv_y * oy - 0.5);
            dfx = to_fixed(du_x);
            dfy = to_fixed(dv_x);
        }
        if (one_colour) {
            // The pixels [in_first, in_last) of the span keep their four texels inside the box
            // and need no clamping; the ones before and after are clamped.
            int in_first = 0, in_last = Smooth ? i1 - i0 : 0;
            if (Smooth) {
                walk_range(fx, dfx, std::int64_t{s->x0} << 16, std::int64_t{s->x1} << 16, in_first, in_last);
                walk_range(fy, dfy, std::int64_t{s->y0} << 16, std::int64_t{s->y1} << 16, in_first, in_last);
            }
            std::uint32_t samples[chunk];
            for (int i = i0; i < i1; i += chunk) {
                const int m = std::min(chunk, i1 - i);
                const int in0 = std::clamp(in_first - (i - i0), 0, m), in1 = std::clamp(in_last - (i - i0), in0, m);
                int q = 0;
                for (; q < in0; ++q, fx += dfx, fy += dfy) samples[q] = sample<Smooth>(*s, fx, fy);
                for (; q < in1; ++q, fx += dfx, fy += dfy) {
                    const std::uint32_t* r0 = s->px + (fy >> 16) * s->pitch;
                    samples[q] = bilinear_run(r0, r0 + s->pitch, static_cast<int>(fx >> 16),
                                              static_cast<std::uint32_t>((fx >> 8) & 0xFF),
                                              static_cast<std::uint32_t>((fy >> 8) & 0xFF));
                }
                for (; q < m; ++q, fx += dfx, fy += dfy) samples[q] = sample<Smooth>(*s, fx, fy);
                sink.put<B>(row, j, i, samples, m, flat);
            }
            continue;
        }
        double c[4];
        for (int k = 0; k < 4; ++k) c[k] = p[0].*channels[k] + dc_x[k] * ox + dc_y[k] * oy;
        for (int i = i0; i < i1; ++i, fx += dfx, fy += dfy) {
            const Tint tint = tint_of(channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
            for (int k = 0; k < 4; ++k) c[k] += dc_x[k];
            if (!s) {
                put<B>(row[i], tint.colour());
                continue;
            }
            const std::uint32_t px = sample<Smooth>(*s, fx, fy);
            if (px != 0) put<B>(row[i], modulate(px, tint));
        }
    }
}

void draw_triangle(const Target& t, const Source* s, const Corner (&p)[3], bool smooth, Raster::Blend blend,
                   Sink& sink) {
    if (blend == Raster::Blend::add) {
        smooth ? triangle<Raster::Blend::add, true>(t, s, p, sink) : triangle<Raster::Blend::add, false>(t, s, p, sink);
    } else {
        smooth ? triangle<Raster::Blend::normal, true>(t, s, p, sink)
               : triangle<Raster::Blend::normal, false>(t, s, p, sink);
    }
}

// A kept draw put again with this draw's tint and blending.
void replay(const Target& t, const Raster_sample_cache::Entry& e, const Tint& tint, Raster::Blend blend) {
    for (const Raster_sample_cache::Span& sp : e.spans) {
        const std::uint32_t* from = e.samples.data() + sp.at;
        if (blend == Raster::Blend::add) put_span<Raster::Blend::add>(t.row(sp.y) + sp.x, from, sp.n, true, tint);
        else put_span<Raster::Blend::normal>(t.row(sp.y) + sp.x, from, sp.n, true, tint);
    }
}

Raster_sample_cache::Key key_of(const Raster::Pixels& texture, const Raster::Vertex* const* corners, int n,
                                bool smoothing) {
    Raster_sample_cache::Key k;
    k.add(static_cast<std::uint32_t>(texture.id));
    k.add(static_cast<std::uint32_t>(texture.id >> 32));
    k.add(texture.version);
    k.add(static_cast<std::uint32_t>(texture.width));
    k.add(static_cast<std::uint32_t>(texture.height));
    k.add((smoothing ? 1u : 0u) | static_cast<std::uint32_t>(n) << 1);
    for (int i = 0; i < n; ++i) {
        for (const float f : {corners[i]->x, corners[i]->y, corners[i]->u, corners[i]->v})
            k.add(std::bit_cast<std::uint32_t>(f));
    }
    return k;
}

// The source with its sampling box set to the texels the given corners span.
Source boxed(const Source& whole, const Raster::Vertex* const* corners, int n) {
    Source s = whole;
    double ulo = corners[0]->u, uhi = ulo, vlo = corners[0]->v, vhi = vlo;
    for (int k = 1; k < n; ++k) {
        ulo = std::min<double>(ulo, corners[k]->u);
        uhi = std::max<double>(uhi, corners[k]->u);
        vlo = std::min<double>(vlo, corners[k]->v);
        vhi = std::max<double>(vhi, corners[k]->v);
    }
    texel_range(ulo * s.w, uhi * s.w, s.w, s.x0, s.x1);
    texel_range(vlo * s.h, vhi * s.h, s.h, s.y0, s.y1);
    return s;
}

bool same_colour(const Raster::Vertex& a, const Raster::Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

constexpr double flat_px = 1e-3;   // target pixels
constexpr double flat_uv = 1e-6;   // texture fractions
constexpr std::size_t kept_areas = 4;  // the kept samples' budget, in target areas

}  // namespace

Raster::Raster(Pixels target)
    : cache_(static_cast<std::size_t>(std::max(0, target.width)) * static_cast<std::size_t>(std::max(0, target.height)) *
             kept_areas) {
    if (!target.data || target.width <= 0 || target.height <= 0 || target.pitch < target.width) return;
    pixels_ = target.data;
    width_ = target.width;
    height_ = target.height;
    pitch_ = target.pitch;
}

void Raster::clear(std::uint32_t argb) {
    cache_.next_frame();
    uniform_ = true;
    uniform_argb_ = argb;
    for (int y = 0; y < height_; ++y) std::fill(pixels_ + y * pitch_, pixels_ + y * pitch_ + width_, argb);
}

void Raster::draw(const Pixels* texture, const Vertex* vertices, std::size_t vertex_count, const int* indices,
                  std::size_t index_count, bool smoothing, Blend blend) {
    if (!pixels_ || !vertices || !indices) return;
    const Target target{pixels_, pitch_, width_, height_};
    Source whole{};
    const Source* src = nullptr;
    if (texture) {
        if (!texture->data || texture->width <= 0 || texture->height <= 0 || texture->pitch < texture->width) return;
        whole = {texture->data, texture->pitch, texture->width, texture->height, 0, 0, texture->width - 1,
                 texture->height - 1};
        src = &whole;
    }
    const auto n = static_cast<int>(std::min<std::size_t>(vertex_count, 1u << 30));
    auto valid = [&](int i) { return i >= 0 && i < n && finite(vertices[i]); };
    // A filtered draw of a named texture in one colour: replayed when kept, else perhaps recorded.
    Raster_sample_cache::Entry* entry = nullptr;
    const auto kept = [&](const Vertex* const* corners, int count, Sink& sink) {
        entry = nullptr;
        if (!src || texture->id == 0) return false;
        entry = &cache_.find(key_of(*texture, corners, count, smoothing));
        if (entry->ready) {
            replay(target, *entry, tint_of(*corners[0]), blend);
            return true;
        }
        if (cache_.recording(*entry)) sink.record = entry;
        return false;
    };
    const auto done = [&](const Sink& sink) {
        if (sink.record && sink.sampled) cache_.finish(*entry);
    };

    std::size_t k = 0;
    while (k + 3 <= index_count) {
        const int* ix = indices + k;
        const int b = ix[0];
        const bool quad = k + 6 <= index_count && ix[1] == b + 1 && ix[2] == b + 2 && ix[3] == b + 1 &&
                          ix[4] == b + 3 && ix[5] == b + 2 && valid(b) && valid(b + 3) && valid(b + 1) && valid(b + 2);
        if (quad) {
            const Vertex* q[4] = {&vertices[b], &vertices[b + 1], &vertices[b + 2], &vertices[b + 3]};
            k += 6;
            if (q[0]->a == 0 && q[1]->a == 0 && q[2]->a == 0 && q[3]->a == 0) continue;
            const bool one_colour = same_colour(*q[0], *q[1]) && same_colour(*q[0], *q[2]) && same_colour(*q[0], *q[3]);
            const bool upright = std::fabs(q[0]->y - q[1]->y) < flat_px && std::fabs(q[2]->y - q[3]->y) < flat_px &&
                                 std::fabs(q[0]->x - q[2]->x) < flat_px && std::fabs(q[1]->x - q[3]->x) < flat_px &&
                                 std::fabs(q[0]->v - q[1]->v) < flat_uv && std::fabs(q[2]->v - q[3]->v) < flat_uv &&
                                 std::fabs(q[0]->u - q[2]->u) < flat_uv && std::fabs(q[1]->u - q[3]->u) < flat_uv;
            // An opaque plain box over the whole target (a stage's backdrop) leaves it all one
            // colour: onto a target that is already all that colour it changes nothing.
            const bool backdrop = one_colour && upright && !src && blend == Blend::normal && q[0]->a == 255 &&
                                  first_centre(std::min(q[0]->x, q[1]->x)) <= 0 &&
                                  first_centre(std::max(q[0]->x, q[1]->x)) >= width_ &&
                                  first_centre(std::min(q[0]->y, q[2]->y)) <= 0 &&
                                  first_centre(std::max(q[0]->y, q[2]->y)) >= height_;
            if (backdrop && uniform_ && tint_of(*q[0]).colour() == uniform_argb_) continue;
            uniform_ = backdrop;
            if (backdrop) uniform_argb_ = tint_of(*q[0]).colour();
            Sink sink;
            if (one_colour && kept(q, 4, sink)) continue;
            const Source boxed_src = src ? boxed(*src, q, 4) : Source{};
            const Source* s = src ? &boxed_src : nullptr;
            if (one_colour && upright) {
                const double w = s ? s->w : 0, h = s ? s->h : 0;
                const Rect_draw r{q[0]->x, q[1]->x, q[0]->y, q[2]->y, q[0]->u * w, q[1]->u * w, q[0]->v * h, q[2]->v * h};
                const Tint tint = tint_of(*q[0]);
                if (blend == Blend::add) rect<Blend::add>(target, s, r, tint, smoothing, sink);
                else rect<Blend::normal>(target, s, r, tint, smoothing, sink);
                done(sink);
                continue;
            }
            const Corner c0 = corner_of(*q[0], s), c1 = corner_of(*q[1], s), c2 = corner_of(*q[2], s),
                         c3 = corner_of(*q[3], s);
            draw_triangle(target, s, {c0, c1, c2}, smoothing, blend, sink);
            draw_triangle(target, s, {c1, c3, c2}, smoothing, blend, sink);
            done(sink);
            continue;
        }
        k += 3;
        if (!valid(ix[0]) || !valid(ix[1]) || !valid(ix[2])) continue;
        uniform_ = false;
        const Vertex* tri[3] = {&vertices[ix[0]], &vertices[ix[1]], &vertices[ix[2]]};
        Sink sink;
        if (same_colour(*tri[0], *tri[1]) && same_colour(*tri[0], *tri[2]) && kept(tri, 3, sink)) continue;
        const Source boxed_src = src ? boxed(*src, tri, 3) : Source{};
        const Source* s = src ? &boxed_src : nullptr;
        draw_triangle(target, s, {corner_of(*tri[0], s), corner_of(*tri[1], s), corner_of(*tri[2], s)}, smoothing, blend,
                      sink);
        done(sink);
    }
}

}  // namespace kolvex::platform
