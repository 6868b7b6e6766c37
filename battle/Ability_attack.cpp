// An attack in two stack steps: the declaration (raise order, who strikes back, the turn towards
// each other, the attack and block triggers in front of the strike) and the strike (the lunge,
// the clash and its damage batch, then the squash, the return and a knock-back). An attack whose
// attacker or target has left before a step ends quietly: the chain goes on. The chain waits only
// on the engine's own timers; every tween here is display.
#include <algorithm>
#include <cmath>

#include "battle/Ability.h"
#include "battle/Attack_rules.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_motion.h"

namespace kolvex {

namespace {
constexpr double turn_seconds = 0.1;
constexpr double lunge_at = 0.1;
constexpr double clash_at = 0.25;
constexpr double strike_at = 0.4;
constexpr double both_damage_at = 0.6;
constexpr double lunge_seconds = strike_at - lunge_at;
constexpr double both_reach = 0.45;   // each goes this share of the way towards the other
constexpr double alone_reach = 0.7;   // the attacker alone goes further
constexpr double squash_seconds = 0.1;
constexpr double return_seconds = 0.5;
constexpr double turn_back_seconds = 0.2;
constexpr double knock_seconds = 0.1;
constexpr double knock_back_at = 0.8;  // from the start of the strike step
constexpr double knock_return_seconds = 0.3;
constexpr double knock_per_attack = 4;
constexpr double knock_base = 5;
constexpr double knock_most = 30;

// An avatar that strikes has spent its attack.
void spend_avatar_attacks(int P, int attacker, int target) {
    for (const auto& [side, place] : {std::array<int, 2>{P, attacker}, std::array<int, 2>{1 - P, target}})
        if (place == avatar_place)
            if (Field_sprite* u = B_d::field_A[side][place].get()) {
                u->before_attack = u->attack;
                u->attack = 0;
            }
}

using Unit = std::shared_ptr<Field_sprite>;

// The point `share` of the way from `from` to `to`.
std::array<double, 2> towards(const Place& from, const Place& to, double share) {
    return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

// The impact: a squash (wide and low, and back), the way home and the turn back to the cell's own
// angle (upright on the near side, turned on the far side).
void recoil(const Unit& u, const Place& home) {
    Motion(u, squash_seconds).scale_x(1.3).scale_y(0.7).repeat(2, true);
    Motion(u, return_seconds, "easeOutBack").to(home.x, home.y);
    Motion(u, turn_back_seconds).rotation(B_d::adjest_radian(home.rotation, *u));
}
}  // namespace

void Ability::attack_1(int P, int attacker, int target) {
    if (!Attack_rules::both_present(P, attacker, target)) {
        next_play();
        return;
    }
    const Unit a = B_d::field_A[P][attacker];
    const Unit t = B_d::field_A[1 - P][target];
    a->addchild_number = 2;
    t->addchild_number = 1;
    B_d::change_chara_depth();
    a->scale_x = a->scale_y = 1;
    t->scale_x = t->scale_y = 1;
    B_d::blocker_power(t->attack > 0);
    const auto& radian = B_d::radian_A;
    Motion(a, turn_seconds, "easeOut").rotation(B_d::adjest_radian(radian[P][attacker][1 - P][target][0], *a));
    if (B_d::blocker_power())
        Motion(t, turn_seconds, "easeOut").rotation(B_d::adjest_radian(radian[1 - P][target][P][attacker][0], *t));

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
    const Unit a = B_d::field_A[P][attacker];
    const Unit t = B_d::field_A[1 - P][target];
    // The knock-back reads the attack as the strike begins.
    const double knock = std::min(knock_most, knock_per_attack * std::max(0, a->attack) + knock_base);

    const auto a_at = towards(from, to, both ? both_reach : alone_reach);
    Motion(a, lunge_seconds, "easeInBack").delay(lunge_at).to(a_at[0], a_at[1]);
    if (both) {
        const auto t_at = towards(to, from, both_reach);
        Motion(t, lunge_seconds, "easeInBack").delay(lunge_at).to(t_at[0], t_at[1]);
        wait(clash_at, [this, from, to] {
            if (effect) effect->make("attack", (from.x + to.x) / 2.0, (from.y + to.y) / 2.0, 3);
        });
    }
    wait(strike_at, [this, P, attacker, target, both, from, to, a, t, knock] {
        Value strikes = Attack_rules::strikes(P, attacker, target, both);
        for (Value& s : strikes) damage_array.push_back(std::move(s));
        release(strikes);
        spend_avatar_attacks(P, attacker, target);
        recoil(a, from);
        if (both) {
            recoil(t, to);
            wait(both_damage_at - strike_at, [this] { damage(); });
            return;
        }
        damage();
        if (effect) effect->make("attack", to.x, to.y, 3);
        // Knocked back along the line of attack, away from the attacker, then home again.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        const double ux = length > 0 ? dx / length : 0;
        const double uy = length > 0 ? dy / length : 0;
        Motion(t, knock_seconds, "easeOut").to(to.x + ux * knock, to.y + uy * knock);
        Motion(t, knock_return_seconds).delay(knock_back_at - strike_at).to(to.x, to.y);
    });
}

}  // namespace kolvex
