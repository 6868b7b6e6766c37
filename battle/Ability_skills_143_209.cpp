// Skill abilities 143 to 209, one row each: the opening and the effect steps over the shared skill
// shapes. 153, 154, 156, 157, 161, 199 and 207 to 209 have no row: they fall through to the
// dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_rows.h"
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

// The code is pushed once per card in 155, and given twice in 148 and 183, where the card then
// costs 2 more.
constexpr int more_cost = 50;  // cost code: the hand card costs 1 more
constexpr int borrowed_shout_skill = 254;  // the skill that runs 206
constexpr int borrow_shout = 206;

// The null test comes first, so a hand slot without a card is passed over instead of being
// dereferenced.
bool in_hand_is_monster(const std::shared_ptr<Card>& c) { return c && c->type == "monster"; }

// With no sound manager the call does nothing, so rows may use it without a test of their own.
void play_sound(const std::string& name) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name);
}

int card_column_of(int card_number, std::size_t column) {
    return card_rules::cell_int(Board_env::card_row(card_number), column);
}

// ---- helpers of the rows ------------------------------------------------------------------------

// The first play-from-hand ability of a unit's effective skills that may be borrowed: the borrowing
// skill itself is passed over, or two borrowers facing each other would copy each other for ever.
int borrowable_shout(const Field_sprite& u) {
    // The list is walked in order and the first match wins, so the order of a unit's skills
    // decides which ability is borrowed.
    for (const int id : u.skill) {
        if (id == borrowed_shout_skill || Ability::skill_timing(id) != shout_timing) continue;
        const int ability = Ability::skill_ability(id);
        // The second test catches 206 reached through some other skill id, which the skill test
        // above would let through. A skill without an ability number (negative) is skipped as
        // well, and the search goes on with the next skill.
        if (ability >= 0 && ability != borrow_shout) return ability;
    }
    // -1 means there is nothing to borrow; row 206 then goes on with the chain.
    return -1;
}

// 198's patients: the hurt units of the side, avatar included, except the one on `skip`.
std::vector<int> hurt_places(int side, int skip) {
    // Places come out in ascending order with the avatar's last. Row 198 relies on the list only
    // for its members and for which clip comes first.
    std::vector<int> out;
    for (int p = 0; p <= avatar_place; ++p)
        if (const Field_sprite* u = unit_at(side, p); p != skip && u && u->damage > 0) out.push_back(p);
    return out;
}

// 203's pool: every monster card copy in the deck, in deck order.
std::vector<int> deck_monsters(int side) {
    // Copies are kept apart, so a card held twice weighs twice in the draw: a deck of monsters 5,
    // 5 and 9 gives three entries, and 5 is drawn two times out of three.
    std::vector<int> out;
    for (const int n : B_d::deck()[static_cast<std::size_t>(side & 1)])
        if (is_monster_card(n)) out.push_back(n);
    return out;
}

// A grant of `skill` to the target's own skills, then a settle and a clip there.
template <int skill>
bool grant_target(Ability& a, Ability_step& s) {
    // There is no test for a skill already held, so a second grant adds a second entry. When the
    // target has left its cell nothing is granted, but the settle and the clip still run and keep
    // the chain going.
    if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) target->default_skill.push_back(skill);
    settle_clip(a, s, "buff", s.a(2), s.a(3));
    return true;
}

// 151 and 178: the unit facing the source takes 3 (151) or 1 (178) after an explosion.
bool facing_exists(Ability&, Ability_step& s) { return facing_unit(s.a(0), s.a(1)) != nullptr; }

// Shared by 151 and 178, told apart by s.num. Step 1 plays the blast and asks for step 2; the
// damage falls when the row is called again. The place is worked out from the source's cell both
// times, so nothing has to be stored between the steps.
bool strike_facing(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    if (s.step == 1) return explode_then(a, s, 2, 1 - side, facing_of(cell)), true;
    damage_now(a, s.num == 151 ? 3 : 1, 1 - side, facing_of(cell));
    return true;
}

// 172 and 180: a unit on the source's cell once it is free.
bool own_cell_free(Ability&, Ability_step& s) { return !unit_at(s.a(0), s.a(1)); }

