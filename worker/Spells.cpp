// The planner's model of a spell the CPU casts: the spell reactions of the monsters on the board,
// then the spell's own row (a fixed estimate per card number), then the death check. Damage and
// healing go through `damage` as spell hits without a source.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// A record a spell places: every position not named is 0, its flags clear, both buffs [0, 0].
Cell placed(int card_number, bool doll, int unit_id, std::initializer_list<int> skills, int attack, int health) {
    Cell c;
    c.card_number = card_number;
    c.doll = doll;
    c.unit_id = unit_id;
    c.empty = false;
    for (const int k : skills) c.skills.push(k);
    c.base_attack = attack;
    c.base_health = health;
    return c;
}

void lasting(Cell& c, int a, int h) {
    c.lasting_attack += a;
    c.lasting_health += h;
}

}  // namespace

// Casts card _num for the CPU on now_field. The reactions run even when the target is missing or
// the card has no row. The search calls it either ahead of all plans or after the last action of
// each one.
void Main::use_spell_card(int _num, const std::optional<Target>& _target) {
    Board& b = now_field;
    const auto me = static_cast<std::size_t>(_player);
    const auto them = static_cast<std::size_t>(_enemy);
    // An unknown number reads as a row of zeros, so its cost of 0 cannot set off skill 247 below.
    const int spell_cost = tables.card(_num).cost;

    // 1. Spell reactions, side 0 then side 1; a skill present twice reacts once.
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c) {
            Cell& m = b.at(s, c);
            if (!m.occupied()) continue;
            if (m.skills.has(233)) lasting(m, 1, 1);
            if (s == _enemy && m.skills.has(85)) b.adjust[them] += 30;
            // Not tied to a side: a bearer on either side hurts the CPU's own avatar. Two bearers
            // and a cost of 4 make two hits of 4; a cost of 3 makes none.
            if (m.skills.has(247) && spell_cost >= 4) damage(4, _player, kAvatar, kSpell);
            if (s == _enemy && m.skills.has(264)) b.adjust[them] += 15;
            if (s == _player && m.skills.has(302)) m.timed_attack += 3;
            if (s == _player && m.skills.has(315)) b.at(_player, kAvatar).attack += 2;
            if (s == _player && m.skills.has(317)) b.draw[me] += 1;
            if (s == _enemy && m.skills.has(343)) m.lasting_attack -= 3;
        }

    // 2. The spell's row.
    const bool aimed = _target.has_value() && _target->side >= 0 && _target->side < kSides && _target->place >= 0 &&
                       _target->place < kPlaces;
    const int ts = aimed ? _target->side : 0, tp = aimed ? _target->place : 0;
    const bool at_cell = aimed && tp < kCells;
    Cell none;
    Cell& t = aimed ? b.at(ts, tp) : none;
    int& adj = b.adjust[me];
    switch (_num) {
        case 300:
            for (int s = 0; s < kSides; ++s)
                for (int c = 0; c < kCells; ++c)
                    if (b.at(s, c).occupied()) b.at(s, c).dying = true;
            adj -= 30;
            break;
        case 301:
            if (at_cell) {
                lasting(t, 2, 2);
                t.skills.push(10);
            }
            break;
        case 302:
            for (int c = 0; c < kCells; ++c)
                if (b.at(_enemy, c).occupied()) damage(3, _enemy, c, kSpell);
            damage(3, _enemy, kAvatar, kSpell);
            break;
        case 304:
            if (at_cell) {
                t.timed_attack -= 2;
                t.damage += 2;
            }
            break;
        case 306:
            // The draw goes to the side whose avatar was aimed at; on a cell, the negative amount
            // heals.
            if (aimed && tp == kAvatar) b.draw[static_cast<std::size_t>(ts)] += 1;
            else if (at_cell) damage(-4, ts, tp, kSpell);
            break;
        case 307:
            if (at_cell) {
                // Emptied at once, without the dying mark that cards 300, 322 and 341 leave for
                // death_check.
                t.empty = true;
                adj -= 15;
            }
            break;
        case 310:
            if (at_cell) {
                control_change(ts, tp, 1 - ts, facing(tp));
                adj -= 20;
            }
            break;
        case 312:
            for (int c = 0; c < kCells; ++c)
                if (b.at(_enemy, c).occupied()) {
                    damage(1, _enemy, c, kSpell);
                    b.at(_enemy, c).skills.push(5);
                }
            damage(1, _enemy, kAvatar, kSpell);
            b.at(_enemy, kAvatar).skills.push(5);
            break;
        case 313:
            if (at_cell) {
                // The new unit overwrites whatever the cell held; the hit then goes to the cell
                // facing it on the other side.
                t = placed(248, true, 2, {}, 3, 4);
                const Cell& f = b.at(1 - ts, facing(tp));
                if (!f.empty && !f.dying) damage(3, 1 - ts, facing(tp), kSpell);
            }
            break;
        case 314: b.draw[me] += 3; break;
        case 315:
            if (at_cell) {
                const int c = tables.card(t.card_number).cost;
                t.empty = true;
                b.draw[them] += 1;
                // The estimate follows the cost of the removed card: a cost of 6 gives +16, 4
                // gives 0 and 2 gives -16.
                adj += 8 * (c - 4);
            }
            break;
        case 316:
            if (at_cell) {
                t = placed(147, true, 2, {}, 1, 2);
                adj -= 20;
            }
            break;
        case 320:
            for (int s = 0; s < kSides; ++s)
                for (int c = 0; c < kCells; ++c)
                    if (b.at(s, c).occupied()) damage(4, s, c, kSpell);
            break;
        case 321:
            if (aimed) {
                damage(2, ts, tp, kSpell);
                damage(-2, _player, kAvatar, kSpell);
            }
            break;
        case 322:
        case 341:
            if (at_cell) {
                t.dying = true;
                adj -= 20;
            }
            break;
        case 323:
            if (at_cell) {
                lasting(t, 3, -1);
                adj -= 10;
            }
            break;
        case 326: {
            int n = 0;
            for (int c = 0; c < kCells; ++c) n += b.at(_player, c).occupied() ? 1 : 0;
            // The count has to come before the cells are cleared, since the penalty is 20 for each
            // cell without a monster: one monster means 40 off, a full row nothing. The 12/12 unit
            // then replaces whatever stood in cell 1.
            adj -= (3 - n) * 20;
            b.at(_player, 0).empty = true;
            b.at(_player, 2).empty = true;
            b.at(_player, 1) = placed(149, false, 1, {2, 6, 216}, 12, 12);
            break;
        }
        case 330:
            for (int c = 0; c < kCells; ++c)
                if (b.at(_player, c).occupied()) lasting(b.at(_player, c), 2, 2);
            adj -= 20;
            break;
        case 331:
            // Integer division: an even turn gives 25 + 33 = 58, an odd one 25 + 25 = 50. From
            // turn 7 on another 50 comes off, so turn 7 yields 0 and turn 8 yields 8.
            adj += 25 + 100 / (now_turn % 2 + 3);
            if (now_turn > 6) adj -= 50;
            break;
        case 332:
            if (at_cell) {
                // Tested before the hit, so a doll gives its card even if the damage finishes it.
                if (t.doll) b.draw[me] += 1;
                damage(2, ts, tp, kSpell);
                adj -= 15;
            }
            break;
        case 333:
            // The healing goes to the avatar aimed at, but the two draws go to the CPU whichever
            // side that is.
            if (aimed && tp == kAvatar) {
                damage(-2, ts, tp, kSpell);
                b.draw[me] += 2;
            } else if (at_cell) {
                lasting(t, 2, 3);
                t.skills.push(2);
            }
            break;
        case 334:
            if (at_cell) {
                damage(5, ts, tp, kSpell);
                // Cell 1 has two neighbours, 0 and 2; either outer cell has only cell 1.
                if (tp == 1) {
                    for (const int c : {0, 2})
                        if (b.at(_enemy, c).occupied()) damage(2, ts, c, kSpell);
                } else if (b.at(_enemy, 1).occupied()) {
                    damage(2, ts, 1, kSpell);
                }
            }
            break;
        case 335: b.at(_player, kAvatar).attack += 4; break;
        case 336: damage(-8, _player, kAvatar, kSpell); break;
        case 337: {
            int n = 0;
            for (int c = 0; c < kCells; ++c)
                if (b.at(_player, c).empty && b.at(_enemy, facing(c)).occupied()) {
                    b.at(_player, c) = placed(26, true, 1, {}, 3, 5);
                    ++n;
                }
            if (n == 1) adj -= 40;
            break;
        }
        case 340:
            if (aimed) {
                damage(3, ts, tp, kSpell);
                adj -= 15;
            }
            break;
        case 343:
            if (aimed) {
                damage(8, ts, tp, kSpell);
                adj -= 20;
            }
            break;
        case 344:
            if (aimed) {
                // Aimed at the CPU's side it draws two; aimed at the opponent it adds 50 only if
                // their deck is down to one card or none, and otherwise nothing.
                if (ts == _player) b.draw[me] += 2;
                else if (deck_length[them] <= 1) adj += 50;
            }
            break;
        default: break;  // no row: reactions and the death check only
    }
    // One check settles what the reactions and the row did together.
    death_check();
}

}  // namespace kolvex::worker
