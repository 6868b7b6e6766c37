/*
 * Resolves queued damage and healing against the board in two phases. While the queue is worked
 * off, each entry has its amount adjusted by the target's and source's skills, may append further
 * entries, and leaves pop-ups, shields, pending sums and collected triggers. Then the triggers are
 * sorted into run order and handed out with the rest. Unit damage is not changed until the caller
 * passes the outcome to apply, so the order of hits does not alter the life that later hits are
 * measured against.
 */
#include "battle/Damage_batch.h"
#include "battle/Rules_names.h"

#include <algorithm>
#include <string>

#include "battle/B_d.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_rows.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"

namespace kolvex {

namespace {


// A trigger with its sort keys: side and place of the unit that owns the skill, which for a strike
// effect is the source and not the unit hit.
struct Collected {
    Value entry;
    int side = 0;
    int place = 0;
    int order = 0;  // collection index
};

int count_of(const std::vector<int>& skills, int id) {
    return static_cast<int>(std::count(skills.begin(), skills.end(), id));
}

// Does no range check, so callers must validate side and place first. Null means an empty place.
Field_sprite* unit_at(int side, int place) { return B_d::field_A[side][place].get(); }

int int_at(const Value& e, std::size_t i, int fallback) {
    if (!e.is_array() || i >= e.size() || !e[i].is_number_integer()) return fallback;
    return e[i].get<int>();
}

bool is_combat(int type) { return type == damage_type::monster_combat || type == damage_type::avatar_combat; }

// The monster with that unit id on cells 0-2, side 0 first.
Monster_sprite* find_unit(int unit_id, int* side, int* cell) {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (Monster_sprite* m = B_d::monster(s, c); m && m->total_field_number == unit_id) {
                *side = s;
                *cell = c;
                return m;
            }
    return nullptr;
}

// Counts every copy on both sides, avatars included: one 170 and two 235 anywhere on the board
// make 2 + 2 = 4 extra damage for each hit.
int board_bonus() {
    int bonus = 0;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p <= avatar_place; ++p)
            if (const Field_sprite* u = unit_at(s, p)) bonus += 2 * count_of(u->skill, 170) + count_of(u->skill, 235);
    return bonus;
}

class Batch {
public:
    Damage_outcome out;
    std::vector<Collected> collected;

    void collect(Value entry, int side, int place) {
        collected.push_back({std::move(entry), side, place, static_cast<int>(collected.size())});
    }

    // A trigger of a unit about itself: (its side, its place, none, none, skill).
    void unit_trigger(const Field_sprite& u, int side, int place, int ability, int skill) {
        // A negative ability number means there is nothing to run, so no trigger is collected.
        if (ability < 0) return;
        collect(Flow_rows::trigger(ability, side, Value::array({side, place, nullptr, nullptr, skill}),
                                   u.total_field_number, skill),
                side, place);
    }

