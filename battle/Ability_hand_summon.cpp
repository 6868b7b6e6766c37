// Monsters put onto the board straight from a hand or a deck: the cards leave at once, fly to
// their cells and the summon follows 1.2 s later; a hand card keeps its current attack and health.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/battle_log.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double summon_after = 1.2;
constexpr double fade_seconds = 0.2;
}  // namespace

void Ability::monster_from_hand() {
    auto& list = B_d::monster_from_hand();
    const int local = B_d::player();
    const bool takes_local = std::any_of(list.begin(), list.end(), [local](const Triple& e) { return e[1] == local; });
    if (takes_local && bat.hand_touch_release) bat.hand_touch_release();
    std::array<bool, 2> left{};
    for (const auto& [card_id, side, cell] : list) {
        const int index = side == 0 || side == 1 ? B_d::detect_hand_card(card_id, side) : -1;
        if (index < 0 || cell < 0 || cell > 2) {
            battle_log("card " + std::to_string(card_id) + " to summon from the hand is not there; skipped");
            continue;
        }
        auto& hand = B_d::hand_A[side];
        std::shared_ptr<Card> card = hand[static_cast<std::size_t>(index)];
        hand.erase(hand.begin() + index);
        left[side] = true;
        summon_array.push_back(Value::array({card->card_number, side, cell, false, nullptr, nullptr, nullptr,
                                             Value::array({card->attack, card->health})}));
        const Place at = B_d::field_card_place_A[side][cell];
        card->x = at.x;
        card->y = at.y;
        wait(1.0, [this, card] { use_card(card); });
    }
    if (left[1 - local]) make_hand(1 - local);
    if (left[local]) make_hand(local);
    list.clear();
    wait(summon_after, [this] { summon_monster(); });
}

void Ability::monster_from_deck() {
    auto& list = B_d::monster_from_deck();
    for (const auto& [card_number, side, cell] : list) {
        if (side < 0 || side > 1 || cell < 0 || cell > 2) continue;
        auto& deck = B_d::deck()[side];
        const auto it = std::find(deck.begin(), deck.end(), card_number);
        if (it == deck.end()) {
            battle_log("card " + std::to_string(card_number) + " to summon from the deck is not there; skipped");
            continue;
        }
        deck.erase(it);  // the copy nearest the top
        summon_array.push_back(Value::array({card_number, side, cell, false}));
        auto card = std::make_shared<Card>(card_number, 1, false, side);
        wait(1.0, [this, card] { use_card(card); });
    }
    B_d::deck_rest_change();
    list.clear();
    wait(summon_after, [this] { summon_monster(); });
}

void Ability::use_card(std::shared_ptr<Card> card) {
    if (!card) return;
    wait(fade_seconds, [card] { card->remove_from_parent(true); });
}

void Ability::use_card_open(std::shared_ptr<Card> card) { use_card(std::move(card)); }

}  // namespace kolvex
