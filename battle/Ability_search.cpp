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
// Has to outlast both shows in just_open: the owner's two flips take 0.8 + 0.8 = 1.6 s, and the
// other player's view is hidden again at 1.3 + 0.3 = 1.6 s.
constexpr double show_back = 1.8;
constexpr double return_flight = 1.2;
constexpr double return_shown = 1.2;
// Equals fade_seconds + to_deck_seconds (0.3 + 1.0), so the decks are shuffled as the flying cards
// land. Change the three together.
constexpr double deck_bounce_end = 1.3;
// Leaves room for the fade and the turn face down, 0.3 + 0.3 = 0.6 s, before the hand layout moves
// the new cards.
constexpr double bounce_layout = 0.7;
constexpr double bounce_end = 0.9;
constexpr double deal_pause = 0.8;
// Longer than to_deck_seconds, so the cards have reached the deck before their pictures are
// removed.
constexpr double hands_back = 1.2;
constexpr int opening_cards = 4;
constexpr double search_slide = 80;
constexpr double search_seconds = 0.5;
constexpr double search_scale = 0.6;
constexpr double shrink_seconds = 0.1;
constexpr double flip_seconds = 0.8;
constexpr double shown_seconds = 0.6;
constexpr double shown_drop = 150;
constexpr double shown_scale = 0.7;
constexpr double hide_at = 1.3;
constexpr double hide_seconds = 0.3;
constexpr double deck_scale = 0.4;
constexpr double fade_seconds = 0.3;
constexpr double to_deck_seconds = 1.0;
constexpr double face_down_seconds = 0.5;
constexpr double rustle_at = 0.8;
constexpr double bounced_scale = 0.67;
constexpr double bounce_offset = 25;
constexpr double deal_flip_seconds = 0.5;

// In a replay both hands count as visible, whichever side the device plays.
bool sees(int P) { return P == B_d::player() || Board_env::replay(); }

// Unlike sees, this ignores replays: the other side's cards stay upside down on screen even when
// they are face up.
double turned(int P) { return P == B_d::player() ? 0 : Flow_motion::half_turn(); }

// A hand card taken out for a show: it lies under the cards in use, keeps still, and (for its
// owner) shrinks to half size, straightened.
void lift_out(const std::shared_ptr<Card>& card, bool own) {
    card->touchable = false;
    // Motions still running from the hand layout would pull against the ones started next.
    Flow_motion::stop(card);
    Flow_motion::put_on(card, "now_using", true);
    if (own) Motion(card, shrink_seconds).scale(0.5).skew_x(0);
}

// The card shown to the player who does not own it: it comes down into view face up and, unless
// it goes on elsewhere, from 1.3 s on shrinks and turns face down again.
void show_to_other(const std::shared_ptr<Card>& card, bool hide_again) {
    Motion(card, shown_seconds, "easeInOut")
        .scale(shown_scale)
        .y(card->y + shown_drop)
        .skew(0)
        .rotation(B_d::adjest_radian(Flow_motion::half_turn(), *card));
    if (hide_again) Motion(card, hide_seconds).delay(hide_at).scale(0.5).skew(Flow_motion::half_turn());
}

// The card that leaves the board fades from its cell, then is disposed.
void fade_unit(const std::shared_ptr<Field_sprite>& unit) {
    // The callers have already emptied the cell in field_A, so only the picture is left to fade
    // and the rules no longer see the unit.
    Motion(unit, fade_seconds).alpha(0);
    Flow_motion::dispose_after(unit, fade_seconds);
}

void rustle_later(double seconds) {
    Board_env::clock().delayed_call(seconds, [] { S_d::sound_stock("card_sureru_dai"); });
}

Value plain_settle(int side) { return Value::array({-1, side, false, Value(), 0}); }

// Takes the card with that instance id out of side P's hand; null when it is not there.
std::shared_ptr<Card> take_from_hand(int P, int card_id) {
    // The id belongs to one card instance, so two copies of the same card in a hand are told
    // apart.
    const int index = B_d::detect_hand_card(card_id, P);
    if (index < 0) return nullptr;
    auto& hand = B_d::hand_A[P];
    std::shared_ptr<Card> card = hand[static_cast<std::size_t>(index)];
    hand.erase(hand.begin() + index);
    return card;
}
}  // namespace

