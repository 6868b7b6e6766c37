// Monsters put onto the board straight from a hand or a deck: the cards leave at once, fly to
// their cells and the summon follows 1.2 s later; a hand card keeps its current attack and health.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "battle/battle_log.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double summon_after = 1.2;
constexpr double fade_seconds = 0.2;
constexpr double light_seconds = 0.1;
constexpr double used_shrink = 0.8;
constexpr double flight_seconds = 1.0;
constexpr double shrink_seconds = 0.1;
constexpr double turn_up_seconds = 0.6;
constexpr double deck_scale = 0.4;

// A card leaving a hand for a cell: it shrinks to half size, straightened, and flies there. The
// local player's cards (and every card in a replay) turn to the cell's angle on the way; the
// opponent's card turns face up instead.
void fly_from_hand(const std::shared_ptr<Card>& card, int side, int cell) {
    Flow_motion::stop(card);
    card->touchable = false;
    Flow_motion::put_on(card, "now_using", true);
    Motion(card, shrink_seconds).scale(0.5).skew_x(0);
    const Place at = B_d::field_card_place_A[side][cell];
    if (side == B_d::player() || Board_env::replay()) {
        Motion(card, flight_seconds, "easeOut").to(at.x, at.y).rotation(B_d::adjest_radian(at.rotation, *card));
        return;
    }
    Motion(card, flight_seconds, "easeOut").to(at.x, at.y);
    Motion(card, turn_up_seconds, "easeOut").skew(0).rotation(B_d::adjest_radian(Flow_motion::half_turn(), *card));
}

// A deck card leaving for a cell, face up to both players on the way.
void fly_from_deck(const std::shared_ptr<Card>& card, int side, int cell) {
    const auto& deck = B_d::deck_place_A[side];
    card->x = deck[0];
    card->y = deck[1];
    card->set_scale(deck_scale);
    if (side != B_d::player()) card->rotation = Flow_motion::half_turn();
    Flow_motion::put_on(card, "now_using");
    const Place at = B_d::field_card_place_A[side][cell];
    Motion(card, turn_up_seconds, "easeOut").skew(0);
    Motion(card, flight_seconds, "easeOut").to(at.x, at.y);
}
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
        fly_from_hand(card, side, cell);
        wait(flight_seconds, [this, card] { use_card(card); });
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
        auto card = std::make_shared<Card>(card_number, 1, true, side);
        fly_from_deck(card, side, cell);
        wait(flight_seconds, [this, card] { use_card(card); });
    }
    B_d::deck_rest_change();
    list.clear();
    wait(summon_after, [this] { summon_monster(); });
}

void Ability::use_card(std::shared_ptr<Card> card) {
    if (!card) return;
    if (auto light = card->flare()) Motion(light, light_seconds).alpha(1);
    Motion(card, fade_seconds).alpha(0).scale(card->scale_x * used_shrink);
    Flow_motion::dispose_after(card, fade_seconds);
}

void Ability::use_card_open(std::shared_ptr<Card> card) { use_card(std::move(card)); }

}  // namespace kolvex
