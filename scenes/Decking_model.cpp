/*
 * Holds one deck as a working copy and moves card copies between it and the collection under the
 * deck rules. load fills the owned counts and the sixteen slots, then make_deck copies the current
 * slot into the working arrays. add, remove, deck_exclude and reset change only that working
 * state, and can_add consults the same totals and colour list. Saving is separate: written_deck,
 * copied_deck and renamed_deck update sort_deck and return a new value for the caller to store.
 * Working counts go by catalogue position, stored ones by card id, so both directions pass through
 * position_of.
 */
#include "scenes/Decking_model.h"

#include <algorithm>

#include "core/NumberText.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

// An object with static lifetime, so gem_colour can return a reference even for an index outside
// the Jewel table.
const std::string kNone;

Value empty_record() { return Value::array({-1, Value::array(), ""}); }

// The stored "deck" list with at least the sixteen slots (extra decks kept as they are).
Value decks_of(const Value& stored) {
    Value decks = stored.is_array() ? stored : Value::array();
    while (decks.size() < static_cast<std::size_t>(Decking_model::deck_slots)) decks.push_back(empty_record());
    return decks;
}

}  // namespace

int Deck_slot::total() const {
    int sum = 0;
    for (int n : counts) sum += n;
    return sum;
}

// Bars 8 and 9 can reach larger totals, so they are halved, rounding up, before the cap at 7: a
// count of 5 draws level 3, and 13 or more draws level 7.
int Mana_bars::level(int bar) const {
    const int n = counter[bar];
    const int raw = bar < 8 ? n : (n + 1) / 2;
    return std::min(raw, 7);
}

Decking_model::Decking_model(std::vector<Deck_card> cards, std::vector<std::string> gem_colours)
    : cards_(std::move(cards)), gem_colours_(std::move(gem_colours)) {
    // Builds the reverse table from id to position. Unused ids stay -1: cards with ids 0 and 3
    // give {0, -1, -1, 1}. A negative id gets no entry, and if two cards share an id the later
    // position wins.
    for (std::size_t p = 0; p < cards_.size(); ++p) {
        const int id = cards_[p].id;
        if (id < 0) continue;
        if (static_cast<std::size_t>(id) >= position_of_id_.size()) position_of_id_.resize(static_cast<std::size_t>(id) + 1, -1);
        position_of_id_[static_cast<std::size_t>(id)] = static_cast<int>(p);
    }
    const std::size_t n = cards_.size();
    sort_card.assign(n, 0);
    deck_maisu_A.assign(n, 0);
    book_maisu_A.assign(n, 0);
    sort_deck.assign(deck_slots, Deck_slot{-1, std::vector<int>(n, 0), ""});
}

Decking_model Decking_model::from_tables(const Value& card_data_sort, const Value& card_data_number,
                                         const Value& gem_data) {
    using card_rules::cell_int;
    using card_rules::cell_text;
    std::vector<Deck_card> cards;
    const std::size_t n = card_data_sort.is_array() ? card_data_sort.size() : 0;
    for (std::size_t p = 0; p < n; ++p) {
        const Value& row = card_data_sort[p];
        Deck_card c;
        // A card without an entry in the number table takes its own position as its id.
        c.id = card_data_number.is_array() && p < card_data_number.size() ? NumberText::value_to_int(card_data_number[p])
                                                                         : static_cast<int>(p);
        c.colour = cell_text(row, card_column::color);
        c.spell = cell_text(row, card_column::type) == "spell";
        c.cost = cell_int(row, card_column::cost);
        c.soul = cell_int(row, card_column::soul);
        c.doll = cell_int(row, card_column::doll) != 0;
        c.rarity = cell_int(row, card_column::rarity);
        cards.push_back(std::move(c));
    }
    std::vector<std::string> gems;
    if (gem_data.is_array())
        for (const Value& row : gem_data) gems.push_back(cell_text(row, 2));
    return Decking_model(std::move(cards), std::move(gems));
}

