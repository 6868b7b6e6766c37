// The spells 400 to 448: their check-mode answers and their steps. A spell entry carries
// [card number, 0, target side, target cell]; its caster is the entry's side. Spell damage adds
// the caster's spell power, heals never do.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Unit_record.h"

namespace kolvex {

namespace {
constexpr int spell_damage = 3;   // damage type of spells and Jewel powers
constexpr int combat_damage = 2;  // the avatar-combat type spell 441 deals

// Cards and skills the spells bring in.
constexpr int card_ghost = 26, card_frog = 147, card_spirit = 149, card_golem = 257, card_seed = 258,
              card_egg = 261;
constexpr int skill_bless_0 = 260, skill_bless_1 = 261, skill_discount = 52, skill_unattackable = 24;

enum class Check { none, untargeted, targeted, special };

struct Spell_check {
    Check kind = Check::none;
    int type = 0;
};

Spell_check spell_check(int num) {
    switch (num) {
        case 400: case 402: case 405: case 406: case 412: case 414: case 420: case 426: case 430:
        case 431: case 435: case 436: case 437: case 446: case 447:
            return {Check::untargeted, 0};
        case 401: case 403: case 404: case 416: case 417: case 421: case 423: case 432: case 440:
        case 441:
            return {Check::targeted, 2};
        case 407: return {Check::targeted, 23};
        case 410: return {Check::targeted, 4};
        case 411: return {Check::targeted, 26};
        case 413: return {Check::targeted, 24};
        case 415: return {Check::targeted, 8};
        case 422: return {Check::targeted, 5};
        case 424: return {Check::targeted, 17};
        case 425: return {Check::special, 24};
        case 427: return {Check::targeted, 37};
        case 433: return {Check::targeted, 28};
        case 434: return {Check::targeted, 27};
        case 442: return {Check::special, 3};
        case 443: return {Check::targeted, 0};
        case 444: return {Check::targeted, 25};
        case 445: return {Check::special, 19};
        case 448: return {Check::targeted, 13};
        default: return {};
    }
}

Field_sprite* unit_at(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

Value dmg(int amount, int side, int place, int type = spell_damage) {
    return Value::array({amount, side, place, type});
}

Value settle_entry(const Ability_step& s, int k) { return Ability::entry(-1, s.P, s.A, k); }

void answer_targets(Ability_step& s, int type, const Value& self = Value()) {
    const Target_answer r = Ability::check_target(true, type, self);
    s.answer.check = r.count > 0 ? 1 : 2;
    if (r.count > 0) s.answer.select_array = r.select_array();
}

// Damage (or heal, amount < 0) to every occupied place of the given sides, a clip on each, the
// first chained; then push [1] whose step runs `damage`. With no place, the chain goes on.
void area(Ability& a, Ability_step& s, std::initializer_list<int> sides, int last_place, int amount,
          const char* clip, bool palsy = false) {
    bool any = false;
    for (const int side : sides)
        for (int c = 0; c <= last_place; ++c) {
            Field_sprite* u = unit_at(side, c);
            if (!u) continue;
            a.damage_array.push_back(dmg(amount, side, c));
            if (palsy) u->enchant_skill.push_back({unit_skill::palsy, 1});
            a.chained_clip(clip, side, c);
            any = true;
        }
    if (any)
        a.push_step(s, 1);
    else
        a.next_play();
}

// A clip that only plays: the step's chained clip carries the continuation.
void clip_only(Ability& a, const char* name, int side, int place) {
    if (!a.effect || side < 0 || side > 1 || place < 0 || place > 3) return;
    const Place& at = a.p_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)];
    a.effect->make(name, at.x, at.y, 2, false);
}

bool empty_cell(int side, int cell) { return side >= 0 && side < 2 && cell >= 0 && cell < 3 && !unit_at(side, cell); }

void summon(Ability& a, int card, int side, int cell, const Value& copy = Value()) {
    Value e = Value::array({card, side, cell, false});
    if (!copy.is_null()) {
        e.push_back(nullptr);
        e.push_back(copy);
    }
    a.summon_array.push_back(e);
}
}  // namespace

