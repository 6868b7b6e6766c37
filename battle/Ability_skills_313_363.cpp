// Skill abilities 313 to 363: the last skill cases, over the shared skill shapes, with the traps
// (341, 347 to 349, pushed by the attack and card-play rules) and the choose-one abilities (340,
// 346). Every number of the range has a case here.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Flow_rows.h"
#include "battle/Gem_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "utls/Card.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

constexpr int first_number = 313;
constexpr int last_number = 363;
constexpr std::size_t colour_column = 1;
constexpr int cost_up = 50;
constexpr int cost_down = 51;
constexpr double hue_poison = 1.3;

std::size_t at(int side) { return static_cast<std::size_t>(side & 1); }

std::vector<std::shared_ptr<Card>>& hand_of(int side) { return B_d::hand_A[at(side)]; }

// Removes the first copy of `skill` from a list; true when there was one.
bool remove_first(std::vector<int>& list, int skill) {
    const auto it = std::find(list.begin(), list.end(), skill);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// ---- statics --------------------------------------------------------------------------------

bool static_case(Ability& a, Ability_step& s) {
    constexpr std::array<int, 4> statics{332, 333, 336, 343};
    if (!listed(statics, s.num)) return false;
    // Only the settle runs a static; from the stack it acts on nothing and the chain goes on.
    if (static_from_stack(a, s)) return true;
    const int side = s.a(0);
    Player_sprite* avatar = B_d::avatar(side);
    switch (s.num) {
        case 332:
            if (avatar && B_d::mover() != side) avatar->skill.push_back(unit_skill::armour);
            break;
        case 333:
            if (avatar) avatar->skill.push_back(461);
            break;
        case 336:
            if (avatar) avatar->skill.push_back(unit_skill::invincible);
            break;
        case 343:
            for (int& power : B_d::spell_power()) ++power;
            break;
        default: break;
    }
    return true;
}

// ---- targeted abilities -------------------------------------------------------------------------

constexpr std::array<Targeted, 4> targeted{{{325, 8}, {344, 43}, {356, 44}, {361, 8}}};

bool targeted_case(Ability& a, Ability_step& s) {
    // 355 opens without a clip: the chain goes on at once after the target pattern.
    if (s.num == 355) {
        const Value self = self_of(s);
        if (s.step == 0) return a.target_ability(s, false, 3, self, 0, true), true;
        if (s.step == 1) return a.target_ability_2(s, false, 3, self), true;
        if (dry(s)) return true;
        push_settle(a, s);
        if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) m->default_skill.push_back(unit_skill::brainwash);
        a.chained_clip("debuff", s.a(2), s.a(3));
        return true;
    }
    const Targeted* row = targeted_row(s, targeted);
    if (!row) return false;
    if (targeted_opening(a, s, row->type)) return true;
    const int ts = s.a(2);
    const int tc = s.a(3);
    Monster_sprite* target = monster_at(ts, tc);
    switch (s.num) {
        case 325:
            return strike_steps(a, s, 2, ts, tc, 1);
        case 344:
            push_settle(a, s);
            if (target) a.vanish_array.push_back(target->total_field_number);
            a.chained_clip("debuff", ts, tc);
            return true;
        case 356:
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("buff", ts, tc);
                return true;
            }
            // The copy needs its model and the facing cell still free.
            if (!target || unit_at(1 - ts, facing_of(tc))) return a.next_play(), true;
            a.summon_array.push_back(Value::array({target->card_number, 1 - ts, facing_of(tc), false,
                                                   Value::array({474}), Value::array({ts, tc}), true}));
            a.summon_monster();
            return true;
        case 361:
            add_status(ts, tc, 1, 1);
            push_settle(a, s);
            a.chained_clip("buff", ts, tc);
            return true;
        default: return false;
    }
}

// ---- choose one (340, 346): offer, lay out, ask, mark the pick, then learn its first skill -------

bool choice_case(Ability& a, Ability_step& s) {
    if (s.num != 340 && s.num != 346) return false;
    switch (s.step) {
        case 0: a.choice_ability(s, s.num == 340 ? 0 : 1); return true;
        default: {
            // Only an offered card can be learned from (choice_steps has made the pick one).
            if (choice_steps(a, s)) return true;
            const Value& row = Board_env::card_row(s.a(3));
            const bool readable = arg_is_int(s, 3) && row.is_array() && row.size() > card_column::skills &&
                                  row[card_column::skills].is_array() && !row[card_column::skills].empty() &&
                                  row[card_column::skills][0].is_number_integer();
            if (!readable) return a.next_play(), true;
            push_settle(a, s);
            if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
                self->default_skill.push_back(row[card_column::skills][0].get<int>());
                remove_first(self->default_skill, s.num == 340 ? 469 : 480);
            }
            a.chained_clip("buff", s.a(0), s.a(1));
            return true;
        }
    }
}

