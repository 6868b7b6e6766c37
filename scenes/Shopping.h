#pragma once
// Shopping: the shop tab, built without arguments. This plain form shows the tab's heading.
// card_A holds the card views of the last pack opening (empty until a pack is opened); the home
// hub stops their particle emitters (Card::ps) before it disposes the shop.
#include <memory>
#include <vector>

#include "utls/New_Sprite.h"

namespace kolvex {

class Card;

class Shopping : public New_Sprite {
public:
    Shopping();

    std::vector<std::shared_ptr<Card>> card_A;
};

}  // namespace kolvex
