// The spells 400 to 448 as table rows: each one's check-mode answer and its steps. A spell entry carries
// [card number, 0, target side, target cell]; its caster is the entry's side. Spell damage adds
// the caster's spell power, heals never do.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Unit_record.h"

namespace kolvex {

namespace {
constexpr int spell_damage = 3;   // damage type of spells and Jewel powers
constexpr int combat_damage = 2;  // the avatar-combat type spell 441 deals

// Cards and skills the spells bring in.
constexpr int card_ghost = 26, card_frog = 147, card_spirit = 149, card_golem = 257, card_seed = 258,
              card_egg = 261;
constexpr int skill_bless_0 = 260, skill_bless_1 = 261, skill_discount = 52;

// For a targeted row the check-mode answer follows from its type alone, while the special rows are
// answered by number in spell_case. An untargeted row leaves the answer untouched.
enum class Check { none, untargeted, targeted, special };

// The type is handed to the target check. It is not a marker for "no target" when 0: spell 443 is
// targeted with type 0, so only the kind tells the two apart.
struct Spell_check {
    Check kind = Check::none;
    int type = 0;
};

// A place outside the board reads as empty, so an entry whose target arguments are out of range
// needs no extra test. Place 3 is the avatar. The pointer is borrowed from the board and should
// not be kept across steps.
Field_sprite* unit_at(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

// A negative amount heals, which is how the healing spells use the same queue.
Value dmg(int amount, int side, int place, int type = spell_damage) {
    return Value::array({amount, side, place, type});
}

Value settle_entry(const Ability_step& s, int k) { return Ability::entry(-1, s.P, s.A, k); }

// The answer is 1 with the selectable places filled in when at least one target exists, and 2
// without them when there is none.
void answer_targets(Ability_step& s, int type, const Value& self = Value()) {
    const Target_answer r = Ability::check_target(true, type, self);
    s.answer.check = r.count > 0 ? 1 : 2;
    if (r.count > 0) s.answer.set_select_array(r.mask, r.lane);
}

// Damage (or heal, amount < 0) to every occupied place of the given sides, a clip on each, the
// first chained; then push [1] whose step runs `damage`. With no place, the chain goes on.
void area(Ability& a, Ability_step& s, std::initializer_list<int> sides, int last_place, int amount,
          const char* clip, bool palsy = false) {
    bool any = false;
    for (const int side : sides)
        for (int c = 0; c <= last_place; ++c) {
            Field_sprite* u = unit_at(side, c);
            if (!u) continue;
            a.damage_array.push_back(dmg(amount, side, c));
            if (palsy) u->enchant_skill.push_back({unit_skill::palsy, 1});
            a.chained_clip(clip, side, c);
            any = true;
        }
    // The pushed step 1 is what deals the queued amounts, so a spell that uses this helper needs
    // the damage step at index 1 of its row. When no place was occupied there is no clip to carry
    // the chain, so it is moved on directly.
    if (any)
        a.push_step(s, 1);
    else
        a.next_play();
}

// A clip that only plays: the step's chained clip carries the continuation.
void clip_only(Ability& a, const char* name, int side, int place) {
    // With no effect layer the clip is silently left out; the chain does not depend on it.
    if (!a.effect || side < 0 || side > 1 || place < 0 || place > 3) return;
    const Place& at = a.p_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)];
    a.effect->make(name, at.x, at.y, 2, false);
}

// Cells stop at 2, so the avatar's place never counts as an empty cell even when nothing stands
// there.
bool empty_cell(int side, int cell) { return side >= 0 && side < 2 && cell >= 0 && cell < 3 && !unit_at(side, cell); }

// A plain entry has four values. A copy source belongs at index 5, so a null is put at index 4
// first to hold that position.
void summon(Ability& a, int card, int side, int cell, const Value& copy = Value()) {
    Value e = Value::array({card, side, cell, false});
    if (!copy.is_null()) {
        e.push_back(nullptr);
        e.push_back(copy);
    }
    a.summon_array.push_back(e);
}

// One step of a spell: the ability, the step, the caster P and the other side E, the caster's spell
// power, the target place (A[2], A[3]) and the unit there (and the monster, when it is a cell's).
struct Cast {
    // A new Cast is built for each step, so the units below are those on the board when that step
    // starts. Whatever has to last from one step to the next goes into the entry's arguments or
    // the ability's own arrays.
    Ability& a;
    Ability_step& s;
    int P, E, sp, ts, tc;
    // For spells that need a unit, this is not null in step 0, because spell_case skips the cast
    // otherwise. From step 1 on the target may be gone, and each step has to allow for that.
    Field_sprite* t;
    Monster_sprite* tm;

