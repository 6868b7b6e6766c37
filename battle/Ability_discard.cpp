// Discarding a hand card (chosen, or at random by card instance id), the hand fan and the deck
// sort by printed cost.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "battle/Flow_triggers.h"
#include "battle/battle_log.h"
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
            wait(card_removal, [card] { card->remove_from_parent(true); });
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
    const auto& base = B_d::hand_place_A[P];
    const std::vector<Fan_place> fan = Flow_triggers::hand_fan(static_cast<int>(cards.size()), base[0], base[1]);
    for (std::size_t k = 0; k < cards.size(); ++k) {
        cards[k]->scale_x = cards[k]->scale_y = 0.5;
        Flow_motion::move_to(cards[k], hand_tween, "easeOut", fan[k].x, fan[k].y, fan[k].rotation);
    }
}

void Ability::deck_sort(int P) {
    if (P < 0 || P > 1) return;
    B_d::deck()[P] = Flow_triggers::deck_sort(B_d::deck()[P]);
}

}  // namespace kolvex
