// Skill abilities 143 to 209: small cases over the shared skill shapes. 153, 154, 156, 157, 161,
// 199 and 207 to 209 have no case: they fall through to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

constexpr int more_cost = 50;  // cost code: the hand card costs 1 more
constexpr int borrowed_shout_skill = 254;  // the skill that runs 206
constexpr int borrow_shout = 206;

constexpr std::array<Source_change, 8> source_changes{{
    {150, 2, 0, lasting_turns, false},
    {152, 2, 0, through_next_turn, false},
    {158, 3, 0, this_turn, false},
    {159, 0, 3, lasting_turns, false},
    {182, 3, 0, lasting_turns, true},
    {185, 0, 1, lasting_turns, false},
    {189, 1, 1, lasting_turns, false},
    {184, 1, 0, lasting_turns, false},  // guarded: see guarded_source_change
}};

bool in_hand_is_monster(const std::shared_ptr<Card>& c) { return c && c->type == "monster"; }

void play_sound(const std::string& name) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name);
}

int card_column_of(int card_number, std::size_t column) {
    return card_rules::cell_int(Board_env::card_row(card_number), column);
}

// ---- statics ----------------------------------------------------------------------------------

bool static_case(Ability& a, Ability_step& s) {
    constexpr std::array<int, 6> statics{164, 168, 173, 175, 176, 196};
    if (!listed(statics, s.num)) return false;
    if (static_from_stack(a, s)) return true;
    const int side = s.a(0);
    const int cell = s.a(1);
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 164:
            for (int c = 0; c <= last_cell; ++c)
                if (Monster_sprite* m = monster_at(side, c); m && m->card_number == 150) m->skill.push_back(373);
            break;
        case 168: {
            if (side == B_d::mover()) break;
            const int n = static_cast<int>(B_d::hand_A[static_cast<std::size_t>(side & 1)].size()) / 3;
            if (n == 0) break;
            for (int c = 0; c <= last_cell; ++c)
                if (Monster_sprite* m = monster_at(1 - side, c)) m->attack -= n;
            break;
        }
        case 173:
            if (Player_sprite* p = B_d::avatar(side)) p->skill.push_back(217);
            break;
        case 175:
            if (self) {
                const int gain_attack = self->attack - self->attack_default;
                const int gain_health = self->health - self->health_default;
                self->attack += gain_attack;
                self->health += gain_health;
            }
            break;
        case 176:
            if (self) {
                const int gain_attack = self->attack - self->attack_default;
                const int gain_health = self->health - self->health_default;
                self->attack -= 2 * gain_attack;
                self->health -= 2 * gain_health;
            }
            break;
        case 196:
            if (self)
                for (const auto& [sd, c] : board_monsters())
                    if ((sd != side || c != cell) && card_column_of(monster_at(sd, c)->card_number, 14) == 168)
                        self->attack += 2;
            break;
        default: break;
    }
    return true;
}

// ---- stat changes on the source ------------------------------------------------------------------

// 184 is the one source change behind a guard: the source's attack is 2 or less.
bool guarded_source_change(Ability& a, Ability_step& s) {
    if (s.num != 184) return source_change_case(a, s, source_changes);
    if (s.step == 0) {
        const Monster_sprite* self = monster_at(s.a(0), s.a(1));
        guarded_trigger(a, s, self && self->attack <= 2);
        return true;
    }
    return source_change_case(a, s, source_changes);
}

// ---- targeted abilities --------------------------------------------------------------------------

constexpr std::array<Targeted, 8> targeted{
    {{143, 8}, {144, 8}, {145, 8}, {146, 8}, {147, 8}, {169, 3}, {171, 34}, {206, 22}}};

// The first play-from-hand ability of a unit's effective skills that may be borrowed: the borrowing
// skill itself is passed over, or two borrowers facing each other would copy each other for ever.
int borrowable_shout(const Field_sprite& u) {
    for (const int id : u.skill) {
        if (id == borrowed_shout_skill || Ability::skill_timing(id) != shout_timing) continue;
        const int ability = Ability::skill_ability(id);
        if (ability >= 0 && ability != borrow_shout) return ability;
    }
    return -1;
}

