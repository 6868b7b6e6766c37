#pragma once
// Attack_rules: what an attack decides, without its animation. The rules engine's declaration
// (attack_1) pushes each trigger returned by declaration_triggers to the front of the stack in the
// returned order, so the last one found runs first: the attacker's own triggers (last listed skill
// first), then the attacked monster's, then the guards of the attacked side, then the strike. The
// strike (attack_2) queues the damage entries of strikes(). Places: cells 0-2, 3 the avatar; the
// attacked unit is always on side 1 - P. Nothing here draws a random number.
#include <vector>

#include "battle/Rules_names.h"
#include "platform/value.h"

namespace kolvex {

class Attack_rules {
public:
    Attack_rules() = delete;

    // The attacker stands opposite the attacked monster; an avatar never faces.
    static bool facing(int attacker, int target) {
        return attacker < avatar_place && target < avatar_place && attacker == 2 - target;
    }
    // Both units stand where the attack names them (an attack whose ends left does nothing).
    static bool both_present(int P, int attacker, int target);

    // The attack and block triggers in the order they are found (none carries check ids).
    static std::vector<Value> declaration_triggers(int P, int attacker, int target);
    // The strike, then the strike back when `both`: [attack, side hit, place hit, type, source id],
    // type 0 and the unit id for a monster, type 2 and -1 for an avatar; attacks read as they stand.
    static Value strikes(int P, int attacker, int target, bool both);
};

}  // namespace kolvex
