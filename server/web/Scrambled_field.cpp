/*
 * Takes scrambled request fields apart and builds scrambled replies, with the key subtracted on
 * the way in and added on the way out. The checks go from the outside inwards, and plain text is
 * returned only once both markers have matched.
 */
#include "server/web/Scrambled_field.h"

#include <random>

#include "utls/Base645.h"

namespace kolvex::web {

namespace {

// Strict Base64: whole groups of four, padding only at the end of the last group.
bool is_base64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    const std::string_view digits = Base645::kAlphabet.substr(0, 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // "AB==" passes; "A=BC" fails as the sign is three from the end, "AB=C" because the
            // last character is no padding.
            const std::size_t from_end = text.size() - i;
            if (from_end > 2) return false;
            if (from_end == 2 && text.back() != '=') return false;
        } else if (digits.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool printable(std::u16string_view codes) {
    for (const char16_t c : codes)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

std::optional<std::string> unscramble(std::string_view field, std::string_view key, std::string_view marker) {
    if (key.empty() || marker.empty()) return std::nullopt;
    // With a three-character marker, head is 5: two random characters, the marker at 2 to 4, the
    // body from 5.
    const std::size_t head = 2 + marker.size();
    if (field.size() <= head || field.substr(2, marker.size()) != marker) return std::nullopt;
    if (Base645::kAlphabet.find(field[0]) == std::string_view::npos ||
        Base645::kAlphabet.find(field[1]) == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = field.substr(head);
    if (!is_base64(body)) return std::nullopt;
    const std::u16string inner =
        Base645::add_key(Base645::decode(body), Base645::to_utf16(key), -1);
    // The length test keeps both substr() calls in range. A length of exactly head is allowed and
    // gives an empty plain text.
    if (inner.size() < head || !printable(inner)) return std::nullopt;
    if (Base645::to_utf8(inner.substr(2, marker.size())) != marker) return std::nullopt;
    return Base645::to_utf8(inner.substr(head));
}

std::string scramble_reply(std::string_view plain, std::string_view key) {
    // One engine per thread, so concurrent requests share no generator state.
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, 51);
    std::string inner;
    for (int i = 0; i < 3; ++i) inner += Base645::kAlphabet[static_cast<std::size_t>(letter(engine))];
    inner += plain;
    return Base645::encode(Base645::add_key(Base645::to_utf16(inner), Base645::to_utf16(key), +1));
}

}  // namespace kolvex::web
