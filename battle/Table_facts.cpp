/*
 * Turns the json skill and card tables into plain vectors, one set per thread. The accessors go
 * through current(), which compares table versions and has read_again() refill the vectors when
 * they differ. An id outside the tables gets a default or null instead of an out-of-range read.
 */
#include "battle/Table_facts.h"

#include <cstdint>

#include "battle/Rules_names.h"
#include "core/S_d.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {

struct Facts {
    std::vector<int> timing;
    std::vector<int> ability;
    std::vector<Table_facts::Card> cards;
};

// S_d::tables_version() the facts were read at; 0: never read. The readers reach the facts through
// a plain per-thread pointer, so a call costs no per-thread set-up test; the owner is reached only
// when the tables are read again.
constinit thread_local std::uint64_t facts_version = 0;
// Null until the first read. current() dereferences it once the versions match, so a real table
// version must never be 0.
constinit thread_local const Facts* facts_read = nullptr;

Facts& facts_owner() {
    thread_local Facts facts;
    return facts;
}

// Tests the cell itself so that a missing number gives -1 and stays distinct from an ability
// numbered 0.
int ability_of(const Value& row) {
    if (!row.is_array() || row.size() <= skill_column::ability || !row[skill_column::ability].is_number()) return -1;
    return card_rules::cell_int(row, skill_column::ability);
}

// Skills are read before cards, because a card's blessing flag and first ability are looked up in
// the skill vectors. assign() resets old entries, so nothing survives from the previous tables,
// and a table that is not an array leaves its vectors empty.
void read_tables(Facts& f) {
    const Value& skills = S_d::skill_data();
    const std::size_t n_skills = skills.is_array() ? skills.size() : 0;
    f.timing.assign(n_skills, 0);
    f.ability.assign(n_skills, -1);
    for (std::size_t i = 0; i < n_skills; ++i) {
        f.timing[i] = card_rules::cell_int(skills[i], skill_column::timing);
        f.ability[i] = ability_of(skills[i]);
    }
    const Value& cards = S_d::card_data();
    const std::size_t n_cards = cards.is_array() ? cards.size() : 0;
    f.cards.assign(n_cards, Table_facts::Card{});
    for (std::size_t i = 0; i < n_cards; ++i) {
        const Value& row = cards[i];
        Table_facts::Card& c = f.cards[i];
        // A malformed row keeps a default Card, so the index still equals the card number.
        if (!row.is_array()) continue;
        c.spell = row.size() > card_column::type && row[card_column::type].is_string() &&
                  row[card_column::type].get_ref<const std::string&>() == "spell";
        if (row.size() > card_column::skills && row[card_column::skills].is_array()) {
            const Value& list = row[card_column::skills];
            for (const Value& s : list) {
                if (!s.is_number_integer()) continue;
                const int id = s.get<int>();
                // The range test covers cards that name a skill the table does not hold. For
                // skills [3, 7] with timing[7] equal to blessing_timing, the card is a blessing,
                // while first_ability comes from skill 3.
                if (id >= 0 && static_cast<std::size_t>(id) < n_skills && f.timing[static_cast<std::size_t>(id)] == blessing_timing)
                    c.blessing = true;
            }
            // Only the first entry counts: if it is not an integer, first_ability stays -1 and
            // later entries are not tried.
            if (!list.empty() && list[0].is_number_integer()) {
                const int id = list[0].get<int>();
                c.first_ability = id >= 0 && static_cast<std::size_t>(id) < n_skills ? f.ability[static_cast<std::size_t>(id)] : -1;
            }
        }
        c.printed_health = card_rules::cell_int(row, card_column::health);
    }
}

[[gnu::noinline]] const Facts& read_again() {
    Facts& f = facts_owner();
    read_tables(f);
    // Recorded after the read, so if read_tables throws, the versions still differ and the next
    // call reads again.
    facts_version = S_d::tables_version();
    facts_read = &f;
    return f;
}

inline const Facts& current() {
    if (facts_version != S_d::tables_version()) [[unlikely]]
        return read_again();
    return *facts_read;
}

}  // namespace

int Table_facts::skill_timing(int skill_id) {
    const Facts& f = current();
    if (skill_id < 0 || static_cast<std::size_t>(skill_id) >= f.timing.size()) return 0;
    return f.timing[static_cast<std::size_t>(skill_id)];
}

int Table_facts::skill_ability(int skill_id) {
    const Facts& f = current();
    if (skill_id < 0 || static_cast<std::size_t>(skill_id) >= f.ability.size()) return -1;
    return f.ability[static_cast<std::size_t>(skill_id)];
}

const std::vector<int>& Table_facts::skill_timings() { return current().timing; }

const std::vector<Table_facts::Card>& Table_facts::cards() { return current().cards; }

// The pointer leads into this thread's vector, so use it before any call that may read the tables
// again.
const Table_facts::Card* Table_facts::card(int card_number) {
    const Facts& f = current();
    if (card_number < 0 || static_cast<std::size_t>(card_number) >= f.cards.size()) return nullptr;
    return &f.cards[static_cast<std::size_t>(card_number)];
}

}  // namespace kolvex
