#include "platform/display/TextLayout.h"

#include <algorithm>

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

std::vector<char32_t> TextLayout::decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cb & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string TextLayout::encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::vector<std::string> TextLayout::break_lines(std::string_view text, double max_width, const Measure& measure) {
    std::vector<std::string> lines;
    std::vector<char32_t> all = decode(text);
    std::erase(all, U'\r');
    auto to_utf8 = [](const std::vector<char32_t>& cs, std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i < to; ++i) s += encode(cs[i]);
        return s;
    };
    std::size_t para_start = 0;
    while (para_start <= all.size()) {
        std::size_t para_end = para_start;
        while (para_end < all.size() && all[para_end] != U'\n') ++para_end;
        // One paragraph [para_start, para_end).
        std::size_t start = para_start;
        if (start == para_end) lines.emplace_back();
        while (start < para_end) {
            // The longest run from `start` that fits (at least one character).
            std::size_t end = start + 1;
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
            std::size_t trimmed = end;
            while (trimmed > start && is_space(all[trimmed - 1])) --trimmed;
            lines.push_back(to_utf8(all, start, trimmed));
            start = end;
            while (start < para_end && is_space(all[start])) ++start;  // spaces at a break vanish
        }
        if (para_end >= all.size()) break;
        para_start = para_end + 1;
    }
    return lines;
}

}  // namespace kolvex::platform
