/*
 * Decides whether a text has an expected form, without changing it or throwing on a mismatch. The
 * list checks and the summary check build on parse_json and to_int, so size, depth and range
 * limits are applied in those two places.
 */
#include "server/web/Checks.h"

#include <charconv>

#include "platform/outside_json.h"
#include "platform/utf8.h"
#include "platform/value.h"

namespace kolvex::web {

bool is_player_id(std::string_view text) {
    if (text.size() != 6) return false;
    for (const char c : text)
        if (kIdAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

std::optional<std::int64_t> to_int(std::string_view text, std::int64_t lo, std::int64_t hi) {
    // 19 characters hold the largest 64-bit value; from_chars reports overflow within that length.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "12a" stops after "12" and is refused, as are a leading plus or
    // blank.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<Value> parse_json(std::string_view text) {
    return platform::parse_outside_json(text, platform::Json_limits{kMaxField, kMaxJsonDepth});
}

bool is_json_list(std::string_view text) {
    // Looking at the first byte turns away other JSON before any parsing, and also a list with a
    // blank in front.
    if (text.empty() || text.front() != '[') return false;
    const auto v = parse_json(text);
    return v && v->is_array();
}

bool is_int_list(std::string_view text) {
    if (text.empty() || text.front() != '[') return false;
    const auto v = parse_json(text);
    if (!v || !v->is_array()) return false;
    // An empty list has nothing to fail on, so "[]" passes.
    for (const auto& e : *v)
        if (!e.is_number_integer()) return false;
    return true;
}

// max counts bytes, not characters, and an empty text passes.
bool is_plain_text(std::string_view text, std::size_t max) {
    if (text.size() > max) return false;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto d = platform::utf8::decode_one(text, at);
        // A replacement character is refused even when it was properly encoded in the text.
        if (d.length == 0 || d.code == 0xFFFD || d.code < 0x20 || d.code == 0x7F) return false;
        at += d.length;
    }
    return true;
}

std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const auto blank = text.find(' ', from);
        // The last part runs to the end of the text, so "a  b" gives "a", "" and "b", and an empty
        // text gives one empty part.
        out.emplace_back(text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from));
        if (blank == std::string_view::npos) break;
        from = blank + 1;
    }
    return out;
}

// Since fields are split at blanks, a list inside the summary must be written without them: "[1,
// 2]" would count as two fields.
bool is_summary(std::string_view text) {
    const auto f = split_blanks(text);
    if (f.size() != 10) return false;
    constexpr std::int64_t kBig = 1'000'000'000'000LL;
    // These positions hold plain numbers within plus or minus kBig; the other six hold integer
    // lists.
    for (const int i : {0, 2, 3, 8})
        if (!to_int(f[static_cast<std::size_t>(i)], -kBig, kBig)) return false;
    for (const int i : {1, 4, 5, 6, 7, 9})
        if (!is_int_list(f[static_cast<std::size_t>(i)])) return false;
    return true;
}

}  // namespace kolvex::web
