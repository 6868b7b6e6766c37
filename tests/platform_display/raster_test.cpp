// The headless raster: filtered sampling without fringes or bleeding, sharp unscaled copies,
// quads whose two triangles never cover a pixel twice, the blend modes, and bad geometry that
// draws nothing instead of crashing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Raster.h"

namespace kolvex::platform {
namespace {

// Zeroed pixels whose rows lie further apart than their width, as in a sub-picture.
struct Surface {
    explicit Surface(int w, int h)
        : px(static_cast<std::size_t>((w + 3) * h), 0u), s{px.data(), w, h, w + 3}, p(&s) {}
    std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y * s.pitch + x)]; }
    void fill(std::uint32_t argb) {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) at(x, y) = argb;
    }
    std::vector<std::uint32_t> px;
    Raster::Pixels s;
    const Raster::Pixels* p;
};

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// A quad of `tex` (or plain) with corners placed by `corner(k)` (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right) and the texture's u0..u1 x v0..v1.
void quad(Raster& r, const Raster::Pixels* tex, const std::array<std::pair<float, float>, 4>& at, float u0, float u1,
          std::uint32_t argb = 0xFFFFFFFFu, bool smooth = true, Raster::Blend blend = Raster::Blend::normal) {
    const auto c = [&](int k, float u, float v) {
        return Raster::Vertex{at[static_cast<std::size_t>(k)].first, at[static_cast<std::size_t>(k)].second, u, v,
                              static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                              static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    };
    const Raster::Vertex v[4] = {c(0, u0, 0), c(1, u1, 0), c(2, u0, 1), c(3, u1, 1)};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    r.draw(tex, v, 4, idx, 6, smooth, blend);
}

std::array<std::pair<float, float>, 4> box(float x, float y, float w, float h) {
    return {{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

std::array<std::pair<float, float>, 4> turned(float cx, float cy, float half, double angle) {
    std::array<std::pair<float, float>, 4> out{};
    const double xs[4] = {-half, half, -half, half}, ys[4] = {-half, -half, half, half};
    for (int k = 0; k < 4; ++k)
        out[static_cast<std::size_t>(k)] = {static_cast<float>(cx + xs[k] * std::cos(angle) - ys[k] * std::sin(angle)),
                                            static_cast<float>(cy + xs[k] * std::sin(angle) + ys[k] * std::cos(angle))};
    return out;
}

TEST(Raster, HalfTransparentTurnedQuadCoversEveryPixelOnce) {
    Surface target(100, 100);
    Raster r(target.s);
    r.clear(0xFF000000u);
    for (const double angle : {0.3, 0.7853981633974483, 2.0}) {
        r.clear(0xFF000000u);
        quad(r, nullptr, turned(50, 50, 30, angle), 0, 1, 0x80FFFFFFu);
        // Inside the quad every pixel got the same half white: a pixel drawn by both triangles
        // (on the diagonal) would be brighter.
        for (int y = 35; y < 65; ++y)
            for (int x = 35; x < 65; ++x) ASSERT_EQ(channel(target.at(x, y), 0), 0x80) << angle << " at " << x << "," << y;
    }
}

TEST(Raster, EnlargedPicturesAreFilteredWithoutDarkFringesOrNeighbourBleeding) {
    // Texels: opaque white, transparent black, opaque red (the atlas neighbour).
    Surface tex(3, 1);
    tex.at(0, 0) = 0xFFFFFFFFu;
    tex.at(1, 0) = 0x00000000u;
    tex.at(2, 0) = 0xFFFF0000u;
    Surface target(60, 10);
    Raster r(target.s);
    r.clear(0xFFFFFFFFu);
    // The first two texels enlarged 30 times.
    quad(r, tex.p, box(0, 0, 60, 10), 0, 2.0f / 3);
    for (int x = 0; x < 60; ++x) {
        const std::uint32_t p = target.at(x, 5);
        EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << "white over white stays white at " << x;
    }
    // Filtered: on black, white fades out over the middle instead of stepping.
    r.clear(0xFF000000u);
    quad(r, tex.p, box(0, 0, 60, 10), 0, 2.0f / 3);
    const int left = channel(target.at(10, 5), 0), middle = channel(target.at(30, 5), 0),
              right = channel(target.at(50, 5), 0);
    EXPECT_EQ(left, 255);
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 215);
    EXPECT_EQ(right, 0);
    for (int x = 0; x < 60; ++x) EXPECT_EQ(channel(target.at(x, 5), 16), channel(target.at(x, 5), 0)) << "no red at " << x;
}

TEST(Raster, UnscaledPicturesAreCopiedTexelForTexelAtTheNearestPixel) {
    Surface tex(4, 1);
    const std::uint32_t texels[4] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    for (int x = 0; x < 4; ++x) tex.at(x, 0) = texels[x];
    Surface target(20, 4);
    Raster r(target.s);
    for (const float x : {5.0f, 5.3f, 4.6f}) {
        r.clear(0xFF000000u);
        quad(r, tex.p, box(x, 1, 4, 1), 0, 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(target.at(5 + k, 1), texels[k]) << "placed at " << x;
        EXPECT_EQ(target.at(4, 1), 0xFF000000u);
        EXPECT_EQ(target.at(9, 1), 0xFF000000u);
    }
    // Mirrored (a scale of -1) reads the texels backwards.
    r.clear(0xFF000000u);
    quad(r, tex.p, {{{9, 1}, {5, 1}, {9, 2}, {5, 2}}}, 0, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(target.at(5 + k, 1), texels[3 - k]);
}

struct Blend_case {
    std::string name;
    Raster::Blend blend;
    std::uint32_t below, colour, expected;
};

void PrintTo(const Blend_case& c, std::ostream* os) { *os << c.name; }

class RasterBlend : public ::testing::TestWithParam<Blend_case> {};

TEST_P(RasterBlend, MixesAsTheModeSays) {
    const Blend_case& c = GetParam();
    Surface target(4, 4);
    Raster r(target.s);
    r.clear(c.below);
    quad(r, nullptr, box(0, 0, 4, 4), 0, 1, c.colour, true, c.blend);
    const std::uint32_t p = target.at(1, 1);
    for (const int shift : {24, 16, 8, 0})
        EXPECT_NEAR(channel(p, shift), channel(c.expected, shift), 1) << "channel at bit " << shift;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RasterBlend,
    ::testing::Values(Blend_case{"OpaqueReplaces", Raster::Blend::normal, 0xFF204060u, 0xFFFF0000u, 0xFFFF0000u},
                      Blend_case{"HalfMixes", Raster::Blend::normal, 0xFF000000u, 0x80FFFFFFu, 0xFF808080u},
                      Blend_case{"OntoClearKeepsCoverage", Raster::Blend::normal, 0x00000000u, 0x80FF0000u, 0x80800000u},
                      Blend_case{"AddSaturatesAndKeepsAlpha", Raster::Blend::add, 0x80C08000u, 0xFF808080u, 0x80FFFF80u},
                      Blend_case{"AddScalesByAlpha", Raster::Blend::add, 0xFF000000u, 0x80FFFFFFu, 0xFF808080u}),
    [](const auto& info) { return info.param.name; });

TEST(Raster, BadGeometryDrawsNothingAndNeverReadsOutside) {
    Surface tex(2, 2);
    tex.fill(0xFFFFFFFFu);
    Surface target(10, 10);
    Raster r(target.s);
    r.clear(0xFF000000u);
    const float nan = std::nanf("");
    const Raster::Vertex bad[4] = {{nan, 0, 0, 0, 255, 255, 255, 255},
                                   {5, 0, 1, 0, 255, 255, 255, 255},
                                   {0, 5, 0, 1, 255, 255, 255, 255},
                                   {5, 5, 1e30f, -1e30f, 255, 255, 255, 255}};
    const int idx[9] = {0, 1, 2, 1, 3, 2, 7, -1, 2};
    r.draw(tex.p, bad, 4, idx, 9, true, Raster::Blend::normal);
    EXPECT_EQ(target.at(1, 1), 0xFF000000u) << "the quad with a NaN corner is skipped";
    // Far outside the target and with texture coordinates far outside 0..1: clamped, no crash.
    const Raster::Vertex wild[3] = {{-1e9f, -1e9f, -50, -50, 255, 255, 255, 255},
                                    {1e9f, 0, 80, 0, 255, 255, 255, 255},
                                    {0, 1e9f, 0, 90, 255, 255, 255, 255}};
    const int tri[3] = {0, 1, 2};
    r.draw(tex.p, wild, 3, tri, 3, true, Raster::Blend::normal);
    EXPECT_EQ(target.at(1, 1), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kolvex::platform
