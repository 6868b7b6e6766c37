// Skill abilities 20 to 81: small cases over the shared shapes (trigger, death, cip and guarded
// openings, targeted steps, settle-and-continue, the damage step). A number without a case here
// falls through to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <cctype>

#include "battle/Ability.h"
#include "battle/Ability_skills.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

// A cell of either side asked for 23's line strike (mode 2 of the screen's question, no table):
// the replay, the local player, the CPU, or the device waits for the opponent's pick.
void ask_line(Ability& a, int P) {
    constexpr int rest_frames = 250;
    constexpr int line_prompt = 14;
    constexpr int wait_prompt = 19;
    if (S_d::replay()) {
        if (a.bat.next_replay) a.bat.next_replay();
        return;
    }
    if (B_d::available(P)) {
        B_d::time_up(false);
        B_d::rest_time(std::max(B_d::rest_time(), rest_frames));
        B_d::message_change(line_prompt);
        if (a.bat.effect_select) a.bat.effect_select(2, Value(), B_d::stock()[0][3]);
        return;
    }
    if (S_d::ai()) {
        if (a.bat.ai_select)
            a.bat.ai_select();
        else
            a.next_play();  // no worker: the default cell stands
        return;
    }
    // Online, a choice of the side not to move is asked of neither device: the default stands.
    if (P != B_d::mover()) {
        a.next_play();
        return;
    }
    B_d::message_change(wait_prompt);
    B_d::taiki(B_d::mover() != B_d::player());
    const Value& phase = B_d::phase();
    if (phase.is_array() && static_cast<int>(phase.size()) > B_d::now_phase() && a.bat.execute_message)
        a.bat.execute_message();
}

constexpr std::array<Source_change, 10> source_changes{{
    {54, 1, 1, lasting_turns, false},
    {55, -3, 0, lasting_turns, false},
    {56, 3, 0, 0, false},
    {57, 2, 0, lasting_turns, false},
    {58, -3, -3, lasting_turns, false},
    {59, 1, 0, lasting_turns, false},
    {70, 1, 0, lasting_turns, true},
    {71, -1, 0, lasting_turns, false},
    {72, 1, 0, lasting_turns, false},
    {73, 1, 1, lasting_turns, false},
}};

// ---- statics --------------------------------------------------------------------------------

bool static_case(Ability& a, Ability_step& s) {
    constexpr std::array<int, 5> statics{29, 45, 46, 67, 75};
    if (!listed(statics, s.num)) return false;
    // Only the settle runs a static; from the stack it acts on nothing and the chain goes on.
    if (static_from_stack(a, s)) return true;
    const int side = s.a(0);
    const int cell = s.a(1);
    switch (s.num) {
        case 29:
            if (Field_sprite* u = unit_at(1 - side, last_cell - cell)) u->attack -= 2;
            break;
        case 45:
            if (Player_sprite* p = B_d::avatar(side)) p->skill.push_back(92);
            break;
        case 46:
            if (side != B_d::mover())
                if (Monster_sprite* m = monster_at(side, cell)) m->attack += 2;
            break;
        case 67:
            for (int c = 0; c <= last_cell; ++c)
                if (c != cell)
                    if (Monster_sprite* m = monster_at(s.P, c)) m->attack += 2;
            break;
        case 75:
            if (cell == 1)
                if (Monster_sprite* m = monster_at(side, cell)) m->attack += 2;
            break;
        default: break;
    }
    return true;
}

// ---- targeted abilities -------------------------------------------------------------------------

constexpr std::array<Targeted, 6> targeted{{{20, 1}, {25, 2}, {49, 34}, {61, 25}, {76, 3}, {77, 2}}};