// ---- traps: pushed by the attack and card-play rules, one copy of the trap skill spent per run ---

bool trap_case(Ability& a, Ability_step& s) {
    if (s.num != 341 && s.num != 347 && s.num != 348 && s.num != 349) return false;
    if (s.step == 0) return a.trigger_ability(s), true;
    if (dry(s)) return true;
    Monster_sprite* trap = monster_at(s.a(0), s.a(1));
    switch (s.num) {
        case 341:
            push_settle(a, s);
            if (Monster_sprite* attacker = monster_at(s.a(2), s.a(3))) attacker->default_skill.push_back(474);
            if (trap) {
                trap->default_skill.push_back(474);
                for (const int id : {470, 471, 472}) remove_first(trap->default_skill, id);
            }
            a.chained_clip("debuff", s.a(2), s.a(3));
            return true;
        case 347:
            // P is the attacker's side here: its cards cost more for the rest of its turn.
            if (trap) remove_first(trap->default_skill, 481);
            if (Player_sprite* avatar = B_d::avatar(s.P)) avatar->enchant_skill.push_back({485, 0});
            push_settle(a, s);
            a.chained_clip("debuff", s.P, avatar_place);
            return true;
        default:
            if (trap) remove_first(trap->default_skill, s.num == 348 ? 482 : 483);
            push_settle(a, s);
            a.chained_clip("debuff", 1 - s.a(0), avatar_place);
            return true;
    }
}

// ---- summons without an opening (357, 362) --------------------------------------------------------

