/*
 * Converts between UTF-8 bytes and code points. decode(), characters() and length() all walk the
 * text through decode_one(), so they agree on where each character starts. append() does the
 * reverse, and encode() wraps it for a single character.
 */
#include "platform/utf8.h"

namespace kolvex::platform::utf8 {

namespace {
constexpr char32_t replacement = 0xFFFD;
}  // namespace

Decoded decode_one(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t len = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
        code = lead & 0x07;
    } else {
        return {replacement, 1};
    }
    // Checked before the loop so that text[at + k] stays in range: a three-byte lead followed by a
    // single last byte is refused here.
    if (at + len > text.size()) return {replacement, 1};
    for (std::size_t k = 1; k < len; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {replacement, 1};
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // A four-byte sequence carries 21 bits, up to 0x1FFFFF, which is more than Unicode has.
    if (code > 0x10FFFF) return {replacement, 1};
    return {code, len};
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    // A character takes at least one byte, so this is an upper bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode_one(text, i);
        out.push_back(d.code);
        i += d.length;
    }
    return out;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode_one(text, i);
        out.emplace_back(text.substr(i, d.length));
        i += d.length;
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += decode_one(text, i).length) ++n;
    return n;
}

void append(std::string& out, char32_t c) {
    // The replacement then takes the three-byte branch and is written as EF BF BD.
    if (c > 0x10FFFF) c = replacement;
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
}

std::string encode(char32_t c) {
    std::string out;
    append(out, c);
    return out;
}

}  // namespace kolvex::platform::utf8
