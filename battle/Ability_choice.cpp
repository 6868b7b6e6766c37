// Showing a choose-one offer of up to three cards, making it selectable, showing the pick and
// clearing it; the choice abilities' steps call these in order and the pick travels in the log.
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Flow_motion.h"
#include "core/S_d.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace kolvex {

namespace {
constexpr double selectable_at = 0.65;
constexpr double cleared_at = 0.9;
constexpr double spacing = 160;
constexpr double row_y = 360;
constexpr double glide = 40;          // the offer glides in from this far left
constexpr double glide_seconds = 0.5;
constexpr double open_scale = 0.77;
constexpr double hidden_scale = 0.6;
constexpr double pulse_seconds = 0.1;
constexpr double pulse_open = 0.8;
constexpr double pulse_hidden = 0.65;
constexpr double fade_seconds = 0.3;
constexpr double picked_fade_at = 0.5;

// The layer of the cards in use takes touches while an offer is up; after the pick it goes back
// to the board's own setting, under which a replay's playback buttons on it keep working.
void layer_touchable(bool offer_up) {
    if (!B_d::total_sprite()) return;
    if (auto layer = B_d::total_sprite()->s_sprite("now_using")) layer->touchable = offer_up || Board_env::replay();
}
}  // namespace

void Ability::card_choice() {
    const bool open = B_d::mover() == B_d::player() || Board_env::replay();
    const auto& offer = B_d::choice_A();
    const double n = static_cast<double>(offer.size());
    for (std::size_t i = 0; i < offer.size(); ++i) {
        auto card = std::make_shared<Card>(offer[i], 1, !open, B_d::mover());
        const double x = 240 + spacing * static_cast<double>(i) - spacing / 2 * (n - 1);
        card->x = x - glide;
        card->y = row_y;
        card->alpha = 0;
        card->scale_x = card->scale_y = open ? open_scale : hidden_scale;
        if (!open) card->rotation = Flow_motion::half_turn();
        Motion(card, glide_seconds, "easeOut").x(x).alpha(1);
        B_d::choice_card_A().push_back(card);
        Flow_motion::put_on(card, "now_using");
    }
    layer_touchable(true);
    wait(selectable_at, [this] { card_choice_2(); });
}

void Ability::card_choice_2() {
    if (B_d::mover() == B_d::player() && !Board_env::replay())
        for (const auto& card : B_d::choice_card_A()) card->start();
    next_play();
}

void Ability::card_choice_3(int card_number) {
    layer_touchable(false);
    S_d::sound_stock("choice");
    const bool open = B_d::mover() == B_d::player() || Board_env::replay();
    for (const auto& card : B_d::choice_card_A()) {
        card->end();
        if (card->card_number != card_number) {
            Motion(card, fade_seconds).alpha(0);
            continue;
        }
        // The pick pulses twice, then fades like the others.
        Motion(card, pulse_seconds).scale(open ? pulse_open : pulse_hidden).repeat(4, true);
        Motion(card, fade_seconds).delay(picked_fade_at).alpha(0);
    }
    wait(cleared_at, [this] { card_choice_4(); });
}

void Ability::card_choice_4() {
    for (const auto& card : B_d::choice_card_A()) {
        Flow_motion::stop(card);
        card->remove_from_parent(true);
    }
    B_d::choice_card_A().clear();
    next_play();
}

}  // namespace kolvex
