/*
 * Rotates hue with a 3x3 matrix built once per call from the angle, applied either to one colour
 * or to each pixel of a texture with non-zero alpha. The work is done in place on 8-bit channels,
 * so clamped or rounded values cannot be recovered by turning back.
 */
#include "platform/display/HueFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolvex::platform {

namespace {
// The usual luminance-preserving hue rotation (weights 0.213 / 0.715 / 0.072).
struct HueMatrix {
    // Row by row: red, green and blue output. Each row sums to 1, so greys keep their value at any
    // angle; at 0 degrees the matrix is the identity.
    double m[9];
    explicit HueMatrix(double degrees) {
        const double r = degrees * std::numbers::pi / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double lr = 0.213, lg = 0.715, lb = 0.072;
        m[0] = lr + c * (1 - lr) + s * (-lr);
        m[1] = lg + c * (-lg) + s * (-lg);
        m[2] = lb + c * (-lb) + s * (1 - lb);
        m[3] = lr + c * (-lr) + s * 0.143;
        m[4] = lg + c * (1 - lg) + s * 0.140;
        m[5] = lb + c * (-lb) + s * (-0.283);
        m[6] = lr + c * (-lr) + s * (-(1 - lr));
        m[7] = lg + c * (-lg) + s * lg;
        m[8] = lb + c * (1 - lb) + s * lb;
    }
    void apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
        // Strong colours can leave the byte range: pure red at 180 degrees gives about -146 for
        // red, clamped to 0, with green and blue at 109.
        auto clamp8 = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        // Copies of the inputs, because r is overwritten before g and b are computed from it.
        const double R = r, G = g, B = b;
        r = clamp8(m[0] * R + m[1] * G + m[2] * B);
        g = clamp8(m[3] * R + m[4] * G + m[5] * B);
        b = clamp8(m[6] * R + m[7] * G + m[8] * B);
    }
};
}  // namespace

Color HueFilter::rotate(Color color, double degrees) {
    std::uint8_t r = red_of(color), g = green_of(color), b = blue_of(color);
    HueMatrix(degrees).apply(r, g, b);
    return rgb(r, g, b);
}

void HueFilter::rotate_pixels(TextureSource& source, double degrees) {
    const HueMatrix hm(degrees);
    std::uint32_t* px = source.pixels();
    const std::size_t n = static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = px[i];
        if ((p >> 24) == 0) continue;
        std::uint8_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        hm.apply(r, g, b);
        px[i] = (p & 0xFF000000u) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
    }
}

}  // namespace kolvex::platform
