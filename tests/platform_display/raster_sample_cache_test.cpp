// The raster's kept samples: a filtered draw that comes again frame after frame is put from its
// kept samples with exactly the pixels of sampling the picture afresh (in this draw's tint and
// blending), a changed picture version samples again, and draws that stop coming are let go.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Raster.h"

namespace kolvex::platform {
namespace {

// A picture with every texel different (colour and partial alpha), so a wrong tap shows.
std::vector<std::uint32_t> picture(int w, int h, std::uint32_t salt) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = (x + y) % 5 == 0 ? 0u : 80u + static_cast<std::uint32_t>((x * 7 + y * 3) % 176);
            px[static_cast<std::size_t>(y * w + x)] =
                (a << 24) | ((static_cast<std::uint32_t>(x * 37) + salt) & 0xFF) << 16 |
                ((static_cast<std::uint32_t>(y * 53) ^ salt) & 0xFF) << 8 | static_cast<std::uint32_t>(x * y + 11) % 256;
        }
    return px;
}

struct Draw_case {
    std::string name;
    std::array<std::pair<float, float>, 4> corners;  // top-left, top-right, bottom-left, bottom-right
    bool smooth;
    Raster::Blend blend;
};

void PrintTo(const Draw_case& c, std::ostream* os) { *os << c.name; }

std::array<std::pair<float, float>, 4> turned(float cx, float cy, float half_w, float half_h, double angle) {
    std::array<std::pair<float, float>, 4> out{};
    const double xs[4] = {-half_w, half_w, -half_w, half_w}, ys[4] = {-half_h, -half_h, half_h, half_h};
    for (std::size_t k = 0; k < 4; ++k)
        out[k] = {static_cast<float>(cx + xs[k] * std::cos(angle) - ys[k] * std::sin(angle)),
                  static_cast<float>(cy + xs[k] * std::sin(angle) + ys[k] * std::cos(angle))};
    return out;
}

constexpr int tex_w = 40, tex_h = 30, target_w = 64, target_h = 48;

// A new frame: the target cleared to a pattern to blend onto.
void start(Raster& r, std::vector<std::uint32_t>& target) {
    r.clear(0xFF204060u);
    for (std::size_t i = 0; i < target.size(); i += 3) target[i] = 0x80A0C0E0u;
}

// The quad of `texture` (the region 0.1..0.9 of its width) in `argb`.
void draw(Raster& r, const Raster::Pixels& texture, const Draw_case& c, std::uint32_t argb) {
    const auto v = [&](std::size_t k, float u, float t) {
        return Raster::Vertex{c.corners[k].first, c.corners[k].second, u, t, static_cast<std::uint8_t>(argb >> 16),
                              static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
                              static_cast<std::uint8_t>(argb >> 24)};
    };
    const Raster::Vertex q[4] = {v(0, 0.1f, 0), v(1, 0.9f, 0), v(2, 0.1f, 1), v(3, 0.9f, 1)};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    r.draw(&texture, q, 4, idx, 6, c.smooth, c.blend);
}

// A frame of that quad alone.
std::vector<std::uint32_t> frame(Raster& r, std::vector<std::uint32_t>& target, const Raster::Pixels& texture,
                                 const Draw_case& c, std::uint32_t argb) {
    start(r, target);
    draw(r, texture, c, argb);
    return target;
}

class KeptSamples : public ::testing::TestWithParam<Draw_case> {};

