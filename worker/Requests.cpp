/*
 * Checks received message arrays and turns them into the records that a set-up, a plan or an
 * effect request needs. The set-up comes first, because its tables decide which card and skill
 * numbers a later plan request may name. A plan is read from elements 1 to 7 and a pending effect
 * from element 8, so both parsers can run on the same message. The message parsers fill their
 * caller's record as the last step, so a failure leaves it as it was and puts the reason in `why`.
 */
#include "worker/Requests.h"

#include <algorithm>

namespace kolvex::worker::requests {

namespace {

constexpr int kJewelKinds = 5;
constexpr std::size_t kRecordLength = 16;

// Returns false so that a parser can report and leave in one statement; `why` must not be null.
bool fail(std::string* why, std::string text) {
    *why = std::move(text);
    return false;
}

// Accepts fractions as well as whole numbers and leaves the conversion to `to_int`. Sides, places
// and message kinds, which select something, are tested with `is_number_integer` instead.
bool is_int(const Value& v) { return v.is_number(); }

// Board and side-state numbers are bounded so no sum or product of the model can overflow 32 bits;
// real boards stay far inside the bound.
constexpr std::int32_t kBound = 1 << 20;
// A received 5000000 becomes 1048576 instead of being rejected.
std::int32_t num(const Value& v) { return std::clamp(to_int(v), -kBound, kBound); }

// [a, b] of numbers.
bool read_pair(const Value& v, Pair* out) {
    // Extra elements are ignored, and `out` is written only when both numbers are good.
    if (!v.is_array() || v.size() < 2 || !is_int(v[0]) || !is_int(v[1])) return false;
    *out = {num(v[0]), num(v[1])};
    return true;
}

// [attack, health] of a buff; a missing entry reads as 0.
void read_buff(const Value& v, std::int32_t* attack, std::int32_t* health) {
    *attack = v.is_array() && !v.empty() ? num(v[0]) : 0;
    *health = v.is_array() && v.size() > 1 ? num(v[1]) : 0;
}

bool read_target(const Value& v, Target* out) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) return false;
    // Read as 64 bits and range-checked before narrowing, so 4294967296 is refused and cannot wrap
    // to 0.
    const long long side = v[0].get<long long>();
    const long long place = v[1].get<long long>();
    if (side < 0 || side >= kSides || place < 0 || place >= kPlaces) return false;
    *out = {static_cast<std::int32_t>(side), static_cast<std::int32_t>(place)};
    return true;
}

bool read_targets(const Value& v, std::vector<Target>* out, const char* what, std::string* why) {
    if (!v.is_array()) return fail(why, std::string(what) + " is not a list");
    // On a later failure `out` keeps the targets read so far; the callers pass a field of a local
    // record, which is then dropped.
    out->clear();
    for (const Value& t : v) {
        Target target;
        if (!read_target(t, &target)) return fail(why, std::string(what) + " holds a bad target " + t.dump());
        out->push_back(target);
    }
    return true;
}

// The layout is instance id, kind, cost, card number and, for a spell, an optional target list.
bool read_hand_entry(const Value& v, const Tables& tables, HandEntry* out, std::string* why) {
    if (!v.is_array() || v.size() < 4 || !is_int(v[0]) || !v[1].is_string() || !is_int(v[2]) || !is_int(v[3]))
        return fail(why, "a playable hand entry is malformed: " + v.dump());
    HandEntry e;
    e.instance_id = to_int(v[0]);
    if (v[1] == "monster") e.kind = CardKind::monster;
    else if (v[1] == "spell") e.kind = CardKind::spell;
    else return fail(why, "a playable hand entry has the kind " + v[1].dump());
    e.cost = to_int(v[2]);
    e.card_number = to_int(v[3]);
    // Has to be refused here: the planner looks the number up with `tables.card` without a check
    // of its own.
    if (!tables.known_card(e.card_number))
        return fail(why, "a playable hand entry names the unknown card " + std::to_string(e.card_number));
    // Absent or null means the spell needs no target. An empty list is different: it sets
    // `needs_target` with nothing to aim at, and the planner then finds no line for the spell.
    if (e.kind == CardKind::spell && v.size() > 4 && !v[4].is_null()) {
        e.needs_target = true;
        if (!read_targets(v[4], &e.targets, "a spell's target list", why)) return false;
    }
    *out = std::move(e);
    return true;
}

