// Skill abilities 210 to 262, one row each: the opening (trigger, death, cip, targeted, own) and the
// effect steps over the shared skill shapes. 222, 223, 228 and 234 have no row: they fall through
// to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_rows.h"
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

// Hand cards of side S in ascending instance id (the display order differs between devices).
std::vector<Card*> hand_by_id(int S) {
    std::vector<Card*> out;
    // A side other than 0 or 1 gives an empty list, so the counts built on this one come out as 0
    // instead of indexing outside hand_A.
    if (S < 0 || S > 1) return out;
    // Null slots are skipped, so callers may use each pointer without a test. The pointers are
    // borrowed: the hand still owns its cards.
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(S)])
        if (c) out.push_back(c.get());
    // A random index into this list picks a card by the rank of its id, not by its place on the
    // screen.
    std::sort(out.begin(), out.end(), [](const Card* x, const Card* y) { return x->total_card_number < y->total_card_number; });
    return out;
}

// With monsters false this counts everything that is not a monster card, not just spells. A hand
// of three monster cards and two others gives 3 for true and 2 for false.
int count_hand(int S, bool monsters) {
    int n = 0;
    for (const Card* c : hand_by_id(S))
        if ((c->type == "monster") == monsters) ++n;
    return n;
}

// Narrower than count_hand(S, false): a card that is neither a monster nor a spell is left out
// here.
int count_spells(int S) {
    int n = 0;
    for (const Card* c : hand_by_id(S))
        if (c->type == "spell") ++n;
    return n;
}

// This is the raw length of the hand, so a null slot would count here although hand_by_id drops
// it.
std::size_t hand_size(int S) { return S < 0 || S > 1 ? 0 : B_d::hand_A[static_cast<std::size_t>(S)].size(); }

// Every monster of both sides in board order, except the one on (side, cell).
std::vector<std::array<int, 2>> other_monsters(int side, int cell) {
    std::vector<std::array<int, 2>> out = board_monsters();
    // The match is by value. When the source no longer stands on its cell, nothing is erased and
    // the whole list comes back.
    std::erase(out, std::array<int, 2>{side, cell});
    return out;
}

// 213: the owner's other monsters whose facing cell is empty, cells ascending.
std::vector<int> facing_empty(int side, int cell) {
    std::vector<int> out;
    // The source's own cell is left out even if nothing faces it. The facing cell must hold no
    // unit at all, since the later move needs it free.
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
    // The change comes before both early returns, so the card's data is the same on every device
    // whether or not the flare is shown.
    card.change_card(card_number);
    if (face_down) return;
    const auto light = card.flare();
    if (!light) return;
    platform::Juggler& clock = Toolkit::clock();
    // An older fade still running on this light would fight with the new one over its alpha, so it
    // is removed before alpha goes to 0.
    clock.remove_tweens(light.get());
    light->alpha = 0;
    platform::Image* flare = light.get();
    // The light rises to 1 over 0.3, and the callback then takes it back to 0 over another 0.3.
    clock.tween(&card, 0.3).animate(flare->alpha, 1).on_complete([&card, flare] {
        Toolkit::clock().tween(&card, 0.3).animate(flare->alpha, 0);
    });
}

// ---- the rows ------------------------------------------------------------------------------------

// 211 and 212: the dead monster's card comes back on side 0 (211) or side 1 (212) of its lane; the
// cell rides in A[2].
bool lane_cell_free(Ability&, Ability_step& s) {
    const int to_side = s.num == 211 ? 0 : 1;
    // A monster that died on the side it returns to keeps its own cell; one that died on the other
    // side comes back in the facing cell. For 211, a death on side 1 therefore leads to the facing
    // cell on side 0.
    const int to_cell = s.a(0) == to_side ? s.a(1) : facing_of(s.a(1));
    if (unit_at(to_side, to_cell)) return false;
    // The cell is stored so that back_in_lane does not have to work it out from the place of death
    // again.
    set_arg(s, 2, to_cell);
    return true;
}

bool back_in_lane(Ability& a, Ability_step& s) {
    // A[3] supplies the number to summon and A[2] the cell found by lane_cell_free. summon_on
    // names the summon and must come before summon_monster, which runs it.
    summon_on(a, s.a(3), s.num == 211 ? 0 : 1, s.a(2));
    a.summon_monster();
    return true;
}

