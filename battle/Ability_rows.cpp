// The row dispatcher of the ability tables: openings, the dry-run answer of effect steps, and the
// number lists.
#include "battle/Ability_rows.h"

#include <algorithm>

#include "battle/Ability_skill_shapes.h"

namespace kolvex {

namespace {

using namespace skill_shapes;

bool holds(const Row_open& o, Ability& a, Ability_step& s) { return !o.condition || o.condition(a, s); }

// Step 0 of the opening; true when the opening has one (it answers its own dry run).
bool open_step(const Row_open& o, Ability& a, Ability_step& s) {
    switch (o.kind) {
        case Open::none:
        case Open::settle: return false;
        case Open::cip: cip_opening(a, s, holds(o, a, s), o.hue); return true;
        case Open::trigger: guarded_trigger(a, s, holds(o, a, s), o.hue); return true;
        case Open::death: guarded_death(a, s, holds(o, a, s)); return true;
        case Open::targeted: a.target_ability(s, false, o.type, o.self ? self_of(s) : Value(), o.hue); return true;
        case Open::hand_pick:
            B_d::selecting_type(1);
            a.selecting_ability(s, true);
            return true;
        case Open::own: return o.opening(a, s);
    }
    return false;
}

// Step 1 of a two-step opening, a real run; false when the opening has no second step.
bool second_step(const Row_open& o, Ability& a, Ability_step& s) {
    switch (o.kind) {
        case Open::targeted: a.target_ability_2(s, false, o.type, o.self ? self_of(s) : Value()); return true;
        case Open::hand_pick: a.selecting_ability_2(s); return true;
        case Open::own: return o.steps > 1 && o.opening(a, s);
        default: return false;
    }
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
    if (o.kind == Open::own && o.steps == every_step) return o.opening(a, s);
    if (s.step == 0 && open_step(o, a, s)) return true;
    // Every later step answers a dry run here: it only learns the ability acts.
    if (dry(s)) return true;
    if (s.step == 1 && second_step(o, a, s)) return true;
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
