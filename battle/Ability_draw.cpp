// Drawing, cards made straight into a hand, and milling: every card that enters a hand takes the
// next card instance id, in the same order on every device.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Flow_triggers.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
// An avatar holding this skill draws nothing: draw_card goes on before it looks at the deck, so
// neither the penalty nor the deck-out loss can arise.
constexpr int no_draw_skill = 461;
// Each join time lies just before its partner (0.48 before 0.5, 1.0 before 1.01), so the card is
// in the hand when the chain goes on.
constexpr double join_one = 0.48;
constexpr double next_one = 0.5;
constexpr double join_many = 1.0;
constexpr double next_many = 1.01;
constexpr double add_pause = 0.4;
constexpr double mill_pause = 0.6;
constexpr double flight_seconds = 0.8;
constexpr double grow_at = 0.3;
constexpr double shown_shift = 70;  // towards the middle and towards the owner's edge
constexpr double hidden_shift = 50;
constexpr double shown_scale = 0.8;

// The count sits at index 1, where engine step 1 reads it back.
Value draw_args(int P, int n) { return Value::array({P, n, 0, -1}); }

// The drawn card leaves the deck towards the middle of the screen and its owner's edge; the
// card is turned face up (and grows) only where its owner may see it.
void show_drawn(const std::shared_ptr<Card>& card, int P, bool shown) {
    const double shift = shown ? shown_shift : hidden_shift;
    const double inward = card->x < 240 ? shift : -shift;
    const double outward = P == B_d::player() ? shift : -shift;
    Motion(card, flight_seconds, "easeOut").to(card->x + inward, card->y + outward);
    if (!shown) return;
    Motion(card, flight_seconds, "easeOut").skew(0);
    // The delayed growth runs 0.8 - 0.3 = 0.5 seconds, so it ends together with the flight.
    Motion(card, flight_seconds - grow_at, "easeOut").delay(grow_at).scale(shown_scale);
}

}  // namespace

// Live, the side that could not draw loses. A replay takes the result from the log entry after the
// current one: with now_phase 4 and entry 5 being [13, 1], side 1 wins and finish(0) is called.
void Ability::deck_out_loss(int P) {
    if (Board_env::replay()) {
        const Value& phase = B_d::phase();
        const std::size_t next = static_cast<std::size_t>(std::max(0, B_d::now_phase())) + 1;
        if (phase.is_array() && next < phase.size()) {
            const Value& e = phase[next];
            if (e.is_array() && e.size() >= 2 && e[0].is_number_integer() && e[1].is_number_integer() &&
                (e[1].get<int>() == 0 || e[1].get<int>() == 1)) {
                const int winner = e[1].get<int>();
                B_d::message_change(e[0].get<int>() == 13 ? 105 : 104, false, 1 - winner);
                finish(1 - winner);
                return;
            }
            battle_log("replay entry after the deck-out is unreadable: " + e.dump());
        }
    }
    finish(P);
}

