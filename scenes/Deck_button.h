#pragma once
// Deck_button: one deck tile of the battle tab (the current deck on a page, or a slot of the deck
// chooser). The pictures are one batch that make() clears and refills from the saved deck record;
// the deck name is a glyph line above it. The tile is 176 x 80 with its pivot at the centre. A tile
// of a deck that is not complete is darkened and takes no touches.
#include <memory>

#include "utls/New_Sprite.h"

namespace kolvex {

class Mozi;

class Deck_button : public New_Sprite {
public:
    static constexpr double width = 176;
    static constexpr double height = 80;

    // `now`: the tile is the page's button that opens the chooser ("t_change_deck" in place of
    // "t_selected").
    explicit Deck_button(int number, bool now = false);

    // Redraws the tile for a slot (0-15) from the save record.
    void make(int number, bool now);
    // Whether the saved deck in that slot is complete.
    static bool deck_check(int number);

    int number = 0;
    bool now = false;
    bool complete = false;
    bool selected = false;  // it carries "t_selected"

private:
    std::shared_ptr<platform::MeshBatch> batch_;
    std::shared_ptr<Mozi> deck_name_;
};

}  // namespace kolvex
