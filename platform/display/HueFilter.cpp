#include "platform/display/HueFilter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolvex::platform {

namespace {
// The usual luminance-preserving hue rotation (weights 0.213 / 0.715 / 0.072).
struct HueMatrix {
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
        auto clamp8 = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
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

void HueFilter::rotate_pixels(SDL_Surface* surface, double degrees) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const HueMatrix hm(degrees);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            if ((p >> 24) == 0) continue;
            std::uint8_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            hm.apply(r, g, b);
            row[x] = (p & 0xFF000000u) | (Uint32{r} << 16) | (Uint32{g} << 8) | Uint32{b};
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace kolvex::platform