bool targeted_case(Ability& a, Ability_step& s) {
    const Targeted* row = targeted_row(s, targeted);
    if (!row) return false;
    if (targeted_opening(a, s, row->type)) return true;
    const int ts = s.a(2);
    const int tc = s.a(3);
    switch (s.num) {
        case 20:
            return strike_steps(a, s, 2, ts, tc, 1);
        case 25:
            push_settle(a, s);
            add_status(ts, tc, 0, 1);
            a.chained_clip("buff", ts, tc);
            return true;
        case 61:
            B_d::add_card_A()[static_cast<std::size_t>(ts & 1)].push_back(Value::array({110}));
            a.add_card();
            return true;
        case 49: {
            push_settle(a, s);
            Monster_sprite* from = monster_at(ts, tc);
            Monster_sprite* to = monster_at(s.a(0), s.a(1));
            if (from && to) {
                const bool taunt = Ability::check_skill(ts, tc, unit_skill::taunt);
                to->default_skill = from->default_skill;
                to->enchant_skill = from->enchant_skill;
                if (taunt) {
                    from->untauntize();
                    to->tauntize();
                }
                from->default_skill.clear();
                from->enchant_skill.clear();
            }
            a.chained_clip("buff", s.a(0), s.a(1));
            clip(a, "debuff", ts, tc, false);
            return true;
        }
        case 76:
            push_settle(a, s);
            if (Monster_sprite* m = monster_at(ts, tc)) {
                const int life = m->health - m->damage;
                m->health_default = m->attack;
                m->attack_default = life;
                m->damage = 0;
                m->enchant_status.clear();
            }
            a.chained_clip("buff", ts, tc);
            return true;
        case 77:
            push_settle(a, s);
            if (Monster_sprite* m = monster_at(ts, tc)) m->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
            a.chained_clip("debuff", ts, tc);
            return true;
        default: return false;
    }
}

// ---- the other numbers ----------------------------------------------------------------------------

bool monster_of_card_on(int side, int card) {
    for (int c = 0; c <= last_cell; ++c)
        if (const Monster_sprite* m = monster_at(side, c); m && m->card_number == card) return true;
    return false;
}

bool heavily_damaged_anywhere() {
    return any_board_monster([](const Monster_sprite& m, int, int) { return m.damage >= 4; });
}

bool other_monster_anywhere(int side, int cell) {
    return any_board_monster([side, cell](const Monster_sprite&, int sd, int c) { return sd != side || c != cell; });
}

int life_left(int side, int place) {
    const Field_sprite* u = unit_at(side, place);
    return u ? u->health - u->damage : 0;
}

// Ability 43's queue from its source's cell.
void queue_43(Ability& a, int side, int cell, int P) {
    if (cell == 1) {
        for (int c : {0, 2})
            if (unit_at(side, c)) queue_damage(a, 4, side, c);
    } else if (unit_at(P, 1)) {
        queue_damage(a, 4, side, 1);
    }
}

