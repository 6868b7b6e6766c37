// Skill abilities 313 to 363, one row each over the shared skill shapes, with the traps (341, 347
// to 349, pushed by the attack and card-play rules) and the choose-one abilities (340, 346). Every
// number of the range has a row here.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_rows.h"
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

// Column of the card row that holds the colour; the discard of 331 and the deck check of 326 both
// read it through card_text and turn the text into a Jewel number with check_gem.
constexpr std::size_t colour_column = 1;
// The two cost marks are pushed onto a card's cost_change_default list, so several of them can
// pile up on one card.
constexpr int cost_up = 50;
constexpr int cost_down = 51;
constexpr double hue_poison = 1.3;

// The mask keeps the index at 0 or 1 whatever comes in: 2 gives 0 and -1 gives 1. A wrong side
// therefore lands on a real side without an error, so code that must refuse one has to test it
// first, as poison_cells does.
std::size_t at(int side) { return static_cast<std::size_t>(side & 1); }

// Hands out the live hand, not a copy: marks pushed through it stay on the cards, and a slot
// number holds only while the hand is unchanged.
std::vector<std::shared_ptr<Card>>& hand_of(int side) { return B_d::hand_A[at(side)]; }

// Removes the first copy of `skill` from a list; true when there was one.
bool remove_first(std::vector<int>& list, int skill) {
    // One copy goes per call, so a trap that carries the same skill twice keeps the second for a
    // later run; a missing skill leaves the list as it was.
    const auto it = std::find(list.begin(), list.end(), skill);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// ---- 329: the dead unit's cell and the one facing it turn to poison --------------------------------

// Three explosions around a cell: right-below at once, left-below after 0.05 s, above after 0.1 s;
// the last of them carries the chain when `carries` is set.
void poison_burst(Ability& a, int side, int cell, bool carries) {
    struct Puff {
        double dx, dy, delay;
    };
    // Order matters here: the entry at the end of the array is the one that may carry the chain,
    // so it should stay the one with the longest delay.
    constexpr std::array<Puff, 3> puffs{{{30, 30, 0}, {-30, 30, 0.05}, {0, -30, 0.1}}};
    // The clamp keeps the lookup inside the monster cells even for a cell out of range.
    const Place& p = a.p_A[at(side)][static_cast<std::size_t>(std::clamp(cell, 0, last_cell))];
    for (std::size_t k = 0; k < puffs.size(); ++k) {
        const bool chained = carries && k + 1 == puffs.size();
        // Without an effect layer the puffs are skipped, but the chain still has to go on, so one
        // plain clip stands in for the last puff. A burst that doesn't carry it does nothing at
        // all.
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

// A[0] and A[1] are the dead unit's side and cell. They are range-checked before use because they
// index field_type directly; on bad values the chain just moves on.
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
    // The values are captured by copy because the callback runs 0.3 s later, when this call's
    // locals and its step are no longer there to refer to.
    a.wait(0.3, [side, cell, other, facing] {
        B_d::change_poison(side, cell);
        B_d::change_poison(other, facing);
    });
    // Six puffs are started but one of them carries the chain, the last of the second burst.
    // Passing true to both bursts would move the chain on twice.
    poison_burst(a, other, facing, false);
    poison_burst(a, side, cell, true);
    return true;
}

// ---- 331: discard one card, the Jewel takes that card's colour -------------------------------------

bool discard_colour(Ability& a, Ability_step& s) {
    // Runs in three parts: step 1 asks for a card to discard, step 2 takes in the answer, and step
    // 3, handled by default, reads which card went and turns the Jewel.
    const int P = s.P;
    switch (s.step) {
        case 1:
            a.push_step(s, 3);
            // Cleared before asking, so that step 3 reads -1 when nothing was discarded and can't
            // mistake an earlier discard for this one.
            B_d::now_discarding(-1);
            B_d::selecting_type(0);
            a.selecting_ability(s, false, Ability::entry(-1, P, s.A, 3), 2);
            return true;
        case 2: a.selecting_ability_2(s); return true;
        default: {
            const int discarded = B_d::now_discarding();
            const std::string colour = discarded < 0 ? std::string() : Flow_rows::card_text(discarded, colour_column);
            const int jewel = Ability::check_gem(colour);
            // Only a card of a Jewel's colour can turn the Jewel; grey or an unknown colour leaves it.
            if (colour == "grey" || jewel < 0 || jewel == B_d::gem()[at(P)]) return a.next_play(), true;
            // When a Jewel sprite exists the change goes through it; otherwise the board value is
            // written directly, so the rule also holds with no sprite.
            if (const auto& view = B_d::gem_A[at(P)])
                view->change(jewel);
            else
                B_d::gem()[at(P)] = jewel;
            a.chained_clip("buff", P, jewel_place);
            return true;
        }
    }
}

// 335's count: the acorn troopers among the destroyed.
int dead_acorns() {
    // Counts over the whole destroyed list without looking at the side, so a card that appears
    // there three times counts three times.
    return static_cast<int>(std::count_if(B_d::destroyed_monster().begin(), B_d::destroyed_monster().end(),
                                          [](const Destroyed_entry& e) { return e.card_number == 233; }));
}

// ---- 317: the monsters in hand become random spells --------------------------------------------------

bool hand_has_monster(int P) {
    // Empty slots in the hand are passed over, and an empty hand gives false.
    return std::any_of(hand_of(P).begin(), hand_of(P).end(), [](const auto& c) { return c && c->type == "monster"; });
}

// Works from a list of ids taken up front and finds each card's slot again by id, so it doesn't
// lean on slot numbers while cards change.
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
        // A random spell is drawn for monsters only, after the type test. Moving the draw above
        // that test would use up extra random numbers and change later results.
        const int spell = a.choose_random(4);
        card.change_card_with_effect(spell, P != B_d::player());
    }
    // This clip doesn't carry the chain; the timed next_play_after below does, which leaves 0.4 s
    // for the cards to change.
    clip(a, "buff", s.a(0), avatar_place, false);
    a.next_play_after(0.4);
}