const std::string& Decking_model::gem_colour(int gem) const {
    if (gem < 0 || gem >= static_cast<int>(gem_colours_.size())) return kNone;
    return gem_colours_[static_cast<std::size_t>(gem)];
}

int Decking_model::position_of(int id) const {
    if (id < 0 || id >= static_cast<int>(position_of_id_.size())) return -1;
    return position_of_id_[static_cast<std::size_t>(id)];
}

std::vector<std::string> Decking_model::load(const Value& deck, const Value& deck_number, const Value& owned_list,
                                             const Value& show_all_value) {
    std::vector<std::string> notes;
    const int n = positions();
    show_all = show_all_value.is_boolean() && show_all_value.get<bool>();
    if (!owned_list.is_array()) notes.push_back("\"card\" is not a list: nothing counts as owned");
    all_card_length = owned_list.is_array() ? static_cast<int>(owned_list.size()) : 0;
    // Owned counts must be ready before the decks are read, because each deck's copies are capped
    // by them below. An id past the end of the owned list counts as 0, and so does a negative
    // amount.
    for (int p = 0; p < n; ++p) {
        const int id = card(p).id;
        int owned = id < all_card_length ? NumberText::value_to_int(owned_list[static_cast<std::size_t>(id)]) : 0;
        sort_card[static_cast<std::size_t>(p)] = std::max(owned, 0);
    }

    if (!deck.is_array()) notes.push_back("\"deck\" is not a list: every deck starts empty");
    const std::size_t stored = deck.is_array() ? deck.size() : 0;
    if (stored > static_cast<std::size_t>(deck_slots))
        notes.push_back("\"deck\" holds " + std::to_string(stored) + " decks: only the first 16 are edited");
    for (int s = 0; s < deck_slots; ++s) {
        Deck_slot& slot = sort_deck[static_cast<std::size_t>(s)];
        // The slot is cleared first, so a missing or malformed record leaves an empty deck instead
        // of the one from an earlier load.
        slot = Deck_slot{-1, std::vector<int>(static_cast<std::size_t>(n), 0), ""};
        const std::string where = "deck " + std::to_string(s);
        if (static_cast<std::size_t>(s) >= stored) continue;
        const Value& record = deck[static_cast<std::size_t>(s)];
        if (!record.is_array() || record.size() < 3) {
            notes.push_back(where + " is malformed: it starts empty");
            continue;
        }
        // -2 stands for a value that is no integer. It draws a note, whereas a stored -1 is the
        // normal mark for no Jewel and passes silently.
        const int gem = record[0].is_number_integer() ? record[0].get<int>() : -2;
        if (gem >= 0 && gem < static_cast<int>(gem_colours_.size())) {
            slot.gem = gem;
        } else if (gem != -1) {
            notes.push_back(where + " names an unknown Jewel: it has none");
        }
        if (record[2].is_string()) slot.name = record[2].get<std::string>();
        const Value& counts = record[1];
        if (!counts.is_array()) {
            notes.push_back(where + " has no list of copies: it starts empty");
            continue;
        }
        // An empty list is what empty_record writes for an unused slot, so it earns no length
        // note.
        if (!counts.empty() && counts.size() != static_cast<std::size_t>(id_length()))
            notes.push_back(where + " holds " + std::to_string(counts.size()) + " counts for " +
                            std::to_string(id_length()) + " cards: read as " + std::to_string(id_length()));
        // The stored index is a card id and has to be translated to a position. Zero counts are
        // skipped before the lookup, so padding for unknown ids makes no notes.
        for (std::size_t id = 0; id < counts.size(); ++id) {
            const int copies = NumberText::value_to_int(counts[id]);
            if (copies == 0) continue;
            const int p = position_of(static_cast<int>(id));
            if (p < 0) {
                notes.push_back(where + " holds unknown card " + std::to_string(id) + ": dropped");
                continue;
            }
            const int owned = sort_card[static_cast<std::size_t>(p)];
            // Copies are held between 0 and the owned amount: 3 stored with 2 owned keeps 2, and
            // -1 stored keeps 0.
            int kept = std::max(copies, 0);
            if (kept > owned) kept = owned;
            if (kept != copies)
                notes.push_back(where + " holds " + std::to_string(copies) + " copies of card " + std::to_string(id) +
                                ", " + std::to_string(owned) + " owned: " + std::to_string(kept) + " kept");
            slot.counts[static_cast<std::size_t>(p)] = kept;
        }
    }

    const bool number_ok = deck_number.is_number_integer() && deck_number.get<int>() >= 0 &&
                           deck_number.get<int>() < deck_slots;
    // A null deck number opens slot 0 without a note, since nothing was stored to repair.
    if (!number_ok && !deck_number.is_null()) notes.push_back("\"deck_number\" is not a slot: slot 0 opens");
    now_deck = number_ok ? deck_number.get<int>() : 0;
    limit_A.assign(filter_flags, true);
    // Comes last because it reads now_deck, sort_deck and sort_card, all set above.
    make_deck();
    return notes;
}

