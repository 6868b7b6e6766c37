// Skill abilities 82 to 142: small cases over the shared skill shapes. A number without a case
// here falls through to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Board_env.h"
#include "core/S_d.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

constexpr std::array<Source_change, 3> source_changes{{
    {83, 3, 0, lasting_turns, false},
    {103, 1, 0, lasting_turns, false},
    {133, -2, 0, lasting_turns, false},
}};

// ---- statics --------------------------------------------------------------------------------

bool static_case(Ability& a, Ability_step& s) {
    constexpr std::array<int, 7> statics{87, 100, 117, 118, 121, 122, 128};
    if (!listed(statics, s.num)) return false;
    // Only the settle runs a static; from the stack it acts on nothing and the chain goes on.
    if (static_from_stack(a, s)) return true;
    const int side = s.a(0);
    const int cell = s.a(1);
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 87:
            if (self && unit_at(1 - side, facing_of(cell))) self->attack += 4;
            break;
        case 100:
            if (self && self->health - self->damage == 1) self->attack += 3;
            break;
        case 117:
            if (Player_sprite* p = B_d::avatar(1 - side)) p->skill.push_back(146);
            break;
        case 118:
            if (Field_sprite* u = unit_at(1 - side, facing_of(cell))) u->attack -= 1;
            break;
        case 121:
            for (int c = 0; c <= last_cell; ++c)
                if ((cell == 1) != (c == 1))
                    if (Monster_sprite* m = monster_at(side, c)) m->attack += 1;
            break;
        case 122:
            for (int c = 0; c <= last_cell; ++c)
                if (c != cell)
                    if (Monster_sprite* m = monster_at(side, c)) m->attack += 1;
            break;
        case 128:
            for (int sd = 0; sd < 2; ++sd)
                if (Player_sprite* p = B_d::avatar(sd)) p->skill.push_back(129);
            break;
        default: break;
    }
    return true;
}

// ---- targeted abilities -------------------------------------------------------------------------

constexpr std::array<Targeted, 8> targeted{
    {{82, 9}, {95, 8}, {104, 12}, {114, 8}, {137, 34}, {139, 8}, {141, 37}, {142, 8}}};

bool targeted_case(Ability& a, Ability_step& s) {
    const Targeted* row = targeted_row(s, targeted);
    if (!row) return false;
    if (targeted_opening(a, s, row->type)) return true;
    const int ts = s.a(2);
    const int tc = s.a(3);
    Monster_sprite* target = monster_at(ts, tc);
    switch (s.num) {
        case 82:
            summon_on(a, 35, s.P, tc);
            a.summon_monster();
            return true;
        case 95:
            push_settle(a, s);
            if (target) target->enchant_status.clear();
            a.chained_clip("buff", ts, tc);
            return true;
        case 104:
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("explosion", ts, tc);
            } else {
                push_settle(a, s);
                if (target) target->dead = true;
                a.next_play();
            }
            return true;
        case 114:
            if (target) {
                if (Ability::check_skill(ts, tc, unit_skill::taunt)) target->untauntize();
                target->default_skill.clear();
                target->enchant_skill.clear();
            }
            push_settle(a, s);
            a.chained_clip("debuff", ts, tc);
            return true;
        case 137:
            if (s.step == 2) {
                a.push_step(s, 3);
                if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) m->enchant_skill.push_back({167, lasting_turns});
                clip(a, "buff", s.a(0), s.a(1), false);
                a.chained_clip("buff", ts, tc);
            } else {
                if (target) {
                    a.bounce_array.push_back(Value::array({target->total_field_number}));
                    a.bounce();
                } else {
                    a.next_play();
                }
            }
            return true;
        case 139: {
            push_settle(a, s);
            const bool strong = target && target->attack >= 4;
            if (target) {
                for (Enchant_status& e : target->enchant_status) e.attack = 0;
                target->attack_default = 2;
            }
            a.chained_clip(strong ? "debuff" : "buff", ts, tc);
            return true;
        }
        case 141:
            a.summon_array.push_back(Value::array({213, ts, tc, false, Value::array()}));
            a.summon_monster();
            return true;
        case 142:
            if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("explosion", ts, tc);
            } else {
                if (target) target->enchant_status.push_back({3, 0, lasting_turns});
                queue_damage(a, 2, ts, tc);
                a.damage();
            }
            return true;
        default: return false;
    }
}

