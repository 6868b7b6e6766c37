// Battle: whether an action the CPU planner answered is one the rules allow the side now. The
// planner keeps its own model of the rules; an answer outside what the rules list (an attack past a
// taunt, a spell on a target it cannot take) is refused here and becomes a turn end, so the battle
// never runs an action its own input would refuse.
#include "battle/B_d.h"
#include "scenes/Battle.h"

namespace kolvex {
namespace {

bool same(const Value& a, const Battle::Legal_entry& b, std::initializer_list<std::size_t> items) {
    for (const std::size_t i : items)
        if (a[i] != b[i]) return false;
    return true;
}

constexpr int lava = 1;

bool open_cell(int side, int cell) {
    return !B_d::monster(side, cell) && B_d::field_type()[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] != lava;
}

}  // namespace

Value Battle::steer_off_lava(Value e, int side) {
    if (!e.is_array() || e.size() != 5 || !e[0].is_number_integer() || !e[4].is_number_integer()) return e;
    const int code = e[0].get<int>(), cell = e[4].get<int>();
    if ((code != 1 && code != 3) || e[1] != side || cell < 0 || cell > 2) return e;
    if (B_d::field_type()[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] != lava) return e;
    // A summon goes to the first open cell in the planner's own order of preference; a move only
    // ever has the one step, so it stays as it is and is refused.
    if (code == 1)
        for (const int c : {1, 2, 0})
            if (open_cell(side, c)) {
                e[4] = c;
                return e;
            }
    return e;
}

bool Battle::cpu_answer_legal(const Value& e, int side, std::string* why) {
    if (!check_entry(e, why)) return false;
    const int code = e[0].get<int>();
    if (code == 2) return true;
    if (e[1] != side) {
        if (why) *why = "not the planned side";
        return false;
    }
    for (const Legal_entry& l : legal_entries(side)) {
        if (l[0] != code) continue;
        switch (code) {
            case 1: case 3: case 4:
                if (same(e, l, {2, 3, 4})) return true;
                break;
            case 7:
                if (same(e, l, {2, 3, 4})) return true;
                break;
            case 5:
                // The target-less power is listed [5, P, 0, -1, -1]; the planner writes it with its
                // own side and -1, or (sapphire) names the cell or the avatar.
                if (l[3] == -1 ? e[4] == -1 : same(e, l, {3, 4})) return true;
                break;
            case 10: return true;
            case 11:
                if (same(e, l, {2})) return true;
                break;
            default: break;
        }
    }
    if (why) *why = "not among the actions the rules allow now";
    return false;
}

}  // namespace kolvex
