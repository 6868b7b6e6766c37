/*
 * Turns the loosely typed set-up tables into fixed rows and serves them by index. Tables::parse
 * checks only the outer shape, then passes each row through skill_row or card_row, which pick
 * cells by position with column and int_column and convert them with to_int and to_flag. Missing
 * or unreadable cells become zeros or blanks instead of errors, so one damaged row does not reject
 * the set-up. Lookups follow the same rule, so callers may ask for any id without checking it
 * first.
 */
#include "worker/Tables.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kolvex::worker {

std::int32_t to_int(const Value& v) {
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isnan(d)) return 0;
        // The bounds are tested before the cast because converting an out-of-range double to an
        // integer is undefined in C++: 3e9 becomes 2147483647, while -2.7 becomes -2.
        if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
        if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(d);  // cut toward zero
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

// Text counts as set only when it is exactly "1" or "true"; "TRUE" and "2" read as false.
bool to_flag(const Value& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) return v.get<std::string>() == "1" || v.get<std::string>() == "true";
    return false;
}

namespace {

const Value& column(const Value& row, std::size_t c) {
    // A static null, so the returned reference stays valid for short rows and for rows that are
    // not lists.
    static const Value kNone;
    return row.is_array() && c < row.size() ? row[c] : kNone;
}

std::int32_t int_column(const Value& row, std::size_t c) {
    const Value& v = column(row, c);
    if (v.is_string()) {
        // A table cell that stayed text: read a leading integer, anything else as 0.
        const std::string& s = v.get_ref<const std::string&>();
        char* end = nullptr;
        // "12abc" reads as 12 and "3.9" as 3; without a leading number end stays at the start and
        // the result is 0.
        const long n = std::strtol(s.c_str(), &end, 10);
        return end != s.c_str() ? static_cast<std::int32_t>(n) : 0;
    }
    return to_int(v);
}

SkillRow skill_row(const Value& row) {
    SkillRow r;
    r.ability = int_column(row, 1);
    r.timing = int_column(row, 2);
    r.flat_worth = int_column(row, 5);
    r.percent_worth = int_column(row, 6);
    r.move_class = int_column(row, 7);
    r.target_side = int_column(row, 8);
    r.no_move = int_column(row, 9) == 1;
    return r;
}

CardRow card_row(const Value& row) {
    CardRow r;
    if (const Value& c = column(row, 1); c.is_string()) r.colour = c.get<std::string>();
    if (const Value& k = column(row, 2); k.is_string()) {
        r.kind = k == "monster" ? CardKind::monster : k == "spell" ? CardKind::spell : CardKind::other;
    }
    r.cost = int_column(row, 3);
    r.soul = int_column(row, 5);
    // A bare cell becomes a one-item list, [0] when blank. An empty list stays empty, and text
    // inside a list reads as 0 because to_int does not parse it.
    if (const Value& s = column(row, 6); s.is_array()) {
        for (const Value& id : s) r.skills.push_back(to_int(id));
    } else {
        r.skills.push_back(int_column(row, 6));
    }
    r.attack = int_column(row, 7);
    r.health = int_column(row, 8);
    r.doll = to_flag(column(row, 9));
    r.number = int_column(row, 14);
    r.play_hint = int_column(row, 17);
    r.resonance_hint = int_column(row, 18);
    r.timing_hint = int_column(row, 19);
    return r;
}

}  // namespace

const SkillRow& Tables::skill(int id) const {
    static const SkillRow kAbsent;
    return known_skill(id) ? skills[static_cast<std::size_t>(id)] : kAbsent;
}

const CardRow& Tables::card(int number) const {
    static const CardRow kAbsent;
    return known_card(number) ? cards[static_cast<std::size_t>(number)] : kAbsent;
}

bool Tables::parse(const Value& skill_table, const Value& card_table, Tables* out, std::string* why) {
    if (!skill_table.is_array() || !card_table.is_array()) {
        *why = "the skill and card tables must be lists of rows";
        return false;
    }
    if (skill_table.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        *why = "the skill table has more rows than skill ids can name";
        return false;
    }
    // Built aside and handed over at the end, so a failed parse leaves *out as it was.
    Tables t;
    t.skills.reserve(skill_table.size());
    // A malformed row still takes its slot; skipping it would shift the id of each later row.
    for (const Value& row : skill_table) t.skills.push_back(skill_row(row));
    t.cards.reserve(card_table.size());
    for (const Value& row : card_table) t.cards.push_back(card_row(row));
    *out = std::move(t);
    return true;
}

}  // namespace kolvex::worker
