#pragma once
// Line breaking for text fields, with the Japanese rules our texts need: a line may break between
// any two Japanese characters, but never so that a line starts with closing punctuation, small
// kana, the long-vowel mark or the like (、。，．」』）】〉》！？ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ・：；…
// and their ASCII forms), nor ends with an opening bracket (「『（【〈《). Latin words break at
// spaces and are split only when one word is wider than the line. "\n" (and "\r\n") always
// breaks. Pure functions over a width measure, so they are tested without fonts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::platform {

// How a caller that can draw a line a little narrower wants its text set.
struct TextFitting {
    // The rest of a paragraph that is at most this share of the width too wide stays on one
    // line, so a line that the text's author broke by hand never spills a character or two.
    double slack = 0;
    // A paragraph never ends on a line of one or two characters while the line before can
    // give it some (the rules above still hold at the new break).
    bool no_short_last_line = false;
};

class TextLayout {
public:
    // Width of a piece of UTF-8 text in pixels.
    using Measure = std::function<double(std::string_view)>;

    // Breaks UTF-8 text into lines of at most `max_width` (a single character wider than the
    // line still gets a line of its own). Trailing spaces at a break are dropped.
    static std::vector<std::string> break_lines(std::string_view text, double max_width, const Measure& measure,
                                                const TextFitting& fitting = {});

    static bool forbidden_at_line_start(char32_t c);
    static bool forbidden_at_line_end(char32_t c);
};

}  // namespace kolvex::platform
