#pragma once
// The ability shapes the skill-ability files share: openings (cip, guarded), settle-and-continue,
// the damage step, the draw shape, clips of which the first carries the chain, summons onto empty
// cells, and the stat-change family on the source. Only the skill-ability files include this.
#include <algorithm>
#include <array>
#include <string>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"

namespace kolvex::skill_shapes {

constexpr int last_cell = 2;
constexpr int avatar_place = 3;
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

// A dry run reaches an effect step only for abilities whose opening is not a pattern; effect steps
// themselves never answer one, so a dry run of them only learns they act.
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

// The first clip of a step carries the chain; the later ones only play.
inline void clip(Ability& a, const std::string& name, int side, int place, bool chained) {
    if (chained || !a.effect) {
        a.chained_clip(name, side, place);
        return;
    }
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

// ---- targeted abilities: the target pattern at steps 0 and 1, the effect from step 2 on --------

struct Targeted {
    int num;
    int type;  // the target type asked of the target pattern
};

// The row of `table` for this ability, or null when the table does not list it.
template <std::size_t N>
const Targeted* targeted_row(const Ability_step& s, const std::array<Targeted, N>& table) {
    const auto it = std::find_if(table.begin(), table.end(), [&s](const Targeted& t) { return t.num == s.num; });
    return it == table.end() ? nullptr : &*it;
}

// Runs the target pattern's two steps; true when the step was one of them or a dry run, so the
// caller's effect steps only see real runs from step 2 on.
inline bool targeted_opening(Ability& a, Ability_step& s, int type) {
    const Value self = self_of(s);
    if (s.step == 0) {
        a.target_ability(s, false, type, self);
        return true;
    }
    if (s.step == 1) {
        a.target_ability_2(s, false, type, self);
        return true;
    }
    return dry(s);
}

// ---- stat changes on the source: trigger pattern; the change, a settle, continue at once ------

struct Source_change {
    int num;
    int attack;
    int health;
    int turns;
    bool without_deaths;
};

template <std::size_t N>
bool source_change_case(Ability& a, Ability_step& s, const std::array<Source_change, N>& source_changes) {
    const auto it = std::find_if(source_changes.begin(), source_changes.end(),
                                 [&s](const Source_change& c) { return c.num == s.num; });
    if (it == source_changes.end()) return false;
    if (s.step == 0) {
        a.trigger_ability(s);
        return true;
    }
    if (dry(s)) return true;
    add_status(s.a(0), s.a(1), it->attack, it->health, it->turns);
    push_settle(a, s, it->without_deaths);
    a.next_play();
    return true;
}

}  // namespace kolvex::skill_shapes