bool targeted_case(Ability& a, Ability_step& s) {
    const Targeted* row = targeted_row(s, targeted);
    if (!row) return false;
    if (targeted_opening(a, s, row->type)) return true;
    const int ts = s.a(2);
    const int tc = s.a(3);
    Monster_sprite* target = monster_at(ts, tc);
    const auto grant = [&](int skill) {
        if (target) target->default_skill.push_back(skill);
    };
    switch (s.num) {
        case 143:
            if (target) target->enchant_status.push_back({2, 2, lasting_turns});
            grant(14);
            settle_clip(a, s, "buff", ts, tc);
            return true;
        case 144:
            grant(unit_skill::haste);
            settle_clip(a, s, "buff", ts, tc);
            return true;
        case 145:
            if (target && std::find(target->default_skill.begin(), target->default_skill.end(), unit_skill::taunt) ==
                              target->default_skill.end()) {
                target->default_skill.push_back(unit_skill::taunt);
                target->tauntize();
            }
            settle_clip(a, s, "buff", ts, tc);
            return true;
        case 146:
            grant(8);
            settle_clip(a, s, "buff", ts, tc);
            return true;
        case 147:
            grant(unit_skill::illness);
            a.overlap_check(ts, tc);
            settle_clip(a, s, "debuff", ts, tc);
            return true;
        case 169:
            if (s.step == 2) return explode_then(a, s, 3, ts, tc), true;
            if (!target) return a.next_play(), true;
            damage_now(a, target->attack, ts, tc);
            return true;
        case 171:
            push_settle(a, s);
            if (target) {
                target->attack_default = (std::max(0, target->attack) + 1) / 2;
                target->health_default = (std::max(0, target->health - target->damage) + 1) / 2;
                target->damage = 0;
                target->enchant_status.clear();
                target->attack_count = std::max(0, target->attack_count - 1);
                target->move_count = std::max(0, target->move_count - 1);
            }
            a.chained_clip("explosion", ts, tc);
            return true;
        case 206: {
            const int ability = target ? borrowable_shout(*target) : -1;
            if (ability < 0) return a.next_play(), true;
            // No step field: the borrowed ability starts at its step 0 with the target still in A[2], A[3].
            a.push_front(Value::array({ability, s.P, false, s.A}));
            a.chained_clip("buff", s.a(0), s.a(1));
            clip(a, "debuff", ts, tc, false);
            return true;
        }
        default: return false;
    }
}

// ---- the other numbers ------------------------------------------------------------------------------

// 198's patients: the hurt units of the side, avatar included, except the one on `skip`.
std::vector<int> hurt_places(int side, int skip) {
    std::vector<int> out;
    for (int p = 0; p <= avatar_place; ++p)
        if (const Field_sprite* u = unit_at(side, p); p != skip && u && u->damage > 0) out.push_back(p);
    return out;
}

// 203's pool: every monster card copy in the deck, in deck order.
std::vector<int> deck_monsters(int side) {
    std::vector<int> out;
    for (const int n : B_d::deck()[static_cast<std::size_t>(side & 1)])
        if (is_monster_card(n)) out.push_back(n);
    return out;
}

