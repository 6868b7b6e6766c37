// Skill abilities 210 to 262: small cases over the shared skill shapes (trigger, death, cip and
// guarded openings, targeted steps, settle-and-continue, the damage step). 222, 223, 228 and 234
// have no case: they fall through to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

constexpr int cost_up = 50;          // cost code: the card costs one more
constexpr int target_mark = 7;       // draws every unit choice onto its holders
constexpr int card_small_doll = 187;  // what 221 turns cheap monster cards into

constexpr std::array<Source_change, 1> source_changes{{
    {247, 0, -1, lasting_turns, false},
}};

// Hand cards of side S in ascending instance id (the display order differs between devices).
std::vector<Card*> hand_by_id(int S) {
    std::vector<Card*> out;
    if (S < 0 || S > 1) return out;
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(S)])
        if (c) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](const Card* x, const Card* y) { return x->total_card_number < y->total_card_number; });
    return out;
}

int count_hand(int S, bool monsters) {
    int n = 0;
    for (const Card* c : hand_by_id(S))
        if ((c->type == "monster") == monsters) ++n;
    return n;
}

int count_spells(int S) {
    int n = 0;
    for (const Card* c : hand_by_id(S))
        if (c->type == "spell") ++n;
    return n;
}

std::size_t hand_size(int S) { return S < 0 || S > 1 ? 0 : B_d::hand_A[static_cast<std::size_t>(S)].size(); }

// Every monster of both sides in board order, except the one on (side, cell).
std::vector<std::array<int, 2>> other_monsters(int side, int cell) {
    std::vector<std::array<int, 2>> out = board_monsters();
    std::erase(out, std::array<int, 2>{side, cell});
    return out;
}

// 213: the owner's other monsters whose facing cell is empty, cells ascending.
std::vector<int> facing_empty(int side, int cell) {
    std::vector<int> out;
    for (int c = 0; c <= last_cell; ++c)
        if (c != cell && monster_at(side, c) && !unit_at(1 - side, facing_of(c))) out.push_back(c);
    return out;
}

// A clip at a screen place rather than at a cell; the first chained clip of a step carries the
// chain (without an effect layer the step still continues once).
void clip_xy(Ability& a, const std::string& name, double x, double y, bool chained, int side) {
    if (a.effect) {
        a.effect->make(name, x, y, 2, chained);
        return;
    }
    if (chained) a.chained_clip(name, side, avatar_place);
}

// 221's hand change: the card becomes another one with no buffs and no cost codes at once (the
// settle that follows reads its values), and the owner sees the flare that marks the change.
void turn_hand_card(Card& card, int card_number, bool face_down) {
    card.change_card(card_number);
    if (face_down) return;
    const auto light = card.flare();
    if (!light) return;
    platform::Juggler& clock = Toolkit::clock();
    clock.remove_tweens(light.get());
    light->alpha = 0;
    platform::Image* flare = light.get();
    clock.tween(&card, 0.3).animate(flare->alpha, 1).on_complete([&card, flare] {
        Toolkit::clock().tween(&card, 0.3).animate(flare->alpha, 0);
    });
}

// ---- statics ---------------------------------------------------------------------------------

bool static_case(Ability& a, Ability_step& s) {
    if (s.num != 241 && s.num != 249) return false;
    if (static_from_stack(a, s)) return true;
    const int side = s.a(0);
    if (s.num == 241) {
        if (Player_sprite* p = B_d::avatar(side)) p->skill.push_back(298);
    } else if (Monster_sprite* self = monster_at(side, s.a(1)); self && self->damage > 0) {
        self->skill.push_back(4);
        self->attack += 5;
    }
    return true;
}

// ---- targeted abilities ------------------------------------------------------------------------

