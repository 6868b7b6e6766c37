// Copying boards, recomputing attack and health from base values, buffs and auras, and moving a
// record within the board.
#include "worker/Main.h"

namespace kolvex::worker {

namespace {

// The aura skills buff_update knows, as bits, so a record's list is scanned once per visit.
enum Aura : std::uint32_t {
    a219 = 1u << 0, a220 = 1u << 1, a210 = 1u << 2, a69 = 1u << 3, a147 = 1u << 4, a150 = 1u << 5,
    a151 = 1u << 6, a125 = 1u << 7, a99 = 1u << 8, a336 = 1u << 9, a347 = 1u << 10, a242 = 1u << 11,
    a344 = 1u << 12, a112 = 1u << 13, a78 = 1u << 14, a255 = 1u << 15,
};

// A skill listed twice sets the same bit, so each aura in buff_update applies once per record,
// however many entries it has.
std::uint32_t auras(const SkillList& skills) {
    std::uint32_t m = 0;
    for (int i = 0; i < skills.size; ++i) {
        switch (skills[i]) {
            case 219: m |= a219; break;
            case 220: m |= a220; break;
            case 210: m |= a210; break;
            case 69: m |= a69; break;
            case 147: m |= a147; break;
            case 150: m |= a150; break;
            case 151: m |= a151; break;
            case 125: m |= a125; break;
            case 99: m |= a99; break;
            case 336: m |= a336; break;
            case 347: m |= a347; break;
            case 242: m |= a242; break;
            case 344: m |= a344; break;
            case 112: m |= a112; break;
            case 78: m |= a78; break;
            case 255: m |= a255; break;
            default: break;
        }
    }
    return m;
}

// Emptied cells may keep an old card_number, hence the occupied test.
bool side_holds_card(const Side& side, int card_number) {
    for (int c = 0; c < kCells; ++c)
        if (side[c].occupied() && side[c].card_number == card_number) return true;
    return false;
}

}  // namespace

Board Main::copy_field(const Board& _array) const {
    Board b = _array;
    for (int s = 0; s < kSides; ++s) {
        const Cell& from = _array.at(s, kAvatar);
        Cell avatar;
        avatar.attack = from.attack;
        avatar.health = from.health;
        avatar.damage = from.damage;
        avatar.skills = from.skills;
        // The other positions are not carried: they read as 0 and false, so the copy's avatar is
        // occupied and not dying whatever the original's flags were.
        avatar.unit_id = 0;
        avatar.card_number = 0;
        avatar.empty = false;
        b.at(s, kAvatar) = avatar;
    }
    return b;
}

// Works in two passes: all cells are zeroed, then each occupied cell adds its own values and its
// auras. Zeroing has to finish first because auras write into cells that are visited later, which
// is also why own values are added with += rather than assigned. Avatars are not recomputed. With
// `_end` set, the timed buffs are left out.
Board& Main::buff_update(Board& _array, bool _end) const {
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c) {
            _array.at(s, c).attack = 0;
            _array.at(s, c).health = 0;
        }
    // Integer division: 7 cards give 2, and fewer than 3 give 0, which turns skill 210 off. The
    // count comes from the planner's hand, not from the board passed in.
    const int enemy_hand_third = static_cast<int>(hand[static_cast<std::size_t>(_enemy)].size()) / 3;
    for (int s = 0; s < kSides; ++s) {
        Side& own = _array[s];
        Side& other = _array[1 - s];
        for (int c = 0; c < kCells; ++c) {
            Cell& r = own[c];
            if (!r.occupied()) continue;
            r.attack += r.base_attack + r.lasting_attack + (_end ? 0 : r.timed_attack);
            r.health += r.base_health + r.lasting_health + (_end ? 0 : r.timed_health);
            const std::uint32_t m = auras(r.skills);
            // Skill 219 counts the buffs a second time but not the base: base 3 with lasting 2
            // gives 7.
            if (m & a219) {
                r.attack += r.lasting_attack + (_end ? 0 : r.timed_attack);
                r.health += r.lasting_health + (_end ? 0 : r.timed_health);
            }
            // Skill 220 turns the buffs' sign round by taking them off twice: base 3 with lasting
            // 2 gives 3 + 2 - 4 = 1. On a record with both 219 and 220, the buffs cancel to
            // nothing.
            if (m & a220) {
                r.attack -= 2 * r.lasting_attack + (_end ? 0 : 2 * r.timed_attack);
                r.health -= 2 * r.lasting_health + (_end ? 0 : 2 * r.timed_health);
            }
            // This works only from the enemy's side against the player's. It follows the target's
            // own buff rule: with n = 2 a plain target loses 2, one with 219 loses 4 and one with
            // 220 gains 2.
            if ((m & a210) && s == _enemy && enemy_hand_third != 0) {
                const int n = enemy_hand_third;
                for (int x = 0; x < kCells; ++x) {
                    Cell& target = _array.at(_player, x);
                    if (!target.occupied()) continue;
                    if (target.skills.has(219)) target.attack -= 2 * n;
                    else if (target.skills.has(220)) target.attack += n;
                    else target.attack -= n;
                }
            }
            if (m & a69)
                for (int x = 0; x < kCells; ++x)
                    if (x != c) own[x].attack += 2;
            if (m & a147) other[facing(c)].attack -= 1;
            if (m & a150) {
                if (c == 1) {
                    own[0].attack += 1;
                    own[2].attack += 1;
                } else {
                    own[1].attack += 1;
                }
            }
            // The break limits the bonus to the first other occupied cell, counting from 0.
            if (m & a151)
                for (int x = 0; x < kCells; ++x)
                    if (x != c && own[x].occupied()) {
                        own[x].attack += 1;
                        break;
                    }
            if ((m & a125) && r.health - r.damage == 1) r.attack += 2;
            if (m & a99) other[facing(c)].attack -= 2;
            if ((m & a336) && c != 1) r.attack += 2;
            if (m & a347)
                for (int x = 0; x < kCells; ++x)
                    if (other[x].occupied() && other[x].damage > 0) {
                        r.attack += 3;
                        break;
                    }
            // The closing -3 shifts the scale: card 168 on neither side gives -3, on one side 0,
            // on both +3.
            if (m & a242) {
                for (int side = 0; side < kSides; ++side)
                    if (side_holds_card(_array[side], 168)) r.attack += 3;
                r.attack -= 3;
            }
            if ((m & a344) && r.damage > 0) r.attack += 3;
            if ((m & a112) && other[facing(c)].occupied()) r.attack += 4;
            if ((m & a78) && c == 1) r.attack += 2;
            if ((m & a255) && s == _enemy) r.attack += 3;
            if (r.attack <= 0) r.attack = 0;
            // No aura changes another cell's health, so this test does not depend on the visiting
            // order. The flag is only set here; a later rise in health does not clear it.
            if (r.damage >= r.health) r.dying = true;
        }
    }
    return _array;
}