bool one_case(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    Monster_sprite* self = monster_at(side, cell);
    switch (s.num) {
        case 148: {
            if (s.step == 0) {
                for (const auto& [sd, c] : board_monsters())
                    if (const Monster_sprite* m = monster_at(sd, c); m->attack <= 5)
                        a.bounce_array.push_back(Value::array({m->total_field_number, Value::array({more_cost, more_cost})}));
                const bool any = !a.bounce_array.empty();
                if (B_d::wait_check()) a.bounce_array = Value::array();
                cip_opening(a, s, any);
                return true;
            }
            if (dry(s)) return true;
            a.bounce();
            return true;
        }
        case 149:
            if (hand_pick_steps(a, s)) return true;
            if (s.step == 2) {
                a.push_step(s, 3);
                a.just_open(s.a(3));
                return true;
            }
            {
                const int slot = B_d::detect_hand_card(s.a(3), side);
                bool matched = false;
                if (slot >= 0) {
                    const int number = B_d::hand_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(slot)]->card_number;
                    matched = B_d::detect_hand_card_from_card_number(number, 1 - side) >= 0;
                }
                if (matched) {
                    clip(a, "buff", side, cell, false);
                    play_sound("buff");
                    a.draw_card(side, 4);
                } else {
                    play_sound("debuff");
                    a.chained_clip("debuff", side, cell);
                }
            }
            return true;
        case 151:
        case 178:
            if (s.step == 0) {
                if (s.num == 151)
                    guarded_trigger(a, s, facing_unit(side, cell) != nullptr);
                else
                    guarded_death(a, s, facing_unit(side, cell) != nullptr);
                return true;
            }
            if (dry(s)) return true;
            if (s.step == 1) return explode_then(a, s, 2, 1 - side, facing_of(cell)), true;
            damage_now(a, s.num == 151 ? 3 : 1, 1 - side, facing_of(cell));
            return true;
        case 155: {
            auto& hand = B_d::hand_A[static_cast<std::size_t>(B_d::mover() & 1)];
            if (s.step == 0) return guarded_death(a, s, !hand.empty()), true;
            if (dry(s)) return true;
            for (const auto& c : hand)
                if (in_hand_is_monster(c)) c->cost_change_default.push_back(more_cost);
            settle_clip(a, s, "debuff", B_d::mover(), avatar_place);
            return true;
        }
        case 160:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (Player_sprite* p = B_d::avatar(side)) p->attack += 2;
            settle_next(a, s);
            return true;
        case 162:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            queue_hand_card(1 - P, 137);
            a.add_card();
            return true;
        case 163:
            if (s.step == 0) return cip_opening(a, s, any_empty_cell(side)), true;
            if (dry(s)) return true;
            if (!any_empty_cell(side)) return a.next_play(), true;
            summon_on_empty(a, 150, side);
            return true;
        case 165:
            if (s.step == 0) return cip_opening(a, s, B_d::deck()[static_cast<std::size_t>(side & 1)].empty()), true;
            if (dry(s)) return true;
            if (self) {
                grant_own_skill_once(side, cell, unit_skill::taunt);
                self->enchant_status.push_back({6, 4, lasting_turns});
                self->default_skill.push_back(unit_skill::camouflage);
            }
            settle_clip(a, s, "buff", side, cell);
            return true;
        case 166:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            for (const auto& [sd, c] : board_monsters())
                if (sd != side || c != cell) {
                    monster_at(sd, c)->dead = true;
                    clip(a, "explosion", sd, c, false);
                }
            B_d::add_turn()[static_cast<std::size_t>((1 - P) & 1)] += 1;
            settle_clip(a, s, "debuff", side, avatar_place);
            return true;
        case 167: {
            const auto& deck = B_d::deck()[static_cast<std::size_t>(side & 1)];
            if (s.step == 0) return cip_opening(a, s, !deck.empty()), true;
            if (dry(s)) return true;
            if (deck.empty()) return a.next_play(), true;
            for (int k = 0; k < 2; ++k) {
                const int pick = a.next_int(static_cast<int>(deck.size()));
                queue_hand_card(side, deck[static_cast<std::size_t>(pick)]);
            }
            a.add_card();
            return true;
        }
        case 170:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) return explode_then(a, s, 2, 1 - side, avatar_place), true;
            damage_now(a, 2, 1 - side, avatar_place);
            return true;
        case 172:
        case 180:
            if (s.step == 0) return guarded_death(a, s, !unit_at(side, cell)), true;
            if (dry(s)) return true;
            if (unit_at(side, cell)) return a.next_play(), true;
            summon_on(a, s.num == 172 ? 150 : 153, side, cell);
            a.summon_monster();
            return true;
        case 174:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            push_settle(a, s);
            a.chained_clip("buff", side, avatar_place);
            if (Player_sprite* p = B_d::avatar(side)) p->enchant_skill.push_back({396, lasting_turns});
            return true;
        case 177:
            if (s.step == 0) return cip_opening(a, s, B_d::hand_A[static_cast<std::size_t>((1 - side) & 1)].size() >= 6), true;
            if (dry(s)) return true;
            settle_clip(a, s, "buff", side, cell);
            add_status(side, cell, 4, 0);
            return true;
        case 179:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("explosion", P, cell);
                clip(a, "explosion", 1 - P, avatar_place, false);
                return true;
            }
            queue_damage(a, 3, P, cell);
            queue_damage(a, 3, 1 - P, avatar_place);
            a.damage();
            return true;
        case 181:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            push_settle(a, s, true);
            a.chained_clip("buff", side, cell);
            if (self) {
                // The taunt frame follows the taunt that goes with the skills.
                if (Ability::check_skill(side, cell, unit_skill::taunt)) self->untauntize();
                self->default_skill.clear();
                self->enchant_skill.clear();
            }
            return true;
        case 183:
            if (s.step == 0) return a.death_ability(s), true;
            if (dry(s)) return true;
            queue_hand_card(side, 148, {more_cost, more_cost});
            a.add_card();
            return true;
        case 186:
            if (s.step == 0) return guarded_trigger(a, s, self && self->damage > 0), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", side, cell);
            } else {
                damage_now(a, -1, side, cell);
            }
            return true;
        case 187:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            draw_idiom(a, P);
            return true;
        case 188:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                const int place = facing_unit(side, cell) ? facing_of(cell) : avatar_place;
                queue_damage(a, 5, 1 - side, place);
                a.push_step(s, 2);
                a.chained_clip("explosion", 1 - side, place);
            } else {
                a.damage();
            }
            return true;
        case 190:
            if (s.step == 0) return cip_opening(a, s, true), true;
            if (dry(s)) return true;
            push_settle(a, s);
            {
                bool first = true;
                for (int sd = 0; sd < 2; ++sd)
                    for (int p = 0; p <= avatar_place; ++p)
                        if (unit_at(sd, p)) {
                            clip(a, "buff", sd, p, first);
                            first = false;
                        }
                if (first) a.next_play();
            }
            if (Player_sprite* p = B_d::avatar(side)) p->enchant_skill.push_back({235, this_turn});
            return true;
        case 191: {
            const int enemy = 1 - P;
            if (s.step == 0) return guarded_trigger(a, s, B_d::check_mana(enemy) > 0), true;
            if (dry(s)) return true;
            const int x = std::max(0, B_d::check_mana(enemy));
            push_settle(a, s);
            B_d::use_mana(enemy, x);
            B_d::change_mana();
            add_status(side, cell, x, x);
            a.chained_clip("debuff", enemy, avatar_place);
            clip(a, "buff", side, cell, false);
            return true;
        }
        case 192:
            if (s.step == 0) return guarded_trigger(a, s, facing_unit(side, cell) != nullptr), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                a.push_step(s, 2);
                a.chained_clip("buff", 1 - side, facing_of(cell));
                return true;
            }
            if (!monster_at(1 - side, facing_of(cell))) return a.next_play(), true;
            B_d::deck_bounce_A().push_back({1 - side, facing_of(cell), 1 - P});
            a.deck_bounce();
            return true;
        case 193: {
            const auto empties = [&] {
                std::vector<int> out;
                const Target_answer r = Ability::check_target(false, 9, self_of(s));
                for (int c = 0; c <= last_cell; ++c)
                    if (side >= 0 && side <= 1 && r.mask[static_cast<std::size_t>(side)][static_cast<std::size_t>(c)] &&
                        !unit_at(side, c))
                        out.push_back(c);
                return out;
            };
            if (s.step == 0) return guarded_trigger(a, s, !empties().empty()), true;
            if (dry(s)) return true;
            const std::vector<int> cells = empties();
            if (cells.empty()) return a.next_play(), true;
            // Two free cells are a coin toss between them (in ascending order); one needs no draw.
            const int to = cells.size() == 2 ? cells[static_cast<std::size_t>(a.next_int(2))] : cells.front();
            summon_on(a, 260, P, to);
            a.summon_monster();
            return true;
        }
        case 194:
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                queue_damage(a, 2, side, avatar_place);
                a.push_step(s, 2);
                a.chained_clip("explosion", side, avatar_place);
            } else {
                a.damage();
            }
            return true;
        case 195:
            if (s.step == 0) {
                const auto& dead = B_d::destroyed_monster();
                guarded_trigger(a, s, std::any_of(dead.begin(), dead.end(), [](const Destroyed_entry& e) { return e.age == 0; }));
                return true;
            }
            if (dry(s)) return true;
            settle_clip(a, s, "buff", side, cell);
            add_status(side, cell, 1, 2);
            return true;
        case 197: {
            if (s.step == 0) return guarded_trigger(a, s, monster_count(side) > 1), true;
            if (dry(s)) return true;
            std::vector<int> others;
            for (int c = 0; c <= last_cell; ++c)
                if (c != cell && monster_at(side, c)) others.push_back(c);
            push_settle(a, s);
            if (others.empty()) return a.next_play(), true;
            const int c = others[static_cast<std::size_t>(a.next_int(static_cast<int>(others.size())))];
            add_status(side, c, 1, 1);
            a.chained_clip("buff", side, c);
            return true;
        }
        case 198: {
            if (s.step == 0) return guarded_trigger(a, s, !hurt_places(side, cell).empty()), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                const std::vector<int> places = hurt_places(side, cell);
                if (places.empty()) return a.next_play(), true;
                a.push_step(s, 2);
                bool first = true;
                for (const int p : places) {
                    clip(a, "buff", side, p, first);
                    first = false;
                    queue_damage(a, -2, side, p);
                }
            } else {
                a.damage();
            }
            return true;
        }
        case 200: {
            // The side the trigger names; an entry that names none hits nobody.
            const bool names_side = s.A.is_array() && s.A.size() > 2 && s.A[2].is_number_integer();
            const int named = names_side ? s.A[2].get<int>() : -1;
            if (s.step == 0) return a.trigger_ability(s), true;
            if (dry(s)) return true;
            if (s.step == 1) {
                if (named < 0 || named > 1) return a.next_play(), true;
                queue_damage(a, 4, named, avatar_place);
                a.push_step(s, 2);
                a.chained_clip("explosion", named, avatar_place);
            } else {
                a.damage();
            }
            return true;
        }
        case 201:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            queue_hand_card(side, a.choose_random(4));
            a.add_card();
            return true;
        case 202:
            if (B_d::wait_check()) return B_d::need_wait(true), true;
            push_settle(a, s);
            a.chained_clip("buff", side, avatar_place);
            if (Player_sprite* p = B_d::avatar(side)) p->enchant_skill.push_back({399, through_next_turn});
            return true;
        case 203: {
            if (s.step == 0) {
                const std::vector<int> pool = deck_monsters(side);
                a.effect_array = Value::array();
                for (const int n : pool) a.effect_array.push_back(n);
                if (B_d::wait_check()) return B_d::need_wait(!pool.empty()), true;
                if (pool.empty()) return a.next_play(), true;
                a.trigger_ability(s, hue_dash);
                return true;
            }
            if (dry(s)) return true;
            // Step 0 weighed the pool; a cell no longer free, or a drawn card no longer in the deck,
            // takes nothing, so the deck never loses a card that does not come into play.
            const int to = s.A.is_array() && s.A.size() > 3 && s.A[3].is_number_integer() ? s.A[3].get<int>() : -1;
            const Value pool = a.effect_array;
            if (!pool.is_array() || pool.empty() || to < 0 || to > last_cell || unit_at(side, to)) return a.next_play(), true;
            const Value& drawn = pool[static_cast<std::size_t>(a.next_int(static_cast<int>(pool.size())))];
            auto& deck = B_d::deck()[static_cast<std::size_t>(side & 1)];
            const auto copy = drawn.is_number_integer() ? std::find(deck.begin(), deck.end(), drawn.get<int>()) : deck.end();
            if (copy == deck.end()) return a.next_play(), true;
            const int card = *copy;
            deck.erase(copy);
            B_d::deck_rest_change();
            summon_on(a, card, side, to);
            a.summon_monster();
            return true;
        }
        case 204: {
            const Value me = self_of(s);
            switch (s.step) {
                case 0: guarded_trigger(a, s, Ability::check_target(false, 1, me).count > 0, hue_dash); return true;
                case 1: {
                    if (dry(s)) return true;
                    const Target_answer r = Ability::check_target(false, 1, me);
                    if (r.count > 1 && r.single_target && !S_d::replay() && !B_d::available(P) && S_d::ai() && a.bat.ai_select) {
                        // The one-step question has no CPU branch; the CPU's pick is asked of the
                        // worker as for the targeted pattern, with the first candidate as default.
                        s.A = Value::array({s.a(0), s.a(1), (*r.single_target)[0], (*r.single_target)[1]});
                        a.push_step(s, 2);
                        a.bat.ai_select();
                        return true;
                    }
                    a.target_ability_ex(s, false, 1, me, 2);
                    return true;
                }
                case 2:
                    if (dry(s)) return true;
                    explode_then(a, s, 3, s.a(2), s.a(3));
                    return true;
                default:
                    if (dry(s)) return true;
                    damage_now(a, 2, s.a(2), s.a(3));
                    return true;
            }
        }
        case 205:
            if (s.step == 0) return a.trigger_ability(s, hue_dash), true;
            if (dry(s)) return true;
            push_settle(a, s);
            if (Player_sprite* p = B_d::avatar(side)) p->enchant_skill.push_back({93, this_turn});
            a.chained_clip("buff", side, avatar_place);
            return true;
        default: return false;
    }
}

}  // namespace

const std::vector<int>& skills_143_209_numbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int n = 143; n <= 152; ++n) out.push_back(n);
        out.push_back(155);
        for (int n = 158; n <= 160; ++n) out.push_back(n);
        for (int n = 162; n <= 198; ++n) out.push_back(n);
        for (int n = 200; n <= 206; ++n) out.push_back(n);
        return out;
    }();
    return numbers;
}

bool skills_143_209_case(Ability& a, Ability_step& s) {
    if (s.num < 143 || s.num > 209) return false;
    const std::vector<int>& numbers = skills_143_209_numbers();
    if (!std::binary_search(numbers.begin(), numbers.end(), s.num)) return false;
    return static_case(a, s) || guarded_source_change(a, s) || targeted_case(a, s) || one_case(a, s);
}

}  // namespace kolvex