// The opening already asked for a free cell, but another effect may have filled it before this
// step runs, so it is tested again. When it is taken, next_play passes control on; without that
// call the chain would stop here.
bool summon_on_own_cell(Ability& a, Ability_step& s) {
    if (unit_at(s.a(0), s.a(1))) return a.next_play(), true;
    // 172 brings card 150 and 180 brings card 153. summon_on only enters the summon;
    // summon_monster carries it out.
    summon_on(a, s.num == 172 ? 150 : 153, s.a(0), s.a(1));
    a.summon_monster();
    return true;
}

// 193's cells: the empty cells of the source's side that the summon choice allows.
std::vector<int> summon_cells(Ability_step& s) {
    // The side is checked before it indexes the mask, because a value other than 0 or 1 would read
    // outside it. Cells are collected in ascending order, which row 193 needs for its coin toss to
    // give the same result from the same draw.
    const int side = s.a(0);
    std::vector<int> out;
    const Target_answer r = Ability::check_target(false, 9, self_of(s));
    for (int c = 0; c <= last_cell; ++c)
        if (side >= 0 && side <= 1 && r.mask[static_cast<std::size_t>(side)][static_cast<std::size_t>(c)] && !unit_at(side, c))
            out.push_back(c);
    return out;
}

// Each row is a number, its opening and its effect steps. Under trigger, cip and death the effect
// is first called with step 1; under targeted and hand_pick the choice takes the first step and
// the effect starts at 2. A row that needs another call must queue the next step before it starts
// the clip or action that carries the chain.
constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {164, statics(), [](Ability&, Ability_step& s) {
         // The skill goes into the effective list and not into default_skill, so the static leaves
         // the monster's own skills as they were.
         for (int c = 0; c <= last_cell; ++c)
             if (Monster_sprite* m = monster_at(s.a(0), c); m && m->card_number == 150) m->skill.push_back(373);
         return true;
     }},
    {168, statics(), [](Ability&, Ability_step& s) {
         const int side = s.a(0);
         // The penalty counts only while the other side is moving, and it falls on that side's
         // monsters.
         if (side == B_d::mover()) return true;
         // Whole threes count, by integer division: 7 cards in hand take 2 attack from each
         // opposing monster, 2 cards take none.
         const int n = static_cast<int>(B_d::hand_A[static_cast<std::size_t>(side & 1)].size()) / 3;
         if (n == 0) return true;
         for (int c = 0; c <= last_cell; ++c)
             if (Monster_sprite* m = monster_at(1 - side, c)) m->attack -= n;
         return true;
     }},
    {173, statics(), [](Ability&, Ability_step& s) {
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->skill.push_back(217);
         return true;
     }},
    {175, statics(), [](Ability&, Ability_step& s) {
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
             // The gain is what the unit has above its defaults at this point of the settle, and
             // it is added once more: attack 5 over a default of 3 becomes 7. A unit below its
             // default loses the difference a second time.
             const int gain_attack = self->attack - self->attack_default;
             const int gain_health = self->health - self->health_default;
             self->attack += gain_attack;
             self->health += gain_health;
         }
         return true;
     }},
    {176, statics(), [](Ability&, Ability_step& s) {
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
             // Taking the gain off twice mirrors the value around the default: attack 5 over a
             // default of 3 becomes 1, and attack 1 becomes 5.
             const int gain_attack = self->attack - self->attack_default;
             const int gain_health = self->health - self->health_default;
             self->attack -= 2 * gain_attack;
             self->health -= 2 * gain_health;
         }
         return true;
     }},
    {196, statics(), [](Ability&, Ability_step& s) {
         // The source itself is left out, and both sides are counted. Two other monsters whose
         // card row holds 168 in column 14 give +4. The result of monster_at is used without a
         // test, so board_monsters must list occupied cells only.
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1)))
             for (const auto& [sd, c] : board_monsters())
                 if ((sd != s.a(0) || c != s.a(1)) && card_column_of(monster_at(sd, c)->card_number, 14) == 168)
                     self->attack += 2;
         return true;
     }},

    // ---- stat changes on the source
    {150, trigger(), change_source<2, 0>},
    {152, trigger(), change_source<2, 0, through_next_turn>},
    {158, trigger(), change_source<3, 0, this_turn>},
    {159, trigger(), change_source<0, 3>},
    {182, trigger(), change_source<3, 0, lasting_turns, true>},
    {184, trigger([](Ability&, Ability_step& s) {
         // Attack 2 still qualifies. The +1 then makes it 3, and the next trigger no longer opens
         // unless something lowers it again.
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         return self && self->attack <= 2;
     }),
     change_source<1, 0>},
    {185, trigger(), change_source<0, 1>},
    {189, trigger(), change_source<1, 1>},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {143, targeted(8), [](Ability& a, Ability_step& s) {
         // The status must go on before grant_target, because that call ends the step with the
         // settle and the clip.
         if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) target->enchant_status.push_back({2, 2, lasting_turns});
         return grant_target<14>(a, s);
     }},
    {144, targeted(8), grant_target<unit_skill::haste>},
    {145, targeted(8), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         // Only the target's own skills are searched, so a taunt it has from elsewhere does not
         // stop the grant. The frame is put up together with the skill; a target that already owns
         // taunt gets neither a second entry nor a second frame, only the clip.
         if (Monster_sprite* target = monster_at(ts, tc);
             target && std::find(target->default_skill.begin(), target->default_skill.end(), unit_skill::taunt) ==
                           target->default_skill.end()) {
             target->default_skill.push_back(unit_skill::taunt);
             target->tauntize();
         }
         settle_clip(a, s, "buff", ts, tc);
         return true;
     }},
    {146, targeted(8), grant_target<8>},
    {147, targeted(8), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         // grant_target is not used here because overlap_check has to come between the new skill
         // and the settle.
         if (Monster_sprite* target = monster_at(ts, tc)) target->default_skill.push_back(unit_skill::illness);
         a.overlap_check(ts, tc);
         settle_clip(a, s, "debuff", ts, tc);
         return true;
     }},
    {169, targeted(3), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         // Step 2 is the blast and step 3 the damage. The attack is read in step 3, so a change
         // made in between counts, and a target that has left by then ends the row without damage.
         // A target with attack 4 takes 4.
         if (s.step == 2) return explode_then(a, s, 3, ts, tc), true;
         const Monster_sprite* target = monster_at(ts, tc);
         if (!target) return a.next_play(), true;
         damage_now(a, target->attack, ts, tc);
         return true;
     }},
    {171, targeted(34), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) {
             // Halves are rounded up, and negative values count as 0: attack 5 becomes 3, and
             // health 7 with 2 damage leaves 5, which also becomes 3. The current values become
             // the new defaults, so damage and statuses have to be cleared below or they would be
             // counted a second time.
             target->attack_default = (std::max(0, target->attack) + 1) / 2;
             target->health_default = (std::max(0, target->health - target->damage) + 1) / 2;
             target->damage = 0;
             target->enchant_status.clear();
             // One used attack and one used move are given back; the floor of 0 keeps an unused
             // count from going negative.
             target->attack_count = std::max(0, target->attack_count - 1);
             target->move_count = std::max(0, target->move_count - 1);
         }
         a.chained_clip("explosion", s.a(2), s.a(3));
         return true;
     }},
    {206, targeted(22), [](Ability& a, Ability_step& s) {
         // The choice is made again at the effect, since the target may have left or lost the
         // skill. With no unit or no borrowable ability the chain simply goes on.
         const Monster_sprite* target = monster_at(s.a(2), s.a(3));
         const int ability = target ? borrowable_shout(*target) : -1;
         if (ability < 0) return a.next_play(), true;
         // No step field: the borrowed ability starts at its step 0 with the target still in A[2], A[3].
         a.push_front(Value::array({ability, s.P, false, s.A}));
         // The borrowed ability has to be queued before this clip, because the clip's end takes
         // the next entry from the queue. The second clip passes false and only plays beside it.
         a.chained_clip("buff", s.a(0), s.a(1));
         clip(a, "debuff", s.a(2), s.a(3), false);
         return true;
     }},

    // ---- the other numbers
    // The bounce list is the condition; a dry run leaves it empty.
    {148, cip([](Ability& a, Ability_step&) {
         // Both sides are searched, the source included, and the limit is inclusive: attack 5 goes
         // back to the hand, attack 6 stays. Units are listed by their field number and not by
         // their cell.
         for (const auto& [sd, c] : board_monsters())
             if (const Monster_sprite* m = monster_at(sd, c); m->attack <= 5)
                 a.bounce_array.push_back(Value::array({m->total_field_number, Value::array({more_cost, more_cost})}));
         const bool any = !a.bounce_array.empty();
         // The dry run answers from the same list, so it must empty it afterwards, or the real run
         // would find these entries and add them again.
         if (B_d::wait_check()) a.bounce_array = Value::array();
         return any;
     }),
     [](Ability& a, Ability_step&) {
         a.bounce();
         return true;
     }},
    {149, hand_pick(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         // Step 2 only shows the picked card, whose id is in A[3]; the comparison waits for step
         // 3, after the card has been opened.
         if (s.step == 2) {
             a.push_step(s, 3);
             a.just_open(s.a(3));
             return true;
         }
         // The id finds one certain card in the own hand, while the search of the other hand goes
         // by card number, so any copy there matches. A card that is no longer in hand gives a
         // negative slot and counts as no match.
         const int slot = B_d::detect_hand_card(s.a(3), side);
         bool matched = false;
         if (slot >= 0) {
             const int number = B_d::hand_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(slot)]->card_number;
             matched = B_d::detect_hand_card_from_card_number(number, 1 - side) >= 0;
         }
         if (matched) {
             // Exactly one call may carry the chain. On a match that is draw_card, so the clip
             // passes false; without a match nothing is drawn and the chained clip does it.
             clip(a, "buff", side, s.a(1), false);
             play_sound("buff");
             a.draw_card(side, 4);
         } else {
             play_sound("debuff");
             a.chained_clip("debuff", side, s.a(1));
         }
         return true;
     }},
    {151, trigger(facing_exists), strike_facing},
    {155, death([](Ability&, Ability_step&) { return !B_d::hand_A[static_cast<std::size_t>(B_d::mover() & 1)].empty(); }),
     [](Ability& a, Ability_step& s) {
         // The hand is that of the side to move when the monster dies, whichever side the monster
         // stood on. Cards other than monsters keep their cost.
         for (const auto& c : B_d::hand_A[static_cast<std::size_t>(B_d::mover() & 1)])
             if (in_hand_is_monster(c)) c->cost_change_default.push_back(more_cost);
         settle_clip(a, s, "debuff", B_d::mover(), avatar_place);
         return true;
     }},
    {160, trigger(), [](Ability& a, Ability_step& s) {
         // The 2 attack goes straight onto the avatar's value with no duration attached, and
         // settle_next takes the chain on without a clip.
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->attack += 2;
         settle_next(a, s);
         return true;
     }},
    {162, cip(), [](Ability& a, Ability_step& s) {
         // The card goes to the opponent of s.P. It is only queued here; add_card hands it out.
         queue_hand_card(1 - s.P, 137);
         a.add_card();
         return true;
     }},
    {163, cip([](Ability&, Ability_step& s) { return any_empty_cell(s.a(0)); }), [](Ability& a, Ability_step& s) {
         // The opening made the same test, but the last empty cell can be filled before the effect
         // runs.
         if (!any_empty_cell(s.a(0))) return a.next_play(), true;
         summon_on_empty(a, 150, s.a(0));
         return true;
     }},
    {165, cip([](Ability&, Ability_step& s) { return B_d::deck()[static_cast<std::size_t>(s.a(0) & 1)].empty(); }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (Monster_sprite* self = monster_at(side, cell)) {
             // Taunt is granted only if the unit does not own it yet, whereas camouflage and the
             // status are added on each run. If the source has gone, the settle and the clip still
             // follow.
             grant_own_skill_once(side, cell, unit_skill::taunt);
             self->enchant_status.push_back({6, 4, lasting_turns});
             self->default_skill.push_back(unit_skill::camouflage);
         }
         settle_clip(a, s, "buff", side, cell);
         return true;
     }},
    {166, cip(), [](Ability& a, Ability_step& s) {
         for (const auto& [sd, c] : board_monsters())
             if (sd != s.a(0) || c != s.a(1)) {
                 // Monsters are only marked dead here. The clips pass false because settle_clip
                 // below is the one that carries the chain and settles the board once for all of
                 // them.
                 monster_at(sd, c)->dead = true;
                 clip(a, "explosion", sd, c, false);
             }
         // The counter belongs to the opponent of s.P and is added to, so several of these effects
         // pile up.
         B_d::add_turn()[static_cast<std::size_t>((1 - s.P) & 1)] += 1;
         settle_clip(a, s, "debuff", s.a(0), avatar_place);
         return true;
     }},
    {167, cip([](Ability&, Ability_step& s) { return !B_d::deck()[static_cast<std::size_t>(s.a(0) & 1)].empty(); }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const auto& deck = B_d::deck()[static_cast<std::size_t>(side & 1)];
         // This test also guards the draw below, which needs at least one card to choose from.
         if (deck.empty()) return a.next_play(), true;
         // Both picks are made from the full deck, and the deck is not changed. With 10 cards each
         // pick is one of 10, so the same entry can come up twice.
         for (int k = 0; k < 2; ++k) {
             const int pick = a.next_int(static_cast<int>(deck.size()));
             queue_hand_card(side, deck[static_cast<std::size_t>(pick)]);
         }
         a.add_card();
         return true;
     }},
    {170, trigger(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         if (s.step == 1) return explode_then(a, s, 2, 1 - side, avatar_place), true;
         damage_now(a, 2, 1 - side, avatar_place);
         return true;
     }},
    {172, death(own_cell_free), summon_on_own_cell},
    {174, cip(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), avatar_place);
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->enchant_skill.push_back({396, lasting_turns});
         return true;
     }},
    {177, cip([](Ability&, Ability_step& s) { return B_d::hand_A[static_cast<std::size_t>((1 - s.a(0)) & 1)].size() >= 6; }),
     [](Ability& a, Ability_step& s) {
         settle_clip(a, s, "buff", s.a(0), s.a(1));
         add_status(s.a(0), s.a(1), 4, 0);
         return true;
     }},
    {178, death(facing_exists), strike_facing},
    {179, cip(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         const int cell = s.a(1);
         if (s.step == 1) {
             // The step is queued before the clips start. The clip on the source carries the
             // chain, the one on the opposing avatar plays beside it.
             a.push_step(s, 2);
             a.chained_clip("explosion", P, cell);
             clip(a, "explosion", 1 - P, avatar_place, false);
             return true;
         }
         // Both hits go into one queue and are dealt by a single damage call, so the source and
         // the avatar take their 3 together.
         queue_damage(a, 3, P, cell);
         queue_damage(a, 3, 1 - P, avatar_place);
         a.damage();
         return true;
     }},
    {180, death(own_cell_free), summon_on_own_cell},
    {181, trigger(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         push_settle(a, s, true);
         a.chained_clip("buff", side, cell);
         if (Monster_sprite* self = monster_at(side, cell)) {
             // The taunt frame follows the taunt that goes with the skills.
             if (Ability::check_skill(side, cell, unit_skill::taunt)) self->untauntize();
             // Only the own and the granted skills are emptied here. The effective list is left to
             // the settle queued above.
             self->default_skill.clear();
             self->enchant_skill.clear();
         }
         return true;
     }},
    {183, death(), [](Ability& a, Ability_step& s) {
         queue_hand_card(s.a(0), 148, {more_cost, more_cost});
         a.add_card();
         return true;
     }},
    {186, trigger([](Ability&, Ability_step& s) {
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         return self && self->damage > 0;
     }),
     [](Ability& a, Ability_step& s) {
         // A negative amount heals, so -1 gives back 1 health. The clip is played on the first
         // call, and the healing follows on the second.
         if (clip_first(a, s, 1, "buff", s.a(0), s.a(1))) return true;
         damage_now(a, -1, s.a(0), s.a(1));
         return true;
     }},
    {187, trigger(), [](Ability& a, Ability_step& s) {
         draw_idiom(a, s.P);
         return true;
     }},
    {188, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         if (s.step == 1) {
             // The target is settled in step 1: the unit facing the source, or the avatar when
             // that cell is empty. The 5 damage is queued for that place at once, so step 2
             // strikes the same place even if the board has changed during the blast.
             const int place = facing_unit(side, s.a(1)) ? facing_of(s.a(1)) : avatar_place;
             queue_damage(a, 5, 1 - side, place);
             a.push_step(s, 2);
             a.chained_clip("explosion", 1 - side, place);
         } else {
             a.damage();
         }
         return true;
     }},
    {190, cip(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Only the first clip carries the chain; if each did, the chain would be continued
         // several times. With no unit at all, next_play takes over that part.
         bool first = true;
         for (int sd = 0; sd < 2; ++sd)
             for (int p = 0; p <= avatar_place; ++p)
                 if (unit_at(sd, p)) {
                     clip(a, "buff", sd, p, first);
                     first = false;
                 }
         if (first) a.next_play();
         // The clips play on the units of both sides, but only the avatar of the source's side
         // receives the skill.
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->enchant_skill.push_back({235, this_turn});
         return true;
     }},
    {191, trigger([](Ability&, Ability_step& s) { return B_d::check_mana(1 - s.P) > 0; }), [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.P;
         // The amount is read before it is spent, because the same x is the opponent's loss and
         // the source's gain: 3 mana left means 0 for the opponent and +3/+3 for the source. The
         // floor of 0 keeps the gain from turning into a loss.
         const int x = std::max(0, B_d::check_mana(enemy));
         push_settle(a, s);
         B_d::use_mana(enemy, x);
         B_d::change_mana();
         add_status(s.a(0), s.a(1), x, x);
         a.chained_clip("debuff", enemy, avatar_place);
         clip(a, "buff", s.a(0), s.a(1), false);
         return true;
     }},
    {192, trigger(facing_exists), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (s.step == 1) {
             a.push_step(s, 2);
             a.chained_clip("buff", 1 - side, facing_of(cell));
             return true;
         }
         // The unit facing the source may have left during the clip, so the cell is tested again
         // before it is listed for the deck.
         if (!monster_at(1 - side, facing_of(cell))) return a.next_play(), true;
         B_d::deck_bounce_A().push_back({1 - side, facing_of(cell), 1 - s.P});
         a.deck_bounce();
         return true;
     }},
    {193, trigger([](Ability&, Ability_step& s) { return !summon_cells(s).empty(); }), [](Ability& a, Ability_step& s) {
         const std::vector<int> cells = summon_cells(s);
         if (cells.empty()) return a.next_play(), true;
         // Two free cells are a coin toss between them (in ascending order); one needs no draw.
         const int to = cells.size() == 2 ? cells[static_cast<std::size_t>(a.next_int(2))] : cells.front();
         summon_on(a, 260, s.P, to);
         a.summon_monster();
         return true;
     }},
    {194, trigger(), [](Ability& a, Ability_step& s) { return queued_strike(a, s, s.a(0), avatar_place, 2); }},
    {195, trigger([](Ability&, Ability_step&) {
         // Only entries of age 0 count, and one is enough: the effect gives +1/+2 once, however
         // many monsters fell.
         const auto& dead = B_d::destroyed_monster();
         return std::any_of(dead.begin(), dead.end(), [](const Destroyed_entry& e) { return e.age == 0; });
     }),
     [](Ability& a, Ability_step& s) {
         settle_clip(a, s, "buff", s.a(0), s.a(1));
         add_status(s.a(0), s.a(1), 1, 2);
         return true;
     }},
    {197, trigger([](Ability&, Ability_step& s) { return monster_count(s.a(0)) > 1; }), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         std::vector<int> others;
         for (int c = 0; c <= last_cell; ++c)
             if (c != s.a(1) && monster_at(side, c)) others.push_back(c);
         // The settle is queued before the test for other monsters, so it runs even when nobody is
         // left to strengthen.
         push_settle(a, s);
         if (others.empty()) return a.next_play(), true;
         // The draw picks an index in the list and not a cell: with the source in cell 0 and
         // monsters in 1 and 2, a draw of 1 means cell 2.
         const int c = others[static_cast<std::size_t>(a.next_int(static_cast<int>(others.size())))];
         add_status(side, c, 1, 1);
         a.chained_clip("buff", side, c);
         return true;
     }},
    {198, trigger([](Ability&, Ability_step& s) { return !hurt_places(s.a(0), s.a(1)).empty(); }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         if (s.step == 1) {
             // The patients are fixed in step 1, and each gets a queued -2, which heals. Step 2
             // works off that queue without looking at the board again, so it must reach that step
             // unchanged.
             const std::vector<int> places = hurt_places(side, s.a(1));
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
     }},
    {200, trigger(), [](Ability& a, Ability_step& s) {
         // The side the trigger names; an entry that names none hits nobody.
         const bool names_side = s.A.is_array() && s.A.size() > 2 && s.A[2].is_number_integer();
         // -1 stands for no named side and fails the range test below, so such an entry only
         // continues the chain. The type is checked first because the value is read as an integer.
         const int named = names_side ? s.A[2].get<int>() : -1;
         if (s.step == 1) {
             if (named < 0 || named > 1) return a.next_play(), true;
             queue_damage(a, 4, named, avatar_place);
             explode_then(a, s, 2, named, avatar_place);
         } else {
             a.damage();
         }
         return true;
     }},
    {201, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         queue_hand_card(s.a(0), a.choose_random(4));
         a.add_card();
         return true;
     }},
    {202, no_opening(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), avatar_place);
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->enchant_skill.push_back({unit_skill::avatar_guard, through_next_turn});
         return true;
     }},
    // The pool of the deck's monster cards is weighed at the opening, in dry runs too.
    {203, opened_by([](Ability& a, Ability_step& s) {
         const std::vector<int> pool = deck_monsters(s.a(0));
         // The array is started afresh, so nothing left by an earlier ability gets into the draw.
         // The effect step reads its pool from here, which is why the array must survive until
         // then.
         a.effect_array = Value::array();
         for (const int n : pool) a.effect_array.push_back(n);
         // A dry run only reports whether the pool holds a card; it must leave before
         // trigger_ability, which starts the real steps.
         if (B_d::wait_check()) return B_d::need_wait(!pool.empty()), true;
         if (pool.empty()) return a.next_play(), true;
         a.trigger_ability(s, hue_dash);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         // The opening weighed the pool; a cell no longer free, or a drawn card no longer in the
         // deck, takes nothing, so the deck never loses a card that does not come into play.
         const int to = s.A.is_array() && s.A.size() > 3 && s.A[3].is_number_integer() ? s.A[3].get<int>() : -1;
         // The pool is copied out of the shared array, so the drawn entry stays valid whatever the
         // calls below do with effect_array.
         const Value pool = a.effect_array;
         if (!pool.is_array() || pool.empty() || to < 0 || to > last_cell || unit_at(side, to)) return a.next_play(), true;
         const Value& drawn = pool[static_cast<std::size_t>(a.next_int(static_cast<int>(pool.size())))];
         auto& deck = B_d::deck()[static_cast<std::size_t>(side & 1)];
         // The search removes the first copy of the drawn number only; further copies stay in the
         // deck. A pool entry that is not an integer is treated as not found.
         const auto copy = drawn.is_number_integer() ? std::find(deck.begin(), deck.end(), drawn.get<int>()) : deck.end();
         if (copy == deck.end()) return a.next_play(), true;
         // The number is saved before the erase, which makes the iterator invalid.
         const int card = *copy;
         deck.erase(copy);
         B_d::deck_rest_change();
         summon_on(a, card, side, to);
         a.summon_monster();
         return true;
     }},
    {204, trigger([](Ability&, Ability_step& s) { return Ability::check_target(false, 1, self_of(s)).count > 0; }, hue_dash),
     [](Ability& a, Ability_step& s) {
         switch (s.step) {
             case 1: {
                 const Value me = self_of(s);
                 const Target_answer r = Ability::check_target(false, 1, me);
                 // This branch is for the CPU with at least two candidates. With one candidate, in
                 // a replay, or for a side played on this device, target_ability_ex deals with the
                 // choice; either way the row goes on at step 2 with the target in A[2] and A[3].
                 if (r.count > 1 && r.single_target && !S_d::replay() && !B_d::available(s.P) && S_d::ai() && a.bat.ai_select) {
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
             case 2: explode_then(a, s, 3, s.a(2), s.a(3)); return true;
             default: damage_now(a, 2, s.a(2), s.a(3)); return true;
         }
     }},
    {205, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Player_sprite* p = B_d::avatar(s.a(0))) p->enchant_skill.push_back({93, this_turn});
         a.chained_clip("buff", s.a(0), avatar_place);
         return true;
     }},
};

}  // namespace

// Play and number list are read from the same table, so a new row shows up in both. Rows are
// grouped by kind and not by number (164 stands before 143), so the order of the table says
// nothing about the order of the numbers.
bool skills_143_209_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_143_209_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