    // Works off entry i of the queue; the entry is read before anything is appended.
    void hit(Value& queue, std::size_t i);
    void strike_effects(Value& queue, int queued, int& A, int type, int source_id, int ts, int tp, Field_sprite& target);
    void damage_triggers(int A, int type, int ts, int tp, Field_sprite& target);
    void heal_triggers(int ts, int tp);
};

void Batch::hit(Value& queue, std::size_t i) {
    const Value& e = queue[i];  // read here only: strike_effects may append to the queue
    const int ts = int_at(e, 1, -1);
    const int tp = int_at(e, 2, -1);
    if (!e.is_array() || e.size() < 4 || ts < 0 || ts > 1 || tp < 0 || tp > avatar_place || !e[0].is_number_integer()) {
        battle_log("damage entry dropped, not [amount, side, place, type]: " + e.dump());
        return;
    }
    Field_sprite* target = unit_at(ts, tp);
    if (!target) return;  // the place is empty: nothing shown, nothing triggered
    // These values are copied out before any effect runs, because an append can move the list's
    // storage and leave e dangling.
    const int queued = e[0].get<int>();
    const int type = int_at(e, 3, damage_type::ability);
    const int source_id = int_at(e, 4, 0);
    int A = queued;

    // Zero counts as damage and also receives the board bonus; only negative amounts are heals.
    // The bonus goes on first, so the limits below see the raised amount: 3 queued with a bonus of
    // 2 is 5, which skill 132 cancels.
    if (A >= 0) {
        A += board_bonus();
        const auto has = [&](int id) { return target->has_skill(id); };
        if (has(9)) A = 0;
        if (has(361) && (type == damage_type::avatar_combat || type == damage_type::spell)) A = 0;
        if (A >= 5 && has(132)) A = 0;
        if (is_combat(type) && has(23)) A = 0;
        // Skill 23 works both ways: its holder takes no combat damage and, as the source, deals
        // none.
        if (is_combat(type) && source_id >= 1) {
            int ss = 0, sc = 0;
            if (const Monster_sprite* src = find_unit(source_id, &ss, &sc); src && src->has_skill(23)) A = 0;
        }
        // Only the strongest armour counts; the three kinds do not add up.
        const int armour = has(unit_skill::super_armour)   ? 3
                           : has(unit_skill::great_armour) ? 2
                           : has(unit_skill::armour)       ? 1
                                                           : 0;
        if (armour > 0) {
            A -= armour;
            out.shields.push_back({ts, tp});
        }
        // An undamaged unit survives a lethal hit with 1 life: at life 5 a hit of 7 becomes 4.
        if (has(456) && target->damage == 0 && A >= target->life()) {
            A = target->life() - 1;
            out.shields.push_back({ts, tp});
        }
        // Armour 3 against a hit of 2 leaves -1, which would be taken for a heal further down.
        if (A < 0) A = 0;
    } else if (-A > target->damage) {
        // A heal restores at most what the unit had lost before the batch.
        A = -target->damage;
    }

    // Strike effects go first because pierce lowers A through the reference. The damage triggers
    // then see what the target really takes, and none run if nothing is left.
    if (A > 0 && source_id >= 1) strike_effects(queue, queued, A, type, source_id, ts, tp, *target);
    if (A > 0) damage_triggers(A, type, ts, tp, *target);
    if (A < 0) heal_triggers(ts, tp);

    // The heal flag comes from the queued sign, so a heal cut to 0 on an undamaged unit still
    // shows as a heal.
    out.popups.push_back({ts, tp, A >= 0 ? A : -A, queued < 0});
    out.pending[ts][tp] += A;
}

void Batch::strike_effects(Value& queue, int queued, int& A, int type, int source_id, int ts, int tp,
                           Field_sprite& target) {
    int ss = 0, sc = 0;
    // Only monsters on cells 0-2 are searched, so a source that is an avatar or has left the board
    // causes no strike effects.
    Monster_sprite* src = find_unit(source_id, &ss, &sc);
    if (!src) return;
    const bool on_monster = tp < avatar_place;
    const bool source_moves = ss == B_d::mover();
    const auto has = [&](int id) { return src->has_skill(id); };
    const auto strike_trigger = [&](int ability, int skill, Value A_list) {
        if (ability < 0) return;
        collect(Flow_rows::trigger(ability, ss, std::move(A_list), source_id, skill), ss, sc);
    };
    const auto about_target = [&] { return Value::array({ss, sc, ts, tp}); };

    if (has(163) && on_monster) static_cast<Monster_sprite&>(target).dead = true;
    // Half the queued amount, before bonus and armour, goes to each occupied neighbouring cell: 5
    // gives 2, and the minimum of 2 keeps it at least 1. The new entries carry no source id, so
    // they cause no strike effects of their own.
    if (has(239) && on_monster && source_moves && type == damage_type::monster_combat && queued >= 2) {
        const std::vector<int> neighbours = tp == 1 ? std::vector<int>{0, 2} : std::vector<int>{1};
        for (int c : neighbours)
            if (unit_at(ts, c)) queue.push_back(Value::array({queued / 2, ts, c, damage_type::ability}));
    }
    if (has(8) && on_monster && source_moves) {
        // A hit of 7 on life 4 keeps 4 here and queues 3 for the avatar. That entry passes through
        // hit separately, with the avatar's own skills applied, and has no source id, so it cannot
        // repeat these effects.
        const int excess = A - target.life();
        if (excess > 0) {
            A -= excess;
            queue.push_back(Value::array({excess, ts, avatar_place, damage_type::monster_combat}));
        }
    }
    if (has(62) && on_monster && source_moves) strike_trigger(60, 62, Value::array({ss, sc, nullptr, nullptr}));
    if (has(119) && on_monster) strike_trigger(94, 119, about_target());
    if (has(101)) target.enchant_skill.push_back({5, lasting_turns, -1});
    if (has(321) && on_monster) strike_trigger(Flow_rows::ability(321), 321, about_target());
    // A monster that strikes itself does not set this off.
    if (has(130) && type == damage_type::monster_combat && !(ts == ss && tp == sc))
        strike_trigger(105, 130, about_target());
    if (!on_monster) {
        const auto about_amount = [&] { return Value::array({ss, sc, nullptr, A}); };
        const int other = 1 - ss;
        if (has(136)) strike_trigger(109, 136, about_amount());
        if (has(231)) strike_trigger(187, 231, about_amount());
        if (has(488) && B_d::soul_now()[other] <= 2) strike_trigger(351, 488, about_amount());
        if (has(490) && !B_d::hand_A[other].empty()) strike_trigger(353, 490, about_amount());
    }
}

void Batch::damage_triggers(int A, int type, int ts, int tp, Field_sprite& target) {
    for (int id : target.skill) {
        if (Flow_rows::timing(id) != 30) continue;
        if (id == 487 && B_d::soul_now()[ts] > 2) continue;
        unit_trigger(target, ts, tp, Flow_rows::ability(id), id);
    }
    const bool on_monster = tp < avatar_place;
    if (on_monster && target.has_skill(284) && is_combat(type)) static_cast<Monster_sprite&>(target).dead = true;
    if (target.has_skill(225) && A >= 4) unit_trigger(target, ts, tp, 181, 225);

    const int waiting = 1 - B_d::mover();
    const auto each_monster = [&](auto&& fn) {
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                if (Monster_sprite* m = B_d::monster(s, c)) fn(*m, s, c);
    };
    // Collects one trigger per matching skill entry, so a monster holding two skills of that
    // timing adds two.
    const auto by_timing = [&](int timing, auto&& applies) {
        each_monster([&](Monster_sprite& m, int s, int c) {
            if (!applies(s, c)) return;
            for (int id : m.skill)
                if (Flow_rows::timing(id) == timing) unit_trigger(m, s, c, Flow_rows::ability(id), id);
        });
    };
    if (on_monster) {
        by_timing(31, [&](int s, int c) { return !(s == ts && c == tp); });
        // Timing 34 is narrower than 31: it needs a victim on the side not to move and reaches
        // only that side's other monsters.
        if (ts == waiting) by_timing(34, [&](int s, int c) { return s == waiting && !(s == ts && c == tp); });
    } else {
        by_timing(33, [&](int s, int) { return s == ts; });
    }
}

// Healing an avatar triggers nothing. Healing a monster reaches timing 32 on both sides, the
// healed unit included, so the victim's side is not needed.
void Batch::heal_triggers(int, int tp) {
    if (tp == avatar_place) return;
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            if (Monster_sprite* m = B_d::monster(s, c))
                for (int id : m->skill)
                    if (Flow_rows::timing(id) == 32) unit_trigger(*m, s, c, Flow_rows::ability(id), id);
}

}  // namespace