bool summon_case(Ability& a, Ability_step& s) {
    if (s.num != 357 && s.num != 362) return false;
    const std::vector<int> cells = empty_cells(s.P);
    if (B_d::wait_check()) return B_d::need_wait(!cells.empty()), true;
    if (cells.empty()) return a.next_play(), true;
    if (s.num == 357) {
        a.effect_array = Value::array();
        for (const int c : cells) a.effect_array.push_back(c);
        summon_on(a, 374, s.P, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
    } else {
        for (const int c : cells) summon_on(a, 377, s.P, c);
    }
    a.summon_monster();
    return true;
}

// ---- 329: the dead unit's cell and the one facing it turn to poison --------------------------------

// Three explosions around a cell: right-below at once, left-below after 0.05 s, above after 0.1 s;
// the last of them carries the chain when `carries` is set.
void poison_burst(Ability& a, int side, int cell, bool carries) {
    struct Puff {
        double dx, dy, delay;
    };
    constexpr std::array<Puff, 3> puffs{{{30, 30, 0}, {-30, 30, 0.05}, {0, -30, 0.1}}};
    const Place& p = a.p_A[at(side)][static_cast<std::size_t>(std::clamp(cell, 0, last_cell))];
    for (std::size_t k = 0; k < puffs.size(); ++k) {
        const bool chained = carries && k + 1 == puffs.size();
        if (!a.effect) {
            if (chained) a.chained_clip("explosion", side, cell, hue_poison);
            continue;
        }
        if (puffs[k].delay <= 0)
            a.effect->make("explosion", p.x + puffs[k].dx, p.y + puffs[k].dy, 2, chained, hue_poison);
        else
            a.effect->make_delay(puffs[k].delay, "explosion", p.x + puffs[k].dx, p.y + puffs[k].dy, 2, chained,
                                 hue_poison);
    }
}

bool poison_cells(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    if (side < 0 || side > 1 || cell < 0 || cell > last_cell) return a.next_play(), true;
    const int other = 1 - side;
    const int facing = facing_of(cell);
    // The rule takes hold now, so the chain can never pass the cells before they are poison; the
    // ground marks appear with the explosions.
    B_d::field_type()[at(side)][static_cast<std::size_t>(cell)] = 2;
    B_d::field_type()[at(other)][static_cast<std::size_t>(facing)] = 2;
    a.wait(0.3, [side, cell, other, facing] {
        B_d::change_poison(side, cell);
        B_d::change_poison(other, facing);
    });
    poison_burst(a, other, facing, false);
    poison_burst(a, side, cell, true);
    return true;
}

// ---- 331: discard one card, the Jewel takes that card's colour -------------------------------------

bool discard_colour(Ability& a, Ability_step& s) {
    const int P = s.P;
    switch (s.step) {
        case 0: return cip_opening(a, s, !hand_of(P).empty()), true;
        case 1:
            if (dry(s)) return true;
            a.push_step(s, 3);
            B_d::now_discarding(-1);
            B_d::selecting_type(0);
            a.selecting_ability(s, false, Ability::entry(-1, P, s.A, 3), 2);
            return true;
        case 2:
            if (dry(s)) return true;
            a.selecting_ability_2(s);
            return true;
        default: {
            if (dry(s)) return true;
            const int discarded = B_d::now_discarding();
            const std::string colour = discarded < 0 ? std::string() : Flow_rows::card_text(discarded, colour_column);
            const int jewel = Ability::check_gem(colour);
            // Only a card of a Jewel's colour can turn the Jewel; grey or an unknown colour leaves it.
            if (colour == "grey" || jewel < 0 || jewel == B_d::gem()[at(P)]) return a.next_play(), true;
            if (const auto& view = B_d::gem_A[at(P)])
                view->change(jewel);
            else
                B_d::gem()[at(P)] = jewel;
            a.chained_clip("buff", P, jewel_place);
            return true;
        }
    }
}

// ---- 317: the monsters in hand become random spells --------------------------------------------------

bool hand_has_monster(int P) {
    return std::any_of(hand_of(P).begin(), hand_of(P).end(), [](const auto& c) { return c && c->type == "monster"; });
}

void monsters_to_spells(Ability& a, Ability_step& s) {
    const int P = s.P;
    push_settle(a, s);
    a.effect_array = Value::array();
    for (const int id : Ability::sorted_hand_ids(P)) a.effect_array.push_back(id);
    for (const Value& id : a.effect_array) {
        const int slot = B_d::detect_hand_card(id.get<int>(), P);
        if (slot < 0) continue;
        Card& card = *hand_of(P)[static_cast<std::size_t>(slot)];
        if (card.type != "monster") continue;
        const int spell = a.choose_random(4);
        card.change_card_with_effect(spell, P != B_d::player());
    }
    clip(a, "buff", s.a(0), avatar_place, false);
    a.next_play_after(0.4);
}

// ---- the abilities with a trigger or death opening -------------------------------------------------

bool opened_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    const int enemy = 1 - P;
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 313:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            if (Player_sprite* avatar = B_d::avatar(P)) avatar->enchant_skill.push_back({384, lasting_turns});
            a.chained_clip("buff", side, avatar_place);
            return true;
        case 316:
            if (s.step == 0) {
                if (guard(a, any_monster(enemy))) a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            a.effect_array = Value::array();
            for (int c = 0; c <= last_cell; ++c)
                if (monster_at(enemy, c)) a.effect_array.push_back(c);
            if (a.effect_array.empty()) return a.next_play(), true;
            {
                const int c = a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))]
                                  .get<int>();
                add_status(enemy, c, 2, 2);
                a.chained_clip("buff", enemy, c);
            }
            return true;
        case 318:
            if (s.step == 0) {
                if (guard(a, !unit_at(enemy, facing_of(cell)))) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (unit_at(enemy, facing_of(cell))) return a.next_play(), true;
            summon_on(a, 350, enemy, facing_of(cell));
            a.summon_monster();
            return true;
        case 321:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            ++B_d::static_mana()[at(P)];
            cap_static_mana(P);
            B_d::change_mana();
            push_settle(a, s);
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 322:
            if (s.step == 0) {
                if (!guard(a, !hand_of(P).empty())) return true;
                if (B_d::wait_check()) return B_d::need_wait(true), true;
                for (const auto& card : hand_of(P)) card->cost_change_default.push_back(cost_down);
                a.trigger_ability(s, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            a.next_play();
            return true;
        case 329:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            return poison_cells(a, s);
        case 334:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, 2, 2);
            a.next_play();
            return true;
        case 335: {
            const auto acorns = static_cast<int>(std::count_if(B_d::destroyed_monster().begin(), B_d::destroyed_monster().end(),
                                                               [](const Destroyed_entry& e) { return e.card_number == 233; }));
            if (s.step == 0) {
                if (guard(a, acorns > 0)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, 2 * acorns, 2 * acorns);
            a.chained_clip("buff", side, cell);
            return true;
        }
        case 337:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            B_d::player_lose()[at(side)] = true;
            a.chained_clip("debuff", side, avatar_place);
            return true;
        case 338:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                if (self) a.vanish_array.push_back(self->total_field_number);
                a.push_step(s, 2);
                push_settle(a, s);
                a.next_play();
                return true;
            }
            if (unit_at(side, cell)) return a.next_play(), true;
            summon_on(a, 17, side, cell);
            a.summon_monster();
            return true;
        case 342:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (self) a.death_array.push_back(self->total_field_number);
            a.next_play();
            return true;
        case 350:
        case 351: {
            const int gainer = s.num == 350 ? P : enemy;
            if (s.step == 0) {
                if (guard(a, B_d::soul_now()[at(gainer)] <= 2)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            ++B_d::soul_now()[at(gainer)];
            B_d::change_soul();
            a.chained_clip("buff", gainer, avatar_place);
            return true;
        }
        case 353:
            if (s.step == 0) {
                if (guard(a, !hand_of(enemy).empty())) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            a.effect_array = Value::array();
            for (const int id : Ability::sorted_hand_ids(enemy)) a.effect_array.push_back(id);
            if (a.effect_array.empty()) return a.next_play(), true;
            {
                const int id = a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))]
                                   .get<int>();
                const int slot = B_d::detect_hand_card(id, enemy);
                if (slot >= 0) hand_of(enemy)[static_cast<std::size_t>(slot)]->cost_change_default.push_back(cost_up);
            }
            a.chained_clip("debuff", enemy, avatar_place);
            return true;
        case 354:
            if (s.step == 0) {
                Value ids = Value::array();
                for (int c = 0; c <= last_cell; ++c)
                    if (const Monster_sprite* m = monster_at(enemy, c)) ids.push_back(m->total_field_number);
                if (!guard(a, !ids.empty())) return true;
                // The candidates are the enemies standing when it fired.
                if (!B_d::wait_check()) a.effect_array = ids;
                a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (!a.effect_array.is_array() || a.effect_array.empty()) return a.next_play(), true;
            a.bounce_array.push_back(Value::array(
                {a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))]}));
            a.enemy_bounce();
            return true;
        case 358:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (self) {
                self->default_skill.push_back(unit_skill::haste);
                self->default_skill.push_back(496);
            }
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        case 359:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (!self) return a.next_play(), true;
            a.bounce_array.push_back(Value::array({self->total_field_number}));
            a.enemy_bounce();
            return true;
        case 363:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            a.change_monster(side, cell, 376);
            return true;
        default: return false;
    }
}

