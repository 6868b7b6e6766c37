#pragma once
// Where the glyphs of the digit strips and glyph lines go, kept apart from the display objects so
// the layouts can be checked without textures. Glyphs are placed by their top-left corner; the
// strip's origin is its anchor (right edge for Right_number, centre for the others).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kolvex::glyph_layout {

struct Glyph {
    std::string key;
    double x = 0;
    double y = 0;
};

constexpr int kDigitWidth = 34;     // "number_" glyphs
constexpr int kBigDigitWidth = 43;  // "number_big_" glyphs

// Decimal digits of a value that is not negative (a negative one is drawn as 0).
std::string digits_of(long long value);

// Width of n digits of the given glyph width with gap g between neighbours.
int strip_width(int n, int glyph_width, int gap);

// x of each digit: the first at `first_x`, then one advance (glyph width + gap) apart.
std::vector<double> digit_xs(int n, double first_x, int glyph_width, int gap);

std::vector<Glyph> right_number(long long value, const std::string& colour, int gap);
// Signed value: the magnitude's digits, plus "number_<colour>_minus" when negative.
std::vector<Glyph> center_number(long long value, const std::string& colour, int gap);
std::vector<Glyph> big_number(long long value, const std::string& colour);
// Both values in white around "number_slash" (whose x is minus half of `slash_width`).
std::vector<Glyph> slash_number(long long left, long long right, int each_center, double slash_width);

// Width of a texture in a store, or nothing when the store lacks it.
using WidthOf = std::function<std::optional<double>(const std::string& key)>;

// One line of "mozi_" glyphs: a space advances 6 px, an ideographic space 12, other characters draw
// "mozi_" + prefix + upper-cased character (a-z only), or "mozi_" + prefix + "_" when missing.
// The pen is an integer; each glyph advances it by its width - 2. `width` gets the line's width.
std::vector<Glyph> mozi_line(const std::string& text, const std::string& prefix, const WidthOf& width_of,
                             double* width = nullptr);

// A pixel caption: a space advances 10 px, other characters draw "pixel_" + character and advance
// by width + 4.
std::vector<Glyph> pixel_line(const std::string& text, const WidthOf& width_of);

}  // namespace kolvex::glyph_layout
