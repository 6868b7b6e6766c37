#pragma once
// A small catalogue for the deck rules: twenty cards at catalogue positions 0-19 (card id =
// position + 10; ids 0-9 have no position), the five Jewels, and the stored values of a player
// owning three copies of most cards.
#include <string>
#include <vector>

#include "platform/value.h"
#include "scenes/Decking_model.h"

namespace kolvex::test {

enum Pos : int {
    yellow_1 = 0,    // cost 1
    blue_2,          // cost 2
    blue_soul,       // soul 1, cost 3
    red_2,           // cost 2
    red_soul,        // soul 2, cost 4
    green_soul,      // soul 1, cost 5
    green_9,         // cost 9
    purple_unowned,  // cost 3, none owned
    grey_soul,       // soul 1, cost 2
    grey_spell,      // spell, cost 1
    yellow_hidden,   // rarity -1, two owned
    red_doll,        // doll, cost 6
    grey_first,      // eight plain grey cards of cost 2 to 9, positions 12-19
    world_size = grey_first + 8
};

inline Decking_model deck_world() {
    auto c = [](int p, const char* colour, int cost, int soul = 0, bool spell = false, bool doll = false,
                int rarity = 1) { return Deck_card{p + 10, colour, spell, cost, soul, doll, rarity}; };
    return Decking_model({c(0, "yellow", 1), c(1, "blue", 2), c(2, "blue", 3, 1), c(3, "red", 2), c(4, "red", 4, 2),
                          c(5, "green", 5, 1), c(6, "green", 9), c(7, "purple", 3), c(8, "grey", 2, 1),
                          c(9, "grey", 1, 0, true), c(10, "yellow", 1, 0, false, false, -1),
                          c(11, "red", 6, 0, false, true), c(12, "grey", 2), c(13, "grey", 3), c(14, "grey", 4),
                          c(15, "grey", 5), c(16, "grey", 6), c(17, "grey", 7), c(18, "grey", 8), c(19, "grey", 9)},
                         {"yellow", "blue", "red", "green", "purple"});
}

constexpr int world_ids = 30;

// Owned copies by card id.
inline Value owned_cards() {
    Value card = Value::array();
    for (int id = 0; id < world_ids; ++id) card.push_back(id < 10 ? 0 : 3);
    card[10 + purple_unowned] = 0;
    card[10 + yellow_hidden] = 2;
    return card;
}

// A stored deck record from copies by position.
inline Value record(int gem, const std::vector<std::pair<int, int>>& copies, const std::string& name = "") {
    Value counts = Value::array();
    for (int id = 0; id < world_ids; ++id) counts.push_back(0);
    for (auto [p, n] : copies) counts[static_cast<std::size_t>(p + 10)] = n;
    return Value::array({gem, counts, name});
}

inline Value sixteen(Value first = record(-1, {})) {
    Value decks = Value::array({first});
    while (decks.size() < 16) decks.push_back(record(-1, {}));
    return decks;
}

}  // namespace kolvex::test
