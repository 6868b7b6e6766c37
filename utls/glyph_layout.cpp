/*
 * Turns numbers and lines of text into lists of texture keys with positions, without touching a
 * display object. The digit layouts take the decimal string, measure it with strip_width, derive
 * the first x from that width and let `lay` place the digits one advance apart. The text lines
 * instead move a pen from character to character, asking the caller's width_of for each glyph's
 * width. No state is kept between calls.
 */
#include "utls/glyph_layout.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/utf8.h"

namespace kolvex::glyph_layout {

std::string digits_of(long long value) { return std::to_string(value < 0 ? 0 : value); }

// Without the test for n <= 0, no digits at a gap of -20 would give a width of 20. Three big
// digits give 43 * 3 - 20 * 2 = 89.
int strip_width(int n, int glyph_width, int gap) { return n <= 0 ? 0 : glyph_width * n + gap * (n - 1); }

std::vector<double> digit_xs(int n, double first_x, int glyph_width, int gap) {
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(first_x + static_cast<double>((glyph_width + gap) * i));
    return xs;
}

namespace {

void lay(std::vector<Glyph>& out, const std::string& digits, const std::string& prefix, double first_x, double y,
         int glyph_width, int gap) {
    const auto xs = digit_xs(static_cast<int>(digits.size()), first_x, glyph_width, gap);
    for (std::size_t i = 0; i < digits.size(); ++i) out.push_back({prefix + digits[i], xs[i], y});
}

// Half a width cut toward zero: a strip of odd width sits half a pixel right of centre.
double half_cut(double w) { return std::trunc(w); }

}  // namespace

std::vector<Glyph> right_number(long long value, const std::string& colour, int gap) {
    const std::string d = digits_of(value);
    std::vector<Glyph> out;
    // Starting at minus the full width puts the last digit's right edge on x = 0. With a gap of
    // -5, "57" is 63 wide: the digits start at -63 and -34, and the second ends at 0.
    lay(out, d, "number_" + colour + "_", -strip_width(static_cast<int>(d.size()), kDigitWidth, gap), -20,
        kDigitWidth, gap);
    return out;
}

std::vector<Glyph> center_number(long long value, const std::string& colour, int gap) {
    // digits_of would turn a negative value into "0", so the magnitude is converted here.
    const std::string d = std::to_string(value < 0 ? -value : value);
    const double w = strip_width(static_cast<int>(d.size()), kDigitWidth, gap);
    std::vector<Glyph> out;
    lay(out, d, "number_" + colour + "_", half_cut(-w / 2), -20, kDigitWidth, gap);
    // The minus is not part of the measured width, so the digits stay centred as if it were
    // absent. For -7 the digit starts at -17 and the minus at -32. This x is not cut, so it can
    // fall on half a pixel.
    if (value < 0) out.push_back({"number_" + colour + "_minus", -w / 2 - 15, -22});
    return out;
}

std::vector<Glyph> big_number(long long value, const std::string& colour) {
    constexpr int kGap = -20;
    const std::string d = digits_of(value);
    const double w = strip_width(static_cast<int>(d.size()), kBigDigitWidth, kGap);
    std::vector<Glyph> out;
    lay(out, d, "number_big_" + colour + "_", half_cut(-w / 2), -27, kBigDigitWidth, kGap);
    return out;
}

std::vector<Glyph> slash_number(long long left, long long right, int each_center, double slash_width) {
    constexpr int kGap = -5;
    std::vector<Glyph> out;
    const std::string l = digits_of(left);
    const std::string r = digits_of(right);
    const double wl = strip_width(static_cast<int>(l.size()), kDigitWidth, kGap);
    const double wr = strip_width(static_cast<int>(r.size()), kDigitWidth, kGap);
    // The cut comes after the shift by each_center, so odd widths move both numbers toward the
    // slash. Two digits are 63 wide; with each_center 60 the left number starts at -91 (from
    // -91.5) and the right one at 28 (from 28.5).
    lay(out, l, "number_white_", half_cut(-wl / 2 - each_center), -20, kDigitWidth, kGap);
    lay(out, r, "number_white_", half_cut(-wr / 2 + each_center), -20, kDigitWidth, kGap);
    out.push_back({"number_slash", -slash_width / 2, -20});
    return out;
}

std::vector<Glyph> mozi_line(const std::string& text, const std::string& prefix, const WidthOf& width_of,
                             double* width) {
    std::vector<Glyph> out;
    long long pen = 0;
    for (std::string ch : platform::utf8::characters(text)) {
        if (ch == " ") {
            pen += 6;
            continue;
        }
        if (ch == "\xE3\x80\x80") {  // ideographic space
            pen += 12;
            continue;
        }
        // The size test keeps the bytes of multi-byte characters untouched.
        if (ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z') ch[0] = static_cast<char>(ch[0] - 'a' + 'A');
        std::string key = "mozi_" + prefix + ch;
        std::optional<double> w = width_of(key);
        if (!w) {
            key = "mozi_" + prefix + "_";
            w = width_of(key);
            if (!w) {
                platform::Log::warning("Mozi", "no glyph and no fallback " + key);
                // The pen does not move here, so a character without any glyph leaves no gap.
                continue;
            }
        }
        out.push_back({key, static_cast<double>(pen), 1});
        // The fraction is dropped at each glyph rather than summed: pen 7 and width 20.5 give
        // 25.5, stored as 25.
        pen = static_cast<long long>(static_cast<double>(pen) + *w - 2);
    }
    // The last glyph's -2 and any trailing space are included, so a single glyph 20 px wide
    // reports 18.
    if (width) *width = static_cast<double>(pen);
    return out;
}

std::vector<Glyph> pixel_line(const std::string& text, const WidthOf& width_of) {
    std::vector<Glyph> out;
    long long pen = 0;
    for (const std::string& ch : platform::utf8::characters(text)) {
        if (ch == " ") {
            pen += 10;
            continue;
        }
        const std::string key = "pixel_" + ch;
        const std::optional<double> w = width_of(key);
        // Unlike in mozi_line, the glyph is listed even when its width is unknown; the pen then
        // advances by 4 alone.
        out.push_back({key, static_cast<double>(pen), 0});
        pen = static_cast<long long>(static_cast<double>(pen) + w.value_or(0) + 4);
    }
    return out;
}

}  // namespace kolvex::glyph_layout
