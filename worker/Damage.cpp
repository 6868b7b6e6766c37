// One hit or heal on the working board, with every skill that changes it or reacts to it. Nested
// hits (the splash of 239, the overflow of 8) are full hits of their own, without a source.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// Settles one hit on now_field in stages: the amount is raised, cancelled or reduced, skills react
// to what is left, and the target's damage is written last. Nested hits therefore run before the
// outer hit has landed. Units that must go are only marked dying here; death_check removes them
// later. A nested hit passes no striker id, so the lookup gives null and the striker's skills
// cannot fire again down the chain.
const Cell* find_source(const Board& board, int unit_id) {
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c) {
            const Cell& x = board.at(s, c);
            if (x.occupied() && x.unit_id == unit_id) return &x;
        }
    return nullptr;
}

// Judges by address alone: inside the cells of side 1 gives 1, anything else gives 0. The pointer
// must come from this same board, not from a copy.
int source_side(const Board& board, const Cell* source) {
    return source >= &board.at(1, 0) && source <= &board.at(1, kCells - 1) ? 1 : 0;
}

}  // namespace

void Main::damage(int _damage, int _player1, int _place, int _type, int _number) {
    Cell& t = now_field.at(_player1, _place);
    const bool sourced = _number != -1;
    // A source id that no unit on the cells carries: the hit lands without any source rule.
    const Cell* source = sourced ? find_source(now_field, _number) : nullptr;
    const bool combat = _type == kCombatMonster || _type == kCombatAvatar;
    int a = _damage;

    if (a > 0) {
        // Each copy of skill 170 on either side adds 2 before the target's protections are tested:
        // a hit of 3 with one copy becomes 5, and skill 132 then cancels it.
        for (int s = 0; s < kSides; ++s)
            for (int c = 0; c < kCells; ++c)
                if (now_field.at(s, c).occupied()) a += 2 * now_field.at(s, c).skills.count(170);
        if (t.skills.has(9)) a = 0;
        if (t.skills.has(361) && (_type == kCombatAvatar || _type == kSpell)) a = 0;
        if (t.skills.has(132) && a >= 5) a = 0;
        if (t.skills.has(23) && combat) a = 0;
        if (combat && sourced) {
            // This lookup also finds removed records, which find_source skips, so a striker with
            // skill 23 still cancels the hit after it has left its cell.
            if (const auto at = detect_monster_position(_number); at && now_field.at((*at)[0], (*at)[1]).skills.has(23))
                a = 0;
        }
        if (t.skills.has(10)) a -= 1;
        if (t.skills.has(11)) a -= 2;
        if (t.skills.has(12)) a -= 3;
        if (a > 0 && t.skills.has(226)) t.lasting_attack += 3;
        if (a > 0 && t.skills.has(122)) t.skills.push(5);
        if (a > 0 && t.skills.has(353)) now_field.adjust[static_cast<std::size_t>(_player1)] -= 20;
    }
    // A heal cannot exceed the damage present: -5 on a unit with 2 damage becomes -2. On an
    // undamaged unit it becomes 0, so the heal reactions below stay silent.
    if (a < 0 && -a > t.damage) a = -t.damage;

    if (source && a > 0 && _place != kAvatar) {
        const int s_s = source_side(now_field, source);
        // The nested hits below may rewrite the source's record; read its skills now.
        const bool has_163 = source->skills.has(163);
        const bool has_321 = source->skills.has(321);
        const bool has_239 = source->skills.has(239);
        const bool has_8 = source->skills.has(8);
        if (has_163) t.dying = true;
        if (has_321) {
            t.timed_attack += 1;
            t.timed_health += 1;
            t.lasting_attack -= 1;
            t.lasting_health -= 1;
        }
        // The splash halves the raw `_damage`, not the adjusted `a`: 5 gives 2. Requiring more
        // than 1 keeps the half from being 0.
        if (has_239 && s_s == _player && _type == kCombatMonster && _damage > 1) {
            const int h = _damage / 2;
            if (_place == 0 || _place == 2) {
                if (now_field.at(_player1, 1).occupied()) damage(h, _player1, 1, kAbility);
            } else {
                if (now_field.at(_player1, 0).occupied()) damage(h, _player1, 0, kAbility);
                if (now_field.at(_player1, 2).occupied()) damage(h, _player1, 2, kAbility);
            }
        }
        if (has_8 && s_s == now_turn % 2) {
            // With 4 health, 1 damage and a hit of 5, e is 5 - 3 = 2: the unit takes 3 and 2 go on
            // to its avatar.
            const int e = a - (t.health - t.damage);
            if (e > 0) {
                a -= e;
                damage(e, _player1, kAvatar, kCombatMonster);
            }
        }
    }
    if (source && a > 0 && _place == kAvatar && source->skills.has(231))
        now_field.draw[static_cast<std::size_t>(_player)] += 1;

    for (int s = 0; s < kSides && a > 0; ++s)
        for (int c = 0; c < kCells; ++c) {
            Cell& x = now_field.at(s, c);
            if (!x.occupied()) continue;
            if (s == _player1 && _place == kAvatar) x.lasting_attack += x.skills.count(82);
            if (s == _player1 && c == _place && combat && x.skills.has(284)) x.dying = true;
            if (s == _enemy && c != _place) x.lasting_attack += x.skills.count(90);
        }

    if (a < 0 && _place != kAvatar) {
        for (int s = 0; s < kSides; ++s)
            for (int c = 0; c < kCells; ++c) {
                Cell& x = now_field.at(s, c);
                if (!x.occupied()) continue;
                // Counted per skill entry, so a unit with two such skills gains 4.
                for (int i = 0; i < x.skills.size; ++i)
                    if (skill_row(x.skills[i]).timing == 32) x.lasting_attack += 2;
            }
    }

    t.damage += a;
    if (t.damage < 0) t.damage = 0;
    if (t.damage >= t.health) t.dying = true;
}

}  // namespace kolvex::worker
