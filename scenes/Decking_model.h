#pragma once
// Decking_model: the deck editor's state and deck rules, with no display. The editor screen
// (Decking) owns one and reads it to draw its panes; every list here is indexed by catalogue
// position p (the order of S_d::card_data_sort), never by card id.
//
// Contract: load() takes the stored values as they are and repairs what would break the rules
// (logged through the returned notes, nothing is written back by the load). The write helpers
// return the new stored value of a key, built from a fresh copy of the stored one, so slots and
// decks the editor does not show (a seventeenth deck and beyond) stay as they were stored.
// Owned copies ("card") are read only: no operation here ever changes them.
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex {

// What the deck rules read of one card row.
struct Deck_card {
    int id = 0;
    std::string colour;  // "yellow", "blue", "red", "green", "purple" or "grey"
    bool spell = false;
    int cost = 0;
    int soul = 0;  // soul cost, 0 for none
    bool doll = false;
    int rarity = 0;  // negative: never listed

    bool soul_card() const { return soul != 0; }
    bool colour_card() const { return colour != "grey"; }
};

// One of the sixteen decks with its counts by catalogue position.
struct Deck_slot {
    int gem = -1;
    std::vector<int> counts;
    std::string name;
    int total() const;
};

// The ten bars of the mana curve: 0-7 copies by cost, 8 plain monsters, 9 soul points.
struct Mana_bars {
    int counter[10] = {};
    // The picture level drawn for a bar (0 draws nothing).
    int level(int bar) const;
};

class Decking_model {
public:
    static constexpr int deck_maisu_limit = 25;
    static constexpr int same_card_limit = 2;
    static constexpr int deck_slots = 16;
    static constexpr int filter_flags = 14;
    static constexpr int empty_cell = 999;

    // cards in catalogue order; gem_colours the colour of each Jewel row.
    Decking_model(std::vector<Deck_card> cards, std::vector<std::string> gem_colours);

    // The tables as S_d holds them (card_data_sort rows, card_data_number ids, gem_data rows).
    static Decking_model from_tables(const Value& card_data_sort, const Value& card_data_number,
                                     const Value& gem_data);

    // Builds the working copies from the stored values and loads slot deck_number. Returns one
    // note per repair (bad deck shape, unknown Jewel, unknown card numbers, counts above owned,
    // more than sixteen decks, a deck number outside 0-15).
    std::vector<std::string> load(const Value& deck, const Value& deck_number, const Value& card,
                                  const Value& show_all);

    // ---- state (the editor's fields) -------------------------------------------------------------
    int now_deck = 0;
    int now_gem = -1;
    int all_card_length = 0;
    std::vector<int> sort_card;     // owned copies by position
    std::vector<Deck_slot> sort_deck;  // the sixteen decks as last stored (repaired)
    std::vector<int> deck_maisu_A;  // copies in the deck being edited
    std::vector<int> book_maisu_A;  // copies left to add; -1 never listed
    int deck_maisu = 0;
    std::vector<std::string> color_A;
    std::vector<bool> limit_A = std::vector<bool>(filter_flags, true);
    bool show_all = false;  // the stored "show_all" as the listing rule reads it

    int positions() const { return static_cast<int>(cards_.size()); }
    const Deck_card& card(int p) const { return cards_[static_cast<std::size_t>(p)]; }
    const std::string& gem_colour(int gem) const;
    // One more than the highest card id of the catalogue.
    int id_length() const { return static_cast<int>(position_of_id_.size()); }
    // Catalogue position of a card id, -1 for an id without one.
    int position_of(int id) const;

    // ---- rules -----------------------------------------------------------------------------------
    // Loads slot now_deck from sort_deck (drops unsaved edits).
    void make_deck();
    // The colour list of a deck's counts (soul colour first).
    std::vector<std::string> color_count_of(const std::vector<int>& counts) const;
    std::vector<std::string> color_count(bool on);
    // The deck's soul colour ("" when it holds no coloured soul card).
    std::string soul_colour() const;
    // The addability rule: false when the card at p is black.
    bool can_add(int p) const;
    bool check_limited(int p) const { return passes(limit_A, p); }
    bool passes(const std::vector<bool>& flags, int p) const;
    // The listing rule of the collection pane.
    bool listed(int p) const;
    // Owned kinds passing the filter.
    int card_count() const;
    Mana_bars mana_curve() const;

    // ---- edits -----------------------------------------------------------------------------------
    // One copy into the deck (the caller checked can_add). True when the deck became complete and
    // was therefore saved (the caller writes written_deck() and "deck_number").
    bool add(int p);
    void remove(int p);
    // Sets the Jewel and sends soul cards of other colours back. True when any card went back.
    bool deck_exclude(int gem);
    void reset();
    bool complete() const { return now_gem >= 0 && deck_maisu == deck_maisu_limit; }

    // ---- stored values ---------------------------------------------------------------------------
    // "deck" with slot now_deck rewritten from the working copy, and sort_deck kept equal to it.
    Value written_deck(const Value& stored);
    // "deck" with slot `to` a copy of slot `from` (Jewel and copies as repaired, name as stored).
    Value copied_deck(const Value& stored, int from, int to);
    // "deck" with the name of slot `slot` set (an empty name changes nothing: returns null).
    Value renamed_deck(const Value& stored, int slot, const std::string& name);
    // The name input's start text for a slot.
    static std::string start_name(const std::string& name, int slot, bool english);
    // The stored name of a slot ("" when absent).
    static std::string stored_name(const Value& stored, int slot);
    // The first position of a listed card passing `flags` (0 when none).
    int first_listed(const std::vector<bool>& flags) const;

private:
    std::vector<Deck_card> cards_;
    std::vector<std::string> gem_colours_;
    std::vector<int> position_of_id_;
};

}  // namespace kolvex
