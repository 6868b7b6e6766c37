// The raster leaves out an opaque backdrop over the whole target only while the target is still
// all that colour: after any other draw, or in another colour, the backdrop is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/Raster.h"

namespace kolvex::platform {
namespace {

// A plain quad from (x0, y0) to (x1, y1) in `argb`.
void box(Raster& r, float x0, float y0, float x1, float y1, std::uint32_t argb) {
    const auto v = [&](float x, float y) {
        return Raster::Vertex{x, y, 0, 0, static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                              static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    };
    const Raster::Vertex q[4] = {v(x0, y0), v(x1, y0), v(x0, y1), v(x1, y1)};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    r.draw(nullptr, q, 4, idx, 6, true, Raster::Blend::normal);
}

TEST(RasterBackdrop, IsLeftOutOnlyWhileTheTargetIsStillAllItsColour) {
    constexpr int w = 8, h = 6;
    std::vector<std::uint32_t> px(w * h);
    Raster r(Raster::Pixels{px.data(), w, h, w});
    const auto all = [&](std::uint32_t argb) {
        for (const std::uint32_t p : px)
            if (p != argb) return false;
        return true;
    };
    r.clear(0xFF000000u);
    box(r, 0, 0, w, h, 0xFF000000u);
    EXPECT_TRUE(all(0xFF000000u));
    // Something drawn since the clear: the backdrop covers it.
    box(r, 2, 2, 4, 4, 0xFFFFFFFFu);
    box(r, -1, -1, w + 1, h + 1, 0xFF000000u);
    EXPECT_TRUE(all(0xFF000000u));
    // Another colour, then the clear's colour again over it.
    box(r, 0, 0, w, h, 0xFF3060A0u);
    EXPECT_TRUE(all(0xFF3060A0u));
    box(r, 0, 0, w, h, 0xFF000000u);
    EXPECT_TRUE(all(0xFF000000u));
    // A box that misses a column is no backdrop: what it leaves stays.
    r.clear(0xFF000000u);
    box(r, 0, 0, w, h, 0xFF102030u);
    box(r, 1, 0, w, h, 0xFF000000u);
    EXPECT_EQ(px[0], 0xFF102030u);
    EXPECT_EQ(px[1], 0xFF000000u);
}

}  // namespace
}  // namespace kolvex::platform
