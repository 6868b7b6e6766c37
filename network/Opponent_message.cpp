/*
 * Turns text from the other device into checked values and back. An incoming text is split at the
 * separator; read_handshake, read_tail and read_list then take fields from it, parse any JSON
 * under one set of limits and return nullopt at the first thing out of bounds. Outgoing records go
 * the other way, through handshake_fields or log_tail and then join_fields. merge_tail extends the
 * own battle log from a tail already read, using the sender's log length to place it. No state is
 * kept between calls.
 */
#include "network/Opponent_message.h"

#include <charconv>

#include "platform/outside_json.h"

namespace kolvex::network {

namespace {

const platform::Json_limits kLimits{kMaxMessage, 4};
constexpr std::size_t kMaxList = 10;

// The whole text has to be one decimal number: "12a", "+5", an empty text and a value too large
// for long long all give nullopt, so a caller can tell them from a real 0.
std::optional<long long> integer(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

bool refuse(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

bool id_text(const std::string& id) {
    if (id.size() != 6) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool small_int(const Value& v) { return v.is_number_integer() && v.get<long long>() >= -1000 && v.get<long long>() <= 100000; }

bool number_list(const Value& v) {
    if (!v.is_array() || v.size() > kMaxList) return false;
    for (const Value& n : v)
        if (!small_int(n)) return false;
    return true;
}

// An action-log entry ([code, side, a, b, c], a code-8 entry holding a card list) or a mulligan
// list (a short list of card numbers, possibly empty).
bool entry_shape(const Value& e) {
    // A flat list of up to ten small numbers passes here, which covers mulligan lists and plain
    // entries; only an entry with a nested list, such as [8, 0, [3, 5]], goes on to the check of
    // at most five items.
    if (number_list(e)) return true;
    if (!e.is_array() || e.empty() || e.size() > 5) return false;
    for (const Value& item : e) {
        if (small_int(item)) continue;
        if (!number_list(item)) return false;
    }
    return true;
}

}  // namespace

// There is one more field than separators: "a_*__*_b" gives "a", "" and "b", and an empty text
// gives one empty field, so positions hold even where a field is empty.
std::vector<std::string> split_message(const std::string& text) {
    std::vector<std::string> fields;
    const std::string sep = kSeparator;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        fields.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

std::string join_fields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += kSeparator;
        out += fields[i];
    }
    return out;
}

std::string field_text(const std::string& text) {
    std::string out = text;
    // The search resumes at the replaced spot, not after it, because the new "_" can start another
    // separator: "_*_*_" becomes "_*_" and then "_".
    for (std::size_t at = out.find(kSeparator); at != std::string::npos; at = out.find(kSeparator, at))
        out.replace(at, 3, "_");
    return out;
}

// The order is the wire format: read_handshake finds each value one place further on, since the
// challenge id goes in front as field 0.
std::vector<std::string> handshake_fields(const std::string& kind, const Handshake& h) {
    return {kind,
            std::to_string(h.side),
            std::to_string(h.seed),
            field_text(h.device),
            std::to_string(h.jewel),
            std::to_string(h.chara),
            field_text(h.name),
            std::to_string(h.rate),
            std::to_string(h.battle_times),
            field_text(h.player_id),
            h.deck.dump(),
            field_text(h.tail)};
}

std::optional<Handshake> read_handshake(const std::vector<std::string>& f, std::size_t card_count, std::string* why) {
    // Thirteen fields are the challenge id, the kind and the eleven of the record; checking the
    // count first makes f[2] to f[12] valid below.
    if (f.size() < 13) return refuse(why, "too few fields"), std::nullopt;
    Handshake h;
    const auto side = integer(f[2]), seed = integer(f[3]), jewel = integer(f[5]), chara = integer(f[6]);
    const auto rate = integer(f[8]), times = integer(f[9]);
    if (!side || (*side != 0 && *side != 1)) return refuse(why, "side out of range"), std::nullopt;
    if (!seed || *seed < 0 || *seed > 9999) return refuse(why, "seed out of range"), std::nullopt;
    if (!jewel || *jewel < 0 || *jewel > 4) return refuse(why, "Jewel out of range"), std::nullopt;
    if (!chara || *chara < 0 || *chara > 1000) return refuse(why, "avatar out of range"), std::nullopt;
    if (!rate || !times || *times < 0) return refuse(why, "rate or battle count is no number"), std::nullopt;
    if (!id_text(f[10])) return refuse(why, "player id malformed"), std::nullopt;
    if (f[7].size() > 64 || f[4].size() > 64) return refuse(why, "name or device too long"), std::nullopt;
    const std::string& tail = f[12];
    if (tail != "null" && tail != "rate" && tail != "free" && tail != "friend")
        return refuse(why, "unknown battle kind"), std::nullopt;
    std::string parse_error;
    const std::optional<Value> deck = platform::parse_outside_json(f[11], kLimits, &parse_error);
    if (!deck || !deck->is_array() || deck->size() != card_count) return refuse(why, "deck malformed"), std::nullopt;
    long long total = 0;
    // With each count held to 0-25, a negative one can't cancel out a surplus in the total.
    for (const Value& n : *deck) {
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 25)
            return refuse(why, "deck count out of range"), std::nullopt;
        total += n.get<long long>();
    }
    if (total != 25) return refuse(why, "deck does not hold 25 cards"), std::nullopt;
    h.side = static_cast<int>(*side);
    h.seed = static_cast<int>(*seed);
    h.device = f[4];
    h.jewel = static_cast<int>(*jewel);
    h.chara = static_cast<int>(*chara);
    h.name = f[7];
    h.rate = *rate;
    h.battle_times = *times;
    h.player_id = f[10];
    h.deck = *deck;
    h.tail = tail;
    return h;
}

std::string log_tail(const Value& log) {
    Value tail = Value::array();
    if (log.is_array()) {
        const std::size_t from = log.size() > kTailEntries ? log.size() - kTailEntries : 0;
        for (std::size_t i = from; i < log.size(); ++i) tail.push_back(log[i]);
    }
    return tail.dump();
}

std::optional<Value> read_tail(const std::string& text) {
    const std::optional<Value> v = platform::parse_outside_json(text, kLimits);
    if (!v || !v->is_array() || v->size() > kTailEntries) return std::nullopt;
    for (const Value& e : *v)
        if (!e.is_null() && !entry_shape(e)) return std::nullopt;  // null: side 0's unsent mulligan
    return v;
}

std::optional<Value> read_list(const std::string& text) {
    const std::optional<Value> v = platform::parse_outside_json(text, kLimits);
    if (!v || !number_list(*v)) return std::nullopt;
    return v;
}

long long turn_time_used(const Value& log, int now_turn, long long rest_time) {
    if (now_turn >= 6 || !log.is_array() || log.size() < 2) return 0;
    const Value& last = log.back();
    if (!last.is_array() || last.empty() || last[0] != 2) return 0;
    return 2500 - rest_time;
}

// Example: with L = 7, n = 9 and a tail of 5, first is 4; positions 4 to 6 are compared as far as
// they have run here, then positions 7 and 8 are appended from tail[3] and tail[4].
Merge merge_tail(Value& own, std::size_t executed, const Value& tail, long long n) {
    if (!own.is_array()) own = Value::array();
    const long long L = static_cast<long long>(own.size());
    if (!tail.is_array() || n < 0) return Merge::refused;
    if (n <= L) return Merge::none;
    const long long count = static_cast<long long>(tail.size());
    // A sender with n entries sends min(n, 5) of them; with any other count the position worked
    // out below would be wrong.
    if (count != std::min<long long>(n, static_cast<long long>(kTailEntries))) return Merge::refused;
    // The tail's first entry sits at position n - count of the sender's log.
    const long long first = n - count;
    // At n = L + 5 the tail starts exactly at L; one entry more would leave a hole between the two
    // logs.
    if (n > L + static_cast<long long>(kTailEntries)) return Merge::behind;
    // Only executed entries are compared, and before any entry is written, so a mismatch leaves
    // the log's entries as they were.
    for (long long pos = std::max(first, 0LL); pos < std::min<long long>(static_cast<long long>(executed), n); ++pos)
        if (pos < L && own[static_cast<std::size_t>(pos)] != tail[static_cast<std::size_t>(pos - first)])
            return Merge::refused;
    // Here the tail is the sender's whole log, so it can also take the place of entries that have
    // not run here yet.
    if (n <= static_cast<long long>(kTailEntries)) {
        own = tail;
        return Merge::replaced;
    }
    for (long long pos = L; pos < n; ++pos) own.push_back(tail[static_cast<std::size_t>(pos - first)]);
    return Merge::appended;
}

}  // namespace kolvex::network