    // The steps, each named after the first spell (and step) that has it.
    bool step_400_0(), step_401_0(), step_402_0(), step_402_1(), step_403_0(), step_404_0(), step_404_1(),
        step_405_0(), step_405_1(), step_406_0(), step_407_0(), step_410_0(), step_410_1(), step_411_0(),
        step_411_1(), step_411_2(), step_412_0(), step_413_0(), step_413_1(), step_413_2(), step_414_1(),
        step_415_1(), step_416_1(), step_417_0(), step_420_0(), step_421_1(), step_422_1(), step_423_0(),
        step_424_0(), step_424_1(), step_424_2(), step_425_0(), step_426_0(), step_426_1(), step_427_0(),
        step_430_0(), step_431_0(), step_431_1(), step_432_1(), step_432_2(), step_433_0(), step_433_1(),
        step_434_0(), step_435_0(), step_436_0(), step_436_1(), step_437_0(), step_440_1(), step_441_1(),
        step_442_0(), step_442_1(), step_442_2(), step_443_1(), step_444_0(), step_444_1(), step_445_0(),
        step_445_1(), step_445_2(), step_445_3(), step_446_0(), step_447_0();
};
using Cast_step = bool (Cast::*)();

// ---- the steps; one a spell shares is named after the first spell that has it -----------------

// 400 step 0
bool Cast::step_400_0() {
    for (int side = 0; side < 2; ++side)
        for (int cell = 0; cell < 3; ++cell)
            if (Monster_sprite* m = B_d::monster(side, cell)) {
                a.death_array.push_back(m->total_field_number);
                a.chained_clip("explosion", side, cell);
            }
    // The settle is queued only when something is to die. An empty board plays no clip, so the
    // chain is moved on instead.
    if (a.death_array.empty())
        a.next_play();
    else
        a.push_front(settle_entry(s, 2));
    return true;
}

// 401 step 0
bool Cast::step_401_0() {
    a.push_front(settle_entry(s, 2));
    // The pointer is used without a test because spell_case does not reach step 0 of this spell
    // when the target is gone.
    t->enchant_status.push_back({2, 2, lasting_turns});
    t->enchant_skill.push_back({unit_skill::armour, lasting_turns});
    a.chained_clip("buff", ts, tc);
    return true;
}

// 402 step 0
bool Cast::step_402_0() {
    // Every unit of the other side is hit, the avatar included. With spell power 2 each takes 5.
    area(a, s, {E}, avatar_place, 3 + sp, "explosion");
    return true;
}

// 402 step 1, 406 step 1, 412 step 1, 420 step 1, 434 step 1
bool Cast::step_402_1() {
    a.damage();
    return true;
}

// 403 step 0
bool Cast::step_403_0() {
    a.push_front(settle_entry(s, 2));
    // The skill differs by the caster's side, 260 for side 0 and 261 for side 1. It goes among the
    // default skills, which carry no duration.
    t->default_skill.push_back(P == 0 ? skill_bless_0 : skill_bless_1);
    a.chained_clip("buff", ts, tc);
    return true;
}

// 404 step 0, 421 step 0, 422 step 0, 440 step 0, 441 step 0, 443 step 0, 432 step 0
bool Cast::step_404_0() {
    // The follow-up is queued before the clip, since the end of the clip is what starts it. The
    // target is read again in that step.
    a.push_step(s, 1);
    a.chained_clip("explosion", ts, tc);
    return true;
}

// 404 step 1
bool Cast::step_404_1() {
    // The status is added before the damage is queued and run. The target may have left since step
    // 0, hence the test.
    if (t) t->enchant_status.push_back({-2, 0, 0});
    a.damage_array.push_back(dmg(2 + sp, ts, tc));
    a.damage();
    return true;
}

// 405 step 0, 414 step 0
bool Cast::step_405_0() {
    a.push_step(s, 1);
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 405 step 1
bool Cast::step_405_1() {
    const auto& dead = B_d::destroyed_monster();
    // The caster's own monsters destroyed at age 0 are counted, plus one: two such losses give 3.
    // The number travels as A[1] of the queued entry, in a copy of the arguments.
    const int n = 1 + static_cast<int>(std::count_if(dead.begin(), dead.end(), [caster = P](const Destroyed_entry& d) {
                      return d.side == caster && d.age == 0;
                  }));
    Value A = s.A;
    A[1] = n;
    a.push_front(Ability::entry(1, P, A, 3));
    a.next_play();
    return true;
}

// 406 step 0
bool Cast::step_406_0() {
    // Both sides are healed by 3, avatars included, and spell power is left out of the amount.
    area(a, s, {0, 1}, avatar_place, -3, "buff");
    return true;
}

// 407 step 0
bool Cast::step_407_0() {
    a.push_front(settle_entry(s, 1));
    // The monster goes onto the vanish list, not the death list that 400 uses.
    if (tm) a.vanish_array.push_back(tm->total_field_number);
    a.chained_clip("debuff", ts, tc);
    return true;
}

// 410 step 0, 415 step 0, 416 step 0
bool Cast::step_410_0() {
    a.push_step(s, 1);
    a.chained_clip("buff", ts, tc);
    return true;
}

// 410 step 1
bool Cast::step_410_1() {
    // The monster crosses to the cell facing it, which is 2 minus its own: from side 1, cell 0 it
    // goes to side 0, cell 2. If it has left or that cell is taken by now, the spell ends without
    // effect.
    if (!tm || !empty_cell(1 - ts, 2 - tc)) {
        a.next_play();
        return true;
    }
    a.push_front(settle_entry(s, 3));
    a.change_control(ts, tc, 1 - ts, 2 - tc);
    return true;
}

// 411 step 0
bool Cast::step_411_0() {
    a.push_step(s, 1);
    // The side of the target decides between two effects: an own unit is moved, an enemy one is
    // damaged. Step 1 makes the same comparison, so the clip matches what follows.
    a.chained_clip(ts == P ? "buff" : "explosion", ts, tc);
    return true;
}

// 411 step 1
bool Cast::step_411_1() {
    if (ts == P) {
        // The first target is kept here because the second targeting replaces A[2] and A[3]. Step
        // 2 then reads the origin from this array and the destination from the arguments.
        a.effect_array = Value::array({Value::array({ts, tc})});
        s.A = Value::array({ts, tc, ts, tc});
        a.target_ability_ex(s, true, 10, Value::array({ts, tc}), 2);
    } else {
        a.damage_array.push_back(dmg(2 + sp, ts, tc));
        a.damage();
    }
    return true;
}

// 411 step 2, 448 step 2
bool Cast::step_411_2() {
    const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
    // If nothing was kept, the origin falls back to the current target. Origin and destination are
    // then the same cell, and the test below ends the spell without a move.
    const int side = kept.is_array() ? kept[0].get<int>() : ts;
    const int from = kept.is_array() ? kept[1].get<int>() : tc;
    // A move never lands on an occupied cell, nor moves what is no longer there.
    if (!B_d::monster(side, from) || !empty_cell(side, tc) || from == tc) {
        a.next_play();
        return true;
    }
    a.move(side, from, tc);
    return true;
}

// 412 step 0
bool Cast::step_412_0() {
    // Stopping at place 2 spares the avatar from both the damage and the palsy. With spell power 1
    // each enemy monster takes 2.
    area(a, s, {E}, 2, 1 + sp, "explosion", true);
    return true;
}

// 413 step 0
bool Cast::step_413_0() {
    // This target is an empty cell, so spell_case does not ask for a unit there. The cell can have
    // been filled since it was chosen, which is why it is tested again.
    if (!empty_cell(P, tc)) {
        a.next_play();
        return true;
    }
    a.push_step(s, 1);
    summon(a, card_seed, P, tc);
    a.summon_monster();
    return true;
}

// 413 step 1
bool Cast::step_413_1() {
    // The blow lands on the enemy cell facing the new seed: a seed in cell 0 strikes cell 2. If no
    // monster is there, the chain goes on and step 2 is not queued.
    if (B_d::monster(E, 2 - tc)) {
        a.push_step(s, 2);
        a.chained_clip("explosion", E, 2 - tc);
        a.damage_array.push_back(dmg(3 + sp, E, 2 - tc));
    } else {
        a.next_play();
    }
    return true;
}

// 413 step 2
bool Cast::step_413_2() {
    a.damage();
    return true;
}

// 414 step 1
bool Cast::step_414_1() {
    a.draw_card(P, 3);
    return true;
}

// 415 step 1
bool Cast::step_415_1() {
    if (!tm) {
        a.next_play();
        return true;
    }
    // The monster is named by its field number, so the step has to find it on its cell first; one
    // that left during the clip is not bounced.
    a.bounce_array.push_back(Value::array({tm->total_field_number, nullptr}));
    a.bounce();
    return true;
}

// 416 step 1
bool Cast::step_416_1() {
    if (!tm) {
        a.next_play();
        return true;
    }
    a.push_front(settle_entry(s, 3));
    a.change_monster(ts, tc, card_frog);
    return true;
}

// 417 step 0
bool Cast::step_417_0() {
    a.push_front(settle_entry(s, 3));
    // Both skills are given with the same length of 1, so neither is meant to outlast the other.
    t->enchant_skill.push_back({unit_skill::camouflage, 1});
    t->enchant_skill.push_back({unit_skill::untouchable, 1});
    a.chained_clip("buff", ts, tc);
    return true;
}

// 420 step 0
bool Cast::step_420_0() {
    // The caster's own monsters and avatar are hit as well, at 5 each with spell power 1.
    area(a, s, {0, 1}, avatar_place, 4 + sp, "explosion");
    return true;
}

// 421 step 1
bool Cast::step_421_1() {
    a.push_front(settle_entry(s, 3));
    a.damage_array.push_back(dmg(2 + sp, ts, tc));
    // The caster's heal stays at 2 whatever the spell power, and shares one damage run with the
    // blow above.
    a.damage_array.push_back(dmg(-2, P, avatar_place));
    a.damage();
    return true;
}

// 422 step 1
bool Cast::step_422_1() {
    a.push_front(settle_entry(s, 3));
    // The target is marked dead outright without any damage entry, so neither its life nor spell
    // power matters.
    if (tm) tm->dead = true;
    a.next_play();
    return true;
}

// 423 step 0
bool Cast::step_423_0() {
    a.push_front(settle_entry(s, 3));
    t->enchant_status.push_back({3, -1, lasting_turns});
    a.chained_clip("buff", ts, tc);
    return true;
}

// 424 step 0
bool Cast::step_424_0() {
    // Step 2 reads the sacrificed monster's values from the argument list.
    s.A[0] = t->attack + 2;
    // Attack and life are read before the monster is marked dead. A monster with attack 3 and life
    // 4 leaves 5 and 6 in the arguments, overwriting the card number there.
    s.A[1] = t->life() + 2;
    a.push_step(s, 1);
    // Queued in front of step 1, so the settle runs first and step 1 can see whether the monster
    // was really destroyed.
    a.push_front(settle_entry(s, 3));
    if (tm) tm->dead = true;
    // The list of monsters being destroyed is emptied and the sacrificed one's number is
    // remembered, so that step 1 finds it in the list only if this very sacrifice put it there.
    B_d::now_destroying(std::vector<int>{});
    B_d::set_destroying(tm ? tm->total_field_number : -1);
    a.chained_clip("debuff", ts, tc);
    return true;
}

// 424 step 1
bool Cast::step_424_1() {
    const auto& gone = B_d::now_destroying();
    // Without a completed sacrifice the caster gets nothing, and step 2 is not queued.
    if (std::find(gone.begin(), gone.end(), B_d::set_destroying()) == gone.end()) {
        a.next_play();
        return true;
    }
    a.push_step(s, 2);
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 424 step 2
bool Cast::step_424_2() {
    if (B_d::mover() == B_d::player()) B_d::turn_end_flag(true);
    // A[0] and A[1] hold the values saved in step 0, no longer the card number and its companion.
    // The attack is added directly and the life is given as a heal.
    if (Player_sprite* own = B_d::avatar(P)) own->attack += s.a(0);
    a.damage_array.push_back(dmg(-s.a(1), P, avatar_place));
    a.damage();
    return true;
}

// 425 step 0
bool Cast::step_425_0() {
    const auto& dead = B_d::destroyed_monster();
    if (dead.empty() || !empty_cell(P, tc)) {
        a.next_play();
        return true;
    }
    // The last entry of the destroyed list is taken whichever side it belonged to, and the monster
    // comes back on the caster's side.
    summon(a, dead.back().card_number, P, tc);
    a.summon_monster();
    return true;
}

// 426 step 0
bool Cast::step_426_0() {
    bool any = false;
    for (int cell = 0; cell < 3; ++cell)
        if (Monster_sprite* m = B_d::monster(P, cell)) {
            a.vanish_array.push_back(m->total_field_number);
            a.chained_clip("debuff", P, cell);
            any = true;
        }
    // Step 1 is queued whether or not the caster has monsters. When some vanish, the settle goes
    // in front of it, so their cells can be cleared before step 1 looks at the centre.
    a.push_step(s, 1);
    if (any)
        a.push_front(settle_entry(s, 3));
    else
        a.next_play();
    return true;
}

// 426 step 1
bool Cast::step_426_1() {
    // Only the centre cell will do; if it is still occupied, no spirit comes.
    if (!empty_cell(P, 1)) {
        a.next_play();
        return true;
    }
    summon(a, card_spirit, P, 1);
    a.summon_monster();
    return true;
}

// 427 step 0
bool Cast::step_427_0() {
    if (!empty_cell(ts, tc)) {
        a.next_play();
        return true;
    }
    // The side comes from the target and not from the caster.
    summon(a, card_egg, ts, tc);
    a.summon_monster();
    return true;
}

// 430 step 0
bool Cast::step_430_0() {
    bool any = false;
    for (int cell = 0; cell < 3; ++cell)
        if (Monster_sprite* m = B_d::monster(P, cell)) {
            // The settle is queued at the first monster found, so it enters the chain once however
            // many are buffed.
            if (!any) a.push_front(settle_entry(s, 1));
            m->enchant_status.push_back({2, 2, lasting_turns});
            a.chained_clip("buff", P, cell);
            any = true;
        }
    if (!any) a.next_play();
    return true;
}

// 431 step 0
bool Cast::step_431_0() {
    const std::size_t i = static_cast<std::size_t>(P & 1);
    // The maximum stops at 15, so 14 becomes 15. Static mana then gives way: a maximum going from
    // 12 to 14 with 3 static mana leaves only 1 static.
    B_d::mana_max()[i] = std::min(15, B_d::mana_max()[i] + 2);
    B_d::extra_mana()[i] += 2;
    // Refilling and static mana together never pass the cap.
    if (B_d::mana_max()[i] + B_d::static_mana()[i] >= 16) B_d::static_mana()[i] = 15 - B_d::mana_max()[i];
    B_d::change_mana();
    a.push_step(s, 1);
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 431 step 1
bool Cast::step_431_1() {
    a.push_front(settle_entry(s, 2));
    // The hand is filled up to two cards: an empty hand draws two, one card draws one, and two or
    // more draw none.
    const int held = static_cast<int>(B_d::hand_A[static_cast<std::size_t>(P & 1)].size());
    if (held >= 2)
        a.next_play();
    else
        a.draw_card(P, 2 - held);
    return true;
}

// 432 step 1
bool Cast::step_432_1() {
    // Whether the target is a doll is asked before the damage, as it may be gone afterwards. For
    // any other target step 2 is not queued and no card is drawn.
    if (tm && tm->doll) a.push_step(s, 2);
    a.damage_array.push_back(dmg(2 + sp, ts, tc));
    a.damage();
    return true;
}

// 432 step 2
bool Cast::step_432_2() {
    a.draw_card(P, 1);
    return true;
}

// 433 step 0
bool Cast::step_433_0() {
    // On a monster the spell gives status and taunt and ends; on an avatar it goes on to step 1.
    // The search below keeps taunt from being added a second time.
    if (tc < avatar_place) {
        t->enchant_status.push_back({2, 3, lasting_turns});
        if (tm && std::find(tm->default_skill.begin(), tm->default_skill.end(), unit_skill::taunt) ==
                      tm->default_skill.end()) {
            tm->default_skill.push_back(unit_skill::taunt);
            tm->tauntize();
        }
        a.push_front(settle_entry(s, 1));
    } else {
        a.push_step(s, 1);
    }
    a.chained_clip("buff", ts, tc);
    return true;
}

// 433 step 1
bool Cast::step_433_1() {
    Value A = s.A;
    // The count of 2 is passed in a copy of the arguments to the queued entry, so this spell's own
    // arguments stay as they were.
    A[1] = 2;
    a.push_front(Ability::entry(1, P, A, 1));
    a.damage_array.push_back(dmg(-2, P, avatar_place));
    a.damage();
    return true;
}

// 434 step 0
bool Cast::step_434_0() {
    // The blow and its splash land around the chosen monster: that is an enemy one, unless
    // a marked monster of the caster drew the spell onto itself.
    a.push_step(s, 1);
    // A centre target splashes onto cells 0 and 2, a side target only onto the centre. With spell
    // power 1 the splash is 3 and the main blow 6. The splash clips are unchained, so only the
    // main one moves the chain on.
    for (const int cell : tc == 1 ? std::vector<int>{0, 2} : std::vector<int>{1})
        if (B_d::monster(ts, cell)) {
            a.damage_array.push_back(dmg(2 + sp, ts, cell));
            clip_only(a, "explosion", ts, cell);
        }
    a.damage_array.push_back(dmg(5 + sp, ts, tc));
    a.chained_clip("explosion", ts, tc);
    return true;
}

// 435 step 0
bool Cast::step_435_0() {
    a.push_front(settle_entry(s, 1));
    if (Player_sprite* own = B_d::avatar(P)) own->attack += 4;
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 436 step 0
bool Cast::step_436_0() {
    a.push_step(s, 1);
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 436 step 1
bool Cast::step_436_1() {
    a.damage_array.push_back(dmg(-6, P, avatar_place));
    a.damage();
    return true;
}

// 437 step 0
bool Cast::step_437_0() {
    // A ghost is placed only where an enemy monster faces an empty cell of the caster: an enemy in
    // cell 0 calls one to the caster's cell 2.
    for (int cell = 0; cell < 3; ++cell)
        if (B_d::monster(E, 2 - cell) && empty_cell(P, cell)) summon(a, card_ghost, P, cell);
    if (a.summon_array.empty())
        a.next_play();
    else
        a.summon_monster();
    return true;
}

// 440 step 1
bool Cast::step_440_1() {
    a.damage_array.push_back(dmg(3 + sp, ts, tc));
    a.damage();
    return true;
}

// 441 step 1
bool Cast::step_441_1() {
    // A doll is destroyed outright and takes no damage entry. Any other target gets palsy and the
    // damage below.
    if (tm && tm->doll) {
        tm->dead = true;
        a.push_front(settle_entry(s, 1));
        a.next_play();
        return true;
    }
    if (t) t->enchant_skill.push_back({unit_skill::palsy, 1});
    a.damage_array.push_back(dmg(2 + sp, ts, tc, combat_damage));
    a.damage();
    return true;
}

// 442 step 0
bool Cast::step_442_0() {
    a.push_step(s, 1);
    a.chained_clip("buff", ts, tc);
    return true;
}

// 442 step 1
bool Cast::step_442_1() {
    if (!tm) {
        a.next_play();
        return true;
    }
    // The taunt is looked up before the skill lists are emptied, because afterwards it could not
    // be found and untauntize() would be missed.
    if (Ability::check_skill(ts, tc, unit_skill::taunt)) tm->untauntize();
    tm->default_skill.clear();
    tm->enchant_skill.clear();
    tm->enchant_status.push_back({2, 0, lasting_turns});
    a.push_step(s, 2);
    // Pushed after step 2 but to the front, so the settle comes before the card is drawn.
    a.push_front(settle_entry(s, 1));
    a.next_play();
    return true;
}

// 442 step 2
bool Cast::step_442_2() {
    a.draw_card(P, 1);
    return true;
}

// 443 step 1
bool Cast::step_443_1() {
    a.damage_array.push_back(dmg(8 + sp, ts, tc));
    a.damage();
    return true;
}

// 444 step 0
bool Cast::step_444_0() {
    a.push_step(s, 1);
    a.chained_clip("buff", ts, avatar_place);
    return true;
}

// 444 step 1
bool Cast::step_444_1() {
    Value A = s.A;
    A[1] = 2;
    // The queued entry belongs to the targeted side, not to the caster, so either player can be
    // the one it acts for.
    a.push_front(Ability::entry(1, ts, A, 1));
    a.next_play();
    return true;
}

// 445 step 0, 448 step 0
bool Cast::step_445_0() {
    // The first target is saved before the second targeting, because A[2] and A[3] will name the
    // second one from then on. 445 and 448 differ only in the type of that second target.
    a.effect_array = Value::array({Value::array({ts, tc})});
    s.A = Value::array({ts, tc, ts, tc});
    a.target_ability_ex(s, true, s.num == 445 ? 9 : 10, Value::array({ts, tc}), 1);
    return true;
}

// 445 step 1, 448 step 1
bool Cast::step_445_1() {
    const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
    if (!kept.is_array()) {
        a.next_play();
        return true;
    }
    a.push_step(s, 2);
    a.chained_clip("buff", kept[0].get<int>(), kept[1].get<int>());
    return true;
}

// 445 step 2
bool Cast::step_445_2() {
    // This is a copy, since the other branch is a temporary, so later changes to the array do not
    // reach it.
    const Value& kept = a.effect_array.is_array() && !a.effect_array.empty() ? a.effect_array[0] : Value();
    Monster_sprite* model = kept.is_array() ? B_d::monster(kept[0].get<int>(), kept[1].get<int>()) : nullptr;
    // The model must still stand on its first place and the chosen cell must still be empty;
    // otherwise no copy is made.
    if (!model || !empty_cell(ts, tc) || (kept[1].get<int>() == tc && kept[0].get<int>() == ts)) {
        a.next_play();
        return true;
    }
    // The kept place goes along as the copy source, so the entry names the model itself as well as
    // its card number.
    summon(a, model->card_number, ts, tc, kept);
    a.push_step(s, 3);
    a.push_front(settle_entry(s, 1));
    a.next_play();
    return true;
}

// 445 step 3
bool Cast::step_445_3() {
    // The entry queued in step 2 is carried out only here, after the settle that was put between
    // the two steps.
    a.summon_monster();
    return true;
}

// 446 step 0
bool Cast::step_446_0() {
    a.push_front(settle_entry(s, 1));
    if (Player_sprite* own = B_d::avatar(P)) own->enchant_skill.push_back({skill_discount, 0, 1});
    a.chained_clip("buff", P, avatar_place);
    return true;
}

// 447 step 0
bool Cast::step_447_0() {
    std::size_t i = static_cast<std::size_t>(P & 1);
    // Two souls buy an extra turn: with 3 souls, 1 is left and the golems do not come. With fewer
    // than 2, nothing is paid and each empty cell of the caster gets a golem.
    if (B_d::soul_now()[i] >= 2) {
        a.push_front(settle_entry(s, 1));
        B_d::soul_now()[i] -= 2;
        B_d::change_soul();
        a.chained_clip("buff", P, avatar_place);
        ++B_d::add_turn()[i];
        return true;
    }
    for (int cell = 0; cell < 3; ++cell)
        if (empty_cell(P, cell)) summon(a, card_golem, P, cell);
    if (a.summon_array.empty())
        a.next_play();
    else
        a.summon_monster();
    return true;
}

// ---- the rows: a spell's number, its check-mode answer and its steps from step 0 on -----------

struct Spell_row {
    int num;
    Spell_check check;
    // The index is the step number. Rows with fewer than four steps leave the rest null, which
    // spell_case takes to mean that the step does not exist.
    std::array<Cast_step, 4> steps{};
};

// The lookup stops at the first match, so each number should stand here once. Order does not
// matter otherwise, as the public list is sorted separately.
constexpr Spell_row rows[] = {
    {400, {Check::untargeted}, {&Cast::step_400_0}},
    {401, {Check::targeted, 2}, {&Cast::step_401_0}},
    {402, {Check::untargeted}, {&Cast::step_402_0, &Cast::step_402_1}},
    {403, {Check::targeted, 2}, {&Cast::step_403_0}},
    {404, {Check::targeted, 2}, {&Cast::step_404_0, &Cast::step_404_1}},
    {405, {Check::untargeted}, {&Cast::step_405_0, &Cast::step_405_1}},
    {406, {Check::untargeted}, {&Cast::step_406_0, &Cast::step_402_1}},
    {407, {Check::targeted, 23}, {&Cast::step_407_0}},
    {410, {Check::targeted, 4}, {&Cast::step_410_0, &Cast::step_410_1}},
    {411, {Check::targeted, 26}, {&Cast::step_411_0, &Cast::step_411_1, &Cast::step_411_2}},
    {412, {Check::untargeted}, {&Cast::step_412_0, &Cast::step_402_1}},
    {413, {Check::targeted, 24}, {&Cast::step_413_0, &Cast::step_413_1, &Cast::step_413_2}},
    {414, {Check::untargeted}, {&Cast::step_405_0, &Cast::step_414_1}},
    {415, {Check::targeted, 8}, {&Cast::step_410_0, &Cast::step_415_1}},
    {416, {Check::targeted, 2}, {&Cast::step_410_0, &Cast::step_416_1}},
    {417, {Check::targeted, 2}, {&Cast::step_417_0}},
    {420, {Check::untargeted}, {&Cast::step_420_0, &Cast::step_402_1}},
    {421, {Check::targeted, 2}, {&Cast::step_404_0, &Cast::step_421_1}},
    {422, {Check::targeted, 5}, {&Cast::step_404_0, &Cast::step_422_1}},
    {423, {Check::targeted, 2}, {&Cast::step_423_0}},
    {424, {Check::targeted, 17}, {&Cast::step_424_0, &Cast::step_424_1, &Cast::step_424_2}},
    {425, {Check::special, 24}, {&Cast::step_425_0}},
    {426, {Check::untargeted}, {&Cast::step_426_0, &Cast::step_426_1}},
    {427, {Check::targeted, 37}, {&Cast::step_427_0}},
    {430, {Check::untargeted}, {&Cast::step_430_0}},
    {431, {Check::untargeted}, {&Cast::step_431_0, &Cast::step_431_1}},
    {432, {Check::targeted, 2}, {&Cast::step_404_0, &Cast::step_432_1, &Cast::step_432_2}},
    {433, {Check::targeted, 28}, {&Cast::step_433_0, &Cast::step_433_1}},
    {434, {Check::targeted, 27}, {&Cast::step_434_0, &Cast::step_402_1}},
    {435, {Check::untargeted}, {&Cast::step_435_0}},
    {436, {Check::untargeted}, {&Cast::step_436_0, &Cast::step_436_1}},
    {437, {Check::untargeted}, {&Cast::step_437_0}},
    {440, {Check::targeted, 2}, {&Cast::step_404_0, &Cast::step_440_1}},
    {441, {Check::targeted, 2}, {&Cast::step_404_0, &Cast::step_441_1}},
    {442, {Check::special, 3}, {&Cast::step_442_0, &Cast::step_442_1, &Cast::step_442_2}},
    {443, {Check::targeted, 0}, {&Cast::step_404_0, &Cast::step_443_1}},
    {444, {Check::targeted, 25}, {&Cast::step_444_0, &Cast::step_444_1}},
    {445, {Check::special, 19}, {&Cast::step_445_0, &Cast::step_445_1, &Cast::step_445_2, &Cast::step_445_3}},
    {446, {Check::untargeted}, {&Cast::step_446_0}},
    {447, {Check::untargeted}, {&Cast::step_447_0}},
    {448, {Check::targeted, 13}, {&Cast::step_445_0, &Cast::step_445_1, &Cast::step_411_2}},
};

const Spell_row* spell_row(int num) {
    const auto it = std::find_if(std::begin(rows), std::end(rows), [num](const Spell_row& r) { return r.num == num; });
    return it == std::end(rows) ? nullptr : &*it;
}

}  // namespace

// One entry point serves three uses: check mode fills in the possible targets, a dry run reports
// whether the spell would act, and a real run plays one step. False means that the number or the
// step does not belong to a spell here.
bool Ability::spell_case(Ability& a, Ability_step& s) {
    const Spell_row* row = spell_row(s.num);
    if (!row) return false;
    const Spell_check c = row->check;
    const int P = s.P;
    // Check mode is answered before the step is looked at, and returns without running any step.
    if (s.check) {
        if (c.kind == Check::targeted) answer_targets(s, c.type);
        if (s.num == 425) {
            // An empty cell is not enough for 425: with no destroyed monster to bring back, the
            // answer is 2 at once.
            if (B_d::destroyed_monster().empty())
                s.answer.check = 2;
            else
                answer_targets(s, c.type);
        }
        // 442 and 445 are answered here because they pass an extra place to the target check: the
        // caster's side for 442, and the caster's avatar for 445.
        if (s.num == 442) answer_targets(s, c.type, Value::array({P}));
        if (s.num == 445) answer_targets(s, c.type, Value::array({P, avatar_place}));
        return true;
    }
    if (s.step < 0 || s.step >= static_cast<int>(row->steps.size()) || !row->steps[static_cast<std::size_t>(s.step)])
        return false;
    const int sp = B_d::spell_power()[static_cast<std::size_t>(P & 1)];
    const int ts = s.a(2);
    const int tc = s.a(3);
    Field_sprite* t = unit_at(ts, tc);
    // The monster pointer stays null when the target is an avatar, so steps that test it pass over
    // avatars.
    Monster_sprite* tm = tc < avatar_place ? B_d::monster(ts, tc) : nullptr;
    // A targeted spell whose target has gone by the time it runs (the card-use triggers run
    // first) acts on nothing; an empty cell is what 413, 425 and 427 aim at, and step 1 or 2
    // of the damage spells leaves the skip to `damage`.
    const bool needs_unit = (c.kind == Check::targeted && c.type != 24 && c.type != 37) || s.num == 442 || s.num == 445;
    // Only step 0 is held back for a missing unit. A target lost during a later step is left to
    // that step, so that queued follow-ups still run.
    const bool acts = !(needs_unit && s.step == 0 && !t);
    // A dry run only learns whether the spell acts.
    if (B_d::wait_check()) {
        // Returning here, before any step is called, is what keeps a dry run from changing the
        // board.
        B_d::need_wait(acts);
        return true;
    }
    if (!acts) {
        a.next_play();
        return true;
    }
    Cast cast{a, s, P, 1 - P, sp, ts, tc, t, tm};
    return (cast.*row->steps[static_cast<std::size_t>(s.step)])();
}

const std::vector<int>& Ability::spell_numbers() {
    // The sorted list is built on the first call and kept, so the returned reference stays valid
    // for later callers.
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (const Spell_row& r : rows) out.push_back(r.num);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return numbers;
}

}  // namespace kolvex
