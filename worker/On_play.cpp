// The planner's model of an on-play ability: one fixed estimate per ability number, applied to the
// working board, then the death check. Damage and healing go through `damage` as ability hits
// without a source; lasting changes go to the lasting buff and are recomputed by the death check.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// Adds to the lasting buff fields and leaves `attack` and `health` as they are, so code that reads
// those two before the death check still sees the old numbers.
void lasting(Cell& c, int a, int h) {
    c.lasting_attack += a;
    c.lasting_health += h;
}

}  // namespace

// Works in place on `now_field`. A missing or out-of-range target, or a bad source cell, makes the
// cases that test for it do nothing instead of failing, and the closing death check still runs.
void Main::use_effect_card(int _num, int _posi, const std::optional<Target>& _target) {
    Board& b = now_field;
    const auto me = static_cast<std::size_t>(_player);
    const auto them = static_cast<std::size_t>(_enemy);
    const bool source_ok = _posi >= 0 && _posi < kCells;
    // Gives the reference `source` something to bind to when `_posi` is no cell; writes through it
    // are guarded by `source_ok`.
    Cell dummy;
    Cell& source = source_ok ? b.at(_player, _posi) : dummy;
    const bool aimed = _target.has_value() && _target->side >= 0 && _target->side < kSides && _target->place >= 0 &&
                       _target->place < kPlaces;
    const int ts = aimed ? _target->side : 0, tp = aimed ? _target->place : 0;
    // Narrower than `aimed`: the avatar place is excluded. Cases that write cell fields test this
    // one, while 20 and 233 accept an avatar too, because `damage` can be given the avatar place.
    const bool at_cell = aimed && tp < kCells;
    auto each_occupied = [&](auto fn) {
        for (int s = 0; s < kSides; ++s)
            for (int c = 0; c < kCells; ++c)
                if (b.at(s, c).occupied()) fn(s, c, b.at(s, c));
    };
    switch (_num) {
        case 20: if (aimed) damage(1, ts, tp, kAbility); break;
        case 25: if (at_cell) b.at(ts, tp).lasting_health += 1; break;
        case 38:
            each_occupied([&](int s, int c, Cell&) {
                if (!(s == _player && c == _posi)) damage(2, s, c, kAbility);
            });
            break;
        case 63:
        case 66:
            // Fills free cells on the own side. Case 66 leaves out the source's own cell even if
            // it is empty: with all three cells empty and `_posi` 1 it fills cells 0 and 2, where
            // 63 would fill all three.
            for (int c = 0; c < kCells; ++c)
                if (b.at(_player, c).empty && (_num == 63 || c != _posi)) b.at(_player, c) = make_monster(_num == 63 ? 257 : 31);
            break;
        case 77: if (at_cell) b.at(ts, tp).skills.push(5); break;
        case 89: case 254: b.draw[me] += 1; break;
        case 90: if (source_ok) lasting(source, 1, 1); break;
        case 91: if (at_cell) damage(2, ts, tp, kAbility); break;
        case 95:
            if (at_cell) {
                Cell& t = b.at(ts, tp);
                t.timed_attack = t.timed_health = t.lasting_attack = t.lasting_health = 0;
            }
            break;
        case 99: if (source_ok) source.lasting_attack += 3; break;
        case 104: if (at_cell) b.at(ts, tp).dying = true; break;
        case 114: if (at_cell) b.at(ts, tp).skills.clear(); break;
        case 129: if (source_ok) source.skills.push(1); break;
        case 139:
            if (at_cell) {
                Cell& t = b.at(ts, tp);
                // Both attack bonuses go to zero together with the new base, or they would still
                // count on top of the 2.
                t.timed_attack = 0;
                t.lasting_attack = 0;
                t.base_attack = 2;
            }
            break;
        case 141: if (at_cell) b.at(ts, tp) = make_monster(213); break;
        case 142:
            if (at_cell) {
                damage(2, ts, tp, kAbility);
                b.at(ts, tp).lasting_attack += 3;
            }
            break;
        case 143: if (at_cell) lasting(b.at(ts, tp), 2, 2); break;
        case 145: if (at_cell) b.at(ts, tp).skills.push(2); break;
        case 146: if (at_cell) b.at(ts, tp).skills.push(8); break;
        case 147: if (at_cell) b.at(ts, tp).skills.push(20); break;
        case 149:
            each_occupied([](int, int, Cell& c) {
                // Frees the cell at once rather than marking it dying, as case 248 does. The test
                // uses the current `attack`, so a monster with 5 goes and one with 6 stays.
                if (c.attack <= 5) c.empty = true;
            });
            break;
        case 162: b.adjust[them] -= 15; break;
        case 167: b.draw[me] += 2; break;
        case 169: if (at_cell) damage(b.at(ts, tp).attack, ts, tp, kAbility); break;
        case 179:
            if (source_ok) damage(3, _player, _posi, kAbility);
            damage(3, _enemy, kAvatar, kAbility);
            break;
        case 194: damage(2, _player, kAvatar, kAbility); break;
        case 232: if (source_ok) source.lasting_attack += 2; break;
        case 233: if (aimed) damage(-4, ts, tp, kAbility); break;
        case 236: if (at_cell) b.at(_enemy, tp).dying = true; break;
        case 242: each_occupied([&](int s, int c, Cell&) { damage(1, s, c, kAbility); }); break;
        case 248:
            each_occupied([](int, int, Cell& c) {
                if (c.doll && c.attack <= 3) c.dying = true;
            });
            break;
        case 251: if (at_cell) b.at(ts, tp).lasting_attack += 3; break;
        case 282:
            if (source_ok && b.at(_enemy, 0).occupied() && b.at(_enemy, 1).occupied() && b.at(_enemy, 2).occupied())
                lasting(source, 3, 3);
            break;
        case 284: {
            int n = 0;
            // The source, if occupied, takes the -1/-1 and is counted too. With four occupied
            // cells it then gains 4/4, a net +3/+3.
            each_occupied([&](int, int, Cell& c) {
                lasting(c, -1, -1);
                ++n;
            });
            if (source_ok) lasting(source, n, n);
            break;
        }
        // The avatar's attack is raised directly, not through the lasting buff.
        case 291: b.at(_player, kAvatar).attack += 2; break;
        case 298: b.draw[me] -= 1; break;
        default: break;  // no row: the board is left to the death check
    }
    death_check();
}

}  // namespace kolvex::worker