bool read_card_list(const Value& v, const Tables& tables, bool check_known, std::vector<std::int32_t>* out) {
    if (!v.is_array()) return false;
    out->clear();
    for (const Value& n : v) {
        if (!is_int(n)) return false;
        const std::int32_t number = to_int(n);
        if (check_known && !tables.known_card(number)) return false;
        out->push_back(number);
    }
    return true;
}

}  // namespace

// Gives no value for anything but a list that starts with a whole number.
std::optional<std::int64_t> kind_of(const Value& message) {
    if (!message.is_array() || message.empty() || !message[0].is_number_integer()) return std::nullopt;
    return message[0].get<std::int64_t>();
}

bool parse_set_up(const Value& message, SetUpRecord* out, std::string* why) {
    if (!message.is_array() || message.size() < 5 || !message[1].is_number_integer() ||
        !message[2].is_number_integer())
        return fail(why, "a malformed set-up");
    const long long side = message[1].get<long long>();
    const long long gem = message[2].get<long long>();
    if (side != 0 && side != 1) return fail(why, "a set-up with side " + std::to_string(side));
    if (gem < 0 || gem >= kJewelKinds) return fail(why, "a set-up with Jewel " + std::to_string(gem));
    SetUpRecord r;
    r.side = static_cast<std::int32_t>(side);
    r.gem = static_cast<std::int32_t>(gem);
    if (!Tables::parse(message[3], message[4], &r.tables, why)) return false;
    *out = std::move(r);
    return true;
}

// `avatar` lifts the card number check, and an empty cell skips it too, since neither has to hold
// a known card.
bool parse_cell(const Value& record, bool avatar, const Tables& tables, Cell* out, std::string* why) {
    if (!record.is_array() || record.size() < kRecordLength) return fail(why, "a short cell record " + record.dump());
    if (!record[3].is_array()) return fail(why, "a cell record without a skill list");
    // Checked before the pushes below, so that the list is not given more than `kReceived` skills.
    if (record[3].size() > static_cast<std::size_t>(SkillList::kReceived))
        return fail(why, "a cell record with " + std::to_string(record[3].size()) + " skills");
    Cell c;
    c.attack = num(record[0]);
    c.health = num(record[1]);
    c.damage = num(record[2]);
    for (const Value& id : record[3]) {
        if (!id.is_number() || !tables.known_skill(to_int(id)))
            return fail(why, "a cell record names the unknown skill " + id.dump());
        c.skills.push(to_int(id));
    }
    c.attacks = num(record[4]);
    c.moves = num(record[5]);
    c.turns = num(record[6]);
    c.doll = to_flag(record[7]);
    // Not clamped like the numbers around it: clamping would make two different large ids equal.
    c.unit_id = to_int(record[8]);
    c.card_number = num(record[9]);
    c.empty = to_flag(record[10]);
    c.dying = to_flag(record[11]);
    read_buff(record[12], &c.timed_attack, &c.timed_health);
    read_buff(record[13], &c.lasting_attack, &c.lasting_health);
    c.base_attack = num(record[14]);
    c.base_health = num(record[15]);
    if (!avatar && !c.empty && !tables.known_card(c.card_number))
        return fail(why, "a cell record names the unknown card " + std::to_string(c.card_number));
    *out = c;
    return true;
}

