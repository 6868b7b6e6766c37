#pragma once
// Checks of the texts that arrive in request fields. Every field is outside input: these say whether
// a text has the form a page expects, and give its value only when it does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_path.h"
#include "platform/value.h"

namespace kolvex::web {

// The game's id alphabet (player ids, the replay id's four characters).
inline constexpr std::string_view kIdAlphabet = "123456789QWERTYUPASDFGHJKLZXCVBNMqertuipadfghjkbnm";
// The largest field the pages accept, and the largest short text (names, passwords, tokens).
inline constexpr std::size_t kMaxField = 64 * 1024;
inline constexpr std::size_t kMaxShort = 64;

// Records the game reads back nest a few levels at most.
inline constexpr int kMaxJsonDepth = 16;

bool is_player_id(std::string_view text);
// A decimal integer (optional leading minus) within [lo, hi].
std::optional<std::int64_t> to_int(std::string_view text, std::int64_t lo, std::int64_t hi);
// A JSON list of integers, as the save summary and the decks write them.
bool is_int_list(std::string_view text);
// JSON from a request, within kMaxField bytes and kMaxJsonDepth levels.
std::optional<Value> parse_json(std::string_view text);
// Any JSON list (action logs).
bool is_json_list(std::string_view text);
// Valid UTF-8 with no control characters, at most max bytes.
bool is_plain_text(std::string_view text, std::size_t max = kMaxShort);
// Splits at single blanks; empty parts are kept.
std::vector<std::string> split_blanks(std::string_view text);
// A save summary of ten fields ("rate card money apple win_cpu battle_rate battle_free
// battle_friend present_id archive").
bool is_summary(std::string_view text);
// A path below the server base (the game checks the same rule).
using platform::is_picture_path;

}  // namespace kolvex::web