TEST_P(KeptSamples, AreThePixelsOfSamplingAfreshInEveryFramesTint) {
    const Draw_case& c = GetParam();
    std::vector<std::uint32_t> texels = picture(tex_w, tex_h, 0x5A);
    const Raster::Pixels named{texels.data(), tex_w, tex_h, tex_w, 7, 1};
    const Raster::Pixels unnamed{texels.data(), tex_w, tex_h, tex_w};  // never kept
    std::vector<std::uint32_t> kept_px(target_w * target_h), fresh_px(target_w * target_h);
    Raster kept(Raster::Pixels{kept_px.data(), target_w, target_h, target_w});
    Raster fresh(Raster::Pixels{fresh_px.data(), target_w, target_h, target_w});
    // Frame 1 samples, frame 2 keeps, the later ones put the kept samples, whatever their tint.
    const std::uint32_t tints[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80FF8040u, 0xC0FFFFFFu};
    for (int f = 0; f < 5; ++f) {
        const std::vector<std::uint32_t> a = frame(kept, kept_px, named, c, tints[f]);
        const std::vector<std::uint32_t> b = frame(fresh, fresh_px, unnamed, c, tints[f]);
        ASSERT_EQ(a, b) << "frame " << f + 1;
    }
    EXPECT_EQ(kept.sample_cache().entries(), 1u);
    EXPECT_GT(kept.sample_cache().kept_samples(), 0u) << "the draw is kept from its second frame on";

    // New pixels under a new version: sampled again, not the kept samples of the old ones.
    texels = picture(tex_w, tex_h, 0xC3);
    const Raster::Pixels changed{texels.data(), tex_w, tex_h, tex_w, 7, 2};
    const Raster::Pixels changed_unnamed{texels.data(), tex_w, tex_h, tex_w};
    EXPECT_EQ(frame(kept, kept_px, changed, c, tints[0]), frame(fresh, fresh_px, changed_unnamed, c, tints[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Draws, KeptSamples,
    ::testing::Values(Draw_case{"Shrunk", {{{3.3f, 2.6f}, {20.1f, 2.6f}, {3.3f, 17.9f}, {20.1f, 17.9f}}}, true,
                                Raster::Blend::normal},
                      Draw_case{"EnlargedPastTheTarget", {{{-9.5f, 4}, {80, 4}, {-9.5f, 60}, {80, 60}}}, true,
                                Raster::Blend::normal},
                      Draw_case{"Mirrored", {{{50, 3}, {10, 3}, {50, 40}, {10, 40}}}, true, Raster::Blend::normal},
                      Draw_case{"Turned", turned(30, 24, 17, 12, 0.4), true, Raster::Blend::normal},
                      Draw_case{"TurnedNearest", turned(30, 24, 20, 9, 2.3), false, Raster::Blend::normal},
                      Draw_case{"TurnedAdded", turned(33, 20, 14, 14, -0.9), true, Raster::Blend::add}),
    [](const auto& info) { return info.param.name; });

TEST(KeptSamples, DrawsThatStopComingAreLetGoAndTheBudgetHolds) {
    std::vector<std::uint32_t> texels = picture(tex_w, tex_h, 0x11);
    const Raster::Pixels named{texels.data(), tex_w, tex_h, tex_w, 9, 1};
    std::vector<std::uint32_t> target(target_w * target_h);
    Raster r(Raster::Pixels{target.data(), target_w, target_h, target_w});
    // Ten full-target enlargements, each its own draw: far more samples than the budget allows.
    std::vector<Draw_case> many;
    for (int k = 0; k < 10; ++k) {
        const float o = static_cast<float>(k) * 0.25f;
        many.push_back({"big", {{{-o, -o}, {70 + o, -o}, {-o, 50 + o}, {70 + o, 50 + o}}}, true, Raster::Blend::normal});
    }
    for (int f = 0; f < 3; ++f) {
        start(r, target);
        for (const Draw_case& c : many) draw(r, named, c, 0xFFFFFFFFu);
    }
    EXPECT_GT(r.sample_cache().kept_samples(), 0u);
    const std::size_t area = target_w * target_h;
    EXPECT_LE(r.sample_cache().kept_samples(), 5 * area) << "four target areas, and the entry that crossed them";
    // A frame without them lets them all go.
    r.clear(0);
    r.clear(0);
    EXPECT_EQ(r.sample_cache().entries(), 0u);
    EXPECT_EQ(r.sample_cache().kept_samples(), 0u);
}

}  // namespace
}  // namespace kolvex::platform
