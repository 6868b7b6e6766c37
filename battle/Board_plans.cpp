/*
 * Computes delays, glyph positions, stacking order and timer values from plain numbers, without
 * touching a sprite or a clock. The functions are independent and keep no state, so the caller
 * supplies the old and new values and plays the result.
 */
#include "battle/Board_plans.h"
#include "battle/Rules_names.h"

#include <cmath>
#include <cstdlib>

namespace kolvex::board_plans {

namespace {
constexpr double frame_step = 0.15;
constexpr double gem_spread = 0.5;
constexpr double gem_grow = 0.2;
constexpr int warn_below_seconds = 10;
}  // namespace

Mana_redraw plan_mana(int max_before, int static_before_1, int now_before, int static_before_2,
                      int mana_max, int mana_now, int static_mana) {
    Mana_redraw r;
    // Static mana counts towards both capacity and gems. Going from 3 to 5 frames shows slot 4
    // after 0.15 s and slot 5 after 0.3 s; going back removes slot 5 at once and slot 4 after 0.15
    // s.
    const int old_cap = max_before + static_before_1;
    const int new_cap = mana_max + static_mana;
    if (new_cap > old_cap) {
        for (int k = old_cap + 1; k <= new_cap; ++k) r.frames.push_back({k, 0, frame_step * (k - old_cap), true});
    } else {
        for (int k = old_cap; k > new_cap; --k) r.frames.push_back({k, 0, frame_step * (old_cap - k), false});
    }

    const int old_gems = now_before + static_before_2;
    const int new_gems = mana_now + static_mana;
    // Textures follow whenever the total or the static share changed, so a static gem never keeps
    // the refilling look (or the reverse) when only the split moved.
    if (old_gems != new_gems || static_before_2 != static_mana) {
        r.textured = new_gems;
        r.static_gems = static_mana;
    }
    if (new_gems > old_gems) {
        // The starts share half a second however many gems change: from 2 to 6 the step is 0.125
        // s. The branch guarantees a divisor above zero.
        const double step = gem_spread / (new_gems - old_gems);
        for (int k = old_gems + 1; k <= new_gems; ++k) r.gems.push_back({k, step * (k - old_gems), gem_grow, true});
    } else if (new_gems < old_gems) {
        const double step = gem_spread / (old_gems - new_gems);
        for (int k = old_gems; k > new_gems; --k) r.gems.push_back({k, step * (old_gems - k), gem_grow, false});
    }
    return r;
}

Damage_layout damage_layout(int amount, bool heal, double sign_width) {
    Damage_layout d;
    d.heal = heal;
    const int shown = std::abs(heal ? -amount : amount);
    const std::string digits = std::to_string(shown);
    const int n = static_cast<int>(digits.size());
    // Digits are 34 wide and overlap by 10, hence the advance of 24 below. For 12 with a sign 30
    // wide, the width is 86, the sign sits at -43 and the digits at -15 and 9.
    const int width = static_cast<int>(34.0 * n - 10.0 * (n - 1) + sign_width - 2);
    d.sign_x = -(width / 2);  // integer division cuts toward zero
    int pen = static_cast<int>(d.sign_x) + static_cast<int>(sign_width - 2);
    for (char c : digits) {
        d.digits.emplace_back(c - '0', pen);
        pen += 24;
    }
    return d;
}

std::vector<std::pair<int, int>> depth_order(const std::array<std::array<int, 4>, 2>& marks) {
    bool any = false;
    for (const auto& side : marks)
        for (int m : side) any = any || m > 0;
    std::vector<std::pair<int, int>> order;
    if (!any) return order;
    // Later entries end up higher, so units marked 2 cover those marked 1, and unmarked ones lie
    // beneath. Ties go by side, then place.
    for (int rank = 0; rank <= 2; ++rank)
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < 4; ++p)
                if (marks[s][p] == rank) order.emplace_back(s, p);
    return order;
}

Timer_show timer_show(int rest_time_frames) {
    Timer_show t;
    t.seconds = static_cast<int>(std::floor(static_cast<double>(rest_time_frames) / frames_per_second));
    // The warning starts when 9 is shown, not 10.
    t.warn = t.seconds < warn_below_seconds;
    return t;
}

}  // namespace kolvex::board_plans
