/*
 * Turns an attack, given as the attacking side and two places, into plain lists: the triggers its
 * declaration sets off and the damage entries of its strike. Both list builders ask both_present
 * first and return an empty list when an end is gone, which is what lets them use the units
 * afterwards without null checks. The board is only read here, so queueing the results is left to
 * the caller.
 */
#include "battle/Attack_rules.h"

#include "battle/B_d.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_rows.h"
#include "battle/Monster_sprite.h"

namespace kolvex {

namespace {

// Arguments left out are filled with an empty Value, so the list has four elements in all cases.
Value args(int a, int b, Value c = Value(), Value d = Value()) { return Value::array({a, b, std::move(c), std::move(d)}); }

// A monster with attack 3 and unit id 17 hitting side 1's avatar gives [3, 1, 3, 0, 17]; an avatar
// with attack 2 hitting cell 0 there gives [2, 1, 0, 2, -1].
Value strike_of(const Field_sprite& striker, int striker_place, int side_hit, int place_hit) {
    const bool avatar = striker_place == avatar_place;
    return Value::array({striker.attack, side_hit, place_hit, avatar ? 2 : 0, avatar ? -1 : striker.total_field_number});
}

}  // namespace

bool Attack_rules::both_present(int P, int attacker, int target) {
    // The ranges are tested first because the next line uses these numbers as indexes.
    if (P < 0 || P > 1 || attacker < 0 || attacker > avatar_place || target < 0 || target > avatar_place) return false;
    return B_d::field_A[P][attacker] && B_d::field_A[1 - P][target];
}

std::vector<Value> Attack_rules::declaration_triggers(int P, int attacker, int target) {
    std::vector<Value> found;
    if (!both_present(P, attacker, target)) return found;
    const int D = 1 - P;
    const bool monster_attacks = attacker < avatar_place;
    const bool monster_attacked = target < avatar_place;
    const bool faced = facing(attacker, target);

    if (monster_attacks)
        for (int c = 0; c < 3; ++c)
            if (const Monster_sprite* g = B_d::monster(D, c))
                for (int id : g->skill) {
                    // 470 answers an attack on its own holder, 471 one on another monster of its
                    // side, 472 one on the avatar. If cell 1 is attacked, a 470 in cell 1 and a
                    // 471 in cell 0 both trigger.
                    const bool guards = (id == 470 && monster_attacked && c == target) ||
                                        (id == 471 && monster_attacked && c != target) ||
                                        (id == 472 && !monster_attacked);
                    if (guards) found.push_back(Value::array({341, D, false, args(D, c, P, attacker), 0}));
                }

    if (monster_attacked) {
        // Cannot be null: both_present found a unit there and target is a monster cell.
        const Monster_sprite* t = B_d::monster(D, target);
        for (int id : t->skill) {
            if (faced && Flow_rows::timing(id) == 38)
                if (const int ability = Flow_rows::ability(id); ability >= 0)
                    found.push_back(Value::array({ability, D, false, args(D, target), 0}));
            if (faced && id == 117) found.push_back(Value::array({92, D, false, args(D, target, P, attacker), 0}));
            // Unlike the two above, this needs no facing, and it runs for the attacking side P
            // although its arguments name the attacked monster.
            if (id == 481) found.push_back(Value::array({347, P, false, args(D, target), 0}));
        }
    }

    if (monster_attacks) {
        const Monster_sprite* a = B_d::monster(P, attacker);
        // Skill 391 triggers only while both decks hold a card and the attacked side has a
        // monster, even if the attack itself is aimed at the avatar.
        const bool decks = !B_d::deck()[0].empty() && !B_d::deck()[1].empty();
        bool enemy_monster = false;
        for (int c = 0; c < 3; ++c) enemy_monster = enemy_monster || B_d::monster(D, c) != nullptr;
        for (int id : a->skill) {
            if (Flow_rows::timing(id) == 37)
                if (const int ability = Flow_rows::ability(id); ability >= 0)
                    found.push_back(Value::array({ability, P, false, args(P, attacker), 0}));
            if (id == 391 && decks && enemy_monster && Flow_rows::ability(391) >= 0)
                found.push_back(Value::array({Flow_rows::ability(391), P, false, args(P, attacker), 0}));
            if (id == 199 && !monster_attacked) found.push_back(Value::array({158, P, false, args(P, attacker), 0}));
            // Skill 117 works from either end of a facing attack, its holder always named first in
            // the arguments; if both units have it, two entries are made.
            if (id == 117 && faced) found.push_back(Value::array({92, P, false, args(P, attacker, D, target), 0}));
        }
    }
    return found;
}

Value Attack_rules::strikes(int P, int attacker, int target, bool both) {
    Value out = Value::array();
    if (!both_present(P, attacker, target)) return out;
    const Field_sprite& a = *B_d::field_A[P][attacker];
    const Field_sprite& t = *B_d::field_A[1 - P][target];
    out.push_back(strike_of(a, attacker, 1 - P, target));
    // Both attack values are read before any damage is dealt, so the strike back has the target's
    // full attack even if the first strike will destroy it.
    if (both) out.push_back(strike_of(t, target, P, attacker));
    return out;
}

}  // namespace kolvex