// Draws a random card whose column 3, the cost used by the deck-top reveals, equals num. The deck
// loses the card at once, but the hand gains it only in join, after the delay and any show. It may
// run beside open_and_to_deck: returning_cards and search_waiting make sure that whichever of the
// two finishes last continues the chain, and only once.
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
        // Nothing to draw; a card on its way back into a deck is still awaited before going on.
        const auto go_on = [this] {
            // The chain must not go on while a card is still flying to its deck; open_and_to_deck
            // sees the flag on landing and calls next_play itself.
            if (returning_cards > 0)
                search_waiting = true;
            else
                next_play();
        };
        if (delay > 0)
            wait(delay, go_on);
        else
            go_on();
        return;
    }
    // The pick is among positions, so copies weigh separately. With matching = [2, 5, 9] and a
    // roll of 1, the card at deck index 5 is taken.
    const std::size_t at = matching[static_cast<std::size_t>(next_int(static_cast<int>(matching.size())))];
    std::shared_ptr<Card> card = Flow_motion::new_hand_card(deck[at], P, true);
    // The card exists from now on but must not show before the delay is over.
    card->visible = false;
    if (P != B_d::player()) card->rotation = Flow_motion::half_turn();
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
    B_d::draw_wait(true);
    // Queued now but run only after join calls next_play, or the returning card does, so the
    // settle already finds the new card in the hand.
    push_front(plain_settle(P));

    const auto join = [this, card, P] {
        B_d::hand_A[P].push_back(card);
        make_hand(P);
        // For example, with both started together and no delay, the owner's search joins at 1.0 s
        // while the return lands at 1.2 s; the flag set here lets the landing continue the chain.
        if (returning_cards > 0)
            search_waiting = true;  // the returned card is not shuffled in yet
        else
            next_play();
    };
    // A player who may not see the card gets no show, and the card joins the hand as soon as the
    // delay ends.
    const double shown = P == B_d::player() || Board_env::replay() ? search_show : 0;
    wait(delay, [this, join, shown, card] {
        S_d::sound_stock("draw");
        card->visible = true;
        B_d::deck_rest_change();
        if (shown > 0) {
            // Slides towards the middle of the screen: a card at x = 400 stops at 320, one at 80
            // at 160.
            const double inward = card->x < 240 ? search_slide : -search_slide;
            Motion(card, search_seconds, "easeOut").x(card->x + inward).scale(search_scale).skew(0);
        }
        if (shown > 0)
            wait(shown, join);
        else
            join();
    });
}

// Shows a card from the mover's hand and gives it back. While it is shown it is in no hand, so the
// layout closes the gap; the callback's copy of the pointer keeps the card for its return.
void Ability::just_open(int card_id) {
    const int mover = B_d::mover();
    std::shared_ptr<Card> card = take_from_hand(mover, card_id);
    if (!card) {
        battle_log("shown card " + std::to_string(card_id) + " is not in the hand; nothing shown");
        next_play();
        return;
    }
    const bool own = sees(mover);
    lift_out(card, own);
    make_hand(mover);
    if (own) {
        // Flipped over twice where its owner sees it.
        Motion(card, flip_seconds, "easeIn").skew(Flow_motion::half_turn());
        Motion(card, flip_seconds, "easeOut").delay(flip_seconds).skew(2 * Flow_motion::half_turn());
    } else {
        show_to_other(card, true);
    }
    wait(show_back, [this, card, mover, own] {
        // The flips leave different skews on the two devices, so the side to show is set outright
        // before the card rejoins the hand.
        Flow_motion::face(*card, own);
        Flow_motion::put_on(card, "hand");
        card->touchable = true;
        // The card comes back as the last of the hand, not at its old position.
        B_d::hand_A[mover].push_back(card);
        make_hand(mover);
        next_play();
    });
}

// Shuffles a card from the mover's hand into the deck. It calls next_play only if a search is
// already waiting for it; otherwise the paired search goes on by itself.
void Ability::open_and_to_deck(int card_id) {
    const int mover = B_d::mover();
    std::shared_ptr<Card> card = take_from_hand(mover, card_id);
    if (!card) {
        battle_log("card " + std::to_string(card_id) + " to shuffle in is not in the hand; nothing moves");
        return;  // the paired search continues the chain
    }
    const bool own = sees(mover);
    lift_out(card, own);
    make_hand(mover);
    // Counted before the flight starts, so a search that finishes during it knows that it has to
    // wait.
    ++returning_cards;
    // The other player first sees the card for 1.2 s, so there it lands at 2.4 s instead of 1.2 s.
    const double leaves = own ? 0 : return_shown;
    if (!own) show_to_other(card, false);
    const auto& deck_at = B_d::deck_place_A[mover];
    Motion(card, return_flight, "easeOut").delay(leaves).to(deck_at[0], deck_at[1]).scale(deck_scale);
    Motion(card, face_down_seconds).delay(leaves + 0.4).skew(Flow_motion::half_turn());
    wait(leaves + return_flight, [this, card, mover] {
        // The number enters the deck only on landing, so a search that picks its card during the
        // flight cannot draw the one just returned.
        B_d::deck()[mover].push_back(card->card_number);
        shuffle(mover);
        B_d::deck_rest_change();
        card->remove_from_parent(true);
        // With several cards returning, only the last to land may release the waiting search.
        if (--returning_cards == 0 && search_waiting) {
            search_waiting = false;
            next_play();
        }
    });
}