Damage_outcome Damage_batch::run(Value& queue) {
    Batch batch;
    if (!queue.is_array()) {
        battle_log("damage queue is not a list; the batch is empty");
        queue = Value::array();
    }
    // Entries appended while the batch runs (pierce, splash) are worked off in the same batch.
    for (std::size_t i = 0; i < queue.size(); ++i) batch.hit(queue, i);
    release(queue);

    // Run order: the side to move first, places ascending, and within one unit the reverse of
    // the collection order.
    const int mover = B_d::mover();
    // With side 1 to move, triggers collected as side 0 place 0, side 1 place 2, then X and Y from
    // side 1 place 0 run as Y, X, side 1 place 2, side 0 place 0.
    std::stable_sort(batch.collected.begin(), batch.collected.end(), [mover](const Collected& a, const Collected& b) {
        const bool a_first = a.side == mover, b_first = b.side == mover;
        if (a_first != b_first) return a_first;
        if (a.place != b.place) return a.place < b.place;
        return a.order > b.order;
    });
    for (Collected& c : batch.collected) batch.out.triggers.push_back(std::move(c.entry));
    return std::move(batch.out);
}

void Damage_batch::apply(const Damage_outcome& outcome) {
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p <= avatar_place; ++p)
            if (Field_sprite* u = unit_at(s, p)) u->damage += outcome.pending[s][p];
}

}  // namespace kolvex
