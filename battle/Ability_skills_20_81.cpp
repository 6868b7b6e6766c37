// Skill abilities 20 to 81, one row each: the opening (trigger, death, cip, targeted, own) and the
// effect steps over the shared shapes. 21, which no skill names, has no row: it falls through to
// the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <cctype>

#include "battle/Ability.h"
#include "battle/Ability_rows.h"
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
    // This is a lower limit for the thinking time: 100 frames left are raised to 250, while 400
    // stay 400.
    constexpr int rest_frames = 250;
    constexpr int line_prompt = 14;
    constexpr int wait_prompt = 19;
    // The order of the tests matters: a replay comes first because its picks come from the
    // recording, and neither a player nor the CPU may then be asked.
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
        // The default is the cell that open_line_strike wrote into A[2] and A[3], so the strike
        // can go on without an answer.
        a.next_play();
        return;
    }
    B_d::message_change(wait_prompt);
    // The waiting state is switched on only when the side to move is not the one played on this
    // device.
    B_d::taiki(B_d::mover() != B_d::player());
    const Value& phase = B_d::phase();
    // The phase list is checked to reach the current phase before the message is run, as it may be
    // shorter or no array at all.
    if (phase.is_array() && static_cast<int>(phase.size()) > B_d::now_phase() && a.bat.execute_message)
        a.bat.execute_message();
}

// ---- helpers of the rows ------------------------------------------------------------------------

bool monster_of_card_on(int side, int card) {
    for (int c = 0; c <= last_cell; ++c)
        if (const Monster_sprite* m = monster_at(side, c); m && m->card_number == card) return true;
    return false;
}

bool heavily_damaged_anywhere() {
    // Damage taken is what counts, not health left: a unit with 4 damage qualifies however much
    // health it still has.
    return any_board_monster([](const Monster_sprite& m, int, int) { return m.damage >= 4; });
}

bool other_monster_anywhere(int side, int cell) {
    // Only the exact place is left out. A monster with the same cell number on the other side
    // still counts.
    return any_board_monster([side, cell](const Monster_sprite&, int sd, int c) { return sd != side || c != cell; });
}

int life_left(int side, int place) {
    // Life is health less damage, so health 20 with 9 damage gives 11. An empty place gives 0.
    const Field_sprite* u = unit_at(side, place);
    return u ? u->health - u->damage : 0;
}

// Ability 43's queue from its source's cell.
void queue_43(Ability& a, int side, int cell, int P) {
    // A source in the middle hits its neighbours in cells 0 and 2, as far as they are occupied; a
    // source in an outer cell has only the middle as its neighbour. Each hit is 4.
    if (cell == 1) {
        for (int c : {0, 2})
            if (unit_at(side, c)) queue_damage(a, 4, side, c);
    } else if (unit_at(P, 1)) {
        queue_damage(a, 4, side, 1);
    }
}

// The strike along a line: the cip clip, the question, the three blasts, the damage.
bool open_line_strike(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    // The strike needs no condition, so a dry run always answers yes and leaves before anything is
    // queued.
    if (B_d::wait_check()) return B_d::need_wait(true), true;
    // Side 0, cell 0 is the default target. ask_line may continue without a pick, so these two
    // values must exist before step 1 runs.
    s.A = Value::array({side, cell, 0, 0});
    a.push_step(s, 1);
    a.chained_clip("cip", side, cell);
    return true;
}