// ---- choose one (340, 346): offer, lay out, ask, mark the pick, then learn its first skill -------

bool offer_choice(Ability& a, Ability_step& s) {
    // The second argument picks between the two offers: 0 for ability 340, 1 for 346.
    a.choice_ability(s, s.num == 340 ? 0 : 1);
    return true;
}

// choice_steps returns true while it is still handling the choice; the code after it runs once the
// pick is settled and A[3] holds the chosen card's number.
bool learn_choice(Ability& a, Ability_step& s) {
    // Only an offered card can be learned from (choice_steps has made the pick one).
    if (choice_steps(a, s)) return true;
    const Value& row = Board_env::card_row(s.a(3));
    // The tests lean on each other from left to right: the row must be an array before its size
    // counts, long enough before the skills column is read, and that list non-empty before its
    // first entry is.
    const bool readable = arg_is_int(s, 3) && row.is_array() && row.size() > card_column::skills &&
                          row[card_column::skills].is_array() && !row[card_column::skills].empty() &&
                          row[card_column::skills][0].is_number_integer();
    if (!readable) return a.next_play(), true;
    push_settle(a, s);
    if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
        // The learned skill goes in and the offering skill (469 for 340, 480 for 346) comes out,
        // so the unit keeps what it chose in place of the choice itself.
        self->default_skill.push_back(row[card_column::skills][0].get<int>());
        remove_first(self->default_skill, s.num == 340 ? 469 : 480);
    }
    // Played even when the unit has left its cell, because this clip is what moves the chain on.
    a.chained_clip("buff", s.a(0), s.a(1));
    return true;
}

// ---- traps: pushed by the attack and card-play rules, one copy of the trap skill spent per run ---

// 348 and 349: the trap's side's enemy avatar.
bool avatar_trap(Ability& a, Ability_step& s) {
    // A[0] and A[1] point at the trap. If it is already gone there is no skill to spend, but the
    // clip on the opposing avatar still runs and carries the chain.
    if (Monster_sprite* trap = monster_at(s.a(0), s.a(1))) remove_first(trap->default_skill, s.num == 348 ? 482 : 483);
    push_settle(a, s);
    a.chained_clip("debuff", 1 - s.a(0), avatar_place);
    return true;
}

// ---- summons without an opening (357, 362): one step that answers its dry run by the free cells --

