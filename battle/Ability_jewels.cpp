// The Jewel powers (the Force) 500 to 542 at each level, and the turn-start upkeep effects 600 to
// 606 that drawback skills and poison cells queue. A Force entry carries [user, 3 or 0, target
// side, target cell]; an upkeep entry [monster side, cell, ...] rewritten from its unit id.
// Force damage never adds spell power.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Unit_record.h"

namespace kolvex {

namespace {
constexpr int force_damage = 3;    // spell or Jewel power
constexpr int ability_damage = 1;  // the amethyst's price is ability damage to the user

Field_sprite* unit_at(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

// The settle a value-changing Force step puts in front of the stack.
Value force_settle(int P) { return Value::array({-1, P, false, Value::array({0, 1, 0, 0}), 0}); }

// Check-mode target type of a Force number; -1 for the amethyst's deck test.
int force_type(int num) {
    switch (num) {
        case 500: case 530: case 531: case 532: return 20;
        case 501: case 502: return 21;
        case 510: case 511: case 512: return 41;
        case 520: case 521: case 522: return 0;
        default: return -1;
    }
}

bool force_number(int num) {
    return (num >= 500 && num <= 502) || (num >= 510 && num <= 512) || (num >= 520 && num <= 522) ||
           (num >= 530 && num <= 532) || (num >= 540 && num <= 542);
}

void heal_step(Ability& a, Ability_step& s) {
    a.push_step(s, 1);
    a.chained_clip("buff", s.a(2), s.a(3));
}

bool force(Ability& a, Ability_step& s) {
    const int P = s.P;
    const int ts = s.a(2);
    const int tc = s.a(3);
    const int level = s.num % 10;  // 0, 1 (awakened) or 2
    const int family = s.num / 10;
    switch (family) {
        case 50:  // topaz
            if (s.step == 1) {
                a.damage_array.push_back(Value::array({-2, ts, tc, force_damage}));
                a.damage();
                return true;
            }
            if (s.step != 0) return false;
            if (level > 0 && ts != P) {
                Monster_sprite* m = B_d::monster(ts, tc);
                if (!m) {
                    a.next_play();
                    return true;
                }
                m->enchant_status.push_back({0, -2, lasting_turns});
                a.push_front(force_settle(P));
                a.chained_clip("debuff", ts, tc);
                return true;
            }
            heal_step(a, s);
            return true;
        case 51: {  // sapphire
            if (s.step != 0) return false;
            const int card = 14 + level;
            if (tc == avatar_place) {
                // The avatar chosen instead: the monster's card goes to the hand (none at level 2).
                if (level < 2) B_d::add_card_A()[static_cast<std::size_t>(P & 1)].push_back(Value::array({card}));
                a.add_card();
                return true;
            }
            // A summon never lands on an occupied cell.
            if (ts != P || tc < 0 || tc > 2 || unit_at(ts, tc)) {
                a.next_play();
                return true;
            }
            a.summon_array.push_back(Value::array({card, ts, tc, false}));
            a.summon_monster();
            return true;
        }
        case 52:  // ruby
            if (s.step == 0) {
                a.push_step(s, 1);
                a.chained_clip("explosion", ts, tc);
                return true;
            }
            if (s.step == 1) {
                a.damage_array.push_back(Value::array({level + 1, ts, tc, force_damage}));
                a.damage();
                return true;
            }
            return false;
        case 53: {  // emerald
            if (s.step != 0) return false;
            Field_sprite* t = unit_at(ts, tc);
            if (!t) {
                a.next_play();
                return true;
            }
            if (tc == avatar_place)
                t->attack += level + 1;
            else
                t->enchant_status.push_back({level + 1, 0, lasting_turns});
            a.push_front(force_settle(P));
            a.chained_clip("buff", ts, tc);
            return true;
        }
        case 54:  // amethyst
            if (s.step == 0) {
                if (level != 1) a.push_step(s, 1);
                a.push_front(Value::array({1, P, false, Value::array({0, 1, 0, 0}), 0}));
                a.next_play();
                return true;
            }
            if (level == 1) return false;
            if (s.step == 1) {
                s.A = Value::array({P, 0, 0, 1});
                a.push_step(s, 2);
                a.chained_clip("explosion", P, avatar_place);
                return true;
            }
            if (s.step == 2) {
                const Player_sprite* own = B_d::avatar(P);
                const int left = own ? std::max(0, own->life()) : 0;
                a.damage_array.push_back(Value::array({(left + 9) / 10, P, avatar_place, ability_damage}));
                a.damage();
                return true;
            }
            return false;
        default: return false;
    }
}

bool upkeep(Ability& a, Ability_step& s) {
    const int P = s.P;
    const int side = s.a(0);
    const int cell = s.a(1);
    if (s.num <= 602) {  // mana, paid whole or not at all
        const int n = s.num - 599;
        if (s.step == 0) {
            a.trigger_ability(s);
            return true;
        }
        if (s.step != 1) return false;
        if (B_d::check_mana(P) < n) {
            a.next_play();
            return true;
        }
        a.push_front(Ability::entry(-1, P, s.A, 2));
        a.chained_clip("debuff", side, avatar_place);
        B_d::use_mana(P, n);
        return true;
    }
    if (s.num == 603) {  // soul
        const std::size_t i = static_cast<std::size_t>(P & 1);
        if (s.step == 0) {
            if (B_d::soul_now()[i] >= 1) {
                a.trigger_ability(s);
            } else if (B_d::wait_check()) {
                B_d::need_wait(false);
            } else {
                a.next_play();
            }
            return true;
        }
        if (s.step != 1) return false;
        a.push_front(Ability::entry(-1, P, s.A, 2));
        a.chained_clip("buff", side, cell);
        B_d::soul_now()[i] = std::max(0, B_d::soul_now()[i] - 1);
        return true;
    }
    // 604 to 606: lasting illness.
    const int n = s.num - 603;
    if (s.step == 0) {
        a.trigger_ability(s);
        return true;
    }
    if (s.step != 1) return false;
    Monster_sprite* m = B_d::monster(side, cell);
    if (!m) {
        a.next_play();
        return true;
    }
    m->enchant_status.push_back({-n, -n, lasting_turns});
    a.push_front(Ability::entry(-1, P, s.A, 4));
    a.chained_clip("debuff", side, cell);
    return true;
}
}  // namespace

bool Ability::jewel_case(Ability& a, Ability_step& s) {
    if (s.num >= 600 && s.num <= 606) {
        if (s.check) return true;  // never asked; the default answer
        if (s.step > 0 && skill_shapes::dry(s)) return true;
        return upkeep(a, s);
    }
    if (!force_number(s.num)) return false;
    if (s.check) {
        const int type = force_type(s.num);
        if (type < 0) {
            s.answer.check = B_d::deck()[static_cast<std::size_t>(s.P & 1)].empty() ? 2 : 0;
            return true;
        }
        const Target_answer r = check_target(true, type);
        s.answer.check = r.count > 0 ? 1 : 2;
        if (r.count > 0) s.answer.set_select_array(r.mask, r.lane);
        return true;
    }
    // A dry run of a later step only learns the power acts, as for every other ability.
    if (s.step > 0 && skill_shapes::dry(s)) return true;
    return force(a, s);
}

const std::vector<int>& Ability::jewel_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = 500; n <= 542; ++n)
            if (force_number(n)) out.push_back(n);
        for (int n = 600; n <= 606; ++n) out.push_back(n);
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