// The layout is side 0, side 1, draw counters, value adjustments. Within a side, the place
// `kAvatar` is parsed under the looser avatar rule.
bool parse_field(const Value& snapshot, const Tables& tables, Board* out, std::string* why) {
    if (!snapshot.is_array() || snapshot.size() < 4) return fail(why, "a malformed field snapshot");
    Board b;
    for (int s = 0; s < kSides; ++s) {
        const Value& side = snapshot[static_cast<std::size_t>(s)];
        if (!side.is_array() || side.size() < static_cast<std::size_t>(kPlaces))
            return fail(why, "side " + std::to_string(s) + " of the snapshot has not four places");
        for (int p = 0; p < kPlaces; ++p)
            if (!parse_cell(side[static_cast<std::size_t>(p)], p == kAvatar, tables, &b.at(s, p), why)) return false;
    }
    if (!read_pair(snapshot[2], &b.draw) || !read_pair(snapshot[3], &b.adjust))
        return fail(why, "the snapshot's draw counters or value adjustments are malformed");
    *out = b;
    return true;
}

bool parse_plan(const Value& message, const Tables& tables, PlanRecord* out, std::string* why) {
    if (!message.is_array() || message.size() < 8) return fail(why, "a short plan request");
    PlanRecord r;
    if (!parse_field(message[1], tables, &r.field, why)) return false;
    const Value& state = message[2];
    // Element 6 is not read below but still counts towards the required length of 10.
    if (!state.is_array() || state.size() < 10) return fail(why, "a short side-state record");
    std::array<bool, kSides> available{};
    const Value& gem_available = state[8];
    if (!gem_available.is_array() || gem_available.size() < 2) return fail(why, "a malformed Jewel availability pair");
    // Read with `to_flag` rather than `read_pair`, whose number test would refuse true and false.
    available = {to_flag(gem_available[0]), to_flag(gem_available[1])};
    if (!read_pair(state[0], &r.mana) || !read_pair(state[1], &r.soul) || !read_pair(state[2], &r.gem_level) ||
        !read_pair(state[3], &r.deck_length) || !read_pair(state[4], &r.gem_cost) || !is_int(state[5]) ||
        !read_pair(state[7], &r.sapphire_monster) || !read_pair(state[9], &r.static_mana))
        return fail(why, "a malformed side-state record " + state.dump());
    r.now_turn = num(state[5]);
    r.gem_available = available;
    r.awake_enable = to_flag(message[3]);
    if (!read_targets(message[4], &r.gem_enable, "the Jewel target list", why)) return false;
    if (!message[5].is_array()) return fail(why, "the playable hand list is not a list");
    for (const Value& e : message[5]) {
        HandEntry entry;
        if (!read_hand_entry(e, tables, &entry, why)) return false;
        r.hand_enable.push_back(std::move(entry));
    }
    const Value& hands = message[6];
    // `read_card_list` gives no reason of its own, so one message covers both a malformed list and
    // an unknown card.
    if (!hands.is_array() || hands.size() < 2 || !read_card_list(hands[0], tables, true, &r.hand[0]) ||
        !read_card_list(hands[1], tables, true, &r.hand[1]))
        return fail(why, "the two hands are malformed or name unknown cards");
    if (!message[7].is_array()) return fail(why, "the monster costs are not a list");
    for (const Value& m : message[7]) {
        if (!m.is_array() || m.size() < 3 || !is_int(m[0]) || !is_int(m[1]) || !is_int(m[2]) ||
            !tables.known_card(to_int(m[0])))
            return fail(why, "a bad monster cost " + m.dump());
        r.monster_cost.push_back({to_int(m[0]), to_int(m[1]), to_int(m[2])});
    }
    *out = std::move(r);
    return true;
}

bool parse_effect(const Value& message, EffectRecord* out, std::string* why) {
    if (!message.is_array() || message.size() < 9) return fail(why, "an effect request without its pending effect");
    const Value& e = message[8];
    if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_number_integer())
        return fail(why, "a malformed pending effect " + e.dump());
    const long long cell = e[1].get<long long>();
    // The avatar place is accepted as a source, though `use_effect_card` then treats the ability
    // as having no source cell. The ability number is not checked here; one without a case there
    // changes nothing before the death check.
    if (cell < 0 || cell >= kPlaces) return fail(why, "a pending effect with source cell " + std::to_string(cell));
    *out = {to_int(e[0]), static_cast<std::int32_t>(cell)};
    return true;
}

}  // namespace kolvex::worker::requests
