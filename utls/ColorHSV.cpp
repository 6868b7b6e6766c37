/*
 * Going to HSV, the largest channel picks the part of the hue circle and the other two place the
 * hue within it. Going back, the pure hue is rebuilt first, then mixed with white and darkened.
 * Both work in doubles on unscaled ranges, and GETA and hGETA double the results so that
 * truncation keeps half steps.
 */
#include "utls/ColorHSV.h"

#include <algorithm>
#include <cmath>

namespace kolvex {

std::array<int, 3> ColorHSV::RGBtoHSV(int r, int g, int b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    double h = 0;
    double s = 0;
    const double v = max;
    // Greys, black included, skip this: hue and saturation stay 0 and nothing is divided by zero.
    if (d != 0) {
        s = d * SCALE / max;
        if (max == r)
            h = (g - b) * SCALE / d;
        else if (max == g)
            h = (b - r) * SCALE / d + hSCALE * 2;
        else
            h = (r - g) * SCALE / d + hSCALE * 4;
    }
    // Red with more blue than green lands below zero: 255, 0, 128 gives -128, which becomes 1408
    // and is returned as 2816.
    if (h < 0) h += hSCALE * 6;
    return {static_cast<int>(std::trunc(h * hGETA)), static_cast<int>(std::trunc(s * GETA)),
            static_cast<int>(std::trunc(v * GETA))};
}

std::array<int, 3> ColorHSV::HSVtoRGB(int h, int s, int v) {
    if (h == kFullTurn) h = 0;
    const double H = h / static_cast<double>(hGETA);
    const double S = s / static_cast<double>(GETA);
    const double V = v / static_cast<double>(GETA);
    double R = 0, G = 0, B = 0;
    // Hues outside one turn are not used by any caller; they are folded into the nearest sixth.
    const int sixth = std::clamp(static_cast<int>(std::trunc(H / hSCALE)), 0, 5);
    switch (sixth) {
        case 0: R = SCALE; G = H; B = 0; break;
        case 1: R = hSCALE * 2 - H; G = SCALE; B = 0; break;
        case 2: R = 0; G = SCALE; B = H - hSCALE * 2; break;
        case 3: R = 0; G = hSCALE * 4 - H; B = SCALE; break;
        case 4: R = H - hSCALE * 4; G = 0; B = SCALE; break;
        default: R = SCALE; G = 0; B = hSCALE * 6 - H; break;
    }
    auto channel = [&](double c) {
        const double out = (c + (SCALE - c) * (SCALE - S) / SCALE) * V / SCALE;
        // The cap matters at the seams: hue 512 at full s and v gives H 256 and R 256, cut to 255.
        return std::min(static_cast<int>(std::trunc(out)), SCALE);
    };
    return {channel(R), channel(G), channel(B)};
}

std::int32_t ColorHSV::RGBtoHex(int r, int g, int b) {
    // Channels are not masked, so a value above 255 runs into the next channel's bits.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                                     static_cast<std::uint32_t>(b));
}

std::int32_t ColorHSV::ARGBtoHex(int a, int r, int g, int b) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(a) << 24) |
                                     static_cast<std::uint32_t>(RGBtoHex(r, g, b)));
}

std::array<int, 3> ColorHSV::HextoRGB(std::int32_t value) {
    return {value >> 16, (value >> 8) & 255, value & 255};
}

std::array<int, 4> ColorHSV::HextoARGB(std::int32_t value) {
    return {value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255};
}

}  // namespace kolvex