// Splits the owned copies between deck and collection: 3 owned with 2 in the deck leaves 1 to add.
// The total and color_A are recomputed from the slot, so whatever was in the working arrays is
// lost.
void Decking_model::make_deck() {
    const Deck_slot& slot = sort_deck[static_cast<std::size_t>(now_deck)];
    deck_maisu_A = slot.counts;
    now_gem = slot.gem;
    deck_maisu = 0;
    for (int p = 0; p < positions(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        book_maisu_A[i] = card(p).rarity < 0 ? -1 : sort_card[i] - deck_maisu_A[i];
        deck_maisu += deck_maisu_A[i];
    }
    color_count(true);
}

// Walks the catalogue in order and takes each new colour once, stopping at two. Grey cards are
// passed over, as they do not use up a colour. A colour introduced by a soul card moves to the
// front.
std::vector<std::string> Decking_model::color_count_of(const std::vector<int>& counts) const {
    std::vector<std::string> list;
    std::string soul;
    for (int p = 0; p < positions() && p < static_cast<int>(counts.size()); ++p) {
        const Deck_card& c = card(p);
        if (counts[static_cast<std::size_t>(p)] == 0 || !c.colour_card()) continue;
        if (std::find(list.begin(), list.end(), c.colour) != list.end()) continue;
        list.push_back(c.colour);
        if (c.soul_card()) soul = c.colour;
        if (list.size() == 2) break;
    }
    if (!soul.empty()) {
        // The search cannot fail: `soul` is set just after the same colour was pushed.
        list.erase(std::find(list.begin(), list.end(), soul));
        list.insert(list.begin(), soul);
    }
    return list;
}

// With `on` true the result also replaces color_A, the list can_add checks; with false the deck is
// inspected without touching that state.
std::vector<std::string> Decking_model::color_count(bool on) {
    std::vector<std::string> list = color_count_of(deck_maisu_A);
    if (on) color_A = list;
    return list;
}

std::string Decking_model::soul_colour() const {
    for (int p = 0; p < positions(); ++p) {
        const Deck_card& c = card(p);
        if (deck_maisu_A[static_cast<std::size_t>(p)] != 0 && c.colour_card() && c.soul_card()) return c.colour;
    }
    return "";
}

// Count limits come first, then colours. Grey cards skip the colour rules. Once two colours are in
// color_A a third is refused, and a coloured soul card must also match the Jewel or, with no Jewel
// set, the soul colour already in the deck. add does not repeat these tests.
bool Decking_model::can_add(int p) const {
    const auto i = static_cast<std::size_t>(p);
    const Deck_card& c = card(p);
    if (deck_maisu >= deck_maisu_limit) return false;
    if (deck_maisu_A[i] >= same_card_limit) return false;
    if (book_maisu_A[i] <= 0) return false;
    if (!c.colour_card()) return true;
    if (color_A.size() >= 2 && std::find(color_A.begin(), color_A.end(), c.colour) == color_A.end()) return false;
    if (!c.soul_card()) return true;
    if (now_gem >= 0) return c.colour == gem_colour(now_gem);
    const std::string soul = soul_colour();
    return soul.empty() || c.colour == soul;
}

// Flags 0 to 5 are colours in the order of this table, 6 to 13 are costs. Cost 0 or 1 uses flag 6,
// cost 5 uses 7 + 5 - 2 = 10, and 8 or more uses 13. A card needs both its colour and its cost
// flag on.
bool Decking_model::passes(const std::vector<bool>& flags, int p) const {
    static const char* const colours[6] = {"yellow", "blue", "red", "green", "purple", "grey"};
    const Deck_card& c = card(p);
    for (int f = 0; f < 6; ++f)
        if (!flags[static_cast<std::size_t>(f)] && c.colour == colours[f]) return false;
    const int cost_flag = c.cost <= 1 ? 6 : c.cost >= 8 ? 13 : 7 + c.cost - 2;
    return flags[static_cast<std::size_t>(cost_flag)];
}

bool Decking_model::listed(int p) const {
    const auto i = static_cast<std::size_t>(p);
    // Only -1 hides a card here. A count of 0 means all owned copies are in the deck, and such a
    // card stays listed.
    if (book_maisu_A[i] == -1) return false;
    if (sort_card[i] == 0 && !show_all) return false;
    return check_limited(p);
}

// Counts different cards, not copies, and ignores show_all, so it can be lower than the number of
// cards in the pane.
int Decking_model::card_count() const {
    int kinds = 0;
    for (int p = 0; p < positions(); ++p)
        if (sort_card[static_cast<std::size_t>(p)] != 0 && check_limited(p)) ++kinds;
    return kinds;
}

Mana_bars Decking_model::mana_curve() const {
    Mana_bars bars;
    for (int p = 0; p < positions(); ++p) {
        const int n = deck_maisu_A[static_cast<std::size_t>(p)];
        if (n == 0) continue;
        const Deck_card& c = card(p);
        // Cost 5 goes to bar 4, and costs of 8 and up share bar 7. The two bars filled below
        // overlap these, so the ten counters do not sum to the deck size. Two copies with soul
        // cost 3 add 6 to bar 9.
        const int bar = c.cost <= 1 ? 0 : c.cost >= 8 ? 7 : c.cost - 1;
        bars.counter[bar] += n;
        if (!c.soul_card() && !c.doll && !c.spell) bars.counter[8] += n;
        if (c.soul_card()) bars.counter[9] += n * c.soul;
    }
    return bars;
}

// Moves one copy across, so deck and book counts keep the same sum. The colour is appended instead
// of recounted, which leaves the existing order of color_A alone.
bool Decking_model::add(int p) {
    const auto i = static_cast<std::size_t>(p);
    ++deck_maisu_A[i];
    --book_maisu_A[i];
    ++deck_maisu;
    const std::string& colour = card(p).colour;
    if (card(p).colour_card() && std::find(color_A.begin(), color_A.end(), colour) == color_A.end())
        color_A.push_back(colour);
    return complete();
}

void Decking_model::remove(int p) {
    const auto i = static_cast<std::size_t>(p);
    if (deck_maisu_A[i] <= 0) return;
    --deck_maisu_A[i];
    ++book_maisu_A[i];
    --deck_maisu;
    // A full recount is needed, since taking out the last copy of a colour frees its place for
    // another one.
    color_count(true);
}

// Returns whole stacks of coloured soul cards that do not match the new Jewel; grey soul cards and
// ordinary cards stay. Colours are recounted once after the loop, when the counts are final.
bool Decking_model::deck_exclude(int gem) {
    now_gem = gem;
    const std::string& colour = gem_colour(gem);
    bool any = false;
    for (int p = 0; p < positions(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        const Deck_card& c = card(p);
        if (deck_maisu_A[i] == 0 || !c.soul_card() || !c.colour_card() || c.colour == colour) continue;
        book_maisu_A[i] += deck_maisu_A[i];
        deck_maisu -= deck_maisu_A[i];
        deck_maisu_A[i] = 0;
        any = true;
    }
    color_count(true);
    return any;
}

// Empties the working copy alone. sort_deck keeps the slot as last stored, so make_deck can still
// bring it back.
void Decking_model::reset() {
    now_gem = -1;
    color_A.clear();
    deck_maisu = 0;
    for (int p = 0; p < positions(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        deck_maisu_A[i] = 0;
        book_maisu_A[i] = card(p).rarity < 0 ? -1 : sort_card[i];
    }
}

namespace {

Value counts_by_id(const Decking_model& m, const std::vector<int>& counts) {
    // The longer of the two lengths is used, so the list covers the whole owned list even where
    // the catalogue has no card. With 10 owned entries and an id_length of 8, ids 8 and 9 are
    // written as 0.
    const int length = std::max(m.all_card_length, m.id_length());
    Value list = Value::array();
    for (int id = 0; id < length; ++id) {
        const int p = m.position_of(id);
        list.push_back(p < 0 ? 0 : counts[static_cast<std::size_t>(p)]);
    }
    return list;
}

}  // namespace

std::string Decking_model::stored_name(const Value& stored, int slot) {
    if (!stored.is_array() || slot < 0 || static_cast<std::size_t>(slot) >= stored.size()) return "";
    const Value& record = stored[static_cast<std::size_t>(slot)];
    if (!record.is_array() || record.size() < 3 || !record[2].is_string()) return "";
    return record[2].get<std::string>();
}

// The name is taken from the stored value, so saving the cards cannot overwrite a stored name with
// an older one held in memory. sort_deck is updated in the same call, but the caller still has to
// store the returned list.
Value Decking_model::written_deck(const Value& stored) {
    Value decks = decks_of(stored);
    const std::string name = stored_name(stored, now_deck);
    decks[static_cast<std::size_t>(now_deck)] = Value::array({now_gem, counts_by_id(*this, deck_maisu_A), name});
    Deck_slot& slot = sort_deck[static_cast<std::size_t>(now_deck)];
    slot.gem = now_gem;
    slot.counts = deck_maisu_A;
    slot.name = name;
    return decks;
}

Value Decking_model::copied_deck(const Value& stored, int from, int to) {
    if (from == to) return Value();
    Value decks = decks_of(stored);
    // The source is the slot in sort_deck, so unsaved edits in the working arrays are not copied.
    // Copying onto now_deck likewise leaves those arrays unchanged until make_deck runs.
    const Deck_slot& source = sort_deck[static_cast<std::size_t>(from)];
    const std::string name = stored_name(stored, from);
    decks[static_cast<std::size_t>(to)] = Value::array({source.gem, counts_by_id(*this, source.counts), name});
    Deck_slot copy = source;
    copy.name = name;
    sort_deck[static_cast<std::size_t>(to)] = copy;
    return decks;
}

Value Decking_model::renamed_deck(const Value& stored, int slot, const std::string& name) {
    if (name.empty()) return Value();
    Value decks = decks_of(stored);
    Value& record = decks[static_cast<std::size_t>(slot)];
    // A well-formed record has just its name replaced, keeping Jewel and counts as stored. A
    // malformed one is rebuilt from the repaired slot first, so that index 2 exists.
    if (!record.is_array() || record.size() < 3) {
        const Deck_slot& s = sort_deck[static_cast<std::size_t>(slot)];
        record = Value::array({s.gem, counts_by_id(*this, s.counts), ""});
    }
    record[2] = name;
    sort_deck[static_cast<std::size_t>(slot)].name = name;
    return decks;
}

std::string Decking_model::start_name(const std::string& name, int slot, bool english) {
    if (!name.empty()) return name;
    // Slots count from 0 but are shown from 1, so slot 0 in English gives "Deck No1".
    return (english ? std::string("Deck No") : std::string("デッキ\u3000ナンバー")) + std::to_string(slot + 1);
}

// Takes the flags as an argument, so a filter can be tried without changing limit_A. A result of 0
// may mean either position 0 or no match.
int Decking_model::first_listed(const std::vector<bool>& flags) const {
    for (int p = 0; p < positions(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (book_maisu_A[i] == -1) continue;
        if ((sort_card[i] != 0 || show_all) && passes(flags, p)) return p;
    }
    return 0;
}

}  // namespace kolvex
