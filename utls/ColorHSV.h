#pragma once
// Colour conversion between 8-bit RGB and the fixed-point HSV space the card view's rainbow glow
// walks (a sixth of the hue circle is hGETA x hSCALE = 512 units; saturation and value run 0-510),
// plus packing and unpacking of colour integers. Static operations only, no state.
#include <array>
#include <cstdint>

namespace kolvex {

class ColorHSV {
public:
    static constexpr int SCALE = 255;
    static constexpr int hSCALE = 256;
    static constexpr int GETA = 2;
    static constexpr int hGETA = 2;
    // One full turn of hue: 3072 units.
    static constexpr int kFullTurn = 6 * hGETA * hSCALE;

    // [h, s, v]
    static std::array<int, 3> RGBtoHSV(int r, int g, int b);
    // [r, g, b], each clamped to 255 at the top. A hue of exactly one full turn is hue 0.
    static std::array<int, 3> HSVtoRGB(int h, int s, int v);
    // 0xRRGGBB
    static std::int32_t RGBtoHex(int r, int g, int b);
    // 0xAARRGGBB as a signed 32-bit integer.
    static std::int32_t ARGBtoHex(int a, int r, int g, int b);
    // [value >> 16 (no mask), (value >> 8) & 255, value & 255]
    static std::array<int, 3> HextoRGB(std::int32_t value);
    // [value >> 24 (arithmetic: negative for a top byte of 128 or more), red, green, blue]
    static std::array<int, 4> HextoARGB(std::int32_t value);
};

}  // namespace kolvex
