#pragma once
// Animation plans of the board that are pure arithmetic: which mana frames and gems change and with
// what timing, where the pop-up damage number puts its glyphs, and the order in which a fight
// re-stacks the units. B_d's drawing routines and Damage_number play them on the display.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kolvex::board_plans {

// One slot animation: slot K (from 1) shows (appear) or goes, after `delay` s, over `duration` s.
struct Slot_step {
    int slot = 0;
    double delay = 0;
    double duration = 0;
    bool appear = true;
    bool operator==(const Slot_step&) const = default;
};

struct Mana_redraw {
    std::vector<Slot_step> frames;  // the capacity frames "mana_case_S_K"
    std::vector<Slot_step> gems;    // the gems "mana_S_K"
    int textured = 0;               // gems 1..textured take a texture now
    int static_gems = 0;            // of which the first `static_gems` show "mana_1"
};

// What change_mana does for one side, from what the slots show (`*_before`) to the state now.
Mana_redraw plan_mana(int max_before, int static_before_1, int now_before, int static_before_2,
                      int mana_max, int mana_now, int static_mana);

// Glyph places of the pop-up damage number (top-left corners, relative to its centre).
struct Damage_layout {
    bool heal = false;
    double sign_x = 0;
    double sign_y = -22;
    std::vector<std::pair<int, double>> digits;  // digit, x; all at y -20
};
// `amount` as the damage step passes it (negative for a heal), `sign_width` the sign texture's.
Damage_layout damage_layout(int amount, bool heal, double sign_width);

// change_chara_depth: the places (side, place) in the order they go on top of the field layer,
// or empty when no unit is marked. `marks[s][p]` is the addchild_number, -1 for an empty place.
std::vector<std::pair<int, int>> depth_order(const std::array<std::array<int, 4>, 2>& marks);

// Whole seconds the timer shows, and whether the last-seconds warning (sound and jump) plays.
struct Timer_show {
    int seconds = 0;
    bool warn = false;
};
Timer_show timer_show(int rest_time_frames);

}  // namespace kolvex::board_plans
