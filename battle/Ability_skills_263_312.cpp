// Skill abilities 263 to 312, one row each: the opening and the effect steps over the shared skill
// shapes. 267 and 278 have no row and fall through to the dispatcher, which continues the chain.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "battle/Ability_skill_shapes.h"
#include "battle/Ability_rows.h"
#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

// Costs are changed by appending codes to a card's list, one code per point. Three cost_up entries
// make a card 3 dearer (307), and one cost_down makes it 1 cheaper (312).
constexpr int cost_up = 50;           // hand-card cost codes
constexpr int cost_down = 51;
constexpr int mud_doll = 225;         // fills the enemy's empty cells (272)
constexpr int ash_phoenix = 230;      // rises where the dashing unit stood (285)
constexpr int acorn_trooper = 233;    // its death powers up 290
constexpr int imp = 252;              // three of them come into the hand (303)
constexpr int iron_coffin = 255;      // goes to the enemy's hand, 3 dearer (307)
constexpr int stone_statue = 213;     // destroyed wherever it stands (311)
constexpr int dearer_force = 327;     // avatar skill: that side's Jewel cost is 2 higher
// One number serves three uses in row 277: the smallest hand that opens it, the starting value of
// the discard counter and the size of the capacity rise. Changing it moves all three together.
constexpr int discards_277 = 4;       // 277's discards before the capacity rise
constexpr int movable_275 = 13;       // target type: another monster with an empty cell beside it
constexpr int beside_275 = 10;        // target type: an empty cell beside a unit, on its side

// Masking with 1 keeps the result at 0 or 1 whatever side comes in, so it can index the
// two-element side arrays without a range check.
std::size_t side_index(int side) { return static_cast<std::size_t>(side & 1); }

// Cells of `side` holding a monster, ascending, without `except`.
std::vector<int> occupied_cells(int side, int except = -1) {
    // The result depends only on the board, so a random index drawn into it names the same cell on
    // every device that draws the same number. The default except of -1 matches no cell, as cells
    // start at 0.
    std::vector<int> out;
    for (int c = 0; c <= last_cell; ++c)
        if (c != except && monster_at(side, c)) out.push_back(c);
    return out;
}

// Counts slots, empty pointers included, while the loops over a hand skip those. A loop can
// therefore touch fewer cards than this number.
std::size_t hand_size(int side) { return B_d::hand_A[side_index(side)].size(); }

// A clip on a side's deck; the chained one carries the chain as any first chained clip does.
void deck_clip(Ability& a, const std::string& name, int side, bool chained) {
    // Without an effect object there is nothing to draw at the deck, so an unchained clip is
    // dropped. A chained one must still be passed on, at the avatar's place, because the chain
    // continues through it.
    if (!a.effect) {
        if (chained) a.chained_clip(name, side, avatar_place);
        return;
    }
    const auto& at = a.deck_place_A[side_index(side)];
    a.effect->make(name, at[0], at[1], 2, chained);
}

// Settle, a lasting change on the source, a chained buff there.
void buff_source(Ability& a, const Ability_step& s, int attack, int health) {
    change_clip(a, s, s.a(0), s.a(1), attack, health);
}

// Settle, the avatar of `side` gains attack (the settle leaves an avatar's attack alone), a
// chained buff there.
void arm_avatar(Ability& a, const Ability_step& s, int side, int amount) {
    // A missing avatar gains nothing, but the settle is still pushed and the clip still chained,
    // so the chain goes on in both cases.
    push_settle(a, s);
    if (Player_sprite* p = B_d::avatar(side)) p->attack += amount;
    a.chained_clip("buff", side, avatar_place);
}

// Returns the monster on (side, cell) to its owner's hand with its printed cost.
void bounce_unit(Ability& a, int side, int cell) { bounce_or_go_on(a, monster_at(side, cell)); }

// The distinct colours of a hand, grey cards not counted.
std::set<std::string> hand_colours(int side) {
    // The set drops repeats, so its size is the number of different colours: red, red, blue and
    // grey give 2. It also iterates in sorted order, independent of the order of the cards in the
    // hand.
    std::set<std::string> colours;
    for (const auto& c : B_d::hand_A[side_index(side)])
        if (c && c->color != "grey") colours.insert(c->color);
    return colours;
}

bool taunt_anywhere() {
    return any_board_monster([](const Monster_sprite&, int sd, int c) { return Ability::check_skill(sd, c, unit_skill::taunt); });
}

