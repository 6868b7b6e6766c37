// Discarding a hand card (chosen, or at random by card instance id), the hand fan and the deck
// sort by printed cost.
#include <algorithm>
#include <cmath>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Flow_motion.h"
#include "battle/Flow_triggers.h"
#include "battle/battle_log.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr int follow_summon_skill = 494;
constexpr int follow_discard_skill = 140;
constexpr double before_discard = 0.1;
constexpr double before_triggers = 0.3;
constexpr double card_removal = 0.7;
constexpr double short_pause = 0.2;
constexpr double extended_pause = 0.8;
constexpr double hand_tween = 1.0;

constexpr double show_seconds = 0.5;
constexpr double shown_scale = 0.7;
constexpr double break_at = 0.6;
constexpr double fade_at = 0.9;
constexpr double fade_seconds = 0.1;  // out by the time the card is removed
constexpr double lift = 30;
constexpr double far_lift = 230;      // a card held low (or, at the top, high) comes into view
constexpr double low_on_screen = 620;
constexpr double high_on_screen = 120;

// The discarded card leaves the fan face up for both players, shrinks and breaks.
void show_discarded(const std::shared_ptr<Card>& card, int P, const std::shared_ptr<Effect>& effect) {
    Flow_motion::stop(card);
    card->touchable = false;
    Flow_motion::put_on(card, "now_using");
    const bool local = P == B_d::player();
    const double y = local ? card->y - (card->y >= low_on_screen ? far_lift : lift)
                           : card->y + (card->y <= high_on_screen ? far_lift : lift);
    Motion(card, show_seconds, "easeOut")
        .y(y)
        .scale(shown_scale)
        .skew(0)
        .rotation(B_d::adjest_radian(local ? 0 : Flow_motion::half_turn(), *card));
    Board_env::clock().delayed_call(card.get(), break_at, [card, effect] {
        if (effect) effect->make("card_break", card->x, card->y);
    });
    Motion(card, fade_seconds).delay(fade_at).alpha(0);
}

// Whether a fan tween of `card` to (x, y, rotation) at `scale` would write nothing but what the
// card holds now, on every frame of its run: no other tween of the card runs or waits (the newest
// tween's write wins, so one that holds still would freeze an older one), and each value equals its
// target and survives `v + 0 * k` bit for bit (finite, not a negative zero).
bool fanned_already(const Card& card, double x, double y, double rotation, double scale) {
    const auto holds = [](double now, double target) {
        return now == target && std::isfinite(now) && !(now == 0 && std::signbit(now));
    };
    return holds(card.x, x) && holds(card.y, y) && holds(card.rotation, rotation) && holds(card.scale_x, scale) &&
           holds(card.scale_y, scale) && !Board_env::clock().has_tweens(&card);
}

bool has_empty_cell(int side) {
    for (int c = 0; c < 3; ++c)
        if (!B_d::field_A[side][c]) return true;
    return false;
}
}  // namespace

void Ability::discard(int P, int card_id) {
    wait(before_discard, [this, P, card_id] {
        auto& hand = B_d::hand_A[P < 0 || P > 1 ? 0 : P];
        if (P < 0 || P > 1 || hand.empty()) {
            battle_log("discard from an empty hand or a bad side; nothing discarded");
            next_play();
            return;
        }
        if (P == B_d::player()) {
            B_d::selecting(true);
            if (bat.hand_touch_release) bat.hand_touch_release();
        }
        int id = card_id;
        if (id == -1 || B_d::detect_hand_card(id, P) < 0) {
            if (id != -1) battle_log("discarded card " + std::to_string(id) + " is not in the hand; one is taken at random");
            id = make_random(P);
        }
        const int index = B_d::detect_hand_card(id, P);
        std::shared_ptr<Card> card = hand[static_cast<std::size_t>(index)];
        hand.erase(hand.begin() + index);
        if (B_d::now_discarding() == -1) B_d::now_discarding(card->card_number);
        show_discarded(card, P, effect);
        make_hand(P);

        wait(before_triggers, [this, P, card] {
            const int mover = B_d::mover();
            stock_1st = Flow_triggers::discard(P);
            flush();
            const auto holds = [&](int skill) {
                return std::find(card->skill.begin(), card->skill.end(), skill) != card->skill.end();
            };
            if (holds(follow_summon_skill) && has_empty_cell(mover))
                push_front(entry(357, mover, Value::array({mover, 0, 0, -1}), 0));
            if (holds(follow_discard_skill)) {
                if (!B_d::hand_A[mover].empty())
                    push_front(entry(7, mover, Value::array({mover, 0, 0, -1}), 0));
                else if (B_d::deck()[mover].empty())
                    push_front(entry(12, mover, Value::array({mover, 0, 0, -1}), 0));
            }
            wait(card_removal, [this, card] {
                card->remove_from_parent(true);
                if (bat.add_history) bat.add_history(card->card_number);
            });
            B_d::selecting(false);
            push_front(entry(-1, mover, Value(), 0));
            const bool extended = B_d::discard_extend();
            B_d::discard_extend(false);
            next_play_after(extended ? extended_pause : short_pause);
        });
    });
}

void Ability::make_hand(int P) {
    if (P < 0 || P > 1) return;
    std::vector<std::shared_ptr<Card>> cards;
    for (const auto& c : B_d::hand_A[P])
        if (!(P == B_d::player() && B_d::pick() != 0 && c->total_card_number == B_d::pick())) cards.push_back(c);
    if (cards.empty()) return;
    // A hand its player sees is restacked so that its first card lies on top.
    if (P == B_d::player() || Board_env::replay())
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) Flow_motion::put_on(*it, "hand");
    const auto& base = B_d::hand_place_A[P];
    const std::vector<Fan_place> fan = Flow_triggers::hand_fan(static_cast<int>(cards.size()), base[0], base[1]);
    constexpr double fan_scale = 0.5;
    const bool tweened = !Flow_motion::still();  // without a board every Motion lands at once
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const std::shared_ptr<Card>& card = cards[k];
        const double turn = B_d::adjest_radian(fan[k].rotation, *card);
        if (tweened && fanned_already(*card, fan[k].x, fan[k].y, turn, fan_scale)) {
            // A card already resting in its place gets no tween; the clock still holds it for the
            // tween's length, as the tween would (a card dropped meanwhile lives as long, and a
            // removal by target lets it go the same way).
            Board_env::clock().delayed_call(card.get(), hand_tween, [held = card] { (void)held; });
            continue;
        }
        Motion(card, hand_tween, "easeOut").to(fan[k].x, fan[k].y).rotation(turn).scale(fan_scale);
    }
}

void Ability::deck_sort(int P) {
    if (P < 0 || P > 1) return;
    B_d::deck()[P] = Flow_triggers::deck_sort(B_d::deck()[P]);
}

}  // namespace kolvex