void Ability::draw_card(int P, int n) {
    if (P < 0 || P > 1) {
        battle_log("draw for a side that is not 0 or 1; nothing drawn");
        next_play();
        return;
    }
    // A count of zero or less still draws one card.
    n = std::max(1, n);
    if (const Player_sprite* avatar = B_d::avatar(P); avatar && avatar->has_skill(no_draw_skill)) {
        next_play();
        return;
    }
    auto& deck = B_d::deck()[P];
    auto& hand = B_d::hand_A[P];
    // Pushed last, the discard runs first. With n = 3 the chain holds a discard, then a draw of 2,
    // which makes the same test again; once the hand is empty as well, that draw is the loss.
    if (deck.empty() && !hand.empty()) {
        // The deck-out penalty: a random hand card is discarded for each draw left.
        if (n >= 2) push_front(entry(1, P, draw_args(P, n - 1), 0));
        push_front(entry(7, P, Value::array({P, 0, 0, -1}), 0));
        B_d::board_message(2, B_d::mover());
        next_play();
        return;
    }
    // There is no next_play here: the battle ends instead of the chain going on.
    if (deck.empty()) {
        deck_out_loss(P);
        return;
    }

    S_d::sound_stock("draw");
    const bool shown = P == B_d::player() || Board_env::replay();
    std::shared_ptr<Card> card = Flow_motion::new_hand_card(deck.front(), P, true);
    deck.erase(deck.begin());
    B_d::deck_rest_change();
    if (P != B_d::player()) card->rotation = Flow_motion::half_turn();
    B_d::draw_wait(true);
    show_drawn(card, P, shown);

    // The settle is pushed before the remaining draw and so waits behind it: a draw of 3 puts a
    // draw of 2 in front of its settle.
    push_front(entry(-1, P, draw_args(P, n - 1), 0));
    if (n >= 2) push_front(entry(1, P, draw_args(P, n - 1), 0));
    stock_1st = Flow_triggers::draw(P);
    flush();

    // The card is in no list during its flight and joins the hand before the chain goes on.
    const auto join = [card, P] {
        // The captured pointer is what the waiting steps hold the card by until the hand takes it.
        B_d::hand_A[P].push_back(card);
    };
    // With draws left, the next one starts only after this card has joined and the 0.8 second
    // flight is over, so its empty-hand test counts this card.
    if (n >= 2) {
        wait(join_many, [this, join, P] {
            join();
            make_hand(P);
        });
        wait(next_many, [this] { next_play(); });
    } else {
        // The last draw lets the chain go on at 0.5 and fans the hand at 1.0, after the flight, so
        // make_hand lays out whatever the hand holds by then.
        wait(join_one, join);
        wait(join_many, [this, P] { make_hand(P); });
        wait(next_one, [this] { next_play(); });
    }
}

// Makes one queued card per call and calls itself again after the pause, until the queue of
// stocking(0) and then that of stocking(1) is empty; only then come the settle and next_play.
void Ability::add_card() {
    for (int i = 0; i < 2; ++i) {
        const int s = stocking(i);
        Value& queue = B_d::add_card_A()[s];
        if (!queue.is_array() || queue.empty()) continue;
        // Copied, because the erase below would leave a reference pointing at the wrong entry.
        // Erasing before the format check also means a bad entry cannot be met twice.
        const Value e = queue[0];
        queue.erase(queue.begin());
        if (!e.is_array() || e.empty() || !e[0].is_number_integer()) {
            battle_log("added card entry is not [card number, codes?]: " + e.dump());
            add_card();
            return;
        }
        const bool face_down = s != B_d::player() && !Board_env::replay();
        S_d::sound_stock("back");
        B_d::draw_wait(true);
        std::shared_ptr<Card> card = Flow_motion::new_hand_card(e[0].get<int>(), s, face_down);
        if (e.size() > 1 && e[1].is_array())
            for (const Value& code : e[1])
                if (code.is_number_integer()) card->cost_change_default.push_back(code.get<int>());
        card->x = s == B_d::player() ? 350 : 130;
        card->y = s == B_d::player() ? 550 : 180;
        card->add();  // fades in, settling at half size
        wait(add_pause, [this, card, s] {
            B_d::hand_A[s].push_back(card);
            make_hand(s);
            add_card();
        });
        return;
    }
    const int mover = B_d::mover();
    push_front(entry(-1, mover, Value::array({mover, 0, 0, -1}), 0));
    next_play();
}

// Mills up to n cards from the front of the deck. The clamp keeps the erase inside it: 100 from a
// deck of 12 removes 12, and a negative n removes none. Emptying the deck ends nothing here; the
// next draw deals with that.
void Ability::deck_p_break(int P, int n) {
    if (P < 0 || P > 1) {
        next_play();
        return;
    }
    auto& deck = B_d::deck()[P];
    n = std::clamp(n, 0, static_cast<int>(deck.size()));
    deck.erase(deck.begin(), deck.begin() + n);
    B_d::deck_rest_change(P);
    const int mover = B_d::mover();
    push_front(entry(-5, mover, Value::array({mover, 0, 0, -1}), 0));
    if (effect) {
        const bool local = P == B_d::player();
        effect->make("card_break", local ? 450 : 30, local ? 550 : 180);
    }
    wait(mill_pause, [this] { next_play(); });
}

}  // namespace kolvex