// Searches the cells of now_field, not the avatars. Where two records share an id, as two copies
// from make_monster do, the one on the lower side and then the lower cell is returned.
std::optional<std::array<int, 2>> Main::detect_monster_position(int _num) const {
    for (int s = 0; s < kSides; ++s)
        for (int c = 0; c < kCells; ++c)
            if (now_field.at(s, c).unit_id == _num) return std::array<int, 2>{s, c};
    return std::nullopt;
}

// Moves the record first and plays the reactions afterwards, so they see the new position. Source
// and target have to differ, because the source is emptied after the copy; whatever stood on the
// target is overwritten.
void Main::move_field(int p1, int num1, int p2, int num2, bool /*_yakudo*/) {
    now_field.at(p2, num2) = now_field.at(p1, num1);
    now_field.at(p1, num1) = Cell::empty_record();
    // A reference to the slot, not a copy: the skill tests after the first damage call read
    // whatever that call left there.
    Cell& moved = now_field.at(p2, num2);
    const int fs = 1 - p2;
    const int fc = facing(num2);
    if (now_field.at(fs, fc).occupied() && now_field.at(fs, fc).skills.has(149)) damage(3, p2, num2, kAbility);
    if (moved.skills.has(168)) {
        moved.lasting_attack -= 3;
        moved.lasting_health -= 3;
    }
    if (moved.skills.has(191)) moved.lasting_attack += 2;
    if (moved.skills.has(192) && now_field.at(fs, fc).occupied()) damage(3, fs, fc, kAbility);
    for (int c = 0; c < kCells; ++c) {
        // The moved unit does not reward itself when it stays on its side. After a change of side,
        // cell num2 of p1 is a different unit, so the side has to be compared too.
        if (p1 == p2 && c == num2) continue;
        Cell& x = now_field.at(p1, c);
        if (x.occupied() && x.skills.has(63)) {
            x.lasting_attack += 1;
            x.lasting_health += 1;
        }
    }
}

// The same transfer as move_field, but without any move reactions. The attack and turn counts
// restart, while damage, buffs and the move count come along.
void Main::control_change(int p1, int num1, int p2, int num2) {
    now_field.at(p2, num2) = now_field.at(p1, num1);
    now_field.at(p1, num1) = Cell::empty_record();
    Cell& moved = now_field.at(p2, num2);
    moved.attacks = 0;
    moved.turns = 0;
}

}  // namespace kolvex::worker
