#include "platform/display/TextLayout.h"

#include <algorithm>

#include "platform/utf8.h"

namespace kolvex::platform {

namespace {
constexpr std::u32string_view no_start =
    U"、。，．・：；？！゛゜ヽヾゝゞ々ー〜…‥」』）】〉》〕］｝〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U"ｧｨｩｪｫｯｬｭｮｰ,.:;?!)]}%'\"’”";
constexpr std::u32string_view no_end = U"「『（【〈《〔［｛〘〖([{‘“";

bool is_space(char32_t c) { return c == U' ' || c == U'\t'; }
// Characters that take part in a Latin word (kept together when breaking).
bool is_word_char(char32_t c) { return c < 0x3000 && !is_space(c) && c != U'\n'; }
}  // namespace

bool TextLayout::forbidden_at_line_start(char32_t c) { return no_start.find(c) != std::u32string_view::npos; }
bool TextLayout::forbidden_at_line_end(char32_t c) { return no_end.find(c) != std::u32string_view::npos; }

std::vector<std::string> TextLayout::break_lines(std::string_view text, double max_width, const Measure& measure,
                                                 const TextFitting& fitting) {
    const double fit_slack = fitting.slack;
    std::vector<std::string> lines;
    std::vector<char32_t> all = utf8::decode(text);
    std::erase(all, U'\r');
    auto to_utf8 = [](const std::vector<char32_t>& cs, std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i < to; ++i) utf8::append(s, cs[i]);
        return s;
    };
    std::size_t para_start = 0;
    while (para_start <= all.size()) {
        std::size_t para_end = para_start;
        while (para_end < all.size() && all[para_end] != U'\n') ++para_end;
        // One paragraph [para_start, para_end).
        std::size_t start = para_start;
        if (start == para_end) lines.emplace_back();
        std::vector<std::size_t> breaks;  // where each line of this paragraph starts
        while (start < para_end) {
            breaks.push_back(start);
            // The longest run from `start` that fits (at least one character); the whole rest when
            // it is only a little too wide.
            std::size_t end = start + 1;
            if (fit_slack > 0 && measure(to_utf8(all, start, para_end)) <= max_width * (1 + fit_slack)) end = para_end;
            while (end < para_end && measure(to_utf8(all, start, end + 1)) <= max_width) ++end;
            if (end < para_end) {
                std::size_t brk = end;
                // Latin word: move back to the last space or word start inside the line.
                if (is_word_char(all[brk]) && is_word_char(all[brk - 1])) {
                    std::size_t k = brk;
                    while (k > start && is_word_char(all[k - 1])) --k;
                    if (k > start) brk = k;  // else the word is longer than the line: split it
                }
                // Keep closing marks off the line start and opening marks off the line end.
                for (int guard = 0; guard < 8 && brk > start + 1; ++guard) {
                    if (forbidden_at_line_start(all[brk]) || forbidden_at_line_end(all[brk - 1])) {
                        --brk;
                    } else {
                        break;
                    }
                }
                end = brk;
            }
            start = end;
            while (start < para_end && is_space(all[start])) ++start;  // spaces at a break vanish
        }
        // A last line of one or two characters takes characters from the line before, when that
        // line keeps at least three and the new break is allowed.
        constexpr std::size_t widow = 2, keep = 3;
        if (fitting.no_short_last_line && breaks.size() >= 2) {
            const std::size_t last = breaks.back(), before = breaks[breaks.size() - 2];
            const bool latin = std::all_of(all.begin() + static_cast<std::ptrdiff_t>(last),
                                           all.begin() + static_cast<std::ptrdiff_t>(para_end), is_word_char);
            if (para_end - last <= widow && !latin) {
                for (std::size_t brk = std::min(last - 1, para_end - keep); brk >= before + keep && para_end - brk <= keep + 2;
                     --brk) {
                    if (forbidden_at_line_start(all[brk]) || forbidden_at_line_end(all[brk - 1]) ||
                        (is_word_char(all[brk]) && is_word_char(all[brk - 1])))
                        continue;
                    if (measure(to_utf8(all, brk, para_end)) > max_width) break;
                    breaks.back() = brk;
                    break;
                }
            }
        }
        for (std::size_t k = 0; k < breaks.size(); ++k) {
            std::size_t from = breaks[k];
            std::size_t to = k + 1 < breaks.size() ? breaks[k + 1] : para_end;
            while (to > from && is_space(all[to - 1])) --to;
            lines.push_back(to_utf8(all, from, to));
        }
        if (para_end >= all.size()) break;
        para_start = para_end + 1;
    }
    return lines;
}

}  // namespace kolvex::platform