bool card_on_board(int card) {
    return any_board_monster([card](const Monster_sprite& m, int, int) { return m.card_number == card; });
}

// Spell cards of a hand by instance id, in hand order.
std::vector<int> spell_ids(int side) {
    // Instance ids keep two copies of the same spell apart, which a card number could not do. Row
    // 287 relies on this to find one particular card again later.
    std::vector<int> out;
    for (const auto& c : B_d::hand_A[side_index(side)])
        if (c && c->type == "spell") out.push_back(c->total_card_number);
    return out;
}

// The mover's capacity plus static mana.
int mover_mana_total() {
    // Both parts count towards the limit that row 286 compares with mana_cap, so the sum is
    // computed in one place for its opening and its effect.
    const std::size_t i = side_index(B_d::mover());
    return B_d::mana_max()[i] + B_d::static_mana()[i];
}

// ---- the rows ------------------------------------------------------------------------------------

constexpr Ability_row rows[] = {
    // ---- statics: only the settle runs them
    {265, statics(), [](Ability&, Ability_step&) {
         // Both avatars receive the skill, the one on the source's own side included.
         for (int sd = 0; sd < 2; ++sd)
             if (Player_sprite* p = B_d::avatar(sd)) p->skill.push_back(dearer_force);
         return true;
     }},
    {273, statics(), [](Ability&, Ability_step& s) {
         // A source in cell 1 gets nothing; in another board cell it gains 2 attack.
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1)); self && s.a(1) != 1) self->attack += 2;
         return true;
     }},
    {280, statics(), [](Ability&, Ability_step& s) {
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1)); self && self->damage > 0) self->attack += 3;
         return true;
     }},
    {283, statics(), [](Ability&, Ability_step& s) {
         // The loop only sets a flag, so the bonus is a flat 3: one damaged enemy monster and
         // three damaged ones give the same attack.
         bool hurt = false;
         for (int c = 0; c <= last_cell; ++c)
             if (const Monster_sprite* m = monster_at(1 - s.a(0), c); m && m->damage > 0) hurt = true;
         if (Monster_sprite* self = monster_at(s.a(0), s.a(1)); self && hurt) self->attack += 3;
         return true;
     }},

    // ---- stat changes on the source
    {269, trigger(), change_source<2, 0>},
    {310, trigger(), change_source<3, 0>},

    // ---- targeted abilities: the effect on the target (A[2], A[3]) from step 2 on
    {300, targeted(34), [](Ability& a, Ability_step& s) {
         // While clip_first returns true this call has done its work by starting the clip. The
         // bounce runs on a later step, reading the same target from A[2] and A[3].
         if (clip_first(a, s, 2, "buff", s.a(2), s.a(3))) return true;
         bounce_unit(a, s.a(2), s.a(3));
         return true;
     }},
    {305, targeted(34), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         if (Monster_sprite* target = monster_at(s.a(2), s.a(3))) {
             // Attack is set to the life that remains: health 5 with damage 2 gives a base attack
             // of 3. The attack parts of the enchantments are then zeroed, so earlier buffs do not
             // come on top of the new value.
             target->attack_default = target->health - target->damage;
             for (Enchant_status& e : target->enchant_status) e.attack = 0;
         }
         a.chained_clip("buff", s.a(2), s.a(3));
         return true;
     }},

    // ---- the abilities that change values, cards or the board directly
    {263, trigger(), [](Ability& a, Ability_step& s) {
         buff_source(a, s, 1, 1);
         return true;
     }},
    {264, death(), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         // The early return keeps the attack gain and the damage out of the clip step, so each is
         // applied once, on the step after it.
         if (clip_first(a, s, 1, "debuff", P, avatar_place)) return true;
         if (Player_sprite* p = B_d::avatar(P)) p->attack += 3;
         queue_damage(a, 3, P, avatar_place);
         a.damage();
         return true;
     }},
    {268, cip(), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         for (int sd = 0; sd < 2; ++sd)
             for (int p = 0; p <= avatar_place; ++p) {
                 Field_sprite* u = unit_at(sd, p);
                 if (!u) continue;
                 // What is lost stays lost: the remaining life becomes the unit's full health.
                 if (p == avatar_place) {
                     u->health -= u->damage;
                 } else {
                     // Health here already includes the enchantments, so their health parts are
                     // cleared below or they would count twice. A monster at health 7, 2 of it
                     // from an enchantment, with damage 3 gets a base of 4, no enchanted health
                     // and no damage.
                     u->health_default = u->health - u->damage;
                     for (Enchant_status& e : u->enchant_status) e.health = 0;
                 }
                 // Cleared after both branches have subtracted it; resetting it earlier would give
                 // the lost life back.
                 u->damage = 0;
                 // Exactly one clip of the sweep may carry the chain, and the avatar of side 0 is
                 // the one chosen. The others just play beside it.
                 clip(a, "debuff", sd, p, sd == 0 && p == avatar_place);
             }
         // With no avatar on side 0 no chained clip was started, so the chain has to be moved on
         // by hand.
         if (!unit_at(0, avatar_place)) a.next_play();
         return true;
     }},
    {270, trigger(), [](Ability& a, Ability_step& s) {
         a.open_top(s.P, 0);
         return true;
     }},
    // The discard counter lives in the scratch list while the discards and their triggers run.
    {277, cip([](Ability& a, Ability_step& s) {
         const bool enough = hand_size(s.P) >= static_cast<std::size_t>(discards_277);
         // The counter is written only when the row really opens. A dry run must leave the shared
         // scratch list alone, since another ability may be using it.
         if (enough && !B_d::wait_check()) a.effect_array = Value::array({discards_277});
         return enough;
     }),
     [](Ability& a, Ability_step& s) {
         const int P = s.P;
         // Step 2 handles the card that was picked; the other step of this row is the counting one
         // below.
         if (s.step == 2) return a.selecting_ability_2(s), true;
         // When another ability has overwritten the counter the discarding ends there.
         const Value& counter = a.effect_array;
         if (!counter.is_array() || counter.empty() || !counter[0].is_number_integer()) {
             battle_log("ability 277 lost its discard counter; it ends");
             a.next_play();
             return true;
         }
         // The count falls before it is tested. From 4, the passes give 3, 2, 1 and 0, each asking
         // for a discard, and the fifth gives -1 and goes on to the capacity rise: four discards
         // in all.
         const int left = counter[0].get<int>() - 1;
         a.effect_array = Value::array({left});
         if (left >= 0) {
             B_d::selecting_type(0);
             // The entry handed over names 277 at step 1 again, which brings control back to the
             // counter once the discard and its triggers are through.
             a.selecting_ability(s, false, Ability::entry(277, P, s.A, 1), 2);
             return true;
         }
         const std::size_t i = side_index(P);
         // The rise stops at mana_cap, so a side within 3 of the cap gains less than 4. Static
         // mana is capped afterwards because it has to be measured against the new capacity.
         B_d::mana_max()[i] = std::min(mana_cap, B_d::mana_max()[i] + discards_277);
         cap_static_mana(P);
         B_d::change_mana();
         push_settle(a, s);
         a.chained_clip("buff", P, avatar_place);
         return true;
     }},
    {279, cip([](Ability&, Ability_step&) { return taunt_anywhere(); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         // The first clip carries the chain and the later ones play beside it. If the flag is
         // still set after the loop, no taunt was left by the time the effect ran and the chain is
         // moved on directly.
         bool first = true;
         for (int sd = 0; sd < 2; ++sd)
             for (int c = 0; c <= last_cell; ++c) {
                 Monster_sprite* m = monster_at(sd, c);
                 if (!m || !Ability::check_skill(sd, c, unit_skill::taunt)) continue;
                 // The sprite's taunt look and the skill itself are held separately, so both have
                 // to be removed for each monster.
                 m->untauntize();
                 Ability::delete_skill(sd, c, unit_skill::taunt);
                 clip(a, "debuff", sd, c, first);
                 first = false;
             }
         if (first) a.next_play();
         return true;
     }},
    {282, cip([](Ability&, Ability_step& s) { return monster_count(1 - s.a(0)) - monster_count(s.a(0)) == 2; }),
     [](Ability& a, Ability_step& s) {
         // The opening wants a difference of exactly two monsters: 3 against 1 opens, 3 against 0
         // does not. No clip is started here, so the row ends with next_play.
         taunt_with(s.a(0), s.a(1), 3, 3);
         push_settle(a, s);
         a.next_play();
         return true;
     }},
    {284, cip([](Ability&, Ability_step&) { return Ability::check_target(false, 31).count >= 2; }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         push_settle(a, s);
         // Counts the monsters that lost 1/1, on both sides, and the source gains that much: three
         // others weakened give it +3/+3.
         int weakened = 0;
         for (int sd = 0; sd < 2; ++sd)
             for (int c = 0; c <= last_cell; ++c) {
                 // Side and cell are compared together, because the same cell number exists on the
                 // other side and that monster must be weakened too.
                 if ((sd == side && c == cell) || !monster_at(sd, c)) continue;
                 add_status(sd, c, -1, -1);
                 clip(a, "debuff", sd, c, false);
                 ++weakened;
             }
         add_status(side, cell, weakened, weakened);
         a.chained_clip("buff", side, cell);
         return true;
     }},
    {286, trigger([](Ability&, Ability_step&) { return mover_mana_total() <= mana_cap - 1; }), [](Ability& a, Ability_step&) {
         const int mover = B_d::mover();
         // Computed afresh, since the mana may have changed after the opening. At two below the
         // cap the gain is 2, at one below it is 1, and at the cap nothing is added, so the total
         // does not pass mana_cap.
         const int total = mover_mana_total();
         if (total < mana_cap) B_d::static_mana()[side_index(mover)] += total == mana_cap - 1 ? 1 : 2;
         B_d::change_mana();
         a.chained_clip("buff", mover, avatar_place);
         return true;
     }},
    // The spell cards of the hand are kept at the opening.
    {287, trigger([](Ability& a, Ability_step& s) {
         const std::vector<int> ids = spell_ids(s.a(0));
         // A dry run answers whether there is a spell but leaves the scratch list untouched. In
         // the real opening the list is rebuilt from empty, so no ids from an earlier ability
         // remain in it.
         if (!B_d::wait_check()) {
             a.effect_array = Value::array();
             for (const int id : ids) a.effect_array.push_back(id);
         }
         return !ids.empty();
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         push_settle(a, s);
         // The ids kept at the opening, as long as they are still spells in that hand.
         std::vector<int> ids;
         // The hand is read again because cards can leave it between the opening and this step. A
         // spell that arrived since then is not in the kept list and cannot be chosen.
         const std::vector<int> spells = spell_ids(side);
         if (a.effect_array.is_array())
             for (const Value& v : a.effect_array)
                 if (v.is_number_integer() && std::find(spells.begin(), spells.end(), v.get<int>()) != spells.end())
                     ids.push_back(v.get<int>());
         // Sorting makes the draw below depend on which cards are eligible and not on their order
         // in the hand.
         std::sort(ids.begin(), ids.end());
         if (!ids.empty()) {
             const int id = ids[static_cast<std::size_t>(a.next_int(static_cast<int>(ids.size())))];
             const int slot = B_d::detect_hand_card(id, side);
             // A negative slot means the card was not found, and it must not be used as an index.
             // The clip below is chained even then, so the chain continues without a discount.
             if (slot >= 0) {
                 auto& codes = B_d::hand_A[side_index(side)][static_cast<std::size_t>(slot)]->cost_change_default;
                 codes.push_back(cost_down);
                 codes.push_back(cost_down);
             }
         }
         a.chained_clip("buff", side, avatar_place);
         return true;
     }},
    {288, trigger(), [](Ability& a, Ability_step& s) {
         change_clip(a, s, s.a(2), s.a(3), -1, 0, "debuff");
         return true;
     }},
    {290, cip([](Ability&, Ability_step&) {
         // One destroyed 233 is enough, and further ones add nothing: the gain is a fixed 3/1.
         const auto& destroyed = B_d::destroyed_monster();
         return std::any_of(destroyed.begin(), destroyed.end(),
                            [](const Destroyed_entry& e) { return e.card_number == acorn_trooper; });
     }),
     [](Ability& a, Ability_step& s) {
         buff_source(a, s, 3, 1);
         return true;
     }},
    {291, cip(), [](Ability& a, Ability_step& s) {
         arm_avatar(a, s, s.a(0), 2);
         return true;
     }},
    {293, no_opening(), [](Ability& a, Ability_step& s) {
         // All the work is done at step 0. Other steps return false, which reports them as not
         // handled here.
         if (s.step != 0) return false;
         B_d::static_mana()[side_index(s.P)] += 4;
         // Adding 4 can overshoot the limit, so the cap is applied before change_mana announces
         // the new values.
         cap_static_mana(s.P);
         B_d::change_mana();
         a.chained_clip("buff", s.P, avatar_place);
         return true;
     }},
    {295, cip([](Ability&, Ability_step& s) { return B_d::soul_now()[side_index(s.P)] != 0; }), [](Ability& a, Ability_step& s) {
         const std::size_t i = side_index(s.P);
         // Read before it is reset, as the gain depends on it: 3 souls give +6/+6 and leave 0.
         // Zeroing first would turn the buff into nothing.
         const int soul = B_d::soul_now()[i];
         buff_source(a, s, 2 * soul, 2 * soul);
         B_d::soul_now()[i] = 0;
         B_d::change_soul();
         return true;
     }},
    {301, trigger(), [](Ability& a, Ability_step& s) {
         arm_avatar(a, s, s.a(0), 2);
         return true;
     }},
    {306, cip(), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         // Looked up anew at each step, because the unit can be gone by then, and step 2 replaces
         // the monster on this cell. Later steps must allow for null.
         Monster_sprite* self = monster_at(side, cell);
         if (s.step == 1) {
             const int mana = B_d::check_mana(s.P);
             // The amount is stored in A[3] before it is spent. Step 2 needs it for the random
             // choice, and by then check_mana would no longer return it.
             set_arg(s, 3, mana);
             B_d::use_mana(s.P, mana);
             B_d::change_mana();
             a.push_step(s, 2);
             a.chained_clip("buff", side, cell);
         } else if (s.step == 2) {
             const int card = a.choose_random(5, self ? self->card_number : -1, s.a(3));
             a.push_step(s, 3);
             a.change_monster(side, cell, card);
         } else {
             if (self) {
                 // The taunt has to be looked for before the list is cleared; afterwards nothing
                 // would show that the sprite still needs untauntize.
                 if (std::find(self->default_skill.begin(), self->default_skill.end(), unit_skill::taunt) !=
                     self->default_skill.end())
                     self->untauntize();
                 self->default_skill.clear();
                 self->enchant_skill.clear();
             }
             push_settle(a, s);
             a.next_play();
         }
         return true;
     }},
    {308, cip(), [](Ability& a, Ability_step& s) {
         for (int sd = 0; sd < 2; ++sd) {
             const auto& hand = B_d::hand_A[side_index(sd)];
             for (const auto& card : hand) {
                 if (!card) continue;
                 // Each card is compared with each other copy by pointer, so it does not count
                 // itself. Two copies make each 2 dearer; with three, each finds two others and
                 // becomes 4 dearer.
                 for (const auto& other : hand)
                     if (other && other != card && other->card_number == card->card_number) {
                         card->cost_change_default.push_back(cost_up);
                         card->cost_change_default.push_back(cost_up);
                     }
             }
         }
         push_settle(a, s);
         clip(a, "debuff", 0, avatar_place, false);
         a.chained_clip("debuff", 1, avatar_place);
         return true;
     }},
    // One step: every hand card costs 1 less, when the hand holds one.
    {312, opened_by([](Ability& a, Ability_step& s) {
         const int P = s.P;
         if (s.step != 0) return false;
         // A dry run must report whether the effect would happen without changing a card, so it
         // returns here before any cost code is added.
         if (B_d::wait_check()) return B_d::need_wait(hand_size(P) > 0), true;
         // An empty hand gives no clip and no settle, so the chain is passed on at once.
         if (hand_size(P) == 0) return a.next_play(), true;
         for (const auto& card : B_d::hand_A[side_index(P)])
             if (card) card->cost_change_default.push_back(cost_down);
         push_settle(a, s);
         a.chained_clip("cip", s.a(0), s.a(1));
         return true;
     }, every_step)},

    // ---- damage, deaths and removals
    {266, trigger([](Ability&, Ability_step& s) {
         // The opening needs a monster opposite with attack 4 or less; an empty cell there counts
         // as no.
         const Monster_sprite* faced = monster_at(1 - s.a(0), facing_of(s.a(1)));
         return faced && faced->attack <= 4;
     }, hue_dash),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (clip_first(a, s, 1, "debuff", 1 - side, facing_of(cell))) return true;
         // The entry holds the unit's side and cell and then a second side. Here that is the
         // source's own side, while row 304 gives the side opposite to P.
         B_d::deck_bounce_A().push_back({1 - side, facing_of(cell), side & 1});
         a.deck_bounce();
         return true;
     }},
    {271, death([](Ability&, Ability_step& s) {
         const Monster_sprite* faced = monster_at(1 - s.a(0), facing_of(s.a(1)));
         return faced && faced->doll;
     }),
     [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (clip_first(a, s, 1, "explosion", 1 - side, facing_of(cell))) return true;
         // Queued only after the explosion clip has had its step. The opening has already required
         // a doll in the facing cell.
         queue_damage(a, 3, 1 - side, facing_of(cell));
         a.damage();
         return true;
     }},
    {272, cip([](Ability&, Ability_step& s) { return monster_count(1 - s.a(0)) < 3; }), [](Ability& a, Ability_step& s) {
         summon_on_empty(a, mud_doll, 1 - s.a(0));
         return true;
     }},
    // The colours of the hand are kept at the opening.
    {274, cip([](Ability& a, Ability_step& s) {
         // Colours are counted in a dry run as well, because the answer needs them, but they are
         // stored only in the real opening.
         const std::set<std::string> colours = hand_colours(s.P);
         if (!B_d::wait_check()) {
             a.effect_array = Value::array();
             for (const std::string& c : colours) a.effect_array.push_back(c);
         }
         return colours.size() >= 4;
     }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // Combat damage, not ability damage: what stops combat damage stops this too.
             constexpr int combat = 0;
             const int enemy = 1 - s.a(0);
             // Hits are queued and shown in this step, and damage() resolves the whole queue in
             // step 2, so one monster's death cannot change who else is hit.
             a.push_step(s, 2);
             for (int c = 0; c <= last_cell; ++c)
                 if (monster_at(enemy, c)) {
                     queue_damage(a, 10, enemy, c, combat);
                     clip(a, "explosion", enemy, c, false);
                 }
             queue_damage(a, 10, enemy, avatar_place, combat);
             // The avatar's clip carries the chain since it is queued on each run, even when the
             // enemy has no monsters.
             a.chained_clip("explosion", enemy, avatar_place);
         } else {
             a.damage();
         }
         return true;
     }},
    // A random doll rides in A[2], A[3]; drawn in a dry run too, so every device draws at the
    // same points of the chain.
    {276, death([](Ability& a, Ability_step& s) {
         const std::vector<std::array<int, 2>> dolls = Ability::check_target(false, 35).effect_array;
         // Returns before the draw, as an empty list has no valid index to pick.
         if (dolls.empty()) return false;
         const auto pick = dolls[static_cast<std::size_t>(a.next_int(static_cast<int>(dolls.size())))];
         // Keeping the pick in the arguments lets the clip step and the damage step read the same
         // target without a second draw.
         set_arg(s, 2, pick[0]);
         set_arg(s, 3, pick[1]);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         if (clip_first(a, s, 1, "explosion", s.a(2), s.a(3))) return true;
         queue_damage(a, 1, s.a(2), s.a(3));
         a.damage();
         return true;
     }},
    {281, death([](Ability&, Ability_step& s) {
         const Field_sprite* avatar = unit_at(s.a(0), avatar_place);
         return avatar && avatar->damage > 0;
     }),
     [](Ability& a, Ability_step& s) { return heal_steps(a, s, s.a(0), avatar_place, 7); }},
    {285, trigger(nullptr, hue_dash), [](Ability& a, Ability_step& s) {
         const int side = s.a(0);
         const int cell = s.a(1);
         if (clip_first(a, s, 1, "explosion", side, cell)) return true;
         if (s.step == 2) {
             // The unit is only marked here; the settle pushed below deals with the death, and the
             // last step then tests whether a cell is free.
             if (Monster_sprite* self = monster_at(side, cell)) self->dead = true;
             a.push_step(s, 3);
             push_settle(a, s);
             a.next_play();
         } else {
             // The dash names the cell it left; anything else is no cell to rise in.
             const bool named = s.A.is_array() && s.A.size() > 3 && s.A[3].is_number_integer();
             const int from = s.a(3);
             // The cell must be named, lie on the board and be empty. If one of these fails
             // nothing is summoned and the chain goes on.
             if (named && from >= 0 && from <= last_cell && !unit_at(side, from)) {
                 summon_on(a, ash_phoenix, side, from);
                 a.summon_monster();
             } else {
                 a.next_play();
             }
         }
         return true;
     }},
    {289, trigger([](Ability&, Ability_step& s) { return B_d::deck()[side_index(s.P)].size() > 1; }),
     [](Ability& a, Ability_step& s) {
         // Integer division rounds down, so a deck of 5 loses 2. The opening asks for more than
         // one card, which makes the half at least 1 at that moment.
         a.deck_p_break(s.P, static_cast<int>(B_d::deck()[side_index(s.P)].size() / 2));
         return true;
     }},
    {292, trigger([](Ability&, Ability_step& s) { return monster_count(1 - s.a(0)) > 0; }, hue_dash),
     [](Ability& a, Ability_step& s) {
         const int enemy = 1 - s.a(0);
         if (s.step == 1) {
             // Each enemy monster gets its 2 damage queued before any of it is resolved in step 2,
             // so all of them are hit together.
             for (const int c : occupied_cells(enemy)) queue_damage(a, 2, enemy, c);
             explode_queue(a, s, 2);
         } else {
             a.damage();
         }
         return true;
     }},
    {294, trigger([](Ability&, Ability_step& s) { return monster_count(s.P) > 1; }), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         const int side = s.a(0);
         const int cell = s.a(1);
         push_settle(a, s);
         // The source's own cell is left out, so it cannot be picked for its own effect. The
         // candidates also go into the scratch list as side and cell pairs.
         const std::vector<int> others = occupied_cells(P, cell);
         a.effect_array = Value::array();
         for (const int c : others) a.effect_array.push_back(Value::array({P, c}));
         a.chained_clip("buff", side, cell);
         // The others may have left since the opening, and an empty list must not be drawn from.
         // The source still gets its +2/+2 below in that case.
         if (!others.empty()) {
             const int picked = others[static_cast<std::size_t>(a.next_int(static_cast<int>(others.size())))];
             clip(a, "explosion", P, picked, false);
             if (Monster_sprite* m = monster_at(P, picked)) m->dead = true;
         }
         add_status(side, cell, 2, 2);
         return true;
     }},
    {296, opened_by([](Ability& a, Ability_step& s) {
         // The cell is checked first, so around_effect is asked only about a source on a board
         // cell and not about one at the avatar's place.
         const bool near = s.a(1) <= last_cell && !Ability::around_effect(s.a(0), s.a(1)).empty();
         cip_opening(a, s, near);
         // Both hits land before any death is settled: each after-damage settle counts down.
         if (near && !B_d::wait_check()) B_d::damage_time(2);
         return true;
     }),
     [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             const auto living = next_hit_pool(a, s);
             if (!living.empty()) hit_one_of(a, s, living, 1);
         } else {
             a.damage();
         }
         return true;
     }},
    {297, death([](Ability&, Ability_step& s) { return monster_count(s.P) > 0; }), [](Ability& a, Ability_step& s) {
         const int P = s.P;
         push_settle(a, s);
         const std::vector<int> cells = occupied_cells(P);
         a.effect_array = Value::array();
         for (const int c : cells) a.effect_array.push_back(Value::array({P, c}));
         // The opening saw at least one monster, but the cells are read again here and may be
         // empty by now; the chain then moves on without a draw.
         if (cells.empty()) return a.next_play(), true;
         const int picked = cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))];
         add_status(P, picked, 2, 2);
         a.chained_clip("buff", P, picked);
         return true;
     }},
    {304, cip(), [](Ability& a, Ability_step& s) {
         B_d::deck_bounce_A().push_back({s.a(0), s.a(1), (1 - s.P) & 1});
         a.deck_bounce();
         return true;
     }},
    {311, trigger([](Ability&, Ability_step&) { return card_on_board(stone_statue); }), [](Ability& a, Ability_step& s) {
         push_settle(a, s);
         bool first = true;
         for (int sd = 0; sd < 2; ++sd)
             for (int c = 0; c <= last_cell; ++c)
                 if (Monster_sprite* m = monster_at(sd, c); m && m->card_number == stone_statue) {
                     // Every 213 on both sides is marked in one sweep, so they die in the same
                     // settle and not one after another.
                     m->dead = true;
                     clip(a, "explosion", sd, c, first);
                     first = false;
                 }
         if (first) a.next_play();
         return true;
     }},

    // ---- cards: hands, decks, draws and moves
    {275, cip([](Ability&, Ability_step& s) { return Ability::check_target(false, movable_275, self_of(s)).count > 0; }),
     [](Ability& a, Ability_step& s) {
         switch (s.step) {
             case 1: a.target_ability_ex(s, false, movable_275, self_of(s), 2); return true;
             case 2: {
                 const Value unit = Value::array({s.a(2), s.a(3)});
                 // The second choice writes its own target into A[2] and A[3], so the unit picked
                 // first has to be saved elsewhere before asking for the cell.
                 a.effect_array = Value::array({unit});
                 a.target_ability_ex(s, false, beside_275, unit, 3);
                 return true;
             }
             default: break;
         }
         // The unit to move was kept in the scratch list; without it there is nothing to move.
         const Value& kept = a.effect_array;
         // The scratch list is shared with other abilities, so its shape is checked fully before
         // the values are read as numbers.
         const bool readable = kept.is_array() && kept.size() == 1 && kept[0].is_array() && kept[0].size() == 2 &&
                               kept[0][0].is_number_integer() && kept[0][1].is_number_integer();
         if (!readable || !monster_at(kept[0][0].get<int>(), kept[0][1].get<int>())) return a.next_play(), true;
         const int us = kept[0][0].get<int>();
         const int uc = kept[0][1].get<int>();
         if (s.step == 3) {
             a.push_step(s, 4);
             a.chained_clip("buff", us, uc);
             return true;
         }
         const int to = s.a(3);
         // The destination is tested again because the clip step lies between the choice and the
         // move, and the cell may have been filled meanwhile.
         if (to < 0 || to > last_cell || unit_at(us, to)) return a.next_play(), true;
         a.move(us, uc, to);
         return true;
     }},
    {298, cip([](Ability&, Ability_step& s) { return hand_size(s.P) > 0; }), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             B_d::selecting_type(0);
             // The entry carries -1, which matches no row here, so unlike 277 this discard does
             // not come back to its own row afterwards.
             a.selecting_ability(s, false, Ability::entry(-1, s.P, s.A, 3), 2);
         } else {
             a.selecting_ability_2(s);
         }
         return true;
     }},
    {299, cip(), [](Ability& a, Ability_step& s) {
         if (s.step == 1) {
             // The second draw is pushed before the first one starts, so that side P has its two
             // cards before the other side draws.
             a.push_step(s, 2);
             a.draw_card(s.P, 2);
         } else {
             a.draw_card(1 - s.P, 2);
         }
         return true;
     }},
    {302, cip([](Ability&, Ability_step&) { return !B_d::deck()[0].empty() || !B_d::deck()[1].empty(); }),
     [](Ability& a, Ability_step& s) {
         const int P = s.P;
         auto& decks = B_d::deck();
         // The deck of P is replaced outright and its former cards are dropped. If the other deck
         // is empty, P ends with an empty one too.
         decks[side_index(P)] = decks[side_index(1 - P)];
         // Only P's deck is shuffled; without this it would lie in the same order as the other
         // side's.
         a.shuffle(P & 1);
         B_d::deck_rest_change();
         push_settle(a, s);
         deck_clip(a, "buff", 0, true);
         deck_clip(a, "buff", 1, false);
         return true;
     }},
    {303, death(), [](Ability& a, Ability_step& s) {
         // All three entries are queued before the single add_card call. The empty inner list
         // means no cost codes, whereas row 307 fills it with three.
         for (int k = 0; k < 3; ++k) B_d::add_card_A()[side_index(s.P)].push_back(Value::array({imp, Value::array()}));
         a.add_card();
         return true;
     }},
    {307, death(), [](Ability& a, Ability_step& s) {
         B_d::add_card_A()[side_index(1 - s.P)].push_back(Value::array({iron_coffin, Value::array({cost_up, cost_up, cost_up})}));
         a.add_card();
         return true;
     }},
    {309, cip([](Ability&, Ability_step& s) { return !B_d::deck()[side_index(s.P)].empty(); }), [](Ability& a, Ability_step& s) {
         a.deck_sort(s.P);
         push_settle(a, s);
         deck_clip(a, "buff", s.P, true);
         return true;
     }},
};

}  // namespace

// The table is passed as a template argument, so it has to keep static storage and stay a
// constant. A new row in it is picked up by both functions here.
bool skills_263_312_case(Ability& a, Ability_step& s) { return Row_group<rows>::play(a, s); }
const std::vector<int>& skills_263_312_numbers() { return Row_group<rows>::numbers(); }

}  // namespace kolvex
