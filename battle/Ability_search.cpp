// Cards moved between the board, the hands and the decks for abilities: searches, shows, returns
// into a deck, bounces into a hand, deals from the top of a deck and both hands back. None of them
// collects triggers: where the board changes they put a settle in front of the stack.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "battle/Board_env.h"
#include "battle/Flow_rows.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double search_show = 1.0;
constexpr double show_back = 1.8;
constexpr double return_flight = 1.2;
constexpr double return_shown = 1.2;
constexpr double deck_bounce_end = 1.3;
constexpr double bounce_layout = 0.7;
constexpr double bounce_end = 0.9;
constexpr double deal_pause = 0.8;
constexpr double hands_back = 1.2;
constexpr int opening_cards = 4;

bool sees(int P) { return P == B_d::player() || Board_env::replay(); }

std::shared_ptr<Card> new_hand_card(int card_number, int P) {
    auto card = std::make_shared<Card>(card_number, 1, !sees(P), P);
    card->total_card_number = B_d::next_card_id();
    const auto& deck = B_d::deck_place_A[P];
    card->x = deck[0];
    card->y = deck[1];
    card->scale_x = card->scale_y = 0.4;
    Flow_motion::put_on(card, "hand");
    return card;
}

Value plain_settle(int side) { return Value::array({-1, side, false, Value(), 0}); }

// Takes the card with that instance id out of side P's hand; null when it is not there.
std::shared_ptr<Card> take_from_hand(int P, int card_id) {
    const int index = B_d::detect_hand_card(card_id, P);
    if (index < 0) return nullptr;
    auto& hand = B_d::hand_A[P];
    std::shared_ptr<Card> card = hand[static_cast<std::size_t>(index)];
    hand.erase(hand.begin() + index);
    return card;
}
}  // namespace

void Ability::search_card(int P, int /*type*/, int num, double delay) {
    if (P < 0 || P > 1) {
        next_play_after(delay);
        return;
    }
    auto& deck = B_d::deck()[P];
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < deck.size(); ++i)
        if (Flow_rows::card_int(deck[i], 3) == num) matching.push_back(i);
    if (matching.empty()) {
        next_play_after(delay);
        return;
    }
    const std::size_t at = matching[static_cast<std::size_t>(next_int(static_cast<int>(matching.size())))];
    std::shared_ptr<Card> card = new_hand_card(deck[at], P);
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
    B_d::draw_wait(true);
    push_front(plain_settle(P));

    const auto join = [this, card, P] {
        B_d::hand_A[P].push_back(card);
        make_hand(P);
        if (returning_cards > 0)
            search_waiting = true;  // the returned card is not shuffled in yet
        else
            next_play();
    };
    const double shown = P == B_d::player() || Board_env::replay() ? search_show : 0;
    wait(delay, [this, join, shown] {
        S_d::sound_stock("draw");
        B_d::deck_rest_change();
        if (shown > 0)
            wait(shown, join);
        else
            join();
    });
}

void Ability::just_open(int card_id) {
    const int mover = B_d::mover();
    std::shared_ptr<Card> card = take_from_hand(mover, card_id);
    if (!card) {
        battle_log("shown card " + std::to_string(card_id) + " is not in the hand; nothing shown");
        next_play();
        return;
    }
    card->touchable = false;
    make_hand(mover);
    wait(show_back, [this, card, mover] {
        card->touchable = true;
        B_d::hand_A[mover].push_back(card);
        make_hand(mover);
        next_play();
    });
}

void Ability::open_and_to_deck(int card_id) {
    const int mover = B_d::mover();
    std::shared_ptr<Card> card = take_from_hand(mover, card_id);
    if (!card) {
        battle_log("card " + std::to_string(card_id) + " to shuffle in is not in the hand; nothing moves");
        return;  // the paired search continues the chain
    }
    card->touchable = false;
    make_hand(mover);
    ++returning_cards;
    const double leaves = mover == B_d::player() || Board_env::replay() ? 0 : return_shown;
    wait(leaves + return_flight, [this, card, mover] {
        B_d::deck()[mover].push_back(card->card_number);
        shuffle(mover);
        B_d::deck_rest_change();
        card->remove_from_parent(true);
        if (--returning_cards == 0 && search_waiting) {
            search_waiting = false;
            next_play();
        }
    });
}