// ---- the abilities with a cip opening (and 315, 317 whose step 0 prepares a condition) ----------

bool cip_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    const int enemy = 1 - P;
    Monster_sprite* self = monster_at(side, cell);
    const auto opening = [&](bool condition, double hue = 0) {
        cip_opening(a, s, condition, hue);
        return true;
    };
    switch (s.num) {
        case 314:
            if (s.step == 0) {
                bool alone = true;
                for (int c = 0; c <= last_cell; ++c)
                    if (c != cell && monster_at(side, c)) alone = false;
                return opening(any_monster(1 - side) && alone);
            }
            if (dry(s)) return true;
            if (self) {
                self->default_skill.push_back(unit_skill::taunt);
                self->enchant_status.push_back({1, 0, lasting_turns});
                self->tauntize();
            }
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        case 315:
            if (s.step == 0) {
                bool any = false;
                for (const int card : B_d::used_card())
                    if (Flow_rows::card_text(card, card_column::type) == "spell") {
                        set_arg(s, 3, card);
                        any = true;
                    }
                return opening(any, hue_jewel);
            }
            if (dry(s)) return true;
            if (!arg_is_int(s, 3)) return a.next_play(), true;
            B_d::add_card_A()[at(P)].push_back(Value::array({s.a(3)}));
            a.add_card();
            return true;
        case 317:
            if (s.step == 0) return opening(Ability::deck_tyohuku_check(P) && hand_has_monster(P));
            if (dry(s)) return true;
            monsters_to_spells(a, s);
            return true;
        case 319:
            if (s.step == 0)
                return opening(std::none_of(hand_of(P).begin(), hand_of(P).end(),
                                            [](const auto& c) { return c && c->color == "yellow"; }));
            if (dry(s)) return true;
            for (int p = 0; p <= avatar_place; ++p) {
                if (p == cell) continue;
                Field_sprite* u = unit_at(side, p);
                if (!u) continue;
                u->enchant_skill.push_back({unit_skill::great_armour, lasting_turns});
                if (p == avatar_place)
                    a.chained_clip("buff", side, p);
                else
                    clip(a, "buff", side, p, false);
            }
            push_settle(a, s);
            if (!unit_at(side, avatar_place)) a.next_play();
            return true;
        case 320:
        case 324: {
            if (s.step == 0) return opening(s.num == 320 || B_d::soul_now()[at(P)] != 0);
            if (dry(s)) return true;
            const int soul = B_d::soul_now()[at(P)];
            if (s.num == 324) push_settle(a, s);
            for (int c = 0; c <= last_cell; ++c) {
                Monster_sprite* m = monster_at(side, c);
                if (!m) continue;
                if (s.num == 320)
                    m->enchant_skill.push_back({278, lasting_turns});
                else
                    m->enchant_status.push_back({soul, soul, lasting_turns});
                if (c == cell)
                    a.chained_clip("buff", side, c);
                else
                    clip(a, "buff", side, c, false);
            }
            if (s.num == 320) {
                push_settle(a, s);
            } else {
                B_d::soul_now()[at(P)] = 0;
                B_d::change_soul();
            }
            // Without the source no clip carries the chain.
            if (!self) a.next_play();
            return true;
        }
        case 323:
            if (s.step == 0) return opening(!B_d::deck()[at(P)].empty());
            if (dry(s)) return true;
            push_settle(a, s);
            a.open_top_mine(P);
            return true;
        case 326:
            if (s.step == 0) {
                const int jewel = B_d::gem()[at(P)];
                const auto& deck = B_d::deck()[at(P)];
                return opening(std::none_of(deck.begin(), deck.end(), [jewel](int card) {
                    return Ability::check_gem(Flow_rows::card_text(card, colour_column)) == jewel;
                }));
            }
            if (dry(s)) return true;
            push_settle(a, s);
            if (Player_sprite* avatar = B_d::avatar(side)) {
                avatar->enchant_skill.push_back({451, 0});
                avatar->enchant_skill.push_back({217, 0});
            }
            a.chained_clip("buff", side, avatar_place);
            return true;
        case 327:
            if (s.step == 0) return opening(any_empty_cell(P) && !B_d::deck()[at(enemy)].empty());
            if (dry(s)) return true;
            a.open_top_enemy(cell, P);
            return true;
        case 328:
            if (s.step == 0) return opening(true, hue_jewel);
            if (dry(s)) return true;
            push_settle(a, s);
            if (self) self->enchant_skill.push_back({unit_skill::last_stand, lasting_turns});
            a.chained_clip("buff", side, cell);
            return true;
        case 330:
            if (s.step == 0) return opening(true);
            if (dry(s)) return true;
            if (s.step == 1) {
                const int amount = B_d::gem()[at(P)] == 2 ? 2 : 1;
                for (int sd = 0; sd < 2; ++sd)
                    for (int c = 0; c <= last_cell; ++c)
                        if (monster_at(sd, c)) queue_damage(a, amount, sd, c);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        case 331: return discard_colour(a, s);
        case 339:
            if (s.step == 0) {
                bool any = false;
                for (int sd = 0; sd < 2; ++sd) any = any || !hand_of(sd).empty() || !B_d::deck()[at(sd)].empty();
                return opening(any);
            }
            if (dry(s)) return true;
            a.all_deck_back_from_hand();
            return true;
        case 345:
            if (s.step == 0) return opening(!hand_of(P).empty());
            if (dry(s)) return true;
            push_settle(a, s);
            for (const auto& card : hand_of(P)) card->buff_A.push_back(Value::array({false, 1, 1}));
            a.chained_clip("buff", side, avatar_place);
            return true;
        case 352:
            if (s.step == 0) return opening(true);
            if (dry(s)) return true;
            push_settle(a, s);
            for (int sd = 0; sd < 2; ++sd)
                for (const auto& card : hand_of(sd)) card->cost_change_default.push_back(cost_up);
            a.chained_clip("debuff", 0, avatar_place);
            clip(a, "debuff", 1, avatar_place, false);
            return true;
        case 360:
            if (s.step == 0) {
                const auto& deck = B_d::deck()[at(P)];
                return opening(any_empty_cell(P) &&
                               std::any_of(deck.begin(), deck.end(), [](int c) { return Flow_rows::is_monster_card(c); }));
            }
            if (dry(s)) return true;
            a.open_top_arakune(cell, P);
            return true;
        default: return false;
    }
}

}  // namespace

const std::vector<int>& skills_313_363_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> all;
        for (int n = first_number; n <= last_number; ++n) all.push_back(n);
        return all;
    }();
    return numbers;
}

bool skills_313_363_case(Ability& a, Ability_step& s) {
    if (s.num < first_number || s.num > last_number) return false;
    return static_case(a, s) || targeted_case(a, s) || choice_case(a, s) || trap_case(a, s) || summon_case(a, s) ||
           opened_case(a, s) || cip_case(a, s);
}

}  // namespace kolvex
