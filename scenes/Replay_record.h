#pragma once
// Replay_record: the rules for a stored battle fetched from the web server ("replay.php"): which
// ids may be asked for, the request type an id stands for, and the check of a record before it is
// played. A record is outside input: its seed, both decks, Jewels, result and the whole action log
// are checked, and a record that fails is never handed to the battle.
#include <string>

#include "platform/value.h"

namespace kolvex {

struct Replay_record {
    // A watchable id: exactly 5 or 17 characters, the first a lowercase "r", "f" or "k".
    static bool watchable_id(const std::string& id);
    // "rate_battle" for an "r" id, "free_battle" for "f", "friend_battle" otherwise.
    static std::string request_type(const std::string& id);
    // Whether row (one reply row, lists already decoded) can be played; `why` names the first fault.
    // Decks: counts per card number within the card table, of the deck rules' size and copy limit.
    // Log: entries 0 and 1 lists of at most `max_marigan` card numbers from that side's deck, then
    // entries that open with a known code (13, the disconnection end, never occurs) and hold only
    // integers (a code 8 entry may hold one list of integers).
    static bool check(const Value& row, std::string* why = nullptr);
    // The row with its list fields (decks, Jewels' lists, the log) decoded from JSON text where the
    // server kept them as text; other fields unchanged.
    static Value decoded(const Value& row);
    static constexpr int max_marigan = 8;
};

}  // namespace kolvex
