/*
 * Decides whether a stored battle can be replayed and unpacks its lists. check stops at the first
 * fault and puts the reason in `why`. It reads the decks before the log, because the mulligan
 * lists are tested against the copy counts. It unpacks list texts itself, so it takes a row before
 * or after decoded().
 */
#include "scenes/Replay_record.h"

#include <algorithm>

#include "core/S_d.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

constexpr int seeds = 10000;
constexpr std::size_t max_entry_items = 16;

// The bounds are those of a 32-bit int because accepted values are later read with get<int>().
// 3000000000 is refused, and so is 1.0, which is stored as a float.
bool is_int(const Value& v) {
    return v.is_number_integer() && v.get<long long>() >= -2147483648LL && v.get<long long>() <= 2147483647LL;
}

// A list value: a decoded list, or JSON text of one (the form the server keeps).
Value list_of(const Value& v) {
    if (v.is_array()) return v;
    if (v.is_string()) {
        // Exceptions are switched off, so broken text gives a value that is no array and the
        // function returns null.
        Value parsed = Value::parse(v.get<std::string>(), nullptr, false);
        if (parsed.is_array()) return parsed;
    }
    return Value();
}

// An integer field, also as text ("12").
bool int_field(const Value& row, const char* key, long long lo, long long hi, long long& out) {
    const auto it = row.find(key);
    if (it == row.end()) return false;
    Value v = *it;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Digits only, so "-1" and "" are refused. Ten digits always fit stoll; "9999999999" gets
        // past here and fails is_int below.
        if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        v = std::stoll(s);
    }
    if (!is_int(v)) return false;
    // `out` is written even when the range test then fails, so it counts only on a true return.
    out = v.get<long long>();
    return out >= lo && out <= hi;
}

// The deck rules over the loaded card table: 25 cards, at most 2 copies, only cards that exist.
std::string deck_fault(const std::vector<int>& counts) {
    const Value& cards = S_d::card_data();
    long long total = 0;
    // The index is the card number and the value its number of copies. The caller has already
    // refused lists longer than the card table, which keeps cards[n] in range. A zero count is
    // skipped before the table is looked at.
    for (std::size_t n = 0; n < counts.size(); ++n) {
        const int c = counts[n];
        if (c == 0) continue;
        if (c < 0 || c > Battle_sim::copy_limit) return "card " + std::to_string(n) + " has " + std::to_string(c) + " copies";
        if (!cards[n].is_array() || cards[n].empty()) return "card " + std::to_string(n) + " does not exist";
        total += c;
    }
    if (total != Battle_sim::deck_size) return "the deck holds " + std::to_string(total) + " cards, not 25";
    return {};
}

bool entry_ok(const Value& e, std::string& why) {
    if (!e.is_array() || e.empty() || e.size() > max_entry_items || !is_int(e[0])) {
        why = "is not a list opening with a code";
        return false;
    }
    const int code = e[0].get<int>();
    // Codes 1 to 11 and 14 pass.
    if (code < 1 || code > 14 || code == 12 || code == 13) {
        why = "has the unknown code " + std::to_string(code);
        return false;
    }
    for (std::size_t i = 1; i < e.size(); ++i) {
        const Value& item = e[i];
        if (is_int(item)) continue;
        // The one place for a nested list is item 2 of a code 8 entry, and it may hold up to 16
        // integers; elsewhere each item must be an integer.
        const bool id_list = code == 8 && i == 2 && item.is_array() && item.size() <= max_entry_items &&
                             std::all_of(item.begin(), item.end(), is_int);
        if (!id_list) {
            why = "holds an item that is not a number";
            return false;
        }
    }
    // The size is tested first because a code 14 entry may consist of the code alone.
    if (code == 14 && (e.size() < 2 || (e[1] != 0 && e[1] != 1))) {
        why = "names no winner";
        return false;
    }
    return true;
}

}  // namespace

