#pragma once
// Rules on the shape of the save record: its first values at registration and the repair every
// start applies once the login has been merged (16 decks, count lists as long as the card table).
// Pure functions over the record value; S_d::save_data and S_d::write_record store the results.
#include <string>

#include "platform/value.h"

namespace kolvex {

class Save_record {
public:
    static constexpr int kDecks = 16;

    // The starter deck's copy counts for a card table of card_count cards (2 copies of each
    // starter card, 1 of card 29).
    static Value starter_counts(int card_count);
    // The whole first record of a registration.
    static Value first_record(const std::string& id, const std::string& player_name, double version,
                              int card_count);
    // Appends eight empty decks when "deck" does not hold 16 (and more while it holds fewer), pads
    // every deck's count list and "card" with zeros to card_count entries. Values of the wrong
    // shape are replaced by their first values and logged. True when anything changed.
    static bool repair(Value& record, int card_count);
};

}  // namespace kolvex
