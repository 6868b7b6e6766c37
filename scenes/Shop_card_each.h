#pragma once
// shop::Card_each: one cell of the shop's single-card list: the card at half size over two small
// plates with its gold price (left) and its crystal price (right). to_black(0) darkens a card
// already owned twice and writes "w_already_have" over it; to_black(1) darkens a card neither
// currency can pay and writes "w_ringo_short". Its position is the card's centre; a transparent
// plate the size of the cell takes its touches.
#include <memory>

#include "utls/Center_number.h"
#include "utls/New_Sprite.h"

namespace kolvex {
class Card;
namespace shop {

class Card_each : public New_Sprite {
public:
    explicit Card_each(int cell = 0);

    // Draws the card at this catalogue position.
    void make_card(int position);
    void to_black(int kind);

    std::shared_ptr<Center_number> c_number;    // crystal price
    std::shared_ptr<Center_number> c_number_1;  // gold price
    int card_number = 0;
    int set_number = 0;
    bool cant_buy = false;
    int page = 0;
    std::shared_ptr<Card> card;
    int position = -1;
};

}  // namespace shop
}  // namespace kolvex