namespace {
// The card of a unit going back into a deck: it appears on the cell, turns face down and flies to
// the deck of its new owner.
void fly_to_deck(int card_number, int side, int cell, int owner) {
    // This card is only a picture: deck_bounce has already put the number into the deck, and the
    // picture is disposed on arrival.
    auto card = std::make_shared<Card>(card_number, 1, false, owner);
    const Place from = B_d::field_card_place_A[side][cell];
    card->x = from.x;
    card->y = from.y;
    card->rotation = turned(owner);
    card->set_scale(bounced_scale);
    card->alpha = 0;
    card->touchable = false;
    Flow_motion::put_on(card, "deck");
    Motion(card, fade_seconds).alpha(1).scale(0.5);
    Motion(card, face_down_seconds, "easeInOut").delay(fade_seconds).skew(Flow_motion::half_turn()).scale(deck_scale);
    const auto& deck = B_d::deck_place_A[owner];
    Motion(card, to_deck_seconds, "easeOut").delay(fade_seconds).to(deck[0], deck[1]);
    Flow_motion::dispose_after(card, fade_seconds + to_deck_seconds);
    rustle_later(rustle_at);
}
}  // namespace

// Sends the listed monsters into decks. Board and deck lists change at once, while the shuffle
// waits for the pictures to land. An empty list still takes the full wait and puts a settle on the
// stack.
void Ability::deck_bounce() {
    S_d::sound_stock("back");
    std::array<bool, 2> received{};
    for (const Triple& e : B_d::deck_bounce_A()) {
        const auto [side, cell, owner] = e;
        // Cells are emptied as the loop goes, so a second entry for the same cell finds no monster
        // and is skipped instead of adding the card twice.
        if (side < 0 || side > 1 || cell < 0 || cell > 2 || owner < 0 || owner > 1 || !B_d::monster(side, cell)) {
            battle_log("deck return skipped: no monster on side " + std::to_string(side) + " cell " + std::to_string(cell));
            continue;
        }
        // This copy keeps the unit alive for its fade after the cell lets go of it.
        std::shared_ptr<Field_sprite> unit = B_d::field_A[side][cell];
        B_d::field_A[side][cell].reset();
        unit->touchable = false;
        const int card_number = static_cast<Monster_sprite&>(*unit).card_number;
        // The deck is the listed owner's, which may differ from the side the monster stood on.
        B_d::deck()[owner].push_back(card_number);
        received[owner] = true;
        fade_unit(unit);
        fly_to_deck(card_number, side, cell, owner);
    }
    B_d::deck_bounce_A().clear();
    wait(deck_bounce_end, [this, received] {
        // Each deck that received cards is shuffled once, however many came back.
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
        // An entry is a unit id, optionally followed by a list of cost change codes; an unreadable
        // entry becomes id 0 and is skipped.
        const int unit_id = e.is_array() && !e.empty() && e[0].is_number_integer() ? e[0].get<int>() : 0;
        // The unit is looked up by id now, so it is found even if it changed cells after being
        // listed. A repeated id finds nothing the second time.
        const std::optional<std::array<int, 2>> at = Ability::detect_monster_position(unit_id);
        if (unit_id == 0 || !at) continue;  // it left the board earlier in the chain
        const auto [side, cell] = *at;
        std::shared_ptr<Field_sprite> unit = B_d::field_A[side][cell];
        B_d::field_A[side][cell].reset();
        unit->touchable = false;
        // The receiver follows from the side the unit stands on: a unit on side 0 goes to hand 0,
        // or to hand 1 for an enemy bounce.
        const int receiver = to_enemy ? 1 - side : side;
        std::shared_ptr<Card> card = Flow_motion::new_hand_card(static_cast<Monster_sprite&>(*unit).card_number, receiver, false);
        const Place from = B_d::field_card_place_A[side][cell];
        card->x = from.x;
        card->y = from.y + (side == B_d::player() ? bounce_offset : -bounce_offset);  // outward from its cell
        card->rotation = from.rotation;
        card->scale_x = card->scale_y = bounced_scale;
        card->alpha = 0;
        Motion(card, fade_seconds).alpha(1).scale(0.5);
        if (!sees(receiver)) Motion(card, fade_seconds).delay(fade_seconds).skew(Flow_motion::half_turn());
        // The new card starts without the unit's history, so the cost changes that should follow
        // it into the hand are added here.
        if (e.size() > 1 && e[1].is_array())
            for (const Value& code : e[1])
                if (code.is_number_integer()) card->cost_change_default.push_back(code.get<int>());
        B_d::hand_A[receiver].push_back(card);
        receivers[receiver] = true;
        fade_unit(unit);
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
    // Pushed even when no unit was found, so the settle runs in either case.
    push_front(plain_settle(0));
    if (count == 0) {
        next_play();
        return;
    }
    // Both waits start now: the hands are laid out at 0.7 s and the chain goes on at 0.9 s. A hand
    // that received nothing is left alone.
    wait(bounce_layout, [this, receivers] {
        for (int s = 0; s < 2; ++s)
            if (receivers[s]) make_hand(s);
    });
    wait(bounce_end, [this] { next_play(); });
}

void Ability::enemy_bounce() { bounce_units(true); }

// Deals up to n cards from the front of P's deck, its top. With opening set it stops after the
// first layout and continues nothing; otherwise next decides whether this deal also settles and
// carries the chain on.
void Ability::cards_from_deck(int P, int n, bool opening, bool next) {
    if (P < 0 || P > 1) {
        battle_log("deal to a side that is not 0 or 1; nothing dealt");
        if (next) next_play();
        return;
    }
    B_d::draw_wait(true);
    S_d::sound_stock("card_sureru_dai");
    auto& deck = B_d::deck()[P];
    // A short deck deals what it has: n = 4 with 2 cards left deals 2. A negative n deals none.
    n = std::clamp(n, 0, static_cast<int>(deck.size()));
    for (int k = 0; k < n; ++k) {
        std::shared_ptr<Card> card = Flow_motion::new_hand_card(deck.front(), P, true);
        if (P != B_d::player()) card->rotation = Flow_motion::half_turn();
        if (sees(P)) Motion(card, deal_flip_seconds, "easeOut").skew(0);
        B_d::hand_A[P].push_back(std::move(card));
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

// Returns both hands to their decks and deals each side 4 new cards. The numbers join the decks at
// once, but the card objects stay in hand_A until the flight is over, because the callback needs
// them there to remove their pictures.
void Ability::all_deck_back_from_hand() {
    // Lets go of a card the player may be holding before the hand is taken away.
    if (bat.hand_touch_release) bat.hand_touch_release();
    for (int s = 0; s < 2; ++s)
        for (const auto& card : B_d::hand_A[s]) {
            card->touchable = false;
            Flow_motion::stop(card);
            Flow_motion::put_on(card, "now_using");
            B_d::deck()[s].push_back(card->card_number);
            Motion(card, face_down_seconds, "easeInOut")
                .scale(deck_scale)
                .rotation(B_d::adjest_radian(turned(s), *card))
                .skew(Flow_motion::half_turn());
            const auto& deck = B_d::deck_place_A[s];
            Motion(card, to_deck_seconds, "easeOut").to(deck[0], deck[1]);
            rustle_later(rustle_at);
        }
    wait(hands_back, [this] {
        for (int s = 0; s < 2; ++s) {
            for (const auto& card : B_d::hand_A[s]) card->remove_from_parent(true);
            B_d::hand_A[s].clear();
            auto& deck = B_d::deck()[s];
            // Sorting first makes the shuffle start from an order that depends only on which cards
            // the deck holds, not on the order in which the hand cards were added.
            std::sort(deck.begin(), deck.end());
            shuffle(s);
        }
        B_d::deck_rest_change();
        // Only one of the two deals may pass next, or the chain would be continued twice. Both
        // pause equally long, so the other hand is not left behind.
        cards_from_deck(0, opening_cards, false, true);
        cards_from_deck(1, opening_cards, false, false);
    });
}

}  // namespace kolvex