bool line_strike(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    if (s.step == 1) {
        // Step 2 is queued before the question, because ask_line can call next_play at once, and
        // that has to find the step in the queue.
        a.push_step(s, 2);
        ask_line(a, s.P);
    } else if (s.step == 2) {
        a.push_step(s, 3);
        a.chara_move(0, 0, side, cell);
        // The blasts take their column from the picked place and their height from the source's.
        // The cell is clamped to 0 to 2, so a pick outside the row cannot index past the table.
        const Place& from = a.p_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(cell)];
        const Place& to = a.p_A[static_cast<std::size_t>(s.a(2) & 1)][static_cast<std::size_t>(std::clamp(s.a(3), 0, 2))];
        // The direction depends on the side: side 0 steps by +100 and side 1 by -100. From a
        // height of 500, side 1 puts its blasts at 500, 400 and 300.
        const double dy = 100.0 - 200.0 * side;
        if (a.effect) {
            // The lambdas run later, after this function has returned, so they copy the
            // coordinates instead of keeping references. Only the last blast passes true and
            // carries the chain; the first two must not, or the damage would come early.
            a.wait(0.1, [fx = a.effect, x = to.x, y = from.y] { fx->make("explosion", x, y, 2, false); });
            a.wait(0.2, [fx = a.effect, x = to.x, y = from.y + dy] { fx->make("explosion", x, y, 2, false); });
            a.wait(0.3, [fx = a.effect, x = to.x, y = from.y + 2 * dy] { fx->make("explosion", x, y, 2, true); });
        } else {
            // Without an effect layer the same 0.3 seconds pass, and then the chain is continued
            // directly.
            a.wait(0.3, a.continuation());
        }
    } else {
        const int ts = s.a(2);
        const int tc = std::clamp(s.a(3), 0, last_cell);
        if (unit_at(ts, tc)) queue_damage(a, 2, ts, tc);
        // The second hit is on the cell facing the picked one, with the cells of the two sides
        // counted in opposite directions: a pick of cell 0 on one side also hits cell 2 on the
        // other.
        if (unit_at(1 - ts, last_cell - tc)) queue_damage(a, 2, 1 - ts, last_cell - tc);
        // Both cells can be empty, and then there is nothing to deal; the chain has to be
        // continued by hand.
        if (a.damage_array.empty())
            a.next_play();
        else
            a.damage();
    }
    return true;
}

// Gives the drawing helper the form a row needs, with a result, so that 24, 28 and 62 can share
// it.
bool draw_one(Ability& a, Ability_step& s) {
    draw_idiom(a, s.P);
    return true;
}