// 217 and 255: a unit on the source's cell once it is free.
bool own_cell_free(Ability&, Ability_step& s) { return !unit_at(s.a(0), s.a(1)); }

bool summon_on_own_cell(Ability& a, Ability_step& s) {
    // 217 draws its unit at random from pool 0, while 255 brings the fixed number 213. Both place
    // it where the source stood, which own_cell_free has found empty.
    summon_on(a, s.num == 217 ? a.choose_random(0) : 213, s.a(0), s.a(1));
    a.summon_monster();
    return true;
}

// 235 and 240: a unit of the choice takes 1 (235); or it and the source take 2 each (240).
int strike_type(const Ability_step& s) { return s.num == 235 ? 8 : 1; }

bool strike_choice(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    // The choice uses the same strike_type code as the rows' opening checks, so both agree on who
    // can be hit. The answer is read from A[2], A[3] from step 2 on.
    if (s.step == 1) return a.target_ability_ex(s, false, strike_type(s), self_of(s), 2), true;
    if (s.step == 2) {
        // The next step is queued before the chained clip, since that clip is what leads on to it.
        // For 240 the source's own blast is unchained, otherwise the step would continue twice.
        a.push_step(s, 3);
        if (s.num == 240) clip(a, "explosion", side, cell, false);
        a.chained_clip("explosion", s.a(2), s.a(3));
        return true;
    }
    if (s.num == 235) {
        queue_damage(a, 1, s.a(2), s.a(3));
    } else {
        // Both hits are queued before the single damage call, so source and target are struck
        // together rather than one after the other.
        queue_damage(a, 2, side, cell);
        queue_damage(a, 2, s.a(2), s.a(3));
    }
    a.damage();
    return true;
}

bool draw_one(Ability& a, Ability_step& s) {
    a.draw_card(s.P, 1);
    return true;
}

// 248's dolls: every doll of attack 3 or less.
std::vector<std::array<int, 2>> weak_dolls() {
    // Both sides are searched, the source's own included. Attack 3 is still in and 4 is out.
    std::vector<std::array<int, 2>> out;
    for (int sd = 0; sd < 2; ++sd)
        for (int c = 0; c <= last_cell; ++c)
            if (const Monster_sprite* m = monster_at(sd, c); m && m->doll && m->attack <= 3) out.push_back({sd, c});
    return out;
}