bool one_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    switch (s.num) {
        case 22:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (const Field_sprite* u = unit_at(side, cell)) {
                a.bounce_array.push_back(Value::array({u->total_field_number, Value::array({51, 51, 51, 51, 51, 51})}));
                a.bounce();
            } else {
                a.next_play();
            }
            return true;
        case 24:
        case 28:
        case 62:
            if (s.step == 0) {
                if (s.num == 24)
                    a.death_ability(s);
                else
                    a.trigger_ability(s, s.num == 62 ? hue_dash : 0);
                return true;
            }
            if (dry(s)) return true;
            draw_idiom(a, P);
            return true;
        case 26:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            {
                const Value& rows = S_d::skill_data();
                const int id = s.a(4);
                int da = 0;
                int dh = 0;
                if (rows.is_array() && id >= 0 && static_cast<std::size_t>(id) < rows.size() &&
                    rows[static_cast<std::size_t>(id)].size() > 4 && rows[static_cast<std::size_t>(id)][4].is_string() &&
                    stat_change_in_text(rows[static_cast<std::size_t>(id)][4].get<std::string>(), da, dh))
                    add_status(side, cell, da, dh);
                push_settle(a, s);
                a.next_play();
            }
            return true;
        case 27:
            if (s.step == 0) return cip_opening(a, s, unit_at(1 - side, last_cell - cell) != nullptr), true;
            if (dry(s)) return true;
            add_status(side, cell, 1, 0);
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        case 30:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            queue_damage(a, 1, side, cell);
            a.damage();
            return true;
        case 31:
            if (s.step == 0) return cip_opening(a, s, monster_of_card_on(P, 83)), true;
            if (dry(s)) return true;
            if (Monster_sprite* m = monster_at(side, cell)) {
                m->enchant_status.push_back({0, 1, lasting_turns});
                if (std::find(m->default_skill.begin(), m->default_skill.end(), unit_skill::taunt) == m->default_skill.end()) {
                    m->default_skill.push_back(unit_skill::taunt);
                    m->tauntize();
                }
            }
            push_settle(a, s);
            a.chained_clip("buff", side, cell);
            return true;
        case 32:
            if (s.step == 0) return cip_opening(a, s, heavily_damaged_anywhere()), true;
            if (dry(s)) return true;
            push_settle(a, s);
            {
                bool first = true;
                for (int sd = 0; sd < 2; ++sd)
                    for (int c = 0; c <= last_cell; ++c)
                        if (Monster_sprite* m = monster_at(sd, c); m && m->damage >= 4) {
                            clip(a, "explosion", sd, c, first);
                            first = false;
                            m->dead = true;
                        }
                if (first) a.next_play();
            }
            return true;
        case 33:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            add_status(s.a(2), s.a(3), 0, 1);
            a.chained_clip("buff", s.a(2), s.a(3));
            return true;
        case 35: {
            const bool has_cards = !B_d::hand_A[static_cast<std::size_t>(P & 1)].empty();
            if (B_d::wait_check()) return B_d::need_wait(has_cards), true;
            if (!has_cards) return a.next_play(), true;
            a.push_front(Ability::entry(7, P, Value::array({side, cell, 0, -1}), 0));
            a.chained_clip("cip", side, cell);
            return true;
        }
        case 36:
            if (s.step == 0) {
                if (B_d::wait_check()) return B_d::need_wait(true), true;
                a.hand_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("explosion", side, avatar_place);
            } else {
                queue_damage(a, 1, side, avatar_place, 4);
                a.damage();
            }
            return true;
        case 37:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            return strike_steps(a, s, 1, side, cell, 2);
        case 38:
            if (s.step == 0) return cip_opening(a, s, other_monster_anywhere(side, cell)), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                for (int sd = 0; sd < 2; ++sd)
                    for (int c = 0; c <= last_cell; ++c)
                        if ((sd != side || c != cell) && monster_at(sd, c)) queue_damage(a, 1 + a.next_int(2), sd, c);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        case 39:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                queue_damage(a, 4, 0, avatar_place);
                queue_damage(a, 4, 1, avatar_place);
                clip(a, "explosion", 0, avatar_place, true);
                clip(a, "explosion", 1, avatar_place, false);
            } else {
                a.damage();
            }
            return true;
        case 40:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            a.draw_card(P, 1);
            return true;
        case 41:
            if (s.step == 0) {
                if (guard(a, s.a(2) >= 0 && s.a(2) <= 1 && s.a(3) >= 0 && s.a(3) <= last_cell && !unit_at(s.a(2), s.a(3))))
                    a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            summon_on(a, 267, s.a(2), s.a(3));
            a.summon_monster();
            return true;
        case 42:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (Monster_sprite* m = monster_at(side, cell)) {
                if (cell == 1) {
                    m->default_skill.push_back(unit_skill::taunt);
                    m->tauntize();
                    m->enchant_status.push_back({0, 1, lasting_turns});
                } else {
                    m->enchant_status.push_back({3, 0, lasting_turns});
                }
            }
            a.chained_clip("buff", side, cell);
            return true;
        case 43:
            if (s.step == 0) {
                queue_43(a, side, cell, P);
                const bool queued = !a.damage_array.empty();
                if (B_d::wait_check()) a.damage_array = Value::array();
                cip_opening(a, s, queued);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1)
                explode_queue(a, s, 2);
            else
                a.damage();
            return true;
        case 44:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                for (int c = 0; c <= last_cell; ++c)
                    if (unit_at(side, c)) queue_damage(a, 1, side, c);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        case 47:
            if (s.step == 0) {
                const bool ok = s.a(3) >= 0 && s.a(3) <= last_cell && !unit_at(side, s.a(3)) && B_d::soul_now()[side & 1] >= 1;
                if (guard(a, ok)) a.trigger_ability(s, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            B_d::soul_now()[side & 1] -= 1;
            B_d::change_soul();
            a.change_monster(side, cell, a.choose_random(7));
            return true;
        case 48:
            if (s.step == 0) {
                if (guard(a, life_left(side, avatar_place) < 12)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", side, avatar_place);
            } else {
                queue_damage(a, -(12 - life_left(side, avatar_place)), side, avatar_place);
                a.damage();
            }
            return true;
        case 51:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            B_d::add_card_A()[static_cast<std::size_t>(P & 1)].push_back(Value::array({268}));
            a.add_card();
            return true;
        case 53:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (Player_sprite* p = B_d::avatar(1 - side)) p->attack += 3;
            a.chained_clip("buff", 1 - side, avatar_place);
            return true;
        case 60:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s, true);
            if (Monster_sprite* m = monster_at(side, cell)) m->attack_count = std::max(0, m->attack_count - 1);
            a.chained_clip("buff", side, cell);
            return true;
        case 63:
        case 66:
            if (s.step == 0) return cip_opening(a, s, any_empty_cell(P)), true;
            if (dry(s)) return true;
            summon_on_empty(a, s.num == 63 ? 257 : 31, P);
            return true;
        case 64:
            if (s.step == 0) {
                bool hurt = false;
                for (int c = 0; c <= last_cell; ++c)
                    if (const Monster_sprite* m = monster_at(1 - P, c); m && m->damage > 0) hurt = true;
                if (guard(a, hurt)) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                for (int c = 0; c <= last_cell; ++c)
                    if (const Monster_sprite* m = monster_at(1 - P, c); m && m->damage > 0) queue_damage(a, 1, 1 - P, c);
                explode_queue(a, s, 2);
            } else {
                a.damage();
            }
            return true;
        case 65:
            if (s.step == 0) {
                if (guard(a, !unit_at(side, cell) && B_d::soul_now()[P & 1] >= 1)) a.death_ability(s);
                return true;
            }
            if (dry(s)) return true;
            B_d::soul_now()[P & 1] -= 1;
            B_d::change_soul();
            summon_on(a, 28, side, cell);
            a.summon_monster();
            return true;
        case 68:
            if (s.step == 0) {
                const Field_sprite* p = unit_at(P, avatar_place);
                cip_opening(a, s, p && p->damage > 0);
                return true;
            }
            if (dry(s)) return true;
            return heal_steps(a, s, P, avatar_place, 6);
        case 69:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (Player_sprite* p = B_d::avatar(P)) p->attack += 3;
            a.chained_clip("buff", P, avatar_place);
            return true;
        case 50: {
            Field_sprite* u = unit_at(side, s.a(3));
            if (s.step == 0) {
                if (guard(a, u && !Ability::check_skill(side, s.a(3), unit_skill::haste))) a.trigger_ability(s);
                return true;
            }
            if (dry(s)) return true;
            push_settle(a, s);
            if (u) u->enchant_skill.push_back({unit_skill::haste, lasting_turns});
            a.chained_clip("buff", side, s.a(3));
            return true;
        }
        case 52:
            if (s.step == 0) return cip_opening(a, s, unit_at(1 - side, last_cell - cell) != nullptr), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", side, cell);
            } else {
                push_settle(a, s);
                a.copy_monster(side, cell, 1 - side, last_cell - cell);
            }
            return true;
        case 79:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.draw_card(P, 1);
            } else if (s.step == 2) {
                B_d::selecting_type(0);
                a.selecting_ability(s, false, Value(), 3);
            } else {
                a.selecting_ability_2(s);
            }
            return true;
        case 80:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            B_d::deck()[static_cast<std::size_t>(side & 1)].push_back(121);
            a.shuffle(side & 1);
            B_d::deck_rest_change();
            push_settle(a, s);
            if (a.effect) {
                const auto& at = a.deck_place_A[static_cast<std::size_t>(P & 1)];
                a.effect->make("buff", at[0], at[1], 2, true);
            } else {
                a.chained_clip("buff", P, avatar_place);
            }
            return true;
        case 81:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            for (int sd = 0; sd < 2; ++sd)
                if (Player_sprite* p = B_d::avatar(sd)) p->enchant_skill.push_back({106, 1});
            push_settle(a, s);
            clip(a, "debuff", 0, avatar_place, true);
            clip(a, "debuff", 1, avatar_place, false);
            return true;
        default: return false;
    }
}

