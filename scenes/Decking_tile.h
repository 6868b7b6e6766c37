#pragma once
// Deck_tile: one tile of the deck list, drawing a slot as last stored: Jewel, colour bands and
// copies from the editor's catalogue copy (Decking_model::sort_deck, read at every make), the name
// from the save record. Its origin is its centre; 172 x 80.
#include <memory>
#include <string>

#include "utls/New_Sprite.h"

namespace kolvex {
class Decking_model;
class Slash_number;

class Deck_tile : public New_Sprite {
public:
    static constexpr double tile_width = 172;
    static constexpr double tile_height = 80;

    explicit Deck_tile(const Decking_model& decks);
    // Redraws the tile for `slot` (0-15) with the stored name; selected marks the deck being edited.
    void make(int slot, bool selected, const std::string& stored_name);

    int slot = 0;
    bool selected = false;
    std::shared_ptr<New_Sprite> batch;  // every picture of the tile
    std::shared_ptr<Slash_number> number;
    // The band pictures drawn last (for tests): "deck_back_color" or "deck_back_color_2".
    std::string band;

private:
    const Decking_model& decks_;
};

}  // namespace kolvex