Value Replay_record::decoded(const Value& row) {
    Value out = row;
    if (!out.is_object()) return out;
    // Works on a copy. A text that doesn't parse to a list stays as it is, and so do numbers kept
    // as text.
    for (const char* key : {"p0_deck", "p1_deck", "phase"})
        if (const auto it = out.find(key); it != out.end() && it->is_string())
            if (Value list = list_of(*it); list.is_array()) *it = std::move(list);
    return out;
}

bool Replay_record::watchable_id(const std::string& id) {
    // The length test comes first, so id[0] exists. "f1a2b" passes with 5 characters.
    return (id.size() == 5 || id.size() == 17) && (id[0] == 'r' || id[0] == 'f' || id[0] == 'k');
}

std::string Replay_record::request_type(const std::string& id) {
    if (!id.empty() && id[0] == 'r') return "rate_battle";
    if (!id.empty() && id[0] == 'f') return "free_battle";
    // Ids starting with 'k' end up here, as does an empty id.
    return "friend_battle";
}

bool Replay_record::check(const Value& row, std::string* why) {
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!row.is_object()) return refuse("the record is not a set of fields");
    long long n = 0;
    // `n` only receives the value; these calls are made for their range tests.
    if (!int_field(row, "seed", 0, seeds - 1, n)) return refuse("\"seed\" is not a number from 0 to 9999");
    if (!int_field(row, "win", 0, 2, n)) return refuse("\"win\" is not 0, 1 or 2");
    // Without a card table the size is 0, so a deck with entries is too long and an empty one
    // fails the 25-card total: no record passes.
    const std::size_t cards = S_d::card_data().is_array() ? S_d::card_data().size() : 0;
    std::vector<int> decks[2];
    for (int s = 0; s < 2; ++s) {
        const std::string p = "p" + std::to_string(s) + "_";
        if (!int_field(row, (p + "jewel").c_str(), 0, 4, n)) return refuse("\"" + p + "jewel\" is no Jewel");
        const auto deck_it = row.find(p + "deck");
        const Value deck = deck_it == row.end() ? Value() : list_of(*deck_it);
        if (!deck.is_array() || deck.size() > cards || !std::all_of(deck.begin(), deck.end(), is_int))
            return refuse("\"" + p + "deck\" is not a list of copy counts over the card table");
        for (const Value& c : deck) decks[s].push_back(c.get<int>());
        if (const std::string fault = deck_fault(decks[s]); !fault.empty()) return refuse("\"" + p + "deck\": " + fault);
    }
    const auto phase_it = row.find("phase");
    const Value phase = phase_it == row.end() ? Value() : list_of(*phase_it);
    if (!phase.is_array() || phase.size() < 2) return refuse("\"phase\" is not an action log with two mulligan lists");
    if (phase.size() > Battle_sim::max_log_entries) return refuse("\"phase\" is too long");
    // List s belongs to side s and is tested against that side's deck.
    for (std::size_t s = 0; s < 2; ++s) {
        const Value& list = phase[s];
        if (!list.is_array() || list.size() > static_cast<std::size_t>(max_marigan))
            return refuse("mulligan list " + std::to_string(s) + " is not a short list");
        for (const Value& c : list) {
            // The number is tested against both ends of the deck list before it is used as an
            // index. A deck list may be shorter than the card table; cards past its end count as
            // not in the deck.
            const bool in_deck = is_int(c) && c.get<int>() >= 0 && static_cast<std::size_t>(c.get<int>()) < decks[s].size() &&
                                 decks[s][static_cast<std::size_t>(c.get<int>())] > 0;
            if (!in_deck) return refuse("mulligan list " + std::to_string(s) + " names a card that is not in the deck");
        }
    }
    // Actions start at 2, after the two mulligan lists, and the reported number is the position in
    // the whole log.
    for (std::size_t i = 2; i < phase.size(); ++i) {
        std::string fault;
        if (!entry_ok(phase[i], fault)) return refuse("log entry " + std::to_string(i) + " " + fault);
    }
    return true;
}

}  // namespace kolvex