void Ability::deck_bounce() {
    S_d::sound_stock("back");
    std::array<bool, 2> received{};
    for (const Triple& e : B_d::deck_bounce_A()) {
        const auto [side, cell, owner] = e;
        if (side < 0 || side > 1 || cell < 0 || cell > 2 || owner < 0 || owner > 1 || !B_d::monster(side, cell)) {
            battle_log("deck return skipped: no monster on side " + std::to_string(side) + " cell " + std::to_string(cell));
            continue;
        }
        std::shared_ptr<Field_sprite> unit = B_d::field_A[side][cell];
        B_d::field_A[side][cell].reset();
        unit->touchable = false;
        B_d::deck()[owner].push_back(static_cast<Monster_sprite&>(*unit).card_number);
        received[owner] = true;
        wait(0.3, [unit] { unit->remove_from_parent(true); });
    }
    B_d::deck_bounce_A().clear();
    wait(deck_bounce_end, [this, received] {
        for (int s = 0; s < 2; ++s)
            if (received[s]) shuffle(s);
        B_d::deck_rest_change();
        push_front(plain_settle(0));
        next_play();
    });
}

namespace {
// bounce and enemy_bounce: each listed monster becomes a new hand card of the receiving side.
int bounce_to_hands(Value& list, bool to_enemy, std::array<bool, 2>& receivers) {
    int count = 0;
    S_d::sound_stock("back");
    for (const Value& e : list) {
        const int unit_id = e.is_array() && !e.empty() && e[0].is_number_integer() ? e[0].get<int>() : 0;
        const std::optional<std::array<int, 2>> at = Ability::detect_monster_position(unit_id);
        if (unit_id == 0 || !at) continue;  // it left the board earlier in the chain
        const auto [side, cell] = *at;
        std::shared_ptr<Field_sprite> unit = B_d::field_A[side][cell];
        B_d::field_A[side][cell].reset();
        unit->touchable = false;
        const int receiver = to_enemy ? 1 - side : side;
        std::shared_ptr<Card> card = new_hand_card(static_cast<Monster_sprite&>(*unit).card_number, receiver);
        const Place from = B_d::field_card_place_A[side][cell];
        card->x = from.x;
        card->y = from.y + (side == B_d::player() ? 25 : -25);  // outward from its cell
        card->rotation = from.rotation;
        card->scale_x = card->scale_y = 0.67;
        if (e.size() > 1 && e[1].is_array())
            for (const Value& code : e[1])
                if (code.is_number_integer()) card->cost_change_default.push_back(code.get<int>());
        B_d::hand_A[receiver].push_back(card);
        receivers[receiver] = true;
        Board_env::clock().delayed_call(0.3, [unit] { unit->remove_from_parent(true); });
        ++count;
    }
    list = Value::array();
    return count;
}
}  // namespace

void Ability::bounce() { bounce_units(false); }

void Ability::bounce_units(bool enemy) {
    std::array<bool, 2> receivers{};
    const int count = bounce_to_hands(bounce_array, enemy, receivers);
    push_front(plain_settle(0));
    if (count == 0) {
        next_play();
        return;
    }
    wait(bounce_layout, [this, receivers] {
        for (int s = 0; s < 2; ++s)
            if (receivers[s]) make_hand(s);
    });
    wait(bounce_end, [this] { next_play(); });
}

void Ability::enemy_bounce() { bounce_units(true); }

void Ability::cards_from_deck(int P, int n, bool opening, bool next) {
    if (P < 0 || P > 1) {
        battle_log("deal to a side that is not 0 or 1; nothing dealt");
        if (next) next_play();
        return;
    }
    B_d::draw_wait(true);
    S_d::sound_stock("card_sureru_dai");
    auto& deck = B_d::deck()[P];
    n = std::clamp(n, 0, static_cast<int>(deck.size()));
    for (int k = 0; k < n; ++k) {
        B_d::hand_A[P].push_back(new_hand_card(deck.front(), P));
        deck.erase(deck.begin());
    }
    make_hand(P);
    if (opening) return;
    wait(deal_pause, [this, P, next] {
        make_hand(P);
        if (!next) return;
        B_d::deck_rest_change();
        push_front(plain_settle(0));
        next_play();
    });
}

void Ability::all_deck_back_from_hand() {
    if (bat.hand_touch_release) bat.hand_touch_release();
    for (int s = 0; s < 2; ++s)
        for (const auto& card : B_d::hand_A[s]) {
            card->touchable = false;
            B_d::deck()[s].push_back(card->card_number);
        }
    wait(hands_back, [this] {
        for (int s = 0; s < 2; ++s) {
            for (const auto& card : B_d::hand_A[s]) card->remove_from_parent(true);
            B_d::hand_A[s].clear();
            auto& deck = B_d::deck()[s];
            std::sort(deck.begin(), deck.end());
            shuffle(s);
        }
        B_d::deck_rest_change();
        cards_from_deck(0, opening_cards, false, true);
        cards_from_deck(1, opening_cards, false, false);
    });
}

}  // namespace kolvex
