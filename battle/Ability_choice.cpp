// Showing a choose-one offer of up to three cards, making it selectable, showing the pick and
// clearing it; the choice abilities' steps call these in order and the pick travels in the log.
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "battle/Board_env.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double selectable_at = 0.65;
constexpr double cleared_at = 0.9;
constexpr double spacing = 160;
constexpr double row_y = 360;
}  // namespace

void Ability::card_choice() {
    const bool open = B_d::mover() == B_d::player() || Board_env::replay();
    const auto& offer = B_d::choice_A();
    const double n = static_cast<double>(offer.size());
    for (std::size_t i = 0; i < offer.size(); ++i) {
        auto card = std::make_shared<Card>(offer[i], 1, !open, B_d::mover());
        card->x = 240 + spacing * static_cast<double>(i) - spacing / 2 * (n - 1);
        card->y = row_y;
        card->scale_x = card->scale_y = open ? 0.77 : 0.6;
        B_d::choice_card_A().push_back(card);
        Flow_motion::put_on(card, "now_using");
    }
    wait(selectable_at, [this] { card_choice_2(); });
}

void Ability::card_choice_2() {
    if (B_d::mover() == B_d::player() && !Board_env::replay())
        for (const auto& card : B_d::choice_card_A()) card->start();
    next_play();
}

void Ability::card_choice_3(int /*card_number*/) {
    S_d::sound_stock("choice");
    for (const auto& card : B_d::choice_card_A()) card->end();
    wait(cleared_at, [this] { card_choice_4(); });
}

void Ability::card_choice_4() {
    for (const auto& card : B_d::choice_card_A()) card->remove_from_parent(true);
    B_d::choice_card_A().clear();
    next_play();
}

}  // namespace kolvex
