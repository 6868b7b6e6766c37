/*
 * Scrambles a text in two layers: encrypts puts random characters and the marker before the text,
 * shifts every 16-bit unit by the key, packs the result as Base64 and adds a second, unshifted
 * prefix. decrypt runs decode, the opposite shift and the conversion to UTF-8, so the outer prefix
 * must be cut off before the call and the inner one is still in the result. All steps are static
 * and share only the alphabet and a random engine per thread.
 */
#include "utls/Base645.h"

#include <random>

#include "platform/log/Log.h"
#include "platform/utf8.h"

namespace kolvex {

namespace {

int platform_pick() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, static_cast<int>(Base645::kAlphabet.size()) - 1)(engine);
}

char random_char(const Base645::Pick& pick) {
    const int n = static_cast<int>(Base645::kAlphabet.size());
    int i = pick ? pick() : platform_pick();
    // Brings an index from a caller's pick into range, negative ones too: with n = 65, 70 becomes
    // 5, and -1 gives -1 + 65 = 64, the padding character.
    if (i < 0 || i >= n) i = ((i % n) + n) % n;
    return Base645::kAlphabet[static_cast<std::size_t>(i)];
}

int alphabet_index(char c) {
    const auto pos = Base645::kAlphabet.find(c);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos);
}

}  // namespace

std::string Base645::encrypts(std::string_view plain, std::string_view key, std::string_view marker) {
    return encrypts(plain, key, marker, Pick{});
}

std::string Base645::encrypts(std::string_view plain, std::string_view key, std::string_view marker,
                              const Pick& pick) {
    std::string inner;
    inner += random_char(pick);
    inner += random_char(pick);
    inner += marker;
    inner += plain;
    const std::u16string added = add_key(to_utf16(inner), to_utf16(key), +1);
    std::string out;
    out += random_char(pick);
    out += random_char(pick);
    out += marker;
    out += encode(added);
    return out;
}

std::string Base645::decrypt(std::string_view encoded, std::string_view key) {
    return to_utf8(add_key(decode(encoded), to_utf16(key), -1));
}

std::u16string Base645::add_key(std::u16string_view text, std::u16string_view key, int sign) {
    std::u16string out(text);
    const std::size_t n = key.size();
    // An empty key leaves the text as it is, and leaving here also keeps the modulo below from
    // dividing by zero.
    if (n == 0) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Adding n before taking 1 away keeps the unsigned index from wrapping at i = 0. With a
        // key of 3 units, positions 0, 1, 2, 3 use key units 2, 0, 1, 2.
        const char16_t k = key[(i + n - 1) % n];
        // The sum wraps at 16 bits, so subtracting the same key unit restores the original: 65 +
        // 49 = 114, and 114 - 49 = 65.
        out[i] = static_cast<char16_t>(static_cast<unsigned>(out[i]) + static_cast<unsigned>(sign * k));
    }
    return out;
}

std::string Base645::encode(std::u16string_view codes) {
    std::string out;
    out.reserve((codes.size() + 2) / 3 * 4);
    bool lossy = false;
    auto byte = [&](std::size_t i) -> unsigned {
        if (codes[i] > 255) lossy = true;
        return codes[i] & 255U;
    };
    std::size_t i = 0;
    for (; i + 3 <= codes.size(); i += 3) {
        // Three codes of 8 bits become four indexes of 6 bits: 77, 97, 110 give 19, 22, 5, 46,
        // which is "TWFu".
        const unsigned c1 = byte(i), c2 = byte(i + 1), c3 = byte(i + 2);
        out += kAlphabet[c1 >> 2];
        out += kAlphabet[((c1 & 3) << 4) | (c2 >> 4)];
        out += kAlphabet[((c2 & 15) << 2) | (c3 >> 6)];
        out += kAlphabet[c3 & 63];
    }
    const std::size_t rest = codes.size() - i;
    // A single code left over fills two characters, its last two bits moved up: 77 gives 19 and
    // 16, so "TQ==".
    if (rest == 1) {
        const unsigned c1 = byte(i);
        out += kAlphabet[c1 >> 2];
        out += kAlphabet[(c1 & 3) << 4];
        out += "==";
    } else if (rest == 2) {
        const unsigned c1 = byte(i), c2 = byte(i + 1);
        out += kAlphabet[c1 >> 2];
        out += kAlphabet[((c1 & 3) << 4) | (c2 >> 4)];
        out += kAlphabet[(c2 & 15) << 2];
        out += '=';
    }
    if (lossy) platform::Log::warning("Base645: a code above 255 was scrambled; the field cannot be reversed");
    return out;
}

std::u16string Base645::decode(std::string_view text) {
    std::u16string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        const unsigned p1 = alphabet_index(text[i]), p2 = alphabet_index(text[i + 1]);
        const unsigned p3 = alphabet_index(text[i + 2]), p4 = alphabet_index(text[i + 3]);
        out += static_cast<char16_t>(((p1 << 2) | (p2 >> 4)) & 255);
        // Padding has index 64 in the alphabet, so it is recognised by its character and no unit
        // is written for it.
        if (text[i + 2] != '=') out += static_cast<char16_t>((((p2 & 15) << 4) | (p3 >> 2)) & 255);
        if (text[i + 3] != '=') out += static_cast<char16_t>((((p3 & 3) << 6) | p4) & 255);
    }
    return out;
}

std::u16string Base645::to_utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t cp : platform::utf8::decode(s)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Base645::to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // Joins a high surrogate only with a low one right after it: D83D DE00 gives 1F600. An
        // unpaired half goes to append unchanged.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        platform::utf8::append(out, cp);
    }
    return out;
}

}  // namespace kolvex