bool targeted_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    switch (s.num) {
        case 220:
            if (targeted_opening(a, s, 2, self_of(s))) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("buff", s.a(2), s.a(3));
            } else {
                const Monster_sprite* target = monster_at(s.a(2), s.a(3));
                if (!target) return a.next_play(), true;
                const int card = a.choose_random(3, target->card_number);
                push_settle(a, s);
                a.change_monster(s.a(2), s.a(3), card);
            }
            return true;
        case 227:
            if (targeted_opening(a, s, 40, self_of(s), hue_jewel)) return true;
            add_status(s.a(2), s.a(3), -3, -3);
            settle_clip(a, s, "debuff", s.a(2), s.a(3));
            return true;
        case 233:
            if (targeted_opening(a, s, 1, self_of(s))) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("buff", s.a(2), s.a(3));
            } else {
                damage_now(a, -4, s.a(2), s.a(3));
            }
            return true;
        case 236:
            if (targeted_opening(a, s, 39, Value(), hue_jewel)) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("debuff", s.a(2), s.a(3));
            } else if (const Monster_sprite* target = monster_at(s.a(2), s.a(3))) {
                a.bounce_array.push_back(Value::array({target->total_field_number}));
                a.bounce();
            } else {
                a.next_play();
            }
            return true;
        case 226:
            // Summons on a chosen empty cell when there is one, then averages the board.
            if (s.step == 0) {
                if (B_d::wait_check()) return B_d::need_wait(true), true;
                if (Ability::check_target(false, 9, self_of(s)).count > 0) {
                    a.target_ability(s, false, 9, self_of(s));
                } else {
                    a.push_step(s, 3);
                    a.chained_clip("cip", side, cell);
                }
                return true;
            }
            if (s.step == 1) return a.target_ability_2(s, false, 9, self_of(s)), true;
            if (dry(s)) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                summon_on(a, 259, s.P, s.a(3));
                a.summon_monster();
                return true;
            }
            {
                const auto others = other_monsters(side, cell);
                if (others.size() <= 1) return a.next_play(), true;
                push_settle(a, s);
                int attack_sum = 0;
                int health_sum = 0;
                for (const auto& p : others) {
                    const Monster_sprite* m = monster_at(p[0], p[1]);
                    attack_sum += m->attack;
                    health_sum += m->life();
                }
                bool first = true;
                for (const auto& p : others) {
                    clip(a, "buff", p[0], p[1], first);
                    first = false;
                }
                const int n = static_cast<int>(others.size());
                for (const auto& p : others) {
                    Monster_sprite* m = monster_at(p[0], p[1]);
                    m->damage = 0;
                    m->attack_default = attack_sum / n;
                    m->health_default = health_sum / n;
                    m->enchant_status.clear();
                }
            }
            return true;
        case 252:
            // Moves a monster into an empty cell beside it on its own side, then hits it for 1.
            if (s.step == 0) return a.target_ability(s, false, 13, self_of(s)), true;
            if (s.step == 1) return a.target_ability_ex(s, false, 13, self_of(s), 2), true;
            if (dry(s)) return true;
            switch (s.step) {
                case 2:
                    a.effect_array = Value::array({Value::array({s.a(2), s.a(3)})});
                    a.target_ability_ex(s, false, 10, Value::array({s.a(2), s.a(3)}), 3);
                    return true;
                case 3: {
                    const Value& chosen = a.effect_array.empty() ? Value() : a.effect_array[0];
                    if (!chosen.is_array() || chosen.size() < 2) return a.next_play(), true;
                    set_arg(s, 4, chosen[0]);
                    set_arg(s, 5, chosen[1]);
                    a.push_step(s, 4);
                    a.chained_clip("buff", chosen[0].get<int>(), chosen[1].get<int>());
                    return true;
                }
                case 4: {
                    // The chosen cell rides in A[4], A[5] and, once it moves, its unit id in A[6]: the
                    // move's own triggers may use the scratch list before step 5 reads it.
                    const int ms = s.a(4);
                    const int mc = s.a(5);
                    const Monster_sprite* m = monster_at(ms, mc);
                    if (!m || !arg_is_int(s, 4) || ms != s.a(2)) return a.next_play(), true;
                    a.effect_array = Value::array({m->total_field_number});
                    set_arg(s, 6, m->total_field_number);
                    a.push_step(s, 5);
                    a.move(ms, mc, s.a(3));
                    return true;
                }
                case 5: {
                    const auto at = Ability::detect_monster_position(s.a(6));
                    if (!arg_is_int(s, 6) || !at) return a.next_play(), true;
                    queue_damage(a, 1, (*at)[0], (*at)[1]);
                    explode_then(a, s, 6, (*at)[0], (*at)[1]);
                    return true;
                }
                default: a.damage(); return true;
            }
        default: return false;
    }
}