// ---- the other numbers ----------------------------------------------------------------------------

bool bounce_source(Ability& a, int side, int cell) {
    if (const Field_sprite* u = unit_at(side, cell)) {
        a.bounce_array.push_back(Value::array({u->total_field_number}));
        a.bounce();
    } else {
        a.next_play();
    }
    return true;
}

// Hit (A[2], A[3]) for n after an explosion there (93, 120).
bool strike_named(Ability& a, Ability_step& s, int amount) { return strike_steps(a, s, 1, s.a(2), s.a(3), amount); }

// 91's neighbourhood: from a side cell its own centre, the enemy centre and the facing cell; from
// the centre every other occupied cell of the board; only where a unit stands.
std::vector<std::array<int, 2>> neighbourhood(int side, int cell) {
    std::vector<std::array<int, 2>> out;
    if (cell == 1) {
        for (int sd = 0; sd < 2; ++sd)
            for (int c = 0; c <= last_cell; ++c)
                if ((sd != side || c != cell) && unit_at(sd, c)) out.push_back({sd, c});
    } else {
        for (const std::array<int, 2> p : {std::array<int, 2>{side, 1}, {1 - side, 1}, {1 - side, facing_of(cell)}})
            if (unit_at(p[0], p[1])) out.push_back(p);
    }
    return out;
}

