// The row dispatcher of the ability tables: openings, the dry-run answer of effect steps, and the
// number lists.
#include "battle/Ability_rows.h"

#include <algorithm>

#include "battle/Ability_skill_shapes.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

bool holds(const Row_open& o, Ability& a, Ability_step& s) { return !o.condition || o.condition(a, s); }

// The opening's part of the step; true when it took the step (or answered its dry run).
bool open_step(const Row_open& o, Ability& a, Ability_step& s) {
    switch (o.kind) {
        case Open::none:
        case Open::settle: return false;
        case Open::cip:
            if (s.step != 0) return false;
            cip_opening(a, s, holds(o, a, s), o.hue);
            return true;
        case Open::trigger:
            if (s.step != 0) return false;
            guarded_trigger(a, s, holds(o, a, s), o.hue);
            return true;
        case Open::death:
            if (s.step != 0) return false;
            guarded_death(a, s, holds(o, a, s));
            return true;
        case Open::targeted: {
            if (s.step > 1) return false;
            const Value self = o.self ? self_of(s) : Value();
            if (s.step == 0)
                a.target_ability(s, false, o.type, self, o.hue);
            else
                a.target_ability_2(s, false, o.type, self);
            return true;
        }
        case Open::hand_pick:
            if (s.step != 0) return false;
            B_d::selecting_type(1);
            a.selecting_ability(s, true);
            return true;
        case Open::own: return false;
    }
    return false;
}

}  // namespace

bool run_rows(std::span<const Ability_row> rows, Ability& a, Ability_step& s) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&s](const Ability_row& r) { return r.num == s.num; });
    if (row == rows.end()) return false;
    const Row_open& o = row->open;
    if (o.kind == Open::settle) {
        if (static_from_stack(a, s)) return true;
        return row->steps && row->steps(a, s);
    }
    if (o.kind == Open::own && s.step < o.steps) return o.opening(a, s);
    if (open_step(o, a, s)) return true;
    if (dry(s)) return true;
    if (o.kind == Open::hand_pick && s.step == 1) {
        a.selecting_ability_2(s);
        return true;
    }
    return row->steps && row->steps(a, s);
}

std::vector<int> row_numbers(std::span<const Ability_row> rows) {
    std::vector<int> out;
    for (const Ability_row& r : rows) out.push_back(r.num);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace kolvex
