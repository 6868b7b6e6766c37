#pragma once
// The battle facts the hand-card cost rules read for one side, gathered from the battle state.
// Card::hand_context() returns them for one card; the settle, which redraws every hand card, keeps
// one record per side and refills it in place, so a settle allocates nothing for them.
#include <array>
#include <string>
#include <vector>

#include "utls/card_rules.h"

namespace kolvex {

class Card;

// Refills `ctx` for a hand card of `side` (0 or 1), reusing the storage of its destroyed list. With
// `read_before`, a record refilled earlier in the same settle, its destroyed list is copied instead
// of read again (nothing in between may change the battle's destroyed list).
void read_hand_facts(int side, card_rules::HandContext& ctx, const card_rules::HandContext* read_before = nullptr);

// What the settle's last redraw of one hand card read and left on it. The settle keeps one per
// hand slot: a card whose redraw would read the same as last time, and which still holds what that
// redraw left (its values and the numbers shown), is left alone, as the redraw would change
// nothing (no value, no picture, no tween). Only cards whose cost rules read no battle facts and
// that carry no value changes are kept; any other card is redrawn at every settle.
class Hand_redraw {
public:
    // Whether redrawing `card` (its cost codes already refilled) would change nothing.
    bool unchanged(const Card& card) const;
    // Notes what the redraw just done on `card` left, or forgets the slot when the card's redraw
    // reads more than the card.
    void note(const Card& card);

private:
    struct Shown {
        int number = 0;
        std::string colour;
    };
    const Card* card_ = nullptr;  // null: nothing kept
    std::string type_;
    int cost_default_ = 0, attack_default_ = 0, health_default_ = 0;
    std::vector<int> cost_change_;
    std::vector<int> skill_;
    int cost_ = 0, attack_ = 0, health_ = 0;
    bool shown_ = false;  // the card's numbers were drawn (a board shows them)
    std::array<Shown, 3> numbers_{};  // cost, attack, health as drawn
};

}  // namespace kolvex