bool one_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 84: {
            const auto weak = [] {
                std::vector<std::array<int, 2>> out;
                for (int sd = 0; sd < 2; ++sd)
                    for (int c = 0; c <= last_cell; ++c)
                        if (const Monster_sprite* m = monster_at(sd, c); m && m->attack <= 1) out.push_back({sd, c});
                return out;
            };
            if (s.step == 0) return cip_opening(a, s, !weak().empty()), true;
            if (dry(s)) return true;
            push_settle(a, s);
            bool first = true;
            for (const auto& p : weak()) {
                add_status(p[0], p[1], 2, 0);
                clip(a, "buff", p[0], p[1], first);
                first = false;
            }
            if (first) a.next_play();
            return true;
        }
        case 85:
            if (s.step == 0) {
                if (guard(a, !B_d::deck()[static_cast<std::size_t>(P & 1)].empty())) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            a.deck_p_break(P, 3);
            return true;
        case 86:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            a.chained_clip("debuff", s.a(2), s.a(3));
            return true;
        case 88:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            return strike_steps(a, s, 1, s.a(2), avatar_place, 3);
        case 89:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            a.draw_card(P, 1);
            return true;
        case 90:
        case 99:
            if (s.step == 0) return cip_opening(a, s, true, 0.5), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (self) {
                if (s.num == 90) {
                    self->enchant_status.push_back({1, 1, lasting_turns});
                } else {
                    self->enchant_status.push_back({3, -1, lasting_turns});
                    self->default_skill.push_back(unit_skill::taunt);
                    self->tauntize();
                }
            }
            a.chained_clip("buff", side, cell);
            return true;
        case 91:
            if (s.step == 0) return cip_opening(a, s, !neighbourhood(side, cell).empty()), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                for (const auto& p : neighbourhood(side, cell)) queue_damage(a, 2, p[0], p[1]);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        case 92:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
                m->attack_default = 0;
                for (Enchant_status& e : m->enchant_status) e.attack = 0;
            }
            a.chained_clip("debuff", s.a(2), s.a(3));
            return true;
        case 93:
        case 120:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            return strike_named(a, s, s.num == 93 ? 1 : 3);
        case 94: {
            Monster_sprite* m = monster_at(s.a(2), s.a(3));
            if (s.step == 0) {
                if (guard(a, m && !m->doll)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (m && !m->doll) m->dollize();
            a.next_play_after(0.5);
            return true;
        }
        case 97:
            if (s.step == 0) {
                if (guard(a, self && !self->has_skill(unit_skill::palsy))) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            if (self) self->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
            a.chained_clip("debuff", side, cell);
            return true;
        case 98: {
            int count = 0;
            for (int c = 0; c <= last_cell; ++c)
                if (monster_at(P, c)) ++count;
            if (s.step == 0) {
                if (guard(a, count <= 1)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            if (self) self->dead = true;
            a.next_play();
            return true;
        }
        case 102:
        case 140:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            return bounce_source(a, side, cell);
        case 106:
            if (s.step == 0) return cip_opening(a, s, Ability::deck_tyohuku_check(P)), true;
            if (dry(s)) return true;
            if (Player_sprite* p = B_d::avatar(P)) p->enchant_skill.push_back({107, lasting_turns});
            a.chained_clip("buff", side, avatar_place);
            return true;
        case 107: {
            Field_sprite* u = unit_at(s.a(2), s.a(3));
            if (s.step == 0) {
                if (guard(a, u != nullptr)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
                    m->enchant_status.push_back({3, 0, lasting_turns});
                    m->enchant_skill.push_back({157, lasting_turns});
                }
                a.chained_clip("buff", s.a(2), s.a(3));
            } else {
                if (self) self->dead = true;
                push_settle(a, s);
                a.next_play();
            }
            return true;
        }
        case 109:
        case 110:
        case 134: {
            // 110 heals the source; 109 and 134 the avatar (P is the owner A[0] for these entries).
            const int place = s.num == 110 ? cell : avatar_place;
            const int owner = s.num == 134 ? P : side;
            const Field_sprite* u = unit_at(owner, place);
            if (s.step == 0) {
                if (guard(a, u && u->damage > 0)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            const int amount = s.num == 109 ? s.a(3) : (s.num == 110 ? 1 : 2);
            return heal_steps(a, s, s.num == 109 ? P : side, place, amount);
        }
        case 111:
            if (s.step == 0) {
                if (guard(a, self && self->attack_count == 0 && self->move_count == 0)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            add_status(side, cell, 3, 3);
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        case 115:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            B_d::add_card_A()[static_cast<std::size_t>(P & 1)].push_back(Value::array({76}));
            a.add_card();
            return true;
        case 116:
        case 123:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.num == 123) push_settle(a, s);
            a.change_monster(side, cell, s.num == 116 ? 75 : 128);
            return true;
        case 124:
            if (s.step == 0) {
                if (guard(a, self && self->damage != 0)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            a.change_monster(side, cell, 127);
            return true;
        case 119: {
            const std::size_t enemy = static_cast<std::size_t>((1 - side) & 1);
            if (s.step == 0) {
                if (guard(a, B_d::mana_now()[enemy] != B_d::mana_max()[enemy])) a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            B_d::mana_now()[enemy] = B_d::mana_max()[enemy];
            B_d::change_mana();
            a.chained_clip("buff", 1 - side, avatar_place);
            return true;
        }
        case 127:
        case 135:
            if (s.step == 0) {
                if (s.num == 127)
                    a.death_ability(s);
                else
                    a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            draw_idiom(a, s.num == 127 ? 1 - P : B_d::mover());
            return true;
        case 131: {
            if (s.step == 0) {
                bool any = false;
                for (int c = 0; c <= last_cell; ++c) any = any || monster_at(P, c);
                if (guard(a, any)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            bool first = true;
            for (int c = 0; c <= last_cell; ++c)
                if (monster_at(P, c)) {
                    add_status(P, c, 1, 0, 0);
                    clip(a, "buff", P, c, first);
                    first = false;
                }
            if (first) a.next_play();
            return true;
        }
        case 136:
            if (s.step == 0) {
                if (guard(a, !unit_at(side, cell))) a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            summon_on(a, 351, side, cell);
            a.summon_monster();
            return true;
        case 138:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            B_d::add_card_A()[static_cast<std::size_t>((1 - s.a(2)) & 1)].push_back(Value::array({s.a(3)}));
            a.add_card();
            return true;
        default: return false;
    }
}

// The random fill of 113 (hand instance ids) and 126 (deck card numbers): side 0 first; each
// empty cell of a side, ascending, takes one drawn candidate while any remain. Drawn in dry runs too.
std::vector<Triple> random_fill(Ability& a, bool from_hand) {
    std::vector<Triple> picks;
    for (int sd = 0; sd < 2; ++sd) {
        std::vector<int> pool;
        if (from_hand) {
            for (const int id : Ability::sorted_hand_ids(sd)) {
                const int slot = B_d::detect_hand_card(id, sd);
                if (slot >= 0 && B_d::hand_A[static_cast<std::size_t>(sd)][static_cast<std::size_t>(slot)]->type == "monster")
                    pool.push_back(id);
            }
        } else {
            for (const int n : B_d::deck()[static_cast<std::size_t>(sd)])
                if (is_monster_card(n)) pool.push_back(n);
        }
        for (int c = 0; c <= last_cell && !pool.empty(); ++c) {
            if (unit_at(sd, c)) continue;
            const int k = a.next_int(static_cast<int>(pool.size()));
            picks.push_back({pool[static_cast<std::size_t>(k)], sd, c});
            pool.erase(pool.begin() + k);
        }
    }
    return picks;
}

// The numbers with draws, questions or counts carried in the argument list.
bool drawing_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    Monster_sprite* self = monster_at(side, cell);
    const auto set_arg = [&s](std::size_t i, int v) {
        if (!s.A.is_array()) s.A = Value::array();
        while (s.A.size() <= i) s.A.push_back(Value());
        s.A[i] = v;
    };
    switch (s.num) {
        case 96:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            switch (s.step) {
                case 1: a.push_step(s, 2); a.draw_card(P, 2); return true;
                case 2:
                    B_d::selecting_type(0);
                    a.selecting_ability(s, false, Ability::entry(96, P, s.A, 4), 3);
                    return true;
                case 4:
                    B_d::selecting_type(0);
                    a.selecting_ability(s, false, Value(), 5);
                    return true;
                default: a.selecting_ability_2(s); return true;
            }
        case 101: {
            int died = 0;
            for (const Destroyed_entry& e : B_d::destroyed_monster())
                if (e.age == 0) ++died;
            if (s.step == 0) {
                if (!B_d::wait_check()) set_arg(3, died);
                cip_opening(a, s, died > 0);
                return true;
            }
            if (dry(s)) return true;
            for (int k = 0; k < s.a(3); ++k) add_status(side, cell, 2, 0);
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        }
        case 105:
            if (s.step == 0) {
                if (!B_d::wait_check()) B_d::damage_time(3);
                a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                if (B_d::damage_time() == 1) return a.next_play(), true;
                std::vector<std::array<int, 2>> pool;
                const int enemy = 1 - side;
                for (int c = 0; c <= last_cell; ++c)
                    if (const Monster_sprite* m = monster_at(enemy, c); m && m->health - m->damage > 0 && !m->dead)
                        pool.push_back({enemy, c});
                pool.push_back({enemy, avatar_place});
                hit_one_of(a, s, pool, 2);
            } else {
                a.damage();
            }
            return true;
        case 113:
        case 126:
            if (s.step == 0) {
                const std::vector<Triple> picks = random_fill(a, s.num == 113);
                (s.num == 113 ? B_d::monster_from_hand() : B_d::monster_from_deck()) = picks;
                cip_opening(a, s, !picks.empty());
                return true;
            }
            if (dry(s)) return true;
            if (s.num == 113)
                a.monster_from_hand();
            else
                a.monster_from_deck();
            return true;
        case 108: {
            const std::vector<int> cells = empty_cells(side);
            switch (s.step) {
                case 0:
                    if (guard(a, !cells.empty())) a.choice_ability(s, 2);
                    return true;
                default:
                    if (choice_steps(a, s)) return true;
                    // Only an offered card comes back (choice_steps has made the pick one).
                    if (cells.empty() || B_d::choice_A().empty()) return a.next_play(), true;
                    summon_on(a, s.a(3), side, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
                    a.summon_monster();
                    return true;
            }
        }
        case 112:
            if (s.step == 0) {
                const std::vector<int> cells = empty_cells(B_d::mover());
                if (!guard(a, !cells.empty())) return true;
                set_arg(2, B_d::mover());
                set_arg(3, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
                a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                const int card = a.choose_random(6);
                const int cost = card_rules::cell_int(Board_env::card_row(card), card_column::cost);
                if (cost != 0) queue_damage(a, cost, s.a(2), avatar_place);
                a.push_step(s, 2);
                summon_on(a, card, s.a(2), s.a(3));
                a.summon_monster();
            } else if (s.step == 2) {
                a.push_step(s, 3);
                a.chained_clip("explosion", s.a(2), avatar_place);
            } else {
                a.damage();
            }
            return true;
        case 125:
            if (s.step == 0) {
                std::vector<int> hurt;
                for (int p = 0; p <= avatar_place; ++p)
                    if (const Field_sprite* u = unit_at(B_d::mover(), p); u && u->damage != 0) hurt.push_back(p);
                if (!guard(a, !hurt.empty())) return true;
                set_arg(3, hurt[static_cast<std::size_t>(a.next_int(static_cast<int>(hurt.size())))]);
                a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            return heal_steps(a, s, side, s.a(3), 2);
        case 129: {
            const bool faced = unit_at(1 - side, facing_of(cell)) != nullptr;
            if (s.step == 0) {
                if (B_d::wait_check()) return B_d::need_wait(faced), true;
                if (!faced) return a.next_play(), true;
                a.trigger_ability(s, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            B_d::deck_bounce_A().push_back({side, cell, P});
            B_d::deck_bounce_A().push_back({1 - side, facing_of(cell), 1 - P});
            a.deck_bounce();
            return true;
        }
        case 130: {
            if (s.step == 0) {
                if (guard(a, !empty_cells(side).empty() && B_d::check_mana(P) >= 3)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            B_d::use_mana(P, 3);
            const std::vector<int> cells = empty_cells(side);
            if (cells.empty()) return a.next_play(), true;
            // With the source on its cell the two empty cells are the other two, so the draw picks
            // cell 0 or 2 from the centre, 1 or 2 from cell 0 and 0 or 1 from cell 2; taking it over
            // the empty cells themselves keeps a summon off a unit when the source has left its cell.
            int to = cells.front();
            if (cells.size() == 2) to = cells[static_cast<std::size_t>(a.next_int(2))];
            summon_on(a, 95, P, to);
            a.summon_monster();
            return true;
        }
        case 132:
            if (s.step == 0) {
                std::vector<int> ids;
                for (const int id : Ability::sorted_hand_ids(1 - side)) {
                    const int slot = B_d::detect_hand_card(id, 1 - side);
                    if (slot >= 0 && B_d::hand_A[static_cast<std::size_t>((1 - side) & 1)][static_cast<std::size_t>(slot)]->type == "monster")
                        ids.push_back(id);
                }
                if (B_d::wait_check()) return B_d::need_wait(!ids.empty()), true;
                if (ids.empty()) return a.next_play(), true;
                set_arg(3, ids[static_cast<std::size_t>(a.next_int(static_cast<int>(ids.size())))]);
                a.push_step(s, 1);
                a.chained_clip("cip", side, cell);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", side, cell);
            } else if (s.step == 2) {
                const int slot = B_d::detect_hand_card(s.a(3), 1 - side);
                if (slot < 0) return a.next_play(), true;
                const int card = B_d::hand_A[static_cast<std::size_t>((1 - side) & 1)][static_cast<std::size_t>(slot)]->card_number;
                a.push_step(s, 3);
                a.change_monster(side, cell, card);
            } else {
                if (self) {
                    self->attack_default = 5;
                    self->health_default = 5;
                }
                push_settle(a, s);
                a.next_play();
            }
            return true;
        default: return false;
    }
}

}  // namespace

bool skills_82_142_case(Ability& a, Ability_step& s) {
    if (s.num < 82 || s.num > 142) return false;
    return static_case(a, s) || source_change_case(a, s, source_changes) || targeted_case(a, s) || one_case(a, s) ||
           drawing_case(a, s);
}

const std::vector<int>& skills_82_142_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = 82; n <= 142; ++n) out.push_back(n);
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