// The helpers above serve as openings and steps of single rows. Each effect returns true once it
// has dealt with its step, even when it found nothing to do, and on each path it has to leave
// something that continues the chain; the statics do not, as they run inside the settle.
constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {29, statics(), [](Ability&, Ability_step& s) {
         // The unit facing the source sits at last_cell minus the source's cell on the other side:
         // cell 0 faces cell 2, and the middle faces the middle.
         if (Field_sprite* u = unit_at(1 - s.a(0), last_cell - s.a(1))) u->attack -= 2;
         return true;
     }},
    {45, statics(), [](Ability&, Ability_step& s) {
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->skill.push_back(92);
         return true;
     }},
    {46, statics(), [](Ability&, Ability_step& s) {
         // The bonus holds only while the opponent is moving; on the own turn the static does
         // nothing.
         if (s.a(0) != B_d::mover())
             if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) m->attack += 2;
         return true;
     }},
    {67, statics(), [](Ability&, Ability_step& s) {
         // The source's own cell is skipped, so the bonus goes to its neighbours only. With three
         // monsters in the row the other two get +2 each.
         for (int c = 0; c <= last_cell; ++c)
             if (c != s.a(1))
                 if (Monster_sprite* m = monster_at(s.P, c)) m->attack += 2;
         return true;
     }},
    {75, statics(), [](Ability&, Ability_step& s) {
         // Only the middle cell gives the bonus, so it is gone at the first settle after the
         // source stands elsewhere.
         if (s.a(1) == 1)
             if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) m->attack += 2;
         return true;
     }},

    // ---- stat changes on the source
    {54, trigger(), change_source<1, 1>},
    {55, trigger(), change_source<-3, 0>},
    {56, trigger(), change_source<3, 0, 0>},
    {57, trigger(), change_source<2, 0>},
    {58, trigger(), change_source<-3, -3>},
    {59, trigger(), change_source<1, 0>},
    {70, trigger(), change_source<1, 0, lasting_turns, true>},
    {71, trigger(), change_source<-1, 0>},
    {72, trigger(), change_source<1, 0>},
    {73, trigger(), change_source<1, 1>},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {20, targeted(1), [](Ability& a, Ability_step& s) { return strike_steps(a, s, 2, s.a(2), s.a(3), 1); }},
    {25, targeted(2), [](Ability& a, Ability_step& s) {
         change_clip(a, s, s.a(2), s.a(3), 0, 1);
         return true;
     }},
    {49, targeted(34), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         push_settle(a, s);
         Monster_sprite* from = monster_at(ts, tc);
         Monster_sprite* to = monster_at(s.a(0), s.a(1));
         if (from && to) {
             // The taunt is looked up before any list changes. Once the lists have moved, the
             // answer would no longer tell which unit had the frame.
             const bool taunt = Ability::check_skill(ts, tc, unit_skill::taunt);
             // The lists are assigned and not appended, so the source loses its former own and
             // granted skills. They must be copied before the target's lists are cleared below.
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
     }},
    {61, targeted(25), [](Ability& a, Ability_step& s) {
         // The card goes to the side of the chosen target, A[2], which need not be the side of
         // s.P.
         B_d::add_card_A()[static_cast<std::size_t>(s.a(2) & 1)].push_back(Value::array({110}));
         a.add_card();
         return true;
     }},
    {76, targeted(3), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
             // Life is health less damage at this moment: a unit with attack 3, health 5 and 1
             // damage becomes attack 4, health 3 without damage. Statuses are dropped, since their
             // effect is already part of the swapped values and would count twice.
             const int life = m->health - m->damage;
             m->health_default = m->attack;
             m->attack_default = life;
             m->damage = 0;
             m->enchant_status.clear();
         }
         a.chained_clip("buff", s.a(2), s.a(3));
         return true;
     }},
    {77, targeted(2), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) m->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},

    // ---- the other numbers
    {22, trigger(), [](Ability& a, Ability_step& s) {
         if (const Field_sprite* u = unit_at(s.a(0), s.a(1))) {
             // The unit is listed by its field number, the form that row 148 uses too, together
             // with the cost codes that its card takes along.
             a.bounce_array.push_back(Value::array({u->total_field_number, Value::array({51, 51, 51, 51, 51, 51})}));
             a.bounce();
         } else {
             a.next_play();
         }
         return true;
     }},
    {23, opened_by(open_line_strike), line_strike},
    {24, death(), draw_one},
    {26, trigger(), [](Ability& a, Ability_step& s) {
         const Value& skills = S_d::skill_data();
         const int id = s.a(4);
         int da = 0;
         int dh = 0;
         // The skill id comes with the trigger in A[4], so the table, the row and the type of the
         // text are all checked before reading. If any test fails, or the text names no change, no
         // status is added, but the settle and the chain go on.
         if (skills.is_array() && id >= 0 && static_cast<std::size_t>(id) < skills.size() &&
             skills[static_cast<std::size_t>(id)].size() > 4 && skills[static_cast<std::size_t>(id)][4].is_string() &&
             stat_change_in_text(skills[static_cast<std::size_t>(id)][4].get<std::string>(), da, dh))
             add_status(s.a(0), s.a(1), da, dh);
         push_settle(a, s);
         a.next_play();
         return true;
     }},
    {27, cip([](Ability&, Ability_step& s) { return unit_at(1 - s.a(0), last_cell - s.a(1)) != nullptr; }),
     [](Ability& a, Ability_step& s) {
         add_status(s.a(0), s.a(1), 1, 0);
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {28, trigger(), draw_one},
    {30, trigger(), [](Ability& a, Ability_step& s) {
         queue_damage(a, 1, s.a(0), s.a(1));
         a.damage();
         return true;
     }},
    {31, cip([](Ability&, Ability_step& s) { return monster_of_card_on(s.P, 83); }), [](Ability& a, Ability_step& s) {
         // The status is added on each run, while taunt and its frame are added only to a unit
         // that does not own taunt yet, so the two cannot get out of step.
         if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) {
             m->enchant_status.push_back({0, 1, lasting_turns});
             if (std::find(m->default_skill.begin(), m->default_skill.end(), unit_skill::taunt) == m->default_skill.end()) {
                 m->default_skill.push_back(unit_skill::taunt);
                 m->tauntize();
             }
         }
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {32, cip([](Ability&, Ability_step&) { return heavily_damaged_anywhere(); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // The opening found at least one such unit, but the board may have changed since. If none
         // is left, no clip carries the chain and next_play does it.
         bool first = true;
         for (int sd = 0; sd < 2; ++sd)
             for (int c = 0; c <= last_cell; ++c)
                 if (Monster_sprite* m = monster_at(sd, c); m && m->damage >= 4) {
                     clip(a, "explosion", sd, c, first);
                     first = false;
                     m->dead = true;
                 }
         if (first) a.next_play();
         return true;
     }},
    {33, trigger(), [](Ability& a, Ability_step& s) {
         // The place in A[2] and A[3] comes with the trigger; unlike in 25, nobody is asked to
         // choose it.
         change_clip(a, s, s.a(2), s.a(3), 0, 1);
         return true;
     }},
    {34, hand_pick(), [](Ability& a, Ability_step& s) {
         const int id = s.a(3);
         const int slot = B_d::detect_hand_card(id, s.P);
         if (slot < 0) {
             a.next_play();
             return true;
         }
         // The cost has to be read while the card is still in the hand, because it limits the
         // search and the card leaves with the call below.
         const int cost = B_d::hand_A[static_cast<std::size_t>(s.P & 1)][static_cast<std::size_t>(slot)]->cost;
         // The search draws before the returned card is shuffled in; the search carries the chain.
         a.search_card(s.P, 0, cost, 1.5);
         a.open_and_to_deck(id);
         return true;
     }},
    // One step: the discard of the own choice behind a cip clip, when the hand holds a card.
    {35, opened_by([](Ability& a, Ability_step& s) {
         const bool has_cards = !B_d::hand_A[static_cast<std::size_t>(s.P & 1)].empty();
         if (B_d::wait_check()) return B_d::need_wait(has_cards), true;
         if (!has_cards) return a.next_play(), true;
         // The discard is queued as an ability of its own and starts when the clip ends, so this
         // row needs no effect steps.
         a.push_front(Ability::entry(7, s.P, Value::array({s.a(0), s.a(1), 0, -1}), 0));
         a.chained_clip("cip", s.a(0), s.a(1));
         return true;
     }, every_step)},
    {36, opened_by([](Ability& a, Ability_step& s) {
         // There is no condition, so a dry run always answers yes; the real run goes through the
         // hand.
         if (B_d::wait_check()) return B_d::need_wait(true), true;
         a.hand_ability(s);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         if (clip_first(a, s, 1, "explosion", s.a(0), avatar_place)) return true;
         queue_damage(a, 1, s.a(0), avatar_place, 4);
         a.damage();
         return true;
     }},
    {37, trigger(), [](Ability& a, Ability_step& s) { return strike_steps(a, s, 1, s.a(0), s.a(1), 2); }},
    {38, cip([](Ability&, Ability_step& s) { return other_monster_anywhere(s.a(0), s.a(1)); }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // Each monster but the source gets its own roll of 1 or 2. The rolls are made in step
             // 1, side 0 first and cells ascending, so a change to this order would give other
             // amounts from the same random sequence.
             for (int sd = 0; sd < 2; ++sd)
                 for (int c = 0; c <= last_cell; ++c)
                     if ((sd != s.a(0) || c != s.a(1)) && monster_at(sd, c)) queue_damage(a, 1 + a.next_int(2), sd, c);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {39, death(), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             a.push_step(s, 2);
             // Both avatars are queued before any damage is dealt, so neither hit comes before the
             // other. Of the two clips only the first carries the chain.
             queue_damage(a, 4, 0, avatar_place);
             queue_damage(a, 4, 1, avatar_place);
             clip(a, "explosion", 0, avatar_place, true);
             clip(a, "explosion", 1, avatar_place, false);
         } else {
             a.damage();
         }
         return true;
     }},
    {40, trigger(), [](Ability& a, Ability_step& s) {
         a.draw_card(s.P, 1);
         return true;
     }},
    {41, trigger([](Ability&, Ability_step& s) {
         return s.a(2) >= 0 && s.a(2) <= 1 && s.a(3) >= 0 && s.a(3) <= last_cell && !unit_at(s.a(2), s.a(3));
     }),
     [](Ability& a, Ability_step& s) {
         // The opening has checked that A[2] and A[3] name a real and empty cell, so they can be
         // used as they are.
         summon_on(a, 267, s.a(2), s.a(3));
         a.summon_monster();
         return true;
     }},
    {42, cip(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) {
             // The cell decides which half applies: in the middle the unit gets taunt with its
             // frame and a {0, 1} status, at the sides a {3, 0} status and no taunt.
             if (s.a(1) == 1) {
                 m->default_skill.push_back(unit_skill::taunt);
                 m->tauntize();
                 m->enchant_status.push_back({0, 1, lasting_turns});
             } else {
                 m->enchant_status.push_back({3, 0, lasting_turns});
             }
         }
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    // The queue is the condition; a dry run leaves it empty.
    {43, cip([](Ability& a, Ability_step& s) {
         queue_43(a, s.a(0), s.a(1), s.P);
         // In the real run the queue filled here is kept, and the effect steps use it: step 1
         // shows the blasts for its entries and step 2 deals the damage.
         const bool queued = !a.damage_array.empty();
         if (B_d::wait_check()) a.damage_array = Value::array();
         return queued;
     }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1)
             explode_queue(a, s, 2);
         else
             a.damage();
         return true;
     }},
    {44, trigger(), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // All occupied cells of the source's side are hit for 1, the source's own included;
             // the avatar is not.
             for (int c = 0; c <= last_cell; ++c)
                 if (unit_at(s.a(0), c)) queue_damage(a, 1, s.a(0), c);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {47, trigger([](Ability&, Ability_step& s) {
         const int side = s.a(0);
         return s.a(3) >= 0 && s.a(3) <= last_cell && !unit_at(side, s.a(3)) && B_d::soul_now()[side & 1] >= 1;
     }, hue_dash),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         // The opening asks for at least 1 soul, so a side with exactly 1 can pay and ends at 0.
         // The price is taken before the monster changes.
         B_d::soul_now()[side & 1] -= 1;
         B_d::change_soul();
         a.change_monster(side, s.a(1), a.choose_random(7));
         return true;
     }},
    {48, trigger([](Ability&, Ability_step& s) { return life_left(s.a(0), avatar_place) < 12; }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         if (clip_first(a, s, 1, "buff", side, avatar_place)) return true;
         // The amount is worked out after the clip, from the life at that time: 7 life gives -5,
         // which heals up to 12.
         queue_damage(a, -(12 - life_left(side, avatar_place)), side, avatar_place);
         a.damage();
         return true;
     }},
    {50, trigger([](Ability&, Ability_step& s) {
         return unit_at(s.a(0), s.a(3)) && !Ability::check_skill(s.a(0), s.a(3), unit_skill::haste);
     }),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Field_sprite* u = unit_at(s.a(0), s.a(3))) u->enchant_skill.push_back({unit_skill::haste, lasting_turns});
         a.chained_clip("buff", s.a(0), s.a(3));
         return true;
     }},
    {51, cip(), [](Ability& a, Ability_step& s) {
         B_d::add_card_A()[static_cast<std::size_t>(s.P & 1)].push_back(Value::array({268}));
         a.add_card();
         return true;
     }},
    {52, cip([](Ability&, Ability_step& s) { return unit_at(1 - s.a(0), last_cell - s.a(1)) != nullptr; }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (clip_first(a, s, 1, "buff", side, cell)) return true;
         // The clip takes the first call. On the second the settle is queued ahead of the copy, so
         // that it follows once the copy has been made.
         push_settle(a, s);
         a.copy_monster(side, cell, 1 - side, last_cell - cell);
         return true;
     }},
    {53, death(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // The attack goes to the avatar of the opposing side, not to that of the side that lost
         // the monster.
         if (Player_sprite* p = B_d::avatar(1 - s.a(0))) p->attack += 3;
         a.chained_clip("buff", 1 - s.a(0), avatar_place);
         return true;
     }},
    {60, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s, true);
         // Lowering the count by one gives back an attack already made; a unit that has not
         // attacked stays at 0.
         if (Monster_sprite* m = monster_at(s.a(0), s.a(1))) m->attack_count = std::max(0, m->attack_count - 1);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {62, trigger(nullptr, hue_dash), draw_one},
    {63, cip([](Ability&, Ability_step& s) { return any_empty_cell(s.P); }), [](Ability& a, Ability_step& s) {
         summon_on_empty(a, 257, s.P);
         return true;
     }},
    {64, trigger([](Ability&, Ability_step& s) {
         bool hurt = false;
         for (int c = 0; c <= last_cell; ++c)
             if (const Monster_sprite* m = monster_at(1 - s.P, c); m && m->damage > 0) hurt = true;
         return hurt;
     }),
     [](Ability& a, Ability_step& s) {
         const int P = s.P;
         if (s.step == 1) {
             // The hurt units are picked anew here and not taken over from the opening. Step 2
             // then deals exactly what was queued, 1 to each.
             for (int c = 0; c <= last_cell; ++c)
                 if (const Monster_sprite* m = monster_at(1 - P, c); m && m->damage > 0) queue_damage(a, 1, 1 - P, c);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {65, death([](Ability&, Ability_step& s) { return !unit_at(s.a(0), s.a(1)) && B_d::soul_now()[s.P & 1] >= 1; }),
     [](Ability& a, Ability_step& s) {
         // The soul is paid before the summon. The opening has made sure that there is one and
         // that the cell of the dead monster is free.
         B_d::soul_now()[s.P & 1] -= 1;
         B_d::change_soul();
         summon_on(a, 28, s.a(0), s.a(1));
         a.summon_monster();
         return true;
     }},
    {66, cip([](Ability&, Ability_step& s) { return any_empty_cell(s.P); }), [](Ability& a, Ability_step& s) {
         summon_on_empty(a, 31, s.P);
         return true;
     }},
    {68, cip([](Ability&, Ability_step& s) {
         const Field_sprite* p = unit_at(s.P, avatar_place);
         return p && p->damage > 0;
     }),
     [](Ability& a, Ability_step& s) { return heal_steps(a, s, s.P, avatar_place, 6); }},
    {69, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Player_sprite* p = B_d::avatar(s.P)) p->attack += 3;
         a.chained_clip("buff", s.P, avatar_place);
         return true;
     }},
    {74, trigger([](Ability&, Ability_step& s) {
         return Ability::check_target(false, 2, self_of(s)).count > 0 && !B_d::hand_A[static_cast<std::size_t>(s.P & 1)].empty();
     }, hue_dash),
     [](Ability& a, Ability_step& s) {
         // Five steps: choose a hand card, deal with that choice, ask for a target, show the
         // blast, deal 3 damage. Each call names the step that follows, so the numbers must be
         // changed together.
         switch (s.step) {
             case 1:
                 B_d::selecting_type(0);
                 // The entry passed here brings the chain back to this row at step 3 once the hand
                 // card is dealt with, so its 74 has to match the number of the row.
                 a.selecting_ability(s, false, Ability::entry(74, s.P, s.A, 3), 2);
                 return true;
             case 2: a.selecting_ability_2(s); return true;
             case 3: a.target_ability_ex(s, false, 2, self_of(s), 4); return true;
             case 4:
                 a.push_step(s, 5);
                 a.chained_clip("explosion", s.a(2), s.a(3));
                 return true;
             default:
                 queue_damage(a, 3, s.a(2), s.a(3));
                 a.damage();
                 return true;
         }
     }},
    {78, targeted(8), [](Ability& a, Ability_step& s) {
         if (s.step == 2) {
             a.push_step(s, 3);
             const Field_sprite* u = unit_at(s.a(2), s.a(3));
             // The unit is remembered by its field number, because the damage in step 3 may remove
             // it and its cell alone would not show that. -1 stands for no unit.
             B_d::now_targeting(u ? u->total_field_number : -1);
             a.chained_clip("explosion", s.a(2), s.a(3));
         } else if (s.step == 3) {
             a.push_step(s, 4);
             queue_damage(a, 1, s.a(2), s.a(3));
             a.damage();
         } else if (s.step == 4) {
             // The position is looked up again after the damage. Only a unit that is still on the
             // field leads to the question where it should go.
             const auto pos = Ability::detect_monster_position(B_d::now_targeting());
             if (pos)
                 a.target_ability_ex(s, false, 10, Value::array({(*pos)[0], (*pos)[1]}), 5);
             else
                 a.next_play();
         } else {
             const auto pos = Ability::detect_monster_position(B_d::now_targeting());
             // The memory is cleared as soon as it has been read, so that no later ability finds
             // an old number there.
             B_d::now_targeting(-1);
             // Choosing the cell the unit already stands in is no move, so the chain continues
             // directly.
             if (pos && (*pos)[1] != s.a(3))
                 a.move((*pos)[0], (*pos)[1], s.a(3));
             else
                 a.next_play();
         }
         return true;
     }},
    {79, cip(), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             a.push_step(s, 2);
             // The draw comes before the choice, so the new card can be chosen as well.
             a.draw_card(s.P, 1);
         } else if (s.step == 2) {
             B_d::selecting_type(0);
             // An empty value is passed where 74 gives its follow-up entry: nothing of this row is
             // left to do after the choice.
             a.selecting_ability(s, false, Value(), 3);
         } else {
             a.selecting_ability_2(s);
         }
         return true;
     }},
    {80, death(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         B_d::deck()[static_cast<std::size_t>(side & 1)].push_back(121);
         // The card was put at the end of the deck, so the shuffle has to come after it, or its
         // place would be known.
         a.shuffle(side & 1);
         B_d::deck_rest_change();
         push_settle(a, s);
         // The clip belongs at the deck, which is no unit's place, so it is made through the
         // effect layer directly. Without that layer the clip on the avatar carries the chain.
         if (a.effect) {
             const auto& at = a.deck_place_A[static_cast<std::size_t>(s.P & 1)];
             a.effect->make("buff", at[0], at[1], 2, true);
         } else {
             a.chained_clip("buff", s.P, avatar_place);
         }
         return true;
     }},
    {81, cip(), [](Ability& a, Ability_step& s) {
         // Both avatars get the skill, each with a duration of 1, and the clips follow the rule
         // that only one of them carries the chain.
         for (int sd = 0; sd < 2; ++sd)
             if (Player_sprite* p = B_d::avatar(sd)) p->enchant_skill.push_back({106, 1});
         push_settle(a, s);
         clip(a, "debuff", 0, avatar_place, true);
         clip(a, "debuff", 1, avatar_place, false);
         return true;
     }},
};

}  // namespace

// The two results are written only when a complete change was found, so on false the caller's
// values are untouched.
bool stat_change_in_text(const std::string& text, int& attack, int& health) {
    // Reads [+-]digits/[+-]digits; the sign of each half is required so that "1/2" of a cost or
    // a count is not taken for a stat change.
    const auto number = [&text](std::size_t& i, int& out) {
        if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
        const int sign = text[i] == '-' ? -1 : 1;
        std::size_t j = i + 1;
        int value = 0;
        bool digits = false;
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // non-ASCII text can have where char is signed.
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            value = value * 10 + (text[j] - '0');
            digits = true;
            ++j;
        }
        // A sign without digits is no number. The position i moves on only after success, so it
        // then stands on the first character behind the number.
        if (!digits) return false;
        out = sign * value;
        i = j;
        return true;
    };
    // Each position is tried as a start. In "Gain +2/-1" the first five fail for want of a sign;
    // the sixth reads 2, finds the slash and reads -1. In "+1+2/+3" the start at +1 fails because
    // no slash follows, and the later start at +2 gives 2 and 3.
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

// A number without a row, such as 21, is not played here and is left to the dispatcher.
bool skills_20_81_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_20_81_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