// ---- the other numbers -------------------------------------------------------------------------

bool one_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 210: {
            // The side to move discards, one card of its choice at a time, down to 4.
            if (s.step == 0) {
                guarded_trigger(a, s, hand_size(B_d::mover()) > 4);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                const int mover = B_d::mover();
                set_arg(s, 0, mover);
                s.P = mover;
                if (hand_size(mover) <= 4) return a.next_play(), true;
                B_d::selecting_type(0);
                if (hand_size(mover) > 5) a.push_front(Ability::entry(210, mover, s.A, 1));
                a.selecting_ability(s, false, Value(), 2);
            } else {
                B_d::selecting_type(0);
                a.selecting_ability_2(s);
            }
            return true;
        }
        case 211:
        case 212: {
            // The dead monster's card comes back on side 0 (211) or side 1 (212) of its lane.
            const int to_side = s.num == 211 ? 0 : 1;
            const int to_cell = side == to_side ? cell : facing_of(cell);
            if (s.step == 0) {
                if (!guard(a, !unit_at(to_side, to_cell))) return true;
                set_arg(s, 2, to_cell);
                a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            summon_on(a, s.a(3), to_side, s.a(2));
            a.summon_monster();
            return true;
        }
        case 213:
            if (s.step == 0) {
                guarded_trigger(a, s, !facing_empty(P, cell).empty());
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                const std::vector<int> cells = facing_empty(P, cell);
                if (cells.empty()) return a.next_play(), true;
                a.push_step(s, 2);
                bool first = true;
                for (const int c : cells) {
                    clip(a, "buff", P, c, first);
                    first = false;
                }
            } else {
                const std::vector<int> cells = facing_empty(P, cell);
                if (cells.empty()) return a.next_play(), true;
                push_settle(a, s);
                a.push_step(s, 2);
                a.change_control(P, cells.front(), 1 - P, facing_of(cells.front()));
            }
            return true;
        case 214:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (!arg_is_int(s, 3)) return a.next_play(), true;  // the trigger named no card
            queue_hand_card(P, s.a(3), {cost_up, cost_up, cost_up});
            a.add_card();
            return true;
        case 215:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            set_arg(s, 1, 3);
            a.push_front(Ability::entry(1, P, s.A, 1));
            a.next_play();
            return true;
        case 216:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                queue_damage(a, 5, side, avatar_place);
                explode_then(a, s, 2, side, avatar_place);
            } else {
                a.damage();
            }
            return true;
        case 217:
        case 255:
            if (s.step == 0) {
                guarded_death(a, s, !unit_at(side, cell));
                return true;
            }
            if (dry(s)) return true;
            summon_on(a, s.num == 217 ? a.choose_random(0) : 213, side, cell);
            a.summon_monster();
            return true;
        case 218:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            for (int sd = 0; sd < 2; ++sd) queue_hand_card(sd, a.choose_random(1));
            a.add_card();
            return true;
        case 219:
            if (s.step == 0) return cip_opening(a, s, any_empty_cell(side)), true;
            if (dry(s)) return true;
            if (s.step == 1) return a.target_ability_ex(s, false, 9, self_of(s), 2), true;
            summon_on(a, a.choose_random(2), s.a(2), s.a(3));
            a.summon_monster();
            return true;
        case 221: {
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            push_settle(a, s);
            for (int& card : B_d::deck()[static_cast<std::size_t>(P & 1)])
                if (is_monster_card(card) && card_rules::cell_int(Board_env::card_row(card), card_column::cost) <= 3)
                    card = card_small_doll;
            const auto& deck_at = a.deck_place_A[static_cast<std::size_t>(P & 1)];
            clip_xy(a, "buff", deck_at[0], deck_at[1], true, P);
            const bool face_down = P != B_d::player() && !Board_env::replay();
            for (Card* c : hand_by_id(P))
                if (c->type == "monster" && c->cost <= 3) turn_hand_card(*c, card_small_doll, face_down);
            return true;
        }
        case 224:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("debuff", P, avatar_place);
            } else {
                const std::size_t i = static_cast<std::size_t>(P & 1);
                B_d::mana_max()[i] = std::max(0, B_d::mana_max()[i] - 1);
                B_d::mana_now()[i] = std::min(B_d::mana_now()[i], B_d::mana_max()[i]);
                B_d::change_mana();
                a.next_play_after(0.2);
            }
            return true;
        case 225:
            if (s.step == 0) return cip_opening(a, s, hand_size(1 - P) > 0), true;
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, count_hand(1 - P, true), count_hand(1 - P, false));
            a.chained_clip("buff", side, cell);
            return true;
        case 229: {
            const auto near = Ability::around_effect(side, cell);
            if (s.step == 0) {
                guarded_death(a, s, !near.empty());
                return true;
            }
            if (dry(s)) return true;
            if (near.empty()) return a.next_play(), true;
            push_settle(a, s);
            bool first = true;
            for (const auto& p : near) {
                add_status(p[0], p[1], 0, -2);
                clip(a, "debuff", p[0], p[1], first);
                first = false;
            }
            return true;
        }
        case 230:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, 1, 1);
            a.chained_clip("buff", side, cell);
            return true;
        case 231: {
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            const auto& dead = B_d::destroyed_monster();
            if (dead.empty()) return a.next_play(), true;
            const int n = static_cast<int>(dead.size());
            for (int k = 0; k < 2; ++k) queue_hand_card(P, dead[static_cast<std::size_t>(a.next_int(n))].card_number);
            a.add_card();
            return true;
        }
        case 232:
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, 2, 0);
            a.chained_clip("cip", side, cell, hue_jewel);
            return true;
        case 235:
        case 240: {
            const int type = s.num == 235 ? 8 : 1;
            if (s.step == 0) {
                guarded_trigger(a, s, Ability::check_target(false, type, self_of(s)).count > 0, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) return a.target_ability_ex(s, false, type, self_of(s), 2), true;
            if (s.step == 2) {
                a.push_step(s, 3);
                if (s.num == 240) clip(a, "explosion", side, cell, false);
                a.chained_clip("explosion", s.a(2), s.a(3));
                return true;
            }
            if (s.num == 235) {
                queue_damage(a, 1, s.a(2), s.a(3));
            } else {
                queue_damage(a, 2, side, cell);
                queue_damage(a, 2, s.a(2), s.a(3));
            }
            a.damage();
            return true;
        }
        case 237: {
            if (s.step == 0) {
                const int m = count_hand(side, true);
                set_arg(s, 3, m);
                guarded_trigger(a, s, m > 0, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            std::vector<Card*> monsters;
            for (Card* c : hand_by_id(side))
                if (c->type == "monster") monsters.push_back(c);
            if (monsters.empty()) return a.next_play(), true;
            Card* chosen = monsters[static_cast<std::size_t>(a.next_int(static_cast<int>(monsters.size())))];
            chosen->buff_A.push_back(Value::array({true, 4, 4}));
            settle_clip(a, s, "buff", side, avatar_place);
            return true;
        }
        case 238:
            if (s.step == 0) {
                const int spells = count_spells(side);
                set_arg(s, 3, spells);
                cip_opening(a, s, spells > 0);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(side, cell, 0, s.a(3));
            a.chained_clip("buff", side, cell);
            return true;
        case 239:
            if (s.step == 0) {
                guarded_trigger(a, s, !other_monsters(side, cell).empty(), hue_dash);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                const auto others = other_monsters(side, cell);
                if (others.empty()) return a.next_play(), true;
                a.push_step(s, 2);
                bool first = true;
                for (const auto& p : others) {
                    clip(a, "explosion", p[0], p[1], first);
                    first = false;
                    queue_damage(a, 1 + a.next_int(2), p[0], p[1]);
                }
            } else {
                a.damage();
            }
            return true;
        case 242:
            if (s.step == 0) return cip_opening(a, s, true, hue_jewel), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                const int enemy = 1 - P;
                a.push_step(s, 2);
                bool first = true;
                for (int p = 0; p <= avatar_place; ++p)
                    if (unit_at(enemy, p)) {
                        clip(a, "explosion", enemy, p, first);
                        first = false;
                        queue_damage(a, 1, enemy, p);
                    }
                if (first) a.next_play();
            } else {
                a.damage();
            }
            return true;
        case 243: {
            const int enemy = 1 - P;
            if (s.step == 0) {
                std::vector<int> cells;
                for (int c = 0; c <= last_cell; ++c)
                    if (const Monster_sprite* m = monster_at(enemy, c); m && !m->doll) cells.push_back(c);
                if (!guard(a, !cells.empty())) return true;
                set_arg(s, 3, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
                a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                explode_then(a, s, 2, enemy, s.a(3));
            } else {
                if (Monster_sprite* m = monster_at(enemy, s.a(3))) m->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
                damage_now(a, 1, enemy, s.a(3));
            }
            return true;
        }
        case 244: {
            if (s.step == 0) {
                Value ids = Value::array();
                for (const Card* c : hand_by_id(side))
                    if (c->type == "monster" && c->cost <= 2) ids.push_back(c->total_card_number);
                if (!guard(a, !unit_at(side, cell) && !ids.empty())) return true;
                if (!B_d::wait_check()) a.effect_array = ids;
                a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            std::vector<int> ids;
            for (const Value& v : a.effect_array)
                if (v.is_number_integer()) ids.push_back(v.get<int>());
            std::sort(ids.begin(), ids.end());
            if (ids.empty()) return a.next_play(), true;
            const int id = ids[static_cast<std::size_t>(a.next_int(static_cast<int>(ids.size())))];
            B_d::monster_from_hand({{id, side, cell}});
            a.monster_from_hand();
            return true;
        }
        case 245: {
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            // The lava is laid now, not when the third blast shows: the chain may go on before then.
            B_d::change_ground(side, cell, 1);
            const Place& at = a.p_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(std::clamp(cell, 0, 4))];
            if (!a.effect) return a.chained_clip("explosion", side, cell), true;
            a.effect->make("explosion", at.x + 30, at.y + 30, 2, false);
            a.effect->make_delay(0.05, "explosion", at.x - 30, at.y + 30, 2, false);
            a.effect->make_delay(0.1, "explosion", at.x, at.y - 30, 2, true);
            return true;
        }
        case 246:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            for (int sd = 0; sd < 2; ++sd)
                if (Player_sprite* p = B_d::avatar(sd)) p->enchant_skill.push_back({306, 1});
            settle_clip(a, s, "buff", 0, avatar_place);
            clip(a, "buff", 1, avatar_place, false);
            return true;
        case 248: {
            // The target mark stands in for the dolls in the count, as for every unit choice.
            const auto qualifying = [] {
                std::vector<std::array<int, 2>> out;
                for (int sd = 0; sd < 2; ++sd)
                    for (int c = 0; c <= last_cell; ++c)
                        if (const Monster_sprite* m = monster_at(sd, c); m && m->doll && m->attack <= 3) out.push_back({sd, c});
                return out;
            };
            if (s.step == 0) {
                const bool acts = Ability::detect_skill(target_mark) || Ability::check_target(false, 32, Value()).count > 0;
                return cip_opening(a, s, acts, hue_jewel), true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            bool first = true;
            for (const auto& p : qualifying()) {
                monster_at(p[0], p[1])->dead = true;
                clip(a, "explosion", p[0], p[1], first);
                first = false;
            }
            if (first) a.next_play();
            return true;
        }
        case 250:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", 1 - P, avatar_place);
            } else {
                damage_now(a, -4, 1 - P, avatar_place);
            }
            return true;
        case 251:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            settle_clip(a, s, "buff", side, avatar_place);
            if (Player_sprite* p = B_d::avatar(side)) p->attack += 3;
            return true;
        case 253:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(s.a(2), s.a(3), 2, 0);
            a.chained_clip("buff", s.a(2), s.a(3));
            return true;
        case 254:
        case 256:
            if (s.step == 0) {
                if (s.num == 254)
                    cip_opening(a, s, true, hue_jewel);
                else
                    a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            a.draw_card(P, 1);
            return true;
        case 257: {
            if (s.step == 0) {
                const Target_answer dolls = Ability::check_target(false, 35, Value());
                if (!guard(a, !dolls.effect_array.empty())) return true;
                const auto& p = dolls.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(dolls.effect_array.size())))];
                set_arg(s, 2, p[0]);
                set_arg(s, 3, p[1]);
                a.trigger_ability(s, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) m->dead = true;
            a.chained_clip("explosion", s.a(2), s.a(3));
            return true;
        }
        case 258: {
            if (s.step == 0) {
                guarded_trigger(a, s, !other_monsters(side, cell).empty());
                return true;
            }
            if (dry(s)) return true;
            const auto others = other_monsters(side, cell);
            if (!self || others.empty()) return a.next_play(), true;
            int low_attack = INT_MAX;
            int low_health = INT_MAX;
            for (const auto& p : others) {
                const Monster_sprite* m = monster_at(p[0], p[1]);
                low_attack = std::min(low_attack, m->attack);
                low_health = std::min(low_health, m->life());
            }
            self->attack_default = low_attack;
            self->health_default = low_health;
            self->damage = 0;
            self->enchant_status.clear();
            settle_clip(a, s, "buff", side, cell);
            return true;
        }
        case 259: {
            if (s.step == 0) {
                guarded_death(a, s, !Ability::around_effect(side, cell).empty());
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                B_d::damage_time(2);
                a.push_step(s, 2);
                a.next_play();
            } else if (s.step == 2) {
                if (B_d::damage_time() == 0) return a.next_play(), true;
                const auto near = Ability::around_effect(side, cell, true);
                if (near.empty()) {
                    B_d::damage_time(0);
                    push_settle(a, s);
                    a.next_play();
                    return true;
                }
                const auto& hit = near[static_cast<std::size_t>(a.next_int(static_cast<int>(near.size())))];
                queue_damage(a, 2, hit[0], hit[1]);
                a.push_step(s, 2);
                explode_then(a, s, 3, hit[0], hit[1]);
            } else {
                a.damage();
            }
            return true;
        }
        case 260:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
                m->default_skill.push_back(unit_skill::illness);
                a.overlap_check(s.a(2), s.a(3));
            }
            a.chained_clip("debuff", s.a(2), s.a(3));
            return true;
        case 261: {
            const auto near = Ability::limit_around_effect(side, cell, 0);
            if (s.step == 0) return cip_opening(a, s, !near.empty()), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                for (const auto& p : near) queue_damage(a, 1, p[0], p[1]);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        }
        case 262:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                if (B_d::damage_time() != 0) B_d::damage_time(B_d::damage_time() + 1);
                explode_then(a, s, 2, side, avatar_place);
            } else {
                damage_now(a, 2, side, avatar_place);
            }
            return true;
        default: return false;
    }
}

}  // namespace

const std::vector<int>& skills_210_262_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = 210; n <= 262; ++n)
            if (n != 222 && n != 223 && n != 228 && n != 234) out.push_back(n);
        return out;
    }();
    return numbers;
}

bool skills_210_262_case(Ability& a, Ability_step& s) {
    if (s.num < 210 || s.num > 262) return false;
    return static_case(a, s) || source_change_case(a, s, source_changes) || targeted_case(a, s) || one_case(a, s);
}

}  // namespace kolvex