bool summon_on_free(Ability& a, Ability_step& s) {
    // Serves as the whole ability: it is registered for every step and has no separate effect, so
    // the dry-run answer and the real summon both come from here.
    const std::vector<int> cells = empty_cells(s.P);
    // The dry run must leave before any random draw or queued summon, since it only asks whether
    // the ability would do something.
    if (B_d::wait_check()) return B_d::need_wait(!cells.empty()), true;
    if (cells.empty()) return a.next_play(), true;
    if (s.num == 357) {
        a.effect_array = Value::array();
        for (const int c : cells) a.effect_array.push_back(c);
        // 357 fills one free cell at random: with cells 0, 2 and 3 free, a draw of 1 picks cell 2.
        // 362 below queues a summon for each free cell, and one summon_monster call then handles
        // the queue.
        summon_on(a, 374, s.P, cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))]);
    } else {
        for (const int c : cells) summon_on(a, 377, s.P, c);
    }
    a.summon_monster();
    return true;
}

// 350 gives the owner a soul, 351 the other side.
int soul_gainer(const Ability_step& s) { return s.num == 350 ? s.P : 1 - s.P; }

// This opening test is what holds the limit, as gain_soul adds without looking: at 2 souls it
// opens and the count becomes 3, at 3 it doesn't open.
bool soul_room(Ability&, Ability_step& s) { return B_d::soul_now()[at(soul_gainer(s))] <= 2; }

bool gain_soul(Ability& a, Ability_step& s) {
    const int gainer = soul_gainer(s);
    ++B_d::soul_now()[at(gainer)];
    // Called after the count has changed, so that it works from the new number.
    B_d::change_soul();
    a.chained_clip("buff", gainer, avatar_place);
    return true;
}

// 320 and 324: every own monster gets a lasting skill (320) or the souls as a stat change (324).
bool soul_or_armour(Ability&, Ability_step& s) { return s.num == 320 || B_d::soul_now()[at(s.P)] != 0; }

// Walks the source's side and marks each monster found. The clip on the source's own cell carries
// the chain and the others are decoration.
bool strengthen_side(Ability& a, Ability_step& s) {
    const int side = s.a(0);
    const int cell = s.a(1);
    const int P = s.P;
    // Copied before the loop because 324 spends the souls at the end: with 3 souls each monster
    // gets +3/+3, and then the count drops to 0.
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
        // The souls are spent even if no monster was standing to receive them.
        B_d::soul_now()[at(P)] = 0;
        B_d::change_soul();
    }
    // Without the source no clip carries the chain.
    if (!monster_at(side, cell)) a.next_play();
    return true;
}