// Each row ties an ability number to its opening and its effect. The effect is entered anew for
// each step and tells the passes apart by s.step, so whatever must last between passes is kept in
// A or in the scratch list effect_array. An opening check that returns false declines the ability.
constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {241, statics(), [](Ability&, Ability_step& s) {
         // The skill goes to the avatar of the source's side, not to the source; a missing avatar
         // is passed over.
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->skill.push_back(298);
         return true;
     }},
    {249, statics(), [](Ability&, Ability_step& s) {
         // Both the skill and the 5 attack depend on damage above 0. A unit with attack 2 and 1
         // damage gets 7; an unhurt one stays at 2.
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1)); self && self->damage > 0) {
             self->skill.push_back(unit_skill::straight);
             self->attack += 5;
         }
         return true;
     }},

    // ---- stat changes on the source
    {247, trigger(), change_source<0, -1>},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {220, targeted(2), [](Ability& a, Ability_step& s) {
         // clip_first answers true on the pass that shows the clip, so the lines below run on a
         // later pass, after the buff has been seen.
         if (clip_first(a, s, 2, "buff", s.a(2), s.a(3))) return true;
         const Monster_sprite* target = monster_at(s.a(2), s.a(3));
         // The target may have gone while the clip played. No clip or change follows then, so the
         // chain must be moved on by hand.
         if (!target) return a.next_play(), true;
         const int card = a.choose_random(3, target->card_number);
         // The settle is queued before the change starts, so it is already waiting when the change
         // lets the chain go on. Many rows below keep this order.
         push_settle(a, s);
         a.change_monster(s.a(2), s.a(3), card);
         return true;
     }},
    {227, targeted(40, hue_jewel), [](Ability& a, Ability_step& s) {
         add_status(s.a(2), s.a(3), -3, -3);
         settle_clip(a, s, "debuff", s.a(2), s.a(3));
         return true;
     }},
    {233, targeted(1), [](Ability& a, Ability_step& s) {
         if (clip_first(a, s, 2, "buff", s.a(2), s.a(3))) return true;
         // The amount is negative, so this hit gives back 4 instead of taking it. 250 does the
         // same for an avatar.
         damage_now(a, -4, s.a(2), s.a(3));
         return true;
     }},
    {236, targeted(39, hue_jewel, false), [](Ability& a, Ability_step& s) {
         if (s.step == 2) {
             a.push_step(s, 3);
             a.chained_clip("debuff", s.a(2), s.a(3));
         } else {
             // The place is looked up again after the clip, so the helper gets whatever stands
             // there now, or null when the cell has emptied.
             bounce_or_go_on(a, monster_at(s.a(2), s.a(3)));
         }
         return true;
     }},
    // Summons on a chosen empty cell when there is one, then averages the board.
    {226, opened_by([](Ability& a, Ability_step& s) {
         if (s.step == 1) return a.target_ability_2(s, false, 9, self_of(s)), true;
         // While a wait is due, the opening just notes it and leaves, without counting cells or
         // asking for a choice.
         if (B_d::wait_check()) return B_d::need_wait(true), true;
         // With an empty cell to choose, the answer arrives in step 1 and the summon follows in
         // step 2. With none, step 3 is queued directly and only the averaging takes place.
         if (Ability::check_target(false, 9, self_of(s)).count > 0) {
             a.target_ability(s, false, 9, self_of(s));
         } else {
             a.push_step(s, 3);
             a.chained_clip("cip", s.a(0), s.a(1));
         }
         return true;
     }, 2),
     [](Ability& a, Ability_step& s) {
         if (s.step == 2) {
             // Step 3 is queued before the summon, so the averaging comes after it and the new
             // unit is counted among the others.
             a.push_step(s, 3);
             summon_on(a, 259, s.P, s.a(3));
             a.summon_monster();
             return true;
         }
         const auto others = other_monsters(s.a(0), s.a(1));
         // The average needs at least two monsters besides the source, which also keeps the
         // division below from meeting a count of 0.
         if (others.size() <= 1) return a.next_play(), true;
         push_settle(a, s);
         int attack_sum = 0;
         int health_sum = 0;
         // All sums are finished before any monster is altered. They use the current attack and
         // life, so buffs and wounds are part of the average.
         for (const auto& p : others) {
             const Monster_sprite* m = monster_at(p[0], p[1]);
             attack_sum += m->attack;
             health_sum += m->life();
         }
         bool first = true;
         for (const auto& p : others) {
             // Only the first clip is chained. If each one were, the step would continue once per
             // monster.
             clip(a, "buff", p[0], p[1], first);
             first = false;
         }
         const int n = static_cast<int>(others.size());
         for (const auto& p : others) {
             Monster_sprite* m = monster_at(p[0], p[1]);
             // Damage and statuses are cleared because the sums already contain them; left in
             // place they would count twice. The division drops the remainder: attacks 2, 3 and 6
             // give 11 / 3 = 3 for each.
             m->damage = 0;
             m->attack_default = attack_sum / n;
             m->health_default = health_sum / n;
             m->enchant_status.clear();
         }
         return true;
     }},
    // Moves a monster into an empty cell beside it on its own side, then hits it for 1.
    {252, opened_by([](Ability& a, Ability_step& s) {
         // The empty cell is chosen first and lands in A[2], A[3]. The monster that moves into it
         // is chosen second, in step 2.
         if (s.step == 0)
             a.target_ability(s, false, 13, self_of(s));
         else
             a.target_ability_ex(s, false, 13, self_of(s), 2);
         return true;
     }, 2),
     [](Ability& a, Ability_step& s) {
         switch (s.step) {
             case 2:
                 // The second choice is made around the cell chosen first. If that seed is still
                 // in the list at step 3, step 4 finds no monster on the empty cell and goes on
                 // without a move.
                 a.effect_array = Value::array({Value::array({s.a(2), s.a(3)})});
                 a.target_ability_ex(s, false, 10, Value::array({s.a(2), s.a(3)}), 3);
                 return true;
             case 3: {
                 // An empty list gives a null value, which fails the array test below. Because one
                 // branch is a temporary, chosen is a copy and does not follow later changes to
                 // effect_array.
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
                 // The monster must still be there and stand on the same side as the empty cell,
                 // because move takes one side and two cells and cannot cross the board.
                 if (!m || !arg_is_int(s, 4) || ms != s.a(2)) return a.next_play(), true;
                 a.effect_array = Value::array({m->total_field_number});
                 // The unit is remembered by id because its old cell no longer finds it after the
                 // move.
                 set_arg(s, 6, m->total_field_number);
                 a.push_step(s, 5);
                 a.move(ms, mc, s.a(3));
                 return true;
             }
             case 5: {
                 // The id is turned back into a place now, since the move's triggers may have
                 // shifted the unit or removed it. If it is gone, no damage is dealt.
                 const auto at = Ability::detect_monster_position(s.a(6));
                 if (!arg_is_int(s, 6) || !at) return a.next_play(), true;
                 // The hit is only queued here. Step 6 falls to the default case, which deals it
                 // after the explosion.
                 queue_damage(a, 1, (*at)[0], (*at)[1]);
                 explode_then(a, s, 6, (*at)[0], (*at)[1]);
                 return true;
             }
             default: a.damage(); return true;
         }
     }},

    // ---- the other numbers
    // The side to move discards, one card of its choice at a time, down to 4.
    {210, trigger([](Ability&, Ability_step&) { return hand_size(B_d::mover()) > 4; }), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // The side to move is written over A[0] and P, so the later pass acts on that side
             // and not on the source's.
             const int mover = B_d::mover();
             set_arg(s, 0, mover);
             s.P = mover;
             // The size is tested again because the hand may have changed since the opening, or
             // since the previous discard of the same run.
             if (hand_size(mover) <= 4) return a.next_play(), true;
             B_d::selecting_type(0);
             // More than 5 now means more than 4 after this discard, so one more round is put in
             // front before the choice starts. From 7 cards, the rounds at 7 and 6 queue another
             // and the one at 5 does not, which ends at 4.
             if (hand_size(mover) > 5) a.push_front(Ability::entry(210, mover, s.A, 1));
             a.selecting_ability(s, false, Value(), 2);
         } else {
             B_d::selecting_type(0);
             a.selecting_ability_2(s);
         }
         return true;
     }},
    {211, death(lane_cell_free), back_in_lane},
    {212, death(lane_cell_free), back_in_lane},
    {213, trigger([](Ability&, Ability_step& s) { return !facing_empty(s.P, s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         const int P = s.P;
         // The list is made afresh on each pass, so cells emptied or blocked by the previous move
         // are taken into account.
         const std::vector<int> cells = facing_empty(P, s.a(1));
         if (cells.empty()) return a.next_play(), true;
         if (s.step == 1) {
             a.push_step(s, 2);
             bool first = true;
             for (const int c : cells) {
                 clip(a, "buff", P, c, first);
                 first = false;
             }
         } else {
             push_settle(a, s);
             // One monster changes sides per pass, and step 2 is queued again for the next. With
             // cells 0 and 2 open, the first pass moves 0, the second moves 2, and the third finds
             // the list empty and stops.
             a.push_step(s, 2);
             a.change_control(P, cells.front(), 1 - P, facing_of(cells.front()));
         }
         return true;
     }},
    {214, trigger(), [](Ability& a, Ability_step& s) {
         if (!arg_is_int(s, 3)) return a.next_play(), true;  // the trigger named no card
         // Each cost_up code adds one, so the three together make the card cost 3 more.
         queue_hand_card(s.P, s.a(3), {cost_up, cost_up, cost_up});
         a.add_card();
         return true;
     }},
    {215, cip(), [](Ability& a, Ability_step& s) {
         // The effect itself is done by ability 1, started at its step 1 with this row's arguments
         // once A[1] has become 3.
         set_arg(s, 1, 3);
         a.push_front(Ability::entry(1, s.P, s.A, 1));
         a.next_play();
         return true;
     }},
    {216, death(), [](Ability& a, Ability_step& s) { return queued_strike(a, s, s.a(0), avatar_place, 5); }},
    {217, death(own_cell_free), summon_on_own_cell},
    {218, cip(), [](Ability& a, Ability_step&) {
         // Each side gets a draw of its own, side 0 first, so the two hands may receive different
         // cards. One add_card call then deals both.
         for (int sd = 0; sd < 2; ++sd) queue_hand_card(sd, a.choose_random(1));
         a.add_card();
         return true;
     }},
    {219, cip([](Ability&, Ability_step& s) { return any_empty_cell(s.a(0)); }), [](Ability& a, Ability_step& s) {
         // The opening has made sure that some cell is empty. The unit is drawn only after the
         // player has chosen, so the choice is made without knowing it.
         if (s.step == 1) return a.target_ability_ex(s, false, 9, self_of(s), 2), true;
         summon_on(a, a.choose_random(2), s.a(2), s.a(3));
         a.summon_monster();
         return true;
     }},
    {221, cip(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         push_settle(a, s);
         // Deck entries are bare numbers, so their cost is read from the card table, while hand
         // cards below are judged by their current cost. A card with table cost 3 raised to 4
         // changes in the deck but not in the hand.
         for (int& card : B_d::deck()[static_cast<std::size_t>(P & 1)])
             if (is_monster_card(card) && card_rules::cell_int(Board_env::card_row(card), card_column::cost) <= 3)
                 card = card_small_doll;
         const auto& deck_at = a.deck_place_A[static_cast<std::size_t>(P & 1)];
         clip_xy(a, "buff", deck_at[0], deck_at[1], true, P);
         // The other side's hand changes without a flare, which would show which hidden cards were
         // cheap monsters. A replay shows it for both sides.
         const bool face_down = P != B_d::player() && !Board_env::replay();
         for (Card* c : hand_by_id(P))
             if (c->type == "monster" && c->cost <= 3) turn_hand_card(*c, card_small_doll, face_down);
         return true;
     }},
    {224, cip(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         if (clip_first(a, s, 1, "debuff", P, avatar_place)) return true;
         const std::size_t i = static_cast<std::size_t>(P & 1);
         // The maximum drops first, not below 0, and the current mana is then cut to fit. Maximum
         // 5 with 5 left becomes 4 and 4; maximum 5 with 2 left becomes 4 and 2.
         B_d::mana_max()[i] = std::max(0, B_d::mana_max()[i] - 1);
         B_d::mana_now()[i] = std::min(B_d::mana_now()[i], B_d::mana_max()[i]);
         B_d::change_mana();
         // This pass shows no clip that could carry the chain, so a short delay does it.
         a.next_play_after(0.2);
         return true;
     }},
    {225, cip([](Ability&, Ability_step& s) { return hand_size(1 - s.P) > 0; }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // The first amount is the number of monster cards in the other side's hand, the second
         // the number of its remaining cards. Three monster cards and two spells give 3 and 2.
         add_status(s.a(0), s.a(1), count_hand(1 - s.P, true), count_hand(1 - s.P, false));
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {229, death([](Ability&, Ability_step& s) { return !Ability::around_effect(s.a(0), s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         // The neighbours are looked up again, because the board may have changed since the
         // opening found some.
         const auto near = Ability::around_effect(s.a(0), s.a(1));
         if (near.empty()) return a.next_play(), true;
         push_settle(a, s);
         bool first = true;
         for (const auto& p : near) {
             add_status(p[0], p[1], 0, -2);
             clip(a, "debuff", p[0], p[1], first);
             first = false;
         }
         return true;
     }},
    {230, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         change_clip(a, s, s.a(0), s.a(1), 1, 1);
         return true;
     }},
    {231, death(), [](Ability& a, Ability_step& s) {
         const auto& dead = B_d::destroyed_monster();
         if (dead.empty()) return a.next_play(), true;
         const int n = static_cast<int>(dead.size());
         // The two draws are independent, so the same dead monster can come twice. With a single
         // entry in the list, both cards are copies of it.
         for (int k = 0; k < 2; ++k) queue_hand_card(s.P, dead[static_cast<std::size_t>(a.next_int(n))].card_number);
         a.add_card();
         return true;
     }},
    {232, no_opening(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         add_status(s.a(0), s.a(1), 2, 0);
         a.chained_clip("cip", s.a(0), s.a(1), hue_jewel);
         return true;
     }},
    {235, trigger([](Ability&, Ability_step& s) { return Ability::check_target(false, strike_type(s), self_of(s)).count > 0; },
                  hue_dash),
     strike_choice},
    // The count of monster cards in the hand rides in A[3].
    {237, trigger([](Ability&, Ability_step& s) {
         const int m = count_hand(s.a(0), true);
         set_arg(s, 3, m);
         return m > 0;
     }, hue_dash),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         std::vector<Card*> monsters;
         for (Card* c : hand_by_id(side))
             if (c->type == "monster") monsters.push_back(c);
         // The hand may have lost its monster cards since the opening, and a random index needs at
         // least one entry.
         if (monsters.empty()) return a.next_play(), true;
         // Because the list is ordered by id, the same random number picks the same card on every
         // device.
         Card* chosen = monsters[static_cast<std::size_t>(a.next_int(static_cast<int>(monsters.size())))];
         chosen->buff_A.push_back(Value::array({true, 4, 4}));
         settle_clip(a, s, "buff", side, avatar_place);
         return true;
     }},
    // The count of spell cards in the hand rides in A[3].
    {238, cip([](Ability&, Ability_step& s) {
         const int spells = count_spells(s.a(0));
         // The count is fixed here and read back by the effect, so spells drawn or played in
         // between do not alter the amount.
         set_arg(s, 3, spells);
         return spells > 0;
     }),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         add_status(s.a(0), s.a(1), 0, s.a(3));
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {239, trigger([](Ability&, Ability_step& s) { return !other_monsters(s.a(0), s.a(1)).empty(); }, hue_dash),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             const auto others = other_monsters(s.a(0), s.a(1));
             if (others.empty()) return a.next_play(), true;
             a.push_step(s, 2);
             bool first = true;
             for (const auto& p : others) {
                 clip(a, "explosion", p[0], p[1], first);
                 first = false;
                 // Each monster gets its own roll: next_int(2) gives 0 or 1, so the hit is 1 or 2.
                 // The rolls follow board order, which keeps the random sequence repeatable.
                 queue_damage(a, 1 + a.next_int(2), p[0], p[1]);
             }
         } else {
             a.damage();
         }
         return true;
     }},
    {240, trigger([](Ability&, Ability_step& s) { return Ability::check_target(false, strike_type(s), self_of(s)).count > 0; },
                  hue_dash),
     strike_choice},
    {242, cip(nullptr, hue_jewel), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             const int enemy = 1 - s.P;
             a.push_step(s, 2);
             bool first = true;
             // The range runs up to and including avatar_place, so the avatar of the other side is
             // hit along with the units on its cells.
             for (int p = 0; p <= avatar_place; ++p)
                 if (unit_at(enemy, p)) {
                     clip(a, "explosion", enemy, p, first);
                     first = false;
                     queue_damage(a, 1, enemy, p);
                 }
             // If first is still true, no clip was chained, and the step already queued needs this
             // call to be reached.
             if (first) a.next_play();
         } else {
             a.damage();
         }
         return true;
     }},
    // A random monster of the other side (not a doll) rides in A[3].
    {243, death([](Ability& a, Ability_step& s) {
         std::vector<int> cells;
         for (int c = 0; c <= last_cell; ++c)
             if (const Monster_sprite* m = monster_at(1 - s.P, c); m && !m->doll) cells.push_back(c);
         if (cells.empty()) return false;
         // The target is drawn at the opening and kept as a cell, so the explosion and the hit are
         // aimed at the same place.
         set_arg(s, 3, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.P;
         if (s.step == 1) {
             explode_then(a, s, 2, enemy, s.a(3));
         } else {
             // The monster is looked up again after the explosion. Its palsy goes on before
             // damage_now, so the status is in place when the hit is dealt.
             if (Monster_sprite* m = monster_at(enemy, s.a(3))) m->enchant_skill.push_back({unit_skill::palsy, lasting_turns});
             damage_now(a, 1, enemy, s.a(3));
         }
         return true;
     }},
    // The cheap monster cards of the hand, weighed at the opening, ride in the scratch list.
    {244, death([](Ability& a, Ability_step& s) {
         Value ids = Value::array();
         for (const Card* c : hand_by_id(s.a(0)))
             if (c->type == "monster" && c->cost <= 2) ids.push_back(c->total_card_number);
         // The dead monster must have left its cell free, and at least one card must qualify, or
         // there is nothing to bring in.
         if (unit_at(s.a(0), s.a(1)) || ids.empty()) return false;
         // While a wait is due, the opening still answers true but leaves the scratch list
         // untouched.
         if (!B_d::wait_check()) a.effect_array = ids;
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         std::vector<int> ids;
         for (const Value& v : a.effect_array)
             if (v.is_number_integer()) ids.push_back(v.get<int>());
         // Sorting again makes the drawn index independent of the order in which the ids sit in
         // the list. Costs are not weighed a second time.
         std::sort(ids.begin(), ids.end());
         if (ids.empty()) return a.next_play(), true;
         const int id = ids[static_cast<std::size_t>(a.next_int(static_cast<int>(ids.size())))];
         B_d::monster_from_hand({{id, s.a(0), s.a(1)}});
         a.monster_from_hand();
         return true;
     }},
    {245, cip(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         // The lava is laid now, not when the third blast shows: the chain may go on before then.
         B_d::change_ground(side, cell, 1);
         // Side and cell are forced into range because they index the table of screen places.
         const Place& at = a.p_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(std::clamp(cell, 0, 4))];
         // Without an effect layer, one chained clip stands in for the three blasts, so the chain
         // still goes on.
         if (!a.effect) return a.chained_clip("explosion", side, cell), true;
         a.effect->make("explosion", at.x + 30, at.y + 30, 2, false);
         a.effect->make_delay(0.05, "explosion", at.x - 30, at.y + 30, 2, false);
         // Only the last and latest of the three blasts is chained; the other two are for show.
         a.effect->make_delay(0.1, "explosion", at.x, at.y - 30, 2, true);
         return true;
     }},
    {246, cip(), [](Ability& a, Ability_step& s) {
         for (int sd = 0; sd < 2; ++sd)
             if (Player_sprite* p = B_d::avatar(sd)) p->enchant_skill.push_back({306, 1});
         settle_clip(a, s, "buff", 0, avatar_place);
         // settle_clip already carries the chain from side 0, so the clip on side 1 must stay
         // unchained.
         clip(a, "buff", 1, avatar_place, false);
         return true;
     }},
    // The target mark stands in for the dolls in the count, as for every unit choice.
    {248, cip([](Ability&, Ability_step&) {
         return Ability::detect_skill(target_mark) || Ability::check_target(false, 32, Value()).count > 0;
     }, hue_jewel),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         bool first = true;
         for (const auto& p : weak_dolls()) {
             // No damage is involved: the flag is set whatever life the doll has left, and the
             // settle queued above comes after all of them are marked.
             monster_at(p[0], p[1])->dead = true;
             clip(a, "explosion", p[0], p[1], first);
             first = false;
         }
         // The opening can pass on the target mark alone, with no weak doll on the board. Nothing
         // was chained then, so the queued settle is reached from here.
         if (first) a.next_play();
         return true;
     }},
    {250, death(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         if (clip_first(a, s, 1, "buff", 1 - P, avatar_place)) return true;
         damage_now(a, -4, 1 - P, avatar_place);
         return true;
     }},
    {251, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         settle_clip(a, s, "buff", s.a(0), avatar_place);
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->attack += 3;
         return true;
     }},
    {253, trigger(), [](Ability& a, Ability_step& s) {
         // The change falls on the unit that the trigger named in A[2], A[3], not on the source as
         // in 230.
         change_clip(a, s, s.a(2), s.a(3), 2, 0);
         return true;
     }},
    {254, cip(nullptr, hue_jewel), draw_one},
    {255, death(own_cell_free), summon_on_own_cell},
    {256, trigger(), draw_one},
    // A random doll rides in A[2], A[3].
    {257, trigger([](Ability& a, Ability_step& s) {
         const Target_answer dolls = Ability::check_target(false, 35, Value());
         // An empty answer declines the ability here, so next_int is not asked for an index into
         // an empty list.
         if (dolls.effect_array.empty()) return false;
         const auto& p = dolls.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(dolls.effect_array.size())))];
         set_arg(s, 2, p[0]);
         set_arg(s, 3, p[1]);
         return true;
     }, hue_dash),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) m->dead = true;
         // The clip plays even if the doll has gone meanwhile, because it carries the chain to the
         // settle.
         a.chained_clip("explosion", s.a(2), s.a(3));
         return true;
     }},
    {258, trigger([](Ability&, Ability_step& s) { return !other_monsters(s.a(0), s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         Monster_sprite* self = monster_at(side, cell);
         const auto others = other_monsters(side, cell);
         // Without another monster the two minima would stay at INT_MAX and be written into the
         // source.
         if (!self || others.empty()) return a.next_play(), true;
         int low_attack = INT_MAX;
         int low_health = INT_MAX;
         for (const auto& p : others) {
             const Monster_sprite* m = monster_at(p[0], p[1]);
             // The two minima are taken separately and may come from different monsters: 2 attack
             // with 6 life and 5 attack with 1 life make the source 2 and 1.
             low_attack = std::min(low_attack, m->attack);
             low_health = std::min(low_health, m->life());
         }
         self->attack_default = low_attack;
         self->health_default = low_health;
         // Old damage and statuses would shift the new values, so both are cleared along with the
         // change.
         self->damage = 0;
         self->enchant_status.clear();
         settle_clip(a, s, "buff", side, cell);
         return true;
     }},
    {259, death([](Ability&, Ability_step& s) { return !Ability::around_effect(s.a(0), s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // The count is set to 2 before step 2 starts. Step 2 then repeats, one hit per pass,
             // until next_hit_pool returns nothing.
             B_d::damage_time(2);
             a.push_step(s, 2);
             a.next_play();
         } else if (s.step == 2) {
             const auto near = next_hit_pool(a, s);
             // This branch does nothing to go on, so moving the chain along at the end of the hits
             // is left to next_hit_pool.
             if (near.empty()) return true;
             const auto& hit = near[static_cast<std::size_t>(a.next_int(static_cast<int>(near.size())))];
             queue_damage(a, 2, hit[0], hit[1]);
             // Step 2 is queued before step 3 because the entry pushed last runs first. The damage
             // of this hit is thus dealt before the next neighbour is drawn.
             a.push_step(s, 2);
             explode_then(a, s, 3, hit[0], hit[1]);
         } else {
             a.damage();
         }
         return true;
     }},
    {260, trigger(), [](Ability& a, Ability_step& s) {
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) {
             // The skill joins default_skill rather than enchant_skill, where 243 puts its status
             // together with a duration. overlap_check follows once the new entry is in.
             m->default_skill.push_back(unit_skill::illness);
             a.overlap_check(s.a(2), s.a(3));
         }
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    {261, cip([](Ability&, Ability_step& s) { return !Ability::limit_around_effect(s.a(0), s.a(1), 0).empty(); }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             for (const auto& p : Ability::limit_around_effect(s.a(0), s.a(1), 0)) queue_damage(a, 1, p[0], p[1]);
             // The explosions are shown for the hits queued just above, so the queue must be
             // filled first. Step 2 then deals them together.
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {262, trigger(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         if (s.step == 1) {
             // A running count of hits, such as the one 259 sets, is raised by one, so 2 becomes
             // 3. A count of 0 means none is running and stays 0.
             if (B_d::damage_time() != 0) B_d::damage_time(B_d::damage_time() + 1);
             explode_then(a, s, 2, side, avatar_place);
         } else {
             damage_now(a, 2, side, avatar_place);
         }
         return true;
     }},
};

}  // namespace

// The table is local to this source, so play and numbers are the ways to reach it. Both read the
// same rows, and a row added above shows up in each.
bool skills_210_262_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_210_262_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
