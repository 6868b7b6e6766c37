#pragma once
// The opponent message: fields joined by "_*_", field 0 the challenge id, field 1 the kind. This
// file reads and writes the fields (the handshake record, the log tail of "execution" and the
// state ping) and holds the merge of a received log tail. Everything from the peer is checked
// here before the matchmaker uses it: a handshake with a side, seed, Jewel, id or deck out of range
// is refused, and a log tail that contradicts an entry already executed here is refused whole.
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex::network {

inline constexpr const char* kSeparator = "_*_";
constexpr std::size_t kTailEntries = 5;
constexpr std::size_t kMaxMessage = 8192;  // a longer text is no message of ours

std::vector<std::string> split_message(const std::string& text);
std::string join_fields(const std::vector<std::string>& fields);
// A text the sender puts in a field: "_*_" would shift the fields, so it becomes "_".
std::string field_text(const std::string& text);

// The handshake record of "check1" and "check2" (fields 2 to 12).
struct Handshake {
    int side = 0;
    int seed = 0;
    std::string device;
    int jewel = 0;
    int chara = 0;
    std::string name;
    long long rate = 0;
    long long battle_times = 0;
    std::string player_id;
    Value deck = Value::array();  // copies by card id
    std::string tail = "null";    // "null" in check1; the guest's battle kind in check2
};

// Fields 1 to 12 of the message: the kind and the record.
std::vector<std::string> handshake_fields(const std::string& kind, const Handshake& h);
// Reads fields 2 to 12 of a split message; nullopt (and why) when any field is out of range: side
// 0 or 1, seed 0-9999, Jewel 0-4, a six-character id of letters and digits, a deck of card_count
// non-negative counts adding up to 25, a tail "null", "rate", "free" or "friend".
std::optional<Handshake> read_handshake(const std::vector<std::string>& fields, std::size_t card_count,
                                        std::string* why = nullptr);

// The last five entries of the log (all when there are five or fewer) as JSON.
std::string log_tail(const Value& log);
// A received log tail: an array of at most five entries, each an array of small integers (or a
// code-8 mulligan list); nullopt otherwise.
std::optional<Value> read_tail(const std::string& text);
// A mulligan list: at most ten card numbers; nullopt otherwise.
std::optional<Value> read_list(const std::string& text);
// Field 4 of "execution": 2500 minus rest_time while fewer than six turns were played, the log
// holds two entries or more and its newest is a turn end; otherwise 0.
long long turn_time_used(const Value& log, int now_turn, long long rest_time);

enum class Merge { none, replaced, appended, behind, refused };
// Merges the sender's tail (its last min(n, 5) entries, n its log length) into the own log, of
// which the first `executed` entries have run here. Not ahead: none. n <= 5: the own log becomes
// the tail. Otherwise the last n - L entries are appended; more than five behind: behind (nothing
// changes; a later message or the resend catches up). Refused, with nothing changed, when the
// tail disagrees with an executed entry, or its length does not fit n.
Merge merge_tail(Value& own, std::size_t executed, const Value& tail, long long n);

}  // namespace kolvex::network
