#pragma once
// The deck editor's card cell: one card of a pane with its copy counts. An upper cell (and the
// flying copy) shows the copies in the deck; a lower cell the copies left over the copies owned,
// and it turns black while the card cannot be added. Made once per visit and refilled by
// make_card, which replaces only the card view inside. Its origin is its top-left corner; the
// cell's content is 240 x 280 before the pane's scale of 0.5.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex {
class Card;
class Center_number;
class Slash_number;

namespace deck_editor {

class Card_each : public New_Sprite {
public:
    static constexpr double width = 240;
    static constexpr double height = 280;

    explicit Card_each(bool up, int set_number = 0);

    // Shows the card at catalogue position `num` (card id `id`): upper cells `bunshi` copies in the
    // deck, lower cells `bunshi` left over `bunbo` owned; then white.
    void make_card(int num, int id, int bunshi = 0, int bunbo = 0);
    // Marks the cell empty (card_number 999) and drops its card view.
    void clear();
    void to_white();
    void to_black();

    std::string position;  // "up" or "down"
    int card_number = 999;
    int set_number = 0;
    bool cant_add = false;
    std::shared_ptr<Card> card;
    std::shared_ptr<platform::Image> back;
    std::shared_ptr<platform::Image> black;
    std::shared_ptr<Center_number> c_number;
    std::shared_ptr<Slash_number> s_number;
};

}  // namespace deck_editor
}  // namespace kolvex
