// The damage step: one batch of damage entries through the rules of Damage_batch, its pop-ups and
// shields, the triggers in front of the after-damage settle, and the pace of the chain.
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Damage_batch.h"
#include "battle/Damage_number.h"
#include "battle/Field_sprite.h"

namespace kolvex {

namespace {
constexpr double damage_pause = 0.6;
}

void Ability::next_play_after(double seconds) {
    if (seconds <= 0)
        next_play();
    else
        wait(seconds, [this] { next_play(); });
}

void Ability::damage() {
    const Damage_outcome out = Damage_batch::run(damage_array);
    for (const auto& [side, place] : out.shields)
        if (Field_sprite* u = B_d::field_A[side][place].get()) u->add_shield();
    for (const Damage_popup& p : out.popups)
        if (Field_sprite* u = B_d::field_A[p.side][p.place].get(); u && u->damage_text)
            u->damage_text->damage(p.heal ? -p.amount : p.amount, p.heal);

    push_front(entry(-3, 0, Value(), 0));
    for (auto it = out.triggers.rbegin(); it != out.triggers.rend(); ++it) push_front(*it);

    Damage_batch::apply(out);
    for (auto& side : B_d::field_A)
        for (auto& unit : side)
            if (unit) unit->change_status();

    if (B_d::stock().size() == 1) {
        B_d::damage_quick(true);
        next_play();
    } else {
        next_play_after(damage_pause);
    }
}

}  // namespace kolvex