// The abilities with a question in the middle of their chain.
bool asking_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    switch (s.num) {
        case 23:
            if (s.step == 0) {
                if (B_d::wait_check()) return B_d::need_wait(true), true;
                s.A = Value::array({side, cell, 0, 0});
                a.push_step(s, 1);
                a.chained_clip("cip", side, cell);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                ask_line(a, P);
            } else if (s.step == 2) {
                a.push_step(s, 3);
                a.chara_move(0, 0, side, cell);
                const Place& from = a.p_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(cell)];
                const Place& to = a.p_A[static_cast<std::size_t>(s.a(2) & 1)][static_cast<std::size_t>(std::clamp(s.a(3), 0, 2))];
                const double dy = 100.0 - 200.0 * side;
                if (a.effect) {
                    a.wait(0.1, [fx = a.effect, x = to.x, y = from.y] { fx->make("explosion", x, y, 2, false); });
                    a.wait(0.2, [fx = a.effect, x = to.x, y = from.y + dy] { fx->make("explosion", x, y, 2, false); });
                    a.wait(0.3, [fx = a.effect, x = to.x, y = from.y + 2 * dy] { fx->make("explosion", x, y, 2, true); });
                } else {
                    a.wait(0.3, a.continuation());
                }
            } else {
                const int ts = s.a(2);
                const int tc = std::clamp(s.a(3), 0, last_cell);
                if (unit_at(ts, tc)) queue_damage(a, 2, ts, tc);
                if (unit_at(1 - ts, last_cell - tc)) queue_damage(a, 2, 1 - ts, last_cell - tc);
                if (a.damage_array.empty())
                    a.next_play();
                else
                    a.damage();
            }
            return true;
        case 34:
            if (hand_pick_steps(a, s)) return true;
            {
                const int id = s.a(3);
                const int slot = B_d::detect_hand_card(id, P);
                if (slot < 0) {
                    a.next_play();
                    return true;
                }
                const int cost = B_d::hand_A[static_cast<std::size_t>(P & 1)][static_cast<std::size_t>(slot)]->cost;
                // The search draws before the returned card is shuffled in; the search carries the chain.
                a.search_card(P, 0, cost, 1.5);
                a.open_and_to_deck(id);
            }
            return true;
        case 74: {
            const Value self = self_of(s);
            switch (s.step) {
                case 0: {
                    const bool ok = Ability::check_target(false, 2, self).count > 0 && !B_d::hand_A[static_cast<std::size_t>(P & 1)].empty();
                    if (guard(a, ok)) a.trigger_ability(s, hue_dash);
                    return true;
                }
                case 1:
                    if (dry(s)) return true;
                    B_d::selecting_type(0);
                    a.selecting_ability(s, false, Ability::entry(74, P, s.A, 3), 2);
                    return true;
                case 2:
                    if (dry(s)) return true;
                    a.selecting_ability_2(s);
                    return true;
                case 3:
                    if (dry(s)) return true;
                    a.target_ability_ex(s, false, 2, self, 4);
                    return true;
                case 4:
                    if (dry(s)) return true;
                    a.push_step(s, 5);
                    a.chained_clip("explosion", s.a(2), s.a(3));
                    return true;
                default:
                    if (dry(s)) return true;
                    queue_damage(a, 3, s.a(2), s.a(3));
                    a.damage();
                    return true;
            }
        }
        case 78: {
            const Value self = self_of(s);
            switch (s.step) {
                case 0: a.target_ability(s, false, 8, self); return true;
                case 1: a.target_ability_2(s, false, 8, self); return true;
                default: break;
            }
            if (dry(s)) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                const Field_sprite* u = unit_at(s.a(2), s.a(3));
                B_d::now_targeting(u ? u->total_field_number : -1);
                a.chained_clip("explosion", s.a(2), s.a(3));
            } else if (s.step == 3) {
                a.push_step(s, 4);
                queue_damage(a, 1, s.a(2), s.a(3));
                a.damage();
            } else if (s.step == 4) {
                const auto pos = Ability::detect_monster_position(B_d::now_targeting());
                if (pos)
                    a.target_ability_ex(s, false, 10, Value::array({(*pos)[0], (*pos)[1]}), 5);
                else
                    a.next_play();
            } else {
                const auto pos = Ability::detect_monster_position(B_d::now_targeting());
                B_d::now_targeting(-1);
                if (pos && (*pos)[1] != s.a(3))
                    a.move((*pos)[0], (*pos)[1], s.a(3));
                else
                    a.next_play();
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool stat_change_in_text(const std::string& text, int& attack, int& health) {
    // Reads [+-]digits/[+-]digits; the sign of each half is required so that "1/2" of a cost or
    // a count is not taken for a stat change.
    const auto number = [&text](std::size_t& i, int& out) {
        if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
        const int sign = text[i] == '-' ? -1 : 1;
        std::size_t j = i + 1;
        int value = 0;
        bool digits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            value = value * 10 + (text[j] - '0');
            digits = true;
            ++j;
        }
        if (!digits) return false;
        out = sign * value;
        i = j;
        return true;
    };
    for (std::size_t start = 0; start < text.size(); ++start) {
        std::size_t i = start;
        int a = 0;
        int h = 0;
        if (!number(i, a) || i >= text.size() || text[i] != '/') continue;
        ++i;
        if (!number(i, h)) continue;
        attack = a;
        health = h;
        return true;
    }
    return false;
}

bool skills_20_81_case(Ability& a, Ability_step& s) {
    if (s.num < 20 || s.num > 81) return false;
    return static_case(a, s) || source_change_case(a, s, source_changes) || targeted_case(a, s) || one_case(a, s) || asking_case(a, s);
}

const std::vector<int>& skills_20_81_numbers() {
    // Every number of the range but 21, which no skill names.
    static const std::vector<int> numbers = [] {
        std::vector<int> out{20};
        for (int n = 22; n <= 81; ++n) out.push_back(n);
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