// A row holds the ability number, its opening and, for most, the effect that runs after it. An
// effect has to pass the chain on once on each path, by a chained clip, next_play or a call such
// as summon_monster or damage: with none the play stalls, with two it runs ahead. Conditions given
// to an opening may also be asked in a dry run.
constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {332, statics(), [](Ability&, Ability_step& s) {
         // The armour is given only while the other side is the mover, so the avatar has it on the
         // opponent's turn and not on its own. No chain call follows, since statics don't run as
         // part of the chain.
         if (Player_sprite* avatar = B_d::avatar(s.a(0)); avatar && B_d::mover() != s.a(0))
             avatar->skill.push_back(unit_skill::armour);
         return true;
     }},
    {333, statics(), [](Ability&, Ability_step& s) {
         if (Player_sprite* avatar = B_d::avatar(s.a(0))) avatar->skill.push_back(461);
         return true;
     }},
    {336, statics(), [](Ability&, Ability_step& s) {
         if (Player_sprite* avatar = B_d::avatar(s.a(0))) avatar->skill.push_back(unit_skill::invincible);
         return true;
     }},
    {343, statics(), [](Ability&, Ability_step&) {
         // Walks the list by reference and raises each entry, so both sides gain spell power, not
         // just the owner.
         for (int& power : B_d::spell_power()) ++power;
         return true;
     }},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {325, targeted(8), [](Ability& a, Ability_step& s) { return strike_steps(a, s, 2, s.a(2), s.a(3), 1); }},
    {344, targeted(43), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // The target is only marked here, by its field number; this code doesn't take it off the
         // board. If it has already left, nothing is marked and the clip still carries the chain.
         if (const Monster_sprite* target = monster_at(s.a(2), s.a(3))) a.vanish_array.push_back(target->total_field_number);
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    // Opens without a clip: the chain goes on at once after the target pattern.
    {355, opened_by([](Ability& a, Ability_step& s) {
         // Step 0 asks for the target and the next step takes in the answer. Both calls must be
         // given the same target pattern and source, or the answer would be read against a
         // different question.
         if (s.step == 0)
             a.target_ability(s, false, 3, self_of(s), 0, true);
         else
             a.target_ability_2(s, false, 3, self_of(s));
         return true;
     }, 2),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* m = monster_at(s.a(2), s.a(3))) m->default_skill.push_back(unit_skill::brainwash);
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    {356, targeted(44), [](Ability& a, Ability_step& s) {
         const int ts = s.a(2);
         const int tc = s.a(3);
         // The first pass plays the clip and returns; the work below waits for the next pass. The
         // field can change in between, which is why the target is looked up again afterwards.
         if (clip_first(a, s, 2, "buff", ts, tc)) return true;
         // The copy needs its model and the facing cell still free.
         const Monster_sprite* target = monster_at(ts, tc);
         if (!target || unit_at(1 - ts, facing_of(tc))) return a.next_play(), true;
         // The copy takes the target's card number and goes to the other side, in the cell
         // opposite: a target on side 1 gives a copy on side 0. It comes with skill 474 and the
         // target's own position.
         a.summon_array.push_back(Value::array({target->card_number, 1 - ts, facing_of(tc), false,
                                                Value::array({474}), Value::array({ts, tc}), true}));
         a.summon_monster();
         return true;
     }},
    {361, targeted(8), [](Ability& a, Ability_step& s) {
         add_status(s.a(2), s.a(3), 1, 1);
         push_settle(a, s);
         a.chained_clip("buff", s.a(2), s.a(3));
         return true;
     }},

    // ---- choose one, traps, summons without an opening
    {340, opened_by(offer_choice), learn_choice},
    {346, opened_by(offer_choice), learn_choice},
    {341, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Attacker and trap both receive 474, and each is looked up separately, so one having
         // left doesn't stop the other from being marked.
         if (Monster_sprite* attacker = monster_at(s.a(2), s.a(3))) attacker->default_skill.push_back(474);
         if (Monster_sprite* trap = monster_at(s.a(0), s.a(1))) {
             trap->default_skill.push_back(474);
             // The trap loses one copy of each of the three skills it has; those it lacks are
             // simply ignored.
             for (const int id : {470, 471, 472}) remove_first(trap->default_skill, id);
         }
         a.chained_clip("debuff", s.a(2), s.a(3));
         return true;
     }},
    {347, trigger(), [](Ability& a, Ability_step& s) {
         // P is the attacker's side here: its cards cost more for the rest of its turn.
         if (Monster_sprite* trap = monster_at(s.a(0), s.a(1))) remove_first(trap->default_skill, 481);
         // The 0 makes this mark end with the current turn, where other rows pass lasting_turns
         // for one that stays.
         if (Player_sprite* avatar = B_d::avatar(s.P)) avatar->enchant_skill.push_back({485, 0});
         push_settle(a, s);
         a.chained_clip("debuff", s.P, avatar_place);
         return true;
     }},
    {348, trigger(), avatar_trap},
    {349, trigger(), avatar_trap},
    {357, opened_by(summon_on_free, every_step)},
    {362, opened_by(summon_on_free, every_step)},

    // ---- the abilities with a trigger or death opening
    {313, death(), [](Ability& a, Ability_step& s) {
         // The skill is put on the avatar, so it doesn't depend on the unit that has just died.
         if (Player_sprite* avatar = B_d::avatar(s.P)) avatar->enchant_skill.push_back({384, lasting_turns});
         a.chained_clip("buff", s.a(0), avatar_place);
         return true;
     }},
    {316, death([](Ability&, Ability_step& s) { return any_monster(1 - s.P); }), [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.P;
         push_settle(a, s);
         a.effect_array = Value::array();
         // The cells are gathered again instead of trusting the opening, because the monsters may
         // have gone since. With monsters in cells 1 and 4 the list is [1, 4], and a draw of 1
         // strengthens cell 4.
         for (int c = 0; c <= last_cell; ++c)
             if (monster_at(enemy, c)) a.effect_array.push_back(c);
         if (a.effect_array.empty()) return a.next_play(), true;
         const int c = a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))].get<int>();
         add_status(enemy, c, 2, 2);
         a.chained_clip("buff", enemy, c);
         return true;
     }},
    {318, trigger([](Ability&, Ability_step& s) { return !unit_at(1 - s.P, facing_of(s.a(1))); }), [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.P;
         // The opening asked the same thing, but the cell may have been filled since. unit_at is
         // used so that any unit there blocks the summon.
         if (unit_at(enemy, facing_of(s.a(1)))) return a.next_play(), true;
         summon_on(a, 350, enemy, facing_of(s.a(1)));
         a.summon_monster();
         return true;
     }},
    {321, death(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         // Raise, cap, then refresh: the cap has to come before change_mana so that a value over
         // the limit isn't passed on.
         ++B_d::static_mana()[at(P)];
         cap_static_mana(P);
         B_d::change_mana();
         push_settle(a, s);
         a.chained_clip("buff", P, avatar_place);
         return true;
     }},
    // The hand's cards cost 1 less from the opening on.
    {322, opened_by([](Ability& a, Ability_step& s) {
         // The empty hand and the dry run are both dealt with before the loop; otherwise merely
         // asking would already make the cards cheaper.
         if (!guard(a, !hand_of(s.P).empty())) return true;
         if (B_d::wait_check()) return B_d::need_wait(true), true;
         for (const auto& card : hand_of(s.P)) card->cost_change_default.push_back(cost_down);
         a.trigger_ability(s, hue_dash);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         // The discount was applied in the opening, so all that is left is to settle and move on.
         push_settle(a, s);
         a.next_play();
         return true;
     }},
    {329, death(), poison_cells},
    {334, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         add_status(s.a(0), s.a(1), 2, 2);
         a.next_play();
         return true;
     }},
    {335, trigger([](Ability&, Ability_step&) { return dead_acorns() > 0; }), [](Ability& a, Ability_step& s) {
         // Counted again at this point, so deaths listed after the opening are included: 3
         // troopers give +6/+6.
         const int acorns = dead_acorns();
         change_clip(a, s, s.a(0), s.a(1), 2 * acorns, 2 * acorns);
         return true;
     }},
    {337, death(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Sets the losing flag for the unit's own side; ending the game is not done here.
         B_d::player_lose()[at(s.a(0))] = true;
         a.chained_clip("debuff", s.a(0), avatar_place);
         return true;
     }},
    {338, trigger(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         // Step 1 marks the unit to vanish and queues step 2, which summons card 17 into the same
         // cell. The settle has to clear that cell first, or step 2 finds it taken and passes
         // without summoning.
         if (s.step == 1) {
             if (const Monster_sprite* self = monster_at(side, cell)) a.vanish_array.push_back(self->total_field_number);
             a.push_step(s, 2);
             push_settle(a, s);
             a.next_play();
             return true;
         }
         if (unit_at(side, cell)) return a.next_play(), true;
         summon_on(a, 17, side, cell);
         a.summon_monster();
         return true;
     }},
    {342, trigger(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Goes through death_array, unlike 338 and 344, which put their unit in vanish_array.
         if (const Monster_sprite* self = monster_at(s.a(0), s.a(1))) a.death_array.push_back(self->total_field_number);
         a.next_play();
         return true;
     }},
    {350, trigger(soul_room), gain_soul},
    {351, trigger(soul_room), gain_soul},
    {353, trigger([](Ability&, Ability_step& s) { return !hand_of(1 - s.P).empty(); }), [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.P;
         push_settle(a, s);
         // Picks by card id and then looks up the slot, since the position in this list need not
         // match the position in the hand. A card no longer found gets no mark, but the clip still
         // plays.
         a.effect_array = Value::array();
         for (const int id : Ability::sorted_hand_ids(enemy)) a.effect_array.push_back(id);
         if (a.effect_array.empty()) return a.next_play(), true;
         const int id = a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))].get<int>();
         const int slot = B_d::detect_hand_card(id, enemy);
         if (slot >= 0) hand_of(enemy)[static_cast<std::size_t>(slot)]->cost_change_default.push_back(cost_up);
         a.chained_clip("debuff", enemy, avatar_place);
         return true;
     }},
    // The candidates are the enemies standing when it fired.
    {354, death([](Ability& a, Ability_step& s) {
         Value ids = Value::array();
         for (int c = 0; c <= last_cell; ++c)
             if (const Monster_sprite* m = monster_at(1 - s.P, c)) ids.push_back(m->total_field_number);
         if (ids.empty()) return false;
         // Stored on the real run only, so a dry run doesn't overwrite the list another ability
         // may be using.
         if (!B_d::wait_check()) a.effect_array = ids;
         return true;
     }),
     [](Ability& a, Ability_step&) {
         // Chooses from the field numbers saved by the opening, so a monster that arrived later
         // can't be picked even if it stands in a listed cell.
         if (!a.effect_array.is_array() || a.effect_array.empty()) return a.next_play(), true;
         a.bounce_array.push_back(
             Value::array({a.effect_array[static_cast<std::size_t>(a.next_int(static_cast<int>(a.effect_array.size())))]}));
         a.enemy_bounce();
         return true;
     }},
    {358, trigger(), [](Ability& a, Ability_step& s) {
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) {
             // Both go on default_skill, with no turn count attached, unlike the enchant_skill
             // entries elsewhere.
             self->default_skill.push_back(unit_skill::haste);
             self->default_skill.push_back(496);
         }
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {359, trigger(), [](Ability& a, Ability_step& s) {
         const Monster_sprite* self = monster_at(s.a(0), s.a(1));
         if (!self) return a.next_play(), true;
         // bounce_array takes lists of field numbers, so even a single unit is wrapped in its own
         // list. Here the unit sends itself back, through the same call that 354 uses for an
         // enemy.
         a.bounce_array.push_back(Value::array({self->total_field_number}));
         a.enemy_bounce();
         return true;
     }},
    {363, trigger(), [](Ability& a, Ability_step& s) {
         a.change_monster(s.a(0), s.a(1), 376);
         return true;
     }},

    // ---- the abilities with a cip opening
    {314, cip([](Ability&, Ability_step& s) {
         // The source skips its own cell, as it would otherwise count as company. An opposing
         // monster is required as well.
         bool alone = true;
         for (int c = 0; c <= last_cell; ++c)
             if (c != s.a(1) && monster_at(s.a(0), c)) alone = false;
         return any_monster(1 - s.a(0)) && alone;
     }),
     [](Ability& a, Ability_step& s) {
         taunt_with(s.a(0), s.a(1), 1, 0);
         push_settle(a, s);
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    // The last spell card used rides in A[3].
    {315, cip([](Ability&, Ability_step& s) {
         bool any = false;
         // The loop goes on after a hit, so later spells overwrite A[3]: spell 12, a monster, then
         // spell 31 leaves 31. Stopping early would return the first spell instead.
         for (const int card : B_d::used_card())
             if (Flow_rows::card_text(card, card_column::type) == "spell") {
                 set_arg(s, 3, card);
                 any = true;
             }
         return any;
     }, hue_jewel),
     [](Ability& a, Ability_step& s) {
         // A[3] is filled by the opening; if it holds no number there is no card to add and the
         // chain moves on.
         if (!arg_is_int(s, 3)) return a.next_play(), true;
         B_d::add_card_A()[at(s.P)].push_back(Value::array({s.a(3)}));
         a.add_card();
         return true;
     }},
    {317, cip([](Ability&, Ability_step& s) { return Ability::deck_tyohuku_check(s.P) && hand_has_monster(s.P); }),
     [](Ability& a, Ability_step& s) {
         monsters_to_spells(a, s);
         return true;
     }},
    {319, cip([](Ability&, Ability_step& s) {
         // One yellow card stops the ability; an empty hand has none, so it opens.
         return std::none_of(hand_of(s.P).begin(), hand_of(s.P).end(), [](const auto& c) { return c && c->color == "yellow"; });
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         // The range takes in the avatar as well as the monster cells, and the source itself is
         // left out. The avatar's clip carries the chain, so the check after the loop moves on by
         // hand when there is no avatar.
         for (int p = 0; p <= avatar_place; ++p) {
             if (p == s.a(1)) continue;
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
     }},
    {320, cip(soul_or_armour), strengthen_side},
    {323, cip([](Ability&, Ability_step& s) { return !B_d::deck()[at(s.P)].empty(); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         a.open_top_mine(s.P);
         return true;
     }},
    {324, cip(soul_or_armour), strengthen_side},
    {326, cip([](Ability&, Ability_step& s) {
         const int jewel = B_d::gem()[at(s.P)];
         const auto& deck = B_d::deck()[at(s.P)];
         // An empty deck passes this test too, since it holds no card of the Jewel's colour.
         return std::none_of(deck.begin(), deck.end(), [jewel](int card) {
             return Ability::check_gem(Flow_rows::card_text(card, colour_column)) == jewel;
         });
     }),
     [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Player_sprite* avatar = B_d::avatar(s.a(0))) {
             // Both marks are given 0 turns, as in 347, so they don't stay like the lasting ones.
             avatar->enchant_skill.push_back({451, 0});
             avatar->enchant_skill.push_back({217, 0});
         }
         a.chained_clip("buff", s.a(0), avatar_place);
         return true;
     }},
    {327, cip([](Ability&, Ability_step& s) { return any_empty_cell(s.P) && !B_d::deck()[at(1 - s.P)].empty(); }),
     [](Ability& a, Ability_step& s) {
         // The opening has made sure of a free own cell and a card in the enemy deck; the cell
         // passed here is the source's, not the free one.
         a.open_top_enemy(s.a(1), s.P);
         return true;
     }},
    {328, cip(nullptr, hue_jewel), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1))) self->enchant_skill.push_back({unit_skill::last_stand, lasting_turns});
         a.chained_clip("buff", s.a(0), s.a(1));
         return true;
     }},
    {330, cip(), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // Jewel number 2 doubles the damage from 1 to 2. Monsters on both sides are queued,
             // the source included, and the hits are dealt together in step 2 by damage().
             const int amount = B_d::gem()[at(s.P)] == 2 ? 2 : 1;
             for (int sd = 0; sd < 2; ++sd)
                 for (int c = 0; c <= last_cell; ++c)
                     if (monster_at(sd, c)) queue_damage(a, amount, sd, c);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {331, cip([](Ability&, Ability_step& s) { return !hand_of(s.P).empty(); }), discard_colour},
    {339, cip([](Ability&, Ability_step&) {
         bool any = false;
         // One card in either hand or either deck is enough; the ability stays shut only when all
         // four are empty.
         for (int sd = 0; sd < 2; ++sd) any = any || !hand_of(sd).empty() || !B_d::deck()[at(sd)].empty();
         return any;
     }),
     [](Ability& a, Ability_step&) {
         a.all_deck_back_from_hand();
         return true;
     }},
    {345, cip([](Ability&, Ability_step& s) { return !hand_of(s.P).empty(); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // Marks the cards held at this moment; cards drawn later don't get the bonus.
         for (const auto& card : hand_of(s.P)) card->buff_A.push_back(Value::array({false, 1, 1}));
         a.chained_clip("buff", s.a(0), avatar_place);
         return true;
     }},
    {352, cip(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         for (int sd = 0; sd < 2; ++sd)
             for (const auto& card : hand_of(sd)) card->cost_change_default.push_back(cost_up);
         // Both avatars show the clip, but only the one on side 0 carries the chain.
         a.chained_clip("debuff", 0, avatar_place);
         clip(a, "debuff", 1, avatar_place, false);
         return true;
     }},
    {360, cip([](Ability&, Ability_step& s) {
         const auto& deck = B_d::deck()[at(s.P)];
         // Needs both a free cell and at least one monster card in the deck, so a deck of spells
         // alone doesn't open it.
         return any_empty_cell(s.P) && std::any_of(deck.begin(), deck.end(), [](int c) { return Flow_rows::is_monster_card(c); });
     }),
     [](Ability& a, Ability_step& s) {
         a.open_top_arakune(s.a(1), s.P);
         return true;
     }},
};

}  // namespace

// Dispatch and number list are built from the same table, so a new row is picked up by both
// without a second list to keep in step.
bool skills_313_363_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_313_363_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
