// An attack in two stack steps: the declaration (raise order, who strikes back, the attack and
// block triggers in front of the strike) and the strike (the clash and its damage batch). An
// attack whose attacker or target has left before a step ends quietly: the chain goes on.
#include "battle/Ability.h"
#include "battle/Attack_rules.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Field_sprite.h"

namespace kolvex {

namespace {
constexpr double turn_seconds = 0.1;
constexpr double clash_at = 0.25;
constexpr double strike_at = 0.4;
constexpr double both_damage_at = 0.6;

// An avatar that strikes has spent its attack.
void spend_avatar_attacks(int P, int attacker, int target) {
    for (const auto& [side, place] : {std::array<int, 2>{P, attacker}, std::array<int, 2>{1 - P, target}})
        if (place == Attack_rules::avatar_place)
            if (Field_sprite* u = B_d::field_A[side][place].get()) {
                u->before_attack = u->attack;
                u->attack = 0;
            }
}
}  // namespace

void Ability::attack_1(int P, int attacker, int target) {
    if (!Attack_rules::both_present(P, attacker, target)) {
        next_play();
        return;
    }
    Field_sprite& a = *B_d::field_A[P][attacker];
    Field_sprite& t = *B_d::field_A[1 - P][target];
    a.addchild_number = 2;
    t.addchild_number = 1;
    B_d::change_chara_depth();
    a.scale_x = a.scale_y = 1;
    t.scale_x = t.scale_y = 1;
    B_d::blocker_power(t.attack > 0);
    const auto& radian = B_d::radian_A;
    a.rotation = B_d::adjest_radian(radian[P][attacker][1 - P][target][0], a);
    if (B_d::blocker_power()) t.rotation = B_d::adjest_radian(radian[1 - P][target][P][attacker][0], t);

    for (Value& e : Attack_rules::declaration_triggers(P, attacker, target)) push_front(std::move(e));
    wait(turn_seconds, [this] { next_play(); });
}

void Ability::attack_2(int P, int attacker, int target) {
    if (!Attack_rules::both_present(P, attacker, target)) {
        next_play();
        return;
    }
    const bool both = B_d::blocker_power();
    const Place from = B_d::field_card_place_A[P][attacker];
    const Place to = B_d::field_card_place_A[1 - P][target];
    if (both)
        wait(clash_at, [this, from, to] {
            if (effect) effect->make("attack", (from.x + to.x) / 2.0, (from.y + to.y) / 2.0, 3);
        });
    wait(strike_at, [this, P, attacker, target, both, to] {
        for (const Value& s : Attack_rules::strikes(P, attacker, target, both)) damage_array.push_back(s);
        spend_avatar_attacks(P, attacker, target);
        for (Field_sprite* u : {B_d::field_A[P][attacker].get(), B_d::field_A[1 - P][target].get()})
            if (u) u->rotation = 0;
        if (both) {
            wait(both_damage_at - strike_at, [this] { damage(); });
            return;
        }
        damage();
        if (effect) effect->make("attack", to.x, to.y, 3);
    });
}

}  // namespace kolvex
