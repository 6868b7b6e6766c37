/*
 * Writes a challenge's descriptor text, reads those of other players and picks one challenge to
 * join. choose_challenge passes each message through read_descriptor and first drops those with
 * another protocol version. A room search then takes the last room that passes, while other
 * searches compare ratings and have judge turn the two kind codes and the rating difference into a
 * weight, the lowest winning. make_descriptor and read_descriptor have to agree on the order of
 * the fields.
 */
#include "network/Room_descriptor.h"

#include <charconv>
#include <cstdlib>

#include "platform/split.h"

namespace kolvex::network {

namespace {

// Trailing characters count as failure: "12x" gives 0, not 12.
long long read_integer(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

double read_number(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? value : 0;
}

// An entry is [password, id, id, ...]. The search goes on past a matching entry that lacks the id,
// so several entries may share a password.
bool league_lists(const Value& league, const std::string& password, const std::string& id) {
    if (!league.is_array()) return false;
    for (const Value& entry : league) {
        if (!entry.is_array() || entry.empty() || entry[0] != password) continue;
        for (std::size_t i = 1; i < entry.size(); ++i)
            if (entry[i].is_string() && entry[i].get<std::string>() == id) return true;
    }
    return false;
}

}  // namespace

int kind_code(const std::string& connect_type, bool both_battle) {
    if (connect_type == "rate") return both_battle ? 0 : 1;
    if (connect_type == "free") return both_battle ? 2 : 3;
    return 3;
}

// For creator abc123 rated 1500, with no room and kind 0, the text is
// "notdebug_abc123_1500_3200_nothing_0".
std::string make_descriptor(const std::string& creator_id, long long rate, bool room, int kind) {
    return std::string("notdebug_") + creator_id + "_" + std::to_string(rate) + "_" + std::to_string(kProtocolVersion) + "_" +
           (room ? kRoomField : kNoRoomField) + "_" + std::to_string(kind);
}

Descriptor read_descriptor(const std::string& message) {
    const std::vector<std::string> f = platform::split(message, '_');
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    Descriptor d;
    d.marker = field(0);
    d.creator_id = field(1);
    d.rate = read_integer(field(2));
    d.version = read_number(field(3));
    d.password = field(4);
    const long long kind = read_integer(field(5));
    // 7 and -1 become 3, but a missing field has already been read as 0 and stays kind 0.
    d.kind = kind >= 0 && kind <= 2 ? static_cast<int>(kind) : 3;
    return d;
}

long long rate_window(const Value& battle_match, int hour) {
    long long entry = 0;
    if (battle_match.is_array() && hour >= 0 && static_cast<std::size_t>(hour) < battle_match.size()) {
        const Value& v = battle_match[static_cast<std::size_t>(hour)];
        if (v.is_number_integer()) entry = v.get<long long>();
        else if (v.is_number()) entry = static_cast<long long>(v.get<double>());
    }
    // An entry of 200 narrows the window to 300; a negative one widens it.
    return 500 - entry;
}

// Example: own code 0 against room code 2 with d = 40 reads "rx", so the battle is ranked with
// weight 400; the same d against room code 0 weighs 40 and is preferred.
Judgement judge(int own_code, int room_code, long long d) {
    if (room_code < 0 || room_code > 2) room_code = 3;
    // Rows: own code; columns: room code. 'r'/'f' the kind, '1' weight d, 'x' weight 10 d, '-' skip.
    static const char* const table[4][4] = {
        {"r1", "r1", "rx", "fx"},
        {"r1", "r1", "rx", "--"},
        {"rx", "rx", "f1", "f1"},
        {"f1", "--", "f1", "f1"},
    };
    if (own_code < 0 || own_code > 3) own_code = 3;
    const char* cell = table[own_code][room_code];
    if (cell[0] == '-') return {};
    return {cell[0] == 'r' ? "rate" : "free", cell[1] == '1' ? d : 10 * d};
}

Choice choose_challenge(const Value& challenges, const Search& s) {
    Choice best;
    if (!challenges.is_array()) return best;
    long long best_weight = kNeverChosen;
    const bool room = s.connect_type == "friend";
    const int own_code = kind_code(s.connect_type, s.both_battle);
    // With a password that starts with "match", creators already listed under it in the league
    // list are passed over below.
    const bool league = room && s.battle_password.rfind("match", 0) == 0;
    for (std::size_t i = 0; i < challenges.size(); ++i) {
        const Value& c = challenges[i];
        if (!c.is_object() || !c.contains("message") || !c["message"].is_string() || !c.contains("id") ||
            !c["id"].is_string())
            continue;
        const Descriptor d = read_descriptor(c["message"].get<std::string>());
        if (d.version != kProtocolVersion || d.marker == "debug") continue;
        if (room) {
            if (d.password != kRoomField) continue;
            if (league && league_lists(s.league, s.battle_password, d.creator_id)) continue;
            best = {static_cast<int>(i), "friend"};  // the last acceptable room wins
            continue;
        }
        if (d.creator_id == s.before_opponent) continue;
        const long long diff = std::llabs(s.own_rate - d.rate);
        if (diff > s.window) continue;
        const Judgement j = judge(own_code, d.kind, diff);
        // The strict comparison keeps the earlier of two equal weights, and a skipped pair can't
        // win because its weight equals the starting value.
        if (j.weight < best_weight) {
            best_weight = j.weight;
            best = {static_cast<int>(i), j.kind};
        }
    }
    return best;
}

}  // namespace kolvex::network
