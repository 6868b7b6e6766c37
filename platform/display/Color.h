#pragma once
// Colours are 24-bit 0xRRGGBB integers, as the game writes them (tints, quad colours, text).
// Bits above the low 24 are ignored. Opacity is always a separate alpha in 0..1.
#include <cstdint>

namespace kolvex::platform {

using Color = std::uint32_t;

namespace colors {
inline constexpr Color white = 0xFFFFFF;
inline constexpr Color black = 0x000000;
}  // namespace colors

inline constexpr std::uint8_t red_of(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
inline constexpr std::uint8_t green_of(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
inline constexpr std::uint8_t blue_of(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
inline constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Color{r} << 16) | (Color{g} << 8) | Color{b};
}
// Channel-wise product (a tint applied over a colour).
inline constexpr Color multiply(Color x, Color y) {
    return rgb(static_cast<std::uint8_t>(red_of(x) * red_of(y) / 255),
               static_cast<std::uint8_t>(green_of(x) * green_of(y) / 255),
               static_cast<std::uint8_t>(blue_of(x) * blue_of(y) / 255));
}

}  // namespace kolvex::platform
