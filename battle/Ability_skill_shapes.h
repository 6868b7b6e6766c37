#pragma once
// The ability shapes the skill-ability files share: openings (cip, guarded), settle-and-continue,
// the damage step, the draw shape, clips of which the first carries the chain, summons onto empty
// cells, and the stat-change family on the source. Only the skill-ability files and the row
// dispatcher include this.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "utls/card_rules.h"

namespace kolvex::skill_shapes {

constexpr double hue_dash = 1.2;

inline Field_sprite* unit_at(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > avatar_place) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

inline Monster_sprite* monster_at(int side, int cell) {
    if (side < 0 || side > 1 || cell < 0 || cell > last_cell) return nullptr;
    return B_d::monster(side, cell);
}

inline Value self_of(const Ability_step& s) { return Value::array({s.a(0), s.a(1)}); }

// ---- shared shapes ---------------------------------------------------------------------------

// Settle-and-continue: the settle goes in front before any clip starts, so a lone settle lets a
// buff clip take the quick path.
inline void push_settle(Ability& a, const Ability_step& s, bool without_deaths = false) {
    a.push_front(Ability::entry(without_deaths ? -5 : -1, s.P, s.A, 0));
}

// Cip opening: a dry run answers the condition; a failed condition continues at once.
inline void cip_opening(Ability& a, Ability_step& s, bool condition, double hue = 0) {
    if (B_d::wait_check()) {
        B_d::need_wait(condition);
        return;
    }
    if (!condition) {
        a.next_play();
        return;
    }
    a.push_step(s, 1);
    a.chained_clip("cip", s.a(0), s.a(1), hue);
}

// Guarded opening: true when the guard holds and the caller opens; otherwise the ability has
// already answered (dry run) or continued (real run).
inline bool guard(Ability& a, bool condition) {
    if (condition) return true;
    if (B_d::wait_check())
        B_d::need_wait(false);
    else
        a.next_play();
    return false;
}

// The dry-run answer of an effect step (only the row dispatcher asks): a dry run of one only
// learns the ability acts.
inline bool dry(Ability_step&) {
    if (!B_d::wait_check()) return false;
    B_d::need_wait(true);
    return true;
}

inline void queue_damage(Ability& a, int amount, int side, int place, int type = 1) {
    a.damage_array.push_back(Value::array({amount, side, place, type}));
}

// The draw shape: the engine draw gives side P n cards.
inline void draw_idiom(Ability& a, int P, int n = 1) {
    a.push_front(Ability::entry(1, P, Value::array({P, n, 0, 0}), 0));
    a.next_play();
}

inline void add_status(int side, int cell, int attack, int health, int turns = lasting_turns) {
    if (Monster_sprite* m = monster_at(side, cell)) m->enchant_status.push_back({attack, health, turns});
}

// The first clip of a step carries the chain; the later ones only play. Without an effect layer
// a clip that only plays has nothing to show and must not take the chain in its place.
inline void clip(Ability& a, const std::string& name, int side, int place, bool chained) {
    if (chained) {
        a.chained_clip(name, side, place);
        return;
    }
    if (!a.effect) return;
    const Place& at = a.p_A[static_cast<std::size_t>(side & 1)][static_cast<std::size_t>(std::clamp(place, 0, 4))];
    a.effect->make(name, at.x, at.y, 2, false);
}

// Explosion clips at queued cells, then `damage` at the next step.
inline void explode_queue(Ability& a, const Ability_step& s, int next) {
    a.push_step(s, next);
    bool first = true;
    for (const Value& e : a.damage_array) {
        clip(a, "explosion", e[1].get<int>(), e[2].get<int>(), first);
        first = false;
    }
    if (first) a.next_play();
}

inline void summon_on(Ability& a, int card, int side, int cell) {
    a.summon_array.push_back(Value::array({card, side, cell, false}));
}

inline bool any_empty_cell(int side) {
    for (int c = 0; c <= last_cell; ++c)
        if (!unit_at(side, c)) return true;
    return false;
}

inline void summon_on_empty(Ability& a, int card, int side) {
    for (int c = 0; c <= last_cell; ++c)
        if (!unit_at(side, c)) summon_on(a, card, side, c);
    a.summon_monster();
}

// ---- stat changes on the source: after the trigger pattern, the change, a settle, continue ----

template <int attack, int health, int turns = lasting_turns, bool without_deaths = false>
bool change_source(Ability& a, Ability_step& s) {
    add_status(s.a(0), s.a(1), attack, health, turns);
    push_settle(a, s, without_deaths);
    a.next_play();
    return true;
}

// ---- shapes of the skill abilities from 143 on (also used by the later ranges) -----------------
// Positions, guarded openings onto the trigger and death patterns, the explosion-then-damage pair,
// the statics' stack guard, durations and small board walks. The names are new so that no file's
// own helpers clash with them.

constexpr int this_turn = 0;        // turns left of a change that ends with this turn
constexpr int through_next_turn = 1;  // turns left of a change that ends with the next turn
constexpr double hue_jewel = 0.5;   // a cip clip of this hue also pulses the mover's Jewel view

// The cell straight in front of (side, cell) on the other side, and the unit standing there.
constexpr int facing_of(int cell) { return last_cell - cell; }
inline Field_sprite* facing_unit(int side, int cell) { return unit_at(1 - side, facing_of(cell)); }

// A static run from the stack (not by the settle) acts on nothing and the chain goes on; true
// when the caller must stop there.
inline bool static_from_stack(Ability& a, const Ability_step& s) {
    if (s.from_settle) return false;
    guard(a, false);
    return true;
}

// Guarded opening onto the trigger pattern or the death pattern: a failed guard answers a dry run
// with false or continues at once; a held one opens (and answers a dry run with true).
inline void guarded_trigger(Ability& a, Ability_step& s, bool condition, double hue = 0) {
    if (guard(a, condition)) a.trigger_ability(s, hue);
}
inline void guarded_death(Ability& a, Ability_step& s, bool condition) {
    if (guard(a, condition)) a.death_ability(s);
}

// The first of a clip-then-act pair: at step k, step k + 1 goes in front behind a chained clip
// at a place; true when the step was k (the caller acts at the next step).
inline bool clip_first(Ability& a, Ability_step& s, int k, const std::string& name, int side, int place) {
    if (s.step != k) return false;
    a.push_step(s, k + 1);
    a.chained_clip(name, side, place);
    return true;
}

// The unit back to its owner's hand with its printed cost; with no unit the chain goes on.
inline void bounce_or_go_on(Ability& a, const Field_sprite* u) {
    if (!u) {
        a.next_play();
        return;
    }
    a.bounce_array.push_back(Value::array({u->total_field_number}));
    a.bounce();
}

// A stat change on a unit behind a settle, with a chained clip there.
inline void change_clip(Ability& a, const Ability_step& s, int side, int cell, int attack, int health,
                        const std::string& name = "buff") {
    push_settle(a, s);
    add_status(side, cell, attack, health);
    a.chained_clip(name, side, cell);
}

// Push step k + chained explosion at a place; step k then queues its damage and runs `damage`.
inline void explode_then(Ability& a, const Ability_step& s, int k, int side, int place) {
    a.push_step(s, k);
    a.chained_clip("explosion", side, place);
}
inline void damage_now(Ability& a, int amount, int side, int place) {
    queue_damage(a, amount, side, place);
    a.damage();
}

// Settle-and-continue with a chained clip: the settle goes in front first, then the clip.
inline void settle_clip(Ability& a, const Ability_step& s, const std::string& name, int side, int place,
                        bool without_deaths = false) {
    push_settle(a, s, without_deaths);
    a.chained_clip(name, side, place);
}
// Settle-and-continue without a clip.
inline void settle_next(Ability& a, const Ability_step& s, bool without_deaths = false) {
    push_settle(a, s, without_deaths);
    a.next_play();
}

// The monsters of the board in board order (side 0 cells 0-2, then side 1), as [side, cell].
inline std::vector<std::array<int, 2>> board_monsters() {
    std::vector<std::array<int, 2>> out;
    for (int sd = 0; sd < 2; ++sd)
        for (int c = 0; c <= last_cell; ++c)
            if (monster_at(sd, c)) out.push_back({sd, c});
    return out;
}

// Queues a card (with optional cost codes) for side's hand; `add_card` then deals the queue.
inline void queue_hand_card(int side, int card, const std::vector<int>& codes = {}) {
    Value entry = Value::array({card});
    if (!codes.empty()) {
        Value list = Value::array();
        for (const int c : codes) list.push_back(c);
        entry.push_back(list);
    }
    B_d::add_card_A()[static_cast<std::size_t>(side & 1)].push_back(entry);
}

// Appends `skill` to the monster's own skills unless its own or granted skills already hold it;
// taunt also fades the taunt frame in. True when it was added.
inline bool grant_own_skill_once(int side, int cell, int skill) {
    Monster_sprite* m = monster_at(side, cell);
    if (!m || Ability::check_skill(side, cell, skill)) return false;
    m->default_skill.push_back(skill);
    if (skill == unit_skill::taunt) m->tauntize();
    return true;
}

// The monster on (side, cell), when there is one, takes taunt (with its frame) and a lasting change.
inline void taunt_with(int side, int cell, int attack, int health) {
    if (Monster_sprite* m = monster_at(side, cell)) {
        m->default_skill.push_back(unit_skill::taunt);
        m->enchant_status.push_back({attack, health, lasting_turns});
        m->tauntize();
    }
}

// The living units around the source while the hit count lasts. Empty when the count has run out
// or nothing lives there: the chain then goes on (behind a settle, the count ended, when nothing
// lives there).
inline auto next_hit_pool(Ability& a, const Ability_step& s) -> decltype(Ability::around_effect(0, 0, true)) {
    if (B_d::damage_time() == 0) {
        a.next_play();
        return {};
    }
    auto near = Ability::around_effect(s.a(0), s.a(1), true);
    if (near.empty()) {
        B_d::damage_time(0);
        push_settle(a, s);
        a.next_play();
    }
    return near;
}

// ---- small readers and helpers several skill files use -----------------------------------------


// Argument i of the step, the list grown with nulls up to it.
inline void set_arg(Ability_step& s, std::size_t i, const Value& v) {
    if (!s.A.is_array()) s.A = Value::array();
    while (s.A.size() <= i) s.A.push_back(Value());
    s.A[i] = v;
}

inline bool arg_is_int(const Ability_step& s, std::size_t i) {
    return s.A.is_array() && i < s.A.size() && s.A[i].is_number_integer();
}

inline int monster_count(int side) {
    int n = 0;
    for (int c = 0; c <= last_cell; ++c)
        if (monster_at(side, c)) ++n;
    return n;
}

inline bool any_monster(int side) { return monster_count(side) > 0; }

// Whether a monster of the board, walked in board order, holds `pred(monster, side, cell)`.
template <class Pred>
bool any_board_monster(Pred pred) {
    for (int sd = 0; sd < 2; ++sd)
        for (int c = 0; c <= last_cell; ++c)
            if (const Monster_sprite* m = monster_at(sd, c); m && pred(*m, sd, c)) return true;
    return false;
}

// Whether the card table names `card_number` a monster card.
inline bool is_monster_card(int card_number) {
    return card_rules::cell_text(Board_env::card_row(card_number), card_column::type) == "monster";
}

// The cells of `side` with no unit, ascending.
inline std::vector<int> empty_cells(int side) {
    std::vector<int> out;
    for (int c = 0; c <= last_cell; ++c)
        if (!unit_at(side, c)) out.push_back(c);
    return out;
}

// Capacity plus static mana of a side stays at most the cap: the static part gives way.
inline void cap_static_mana(int side) {
    int& fixed = B_d::static_mana()[static_cast<std::size_t>(side & 1)];
    const int room = mana_cap - B_d::mana_max()[static_cast<std::size_t>(side & 1)];
    if (fixed > room) fixed = std::max(0, room);
}

// A heal of `amount` on a unit after a buff clip there: step 1 pushes step 2 with the chained
// clip, step 2 heals through the damage step.
inline bool heal_steps(Ability& a, Ability_step& s, int side, int place, int amount) {
    if (s.step == 1) {
        a.push_step(s, 2);
        a.chained_clip("buff", side, place);
    } else {
        queue_damage(a, -amount, side, place);
        a.damage();
    }
    return true;
}

// A strike of `amount` on a unit after an explosion there: step k pushes step k + 1 with the
// chained clip, the next step hits through the damage step.
inline bool strike_steps(Ability& a, Ability_step& s, int k, int side, int place, int amount) {
    if (s.step == k) {
        a.push_step(s, k + 1);
        a.chained_clip("explosion", side, place);
    } else {
        queue_damage(a, amount, side, place);
        a.damage();
    }
    return true;
}

// A strike of `amount` queued at step 1 behind an explosion there; step 2 runs the damage step.
inline bool queued_strike(Ability& a, Ability_step& s, int side, int place, int amount) {
    if (s.step == 1) {
        queue_damage(a, amount, side, place);
        explode_then(a, s, 2, side, place);
    } else {
        a.damage();
    }
    return true;
}

// One hit of a repeated strike: a drawn place of the (non-empty) pool takes `amount`; step 1 comes
// again after the damage step of step 2, behind an explosion there.
inline void hit_one_of(Ability& a, const Ability_step& s, const std::vector<std::array<int, 2>>& pool, int amount) {
    const auto hit = pool[static_cast<std::size_t>(a.next_int(static_cast<int>(pool.size())))];
    queue_damage(a, amount, hit[0], hit[1]);
    a.push_step(s, 1);
    a.push_step(s, 2);
    a.chained_clip("explosion", hit[0], hit[1]);
}

// The choose-one steps after the offer, real runs only: lay out the cards (1), ask (2), mark the
// pick (3). True when the step was one of them; the caller learns from the pick from step 4 on. By
// then the pick in A[3] is an offered card: one that was not offered (a bad record or message)
// becomes the default, the smallest offered card, the same on every device.
inline bool choice_steps(Ability& a, Ability_step& s) {
    if (s.step < 1) return false;
    switch (s.step) {
        case 1:
            a.push_step(s, 2);
            a.card_choice();
            return true;
        case 2:
            a.choice_ability_2(s);
            return true;
        case 3:
            a.push_step(s, 4);
            a.card_choice_3(s.a(3));
            return true;
        default: {
            const std::vector<int>& offer = B_d::choice_A();
            if (!offer.empty() && (!arg_is_int(s, 3) || std::find(offer.begin(), offer.end(), s.a(3)) == offer.end()))
                set_arg(s, 3, *std::min_element(offer.begin(), offer.end()));
            return false;
        }
    }
}

}  // namespace kolvex::skill_shapes