bool Ability::spell_case(Ability& a, Ability_step& s) {
    if (s.num < 400 || s.num > 448) return false;
    const Spell_check c = spell_check(s.num);
    if (c.kind == Check::none) return false;
    const int P = s.P;
    const int E = 1 - P;
    if (s.check) {
        if (c.kind == Check::targeted) answer_targets(s, c.type);
        if (s.num == 425) {
            if (B_d::destroyed_monster().empty())
                s.answer.check = 2;
            else
                answer_targets(s, c.type);
        }
        if (s.num == 442) answer_targets(s, c.type, Value::array({P}));
        if (s.num == 445) answer_targets(s, c.type, Value::array({P, avatar_place}));
        return true;
    }
    const int sp = B_d::spell_power()[static_cast<std::size_t>(P & 1)];
    const int ts = s.a(2);
    const int tc = s.a(3);
    Field_sprite* t = unit_at(ts, tc);
    Monster_sprite* tm = tc < avatar_place ? B_d::monster(ts, tc) : nullptr;
    // A targeted spell whose target has gone by the time it runs (the card-use triggers run
    // first) acts on nothing; an empty cell is what 413, 425 and 427 aim at, and step 1 or 2
    // of the damage spells leaves the skip to `damage`.
    const bool needs_unit = (c.kind == Check::targeted && c.type != 24 && c.type != 37) || s.num == 442 || s.num == 445;
    if (needs_unit && s.step == 0 && !t) {
        a.next_play();
        return true;
    }
    switch (s.num * 10 + s.step) {
        // ---- 400 to 407
        case 4000: {
            for (int side = 0; side < 2; ++side)
                for (int cell = 0; cell < 3; ++cell)
                    if (Monster_sprite* m = B_d::monster(side, cell)) {
                        a.death_array.push_back(m->total_field_number);
                        a.chained_clip("explosion", side, cell);
                    }
            if (a.death_array.empty())
                a.next_play();
            else
                a.push_front(settle_entry(s, 2));
            return true;
        }
        case 4010:
            a.push_front(settle_entry(s, 2));
            t->enchant_status.push_back({2, 2, lasting_turns});
            t->enchant_skill.push_back({unit_skill::armour, lasting_turns});
            a.chained_clip("buff", ts, tc);
            return true;
        case 4020: area(a, s, {E}, avatar_place, 3 + sp, "explosion"); return true;
        case 4021: case 4061: case 4121: case 4201: case 4341: a.damage(); return true;
        case 4030:
            a.push_front(settle_entry(s, 2));
            t->default_skill.push_back(P == 0 ? skill_bless_0 : skill_bless_1);
            a.chained_clip("buff", ts, tc);
            return true;
        case 4040: case 4210: case 4220: case 4400: case 4410: case 4430: case 4320:
            a.push_step(s, 1);
            a.chained_clip("explosion", ts, tc);
            return true;
        case 4041:
            if (t) t->enchant_status.push_back({-2, 0, 0});
            a.damage_array.push_back(dmg(2 + sp, ts, tc));
            a.damage();
            return true;
        case 4050: case 4140:
            a.push_step(s, 1);
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 4051: {
            const auto& dead = B_d::destroyed_monster();
            const int n = 1 + static_cast<int>(std::count_if(dead.begin(), dead.end(), [P](const Destroyed_entry& d) {
                              return d.side == P && d.age == 0;
                          }));
            Value A = s.A;
            A[1] = n;
            a.push_front(entry(1, P, A, 3));
            a.next_play();
            return true;
        }
        case 4060: area(a, s, {0, 1}, avatar_place, -3, "buff"); return true;
        case 4070:
            a.push_front(settle_entry(s, 1));
            if (tm) a.vanish_array.push_back(tm->total_field_number);
            a.chained_clip("debuff", ts, tc);
            return true;
        // ---- 410 to 417
        case 4100: case 4150: case 4160:
            a.push_step(s, 1);
            a.chained_clip("buff", ts, tc);
            return true;
        case 4101:
            if (!tm || !empty_cell(1 - ts, 2 - tc)) {
                a.next_play();
                return true;
            }
            a.push_front(settle_entry(s, 3));
            a.change_control(ts, tc, 1 - ts, 2 - tc);
            return true;
        case 4110:
            a.push_step(s, 1);
            a.chained_clip(ts == P ? "buff" : "explosion", ts, tc);
            return true;
        case 4111:
            if (ts == P) {
                a.effect_array = Value::array({Value::array({ts, tc})});
                s.A = Value::array({ts, tc, ts, tc});
                a.target_ability_ex(s, true, 10, Value::array({ts, tc}), 2);
            } else {
                a.damage_array.push_back(dmg(2 + sp, ts, tc));
                a.damage();
            }
            return true;
        case 4112: case 4482: {
            const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
            const int side = kept.is_array() ? kept[0].get<int>() : ts;
            const int from = kept.is_array() ? kept[1].get<int>() : tc;
            // A move never lands on an occupied cell, nor moves what is no longer there.
            if (!B_d::monster(side, from) || !empty_cell(side, tc) || from == tc) {
                a.next_play();
                return true;
            }
            a.move(side, from, tc);
            return true;
        }
        case 4120: area(a, s, {E}, 2, 1 + sp, "explosion", true); return true;
        case 4130:
            if (!empty_cell(P, tc)) {
                a.next_play();
                return true;
            }
            a.push_step(s, 1);
            summon(a, card_seed, P, tc);
            a.summon_monster();
            return true;
        case 4131:
            if (B_d::monster(E, 2 - tc)) {
                a.push_step(s, 2);
                a.chained_clip("explosion", E, 2 - tc);
                a.damage_array.push_back(dmg(3 + sp, E, 2 - tc));
            } else {
                a.next_play();
            }
            return true;
        case 4132: a.damage(); return true;
        case 4141: a.draw_card(P, 3); return true;
        case 4151:
            if (!tm) {
                a.next_play();
                return true;
            }
            a.bounce_array.push_back(Value::array({tm->total_field_number, nullptr}));
            a.bounce();
            return true;
        case 4161:
            if (!tm) {
                a.next_play();
                return true;
            }
            a.push_front(settle_entry(s, 3));
            a.change_monster(ts, tc, card_frog);
            return true;
        case 4170:
            a.push_front(settle_entry(s, 3));
            t->enchant_skill.push_back({unit_skill::camouflage, 1});
            t->enchant_skill.push_back({skill_unattackable, 1});
            a.chained_clip("buff", ts, tc);
            return true;
        // ---- 420 to 427
        case 4200: area(a, s, {0, 1}, avatar_place, 4 + sp, "explosion"); return true;
        case 4211:
            a.push_front(settle_entry(s, 3));
            a.damage_array.push_back(dmg(2 + sp, ts, tc));
            a.damage_array.push_back(dmg(-2, P, avatar_place));
            a.damage();
            return true;
        case 4221:
            a.push_front(settle_entry(s, 3));
            if (tm) tm->dead = true;
            a.next_play();
            return true;
        case 4230:
            a.push_front(settle_entry(s, 3));
            t->enchant_status.push_back({3, -1, lasting_turns});
            a.chained_clip("buff", ts, tc);
            return true;
        case 4240: {
            // Step 2 reads the sacrificed monster's values from the argument list.
            s.A[0] = t->attack + 2;
            s.A[1] = t->life() + 2;
            a.push_step(s, 1);
            a.push_front(settle_entry(s, 3));
            if (tm) tm->dead = true;
            B_d::now_destroying(std::vector<int>{});
            B_d::set_destroying(tm ? tm->total_field_number : -1);
            a.chained_clip("debuff", ts, tc);
            return true;
        }
        case 4241: {
            const auto& gone = B_d::now_destroying();
            if (std::find(gone.begin(), gone.end(), B_d::set_destroying()) == gone.end()) {
                a.next_play();
                return true;
            }
            a.push_step(s, 2);
            a.chained_clip("buff", P, avatar_place);
            return true;
        }
        case 4242:
            if (B_d::mover() == B_d::player()) B_d::turn_end_flag(true);
            if (Player_sprite* own = B_d::avatar(P)) own->attack += s.a(0);
            a.damage_array.push_back(dmg(-s.a(1), P, avatar_place));
            a.damage();
            return true;
        case 4250: {
            const auto& dead = B_d::destroyed_monster();
            if (dead.empty() || !empty_cell(P, tc)) {
                a.next_play();
                return true;
            }
            summon(a, dead.back().card_number, P, tc);
            a.summon_monster();
            return true;
        }
        case 4260: {
            bool any = false;
            for (int cell = 0; cell < 3; ++cell)
                if (Monster_sprite* m = B_d::monster(P, cell)) {
                    a.vanish_array.push_back(m->total_field_number);
                    a.chained_clip("debuff", P, cell);
                    any = true;
                }
            a.push_step(s, 1);
            if (any)
                a.push_front(settle_entry(s, 3));
            else
                a.next_play();
            return true;
        }
        case 4261:
            if (!empty_cell(P, 1)) {
                a.next_play();
                return true;
            }
            summon(a, card_spirit, P, 1);
            a.summon_monster();
            return true;
        case 4270:
            if (!empty_cell(ts, tc)) {
                a.next_play();
                return true;
            }
            summon(a, card_egg, ts, tc);
            a.summon_monster();
            return true;
        // ---- 430 to 437
        case 4300: {
            bool any = false;
            for (int cell = 0; cell < 3; ++cell)
                if (Monster_sprite* m = B_d::monster(P, cell)) {
                    if (!any) a.push_front(settle_entry(s, 1));
                    m->enchant_status.push_back({2, 2, lasting_turns});
                    a.chained_clip("buff", P, cell);
                    any = true;
                }
            if (!any) a.next_play();
            return true;
        }
        case 4310: {
            const std::size_t i = static_cast<std::size_t>(P & 1);
            B_d::mana_max()[i] = std::min(15, B_d::mana_max()[i] + 2);
            B_d::extra_mana()[i] += 2;
            // Refilling and static mana together never pass the cap.
            if (B_d::mana_max()[i] + B_d::static_mana()[i] >= 16) B_d::static_mana()[i] = 15 - B_d::mana_max()[i];
            B_d::change_mana();
            a.push_step(s, 1);
            a.chained_clip("buff", P, avatar_place);
            return true;
        }
        case 4311: {
            a.push_front(settle_entry(s, 2));
            const int held = static_cast<int>(B_d::hand_A[static_cast<std::size_t>(P & 1)].size());
            if (held >= 2)
                a.next_play();
            else
                a.draw_card(P, 2 - held);
            return true;
        }
        case 4321:
            if (tm && tm->doll) a.push_step(s, 2);
            a.damage_array.push_back(dmg(2 + sp, ts, tc));
            a.damage();
            return true;
        case 4322: a.draw_card(P, 1); return true;
        case 4330:
            if (tc < avatar_place) {
                t->enchant_status.push_back({2, 3, lasting_turns});
                if (tm && std::find(tm->default_skill.begin(), tm->default_skill.end(), unit_skill::taunt) ==
                              tm->default_skill.end()) {
                    tm->default_skill.push_back(unit_skill::taunt);
                    tm->tauntize();
                }
                a.push_front(settle_entry(s, 1));
            } else {
                a.push_step(s, 1);
            }
            a.chained_clip("buff", ts, tc);
            return true;
        case 4331: {
            Value A = s.A;
            A[1] = 2;
            a.push_front(entry(1, P, A, 1));
            a.damage_array.push_back(dmg(-2, P, avatar_place));
            a.damage();
            return true;
        }
        case 4340:
            // The blow and its splash land around the chosen monster: that is an enemy one, unless
            // a marked monster of the caster drew the spell onto itself.
            a.push_step(s, 1);
            for (const int cell : tc == 1 ? std::vector<int>{0, 2} : std::vector<int>{1})
                if (B_d::monster(ts, cell)) {
                    a.damage_array.push_back(dmg(2 + sp, ts, cell));
                    clip_only(a, "explosion", ts, cell);
                }
            a.damage_array.push_back(dmg(5 + sp, ts, tc));
            a.chained_clip("explosion", ts, tc);
            return true;
        case 4350:
            a.push_front(settle_entry(s, 1));
            if (Player_sprite* own = B_d::avatar(P)) own->attack += 4;
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 4360:
            a.push_step(s, 1);
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 4361:
            a.damage_array.push_back(dmg(-6, P, avatar_place));
            a.damage();
            return true;
        case 4370: {
            for (int cell = 0; cell < 3; ++cell)
                if (B_d::monster(E, 2 - cell) && empty_cell(P, cell)) summon(a, card_ghost, P, cell);
            if (a.summon_array.empty())
                a.next_play();
            else
                a.summon_monster();
            return true;
        }
        // ---- 440 to 448
        case 4401:
            a.damage_array.push_back(dmg(3 + sp, ts, tc));
            a.damage();
            return true;
        case 4411:
            if (tm && tm->doll) {
                tm->dead = true;
                a.push_front(settle_entry(s, 1));
                a.next_play();
                return true;
            }
            if (t) t->enchant_skill.push_back({unit_skill::palsy, 1});
            a.damage_array.push_back(dmg(2 + sp, ts, tc, combat_damage));
            a.damage();
            return true;
        case 4420:
            a.push_step(s, 1);
            a.chained_clip("buff", ts, tc);
            return true;
        case 4421:
            if (!tm) {
                a.next_play();
                return true;
            }
            if (check_skill(ts, tc, unit_skill::taunt)) tm->untauntize();
            tm->default_skill.clear();
            tm->enchant_skill.clear();
            tm->enchant_status.push_back({2, 0, lasting_turns});
            a.push_step(s, 2);
            a.push_front(settle_entry(s, 1));
            a.next_play();
            return true;
        case 4422: a.draw_card(P, 1); return true;
        case 4431:
            a.damage_array.push_back(dmg(8 + sp, ts, tc));
            a.damage();
            return true;
        case 4440:
            a.push_step(s, 1);
            a.chained_clip("buff", ts, avatar_place);
            return true;
        case 4441: {
            Value A = s.A;
            A[1] = 2;
            a.push_front(entry(1, ts, A, 1));
            a.next_play();
            return true;
        }
        case 4450: case 4480:
            a.effect_array = Value::array({Value::array({ts, tc})});
            s.A = Value::array({ts, tc, ts, tc});
            a.target_ability_ex(s, true, s.num == 445 ? 9 : 10, Value::array({ts, tc}), 1);
            return true;
        case 4451: case 4481: {
            const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
            if (!kept.is_array()) {
                a.next_play();
                return true;
            }
            a.push_step(s, 2);
            a.chained_clip("buff", kept[0].get<int>(), kept[1].get<int>());
            return true;
        }
        case 4452: {
            const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
            Monster_sprite* model = kept.is_array() ? B_d::monster(kept[0].get<int>(), kept[1].get<int>()) : nullptr;
            if (!model || !empty_cell(ts, tc) || (kept[1].get<int>() == tc && kept[0].get<int>() == ts)) {
                a.next_play();
                return true;
            }
            summon(a, model->card_number, ts, tc, kept);
            a.push_step(s, 3);
            a.push_front(settle_entry(s, 1));
            a.next_play();
            return true;
        }
        case 4453: a.summon_monster(); return true;
        case 4460:
            a.push_front(settle_entry(s, 1));
            if (Player_sprite* own = B_d::avatar(P)) own->enchant_skill.push_back({skill_discount, 0, 1});
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 4470: {
            std::size_t i = static_cast<std::size_t>(P & 1);
            if (B_d::soul_now()[i] >= 2) {
                a.push_front(settle_entry(s, 1));
                B_d::soul_now()[i] -= 2;
                B_d::change_soul();
                a.chained_clip("buff", P, avatar_place);
                ++B_d::add_turn()[i];
                return true;
            }
            for (int cell = 0; cell < 3; ++cell)
                if (empty_cell(P, cell)) summon(a, card_golem, P, cell);
            if (a.summon_array.empty())
                a.next_play();
            else
                a.summon_monster();
            return true;
        }
        default: return false;
    }
}

const std::vector<int>& Ability::spell_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = 400; n <= 448; ++n)
            if (spell_check(n).kind != Check::none) out.push_back(n);
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
