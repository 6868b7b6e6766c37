/*
 * Turns raw touch travel and timing into editor actions using thresholds and arithmetic alone.
 * classify yields a raw step or row count, which page_step and border_rows then trim to what the
 * pane can show. chip_at supplies the flag index that paint flips; paint is the one function here
 * that changes its caller's data.
 */
#include "scenes/Decking_gestures.h"

#include <cmath>
#include <cstdlib>

namespace kolvex::deck_gestures {

bool cell_tap(double seconds, double dx, double dy) {
    return seconds < cell_tap_seconds && std::fabs(dx) < cell_slop && std::fabs(dy) < cell_slop;
}

bool cancels_preview(double dx, double dy) { return std::fabs(dx) > cell_slop || std::fabs(dy) > cell_slop; }

bool command_tap(double seconds, double dx, double dy) {
    return seconds < command_tap_seconds && !cancels_command(dx, dy);
}

bool cancels_command(double dx, double dy) { return dx * dx + dy * dy > command_slop_squared; }

Swipe classify(int dx, int dy) {
    // The larger axis wins, and a tie stays horizontal, so one swipe never turns a page and moves
    // rows together.
    if (std::abs(dx) < std::abs(dy)) dx = 0;
    Swipe s;
    if (std::abs(dx) > swipe) {
        s.page_step = dx > 0 ? -1 : 1;
        if (std::abs(dx) >= far_swipe) s.page_step *= 100;
    } else if (std::abs(dy) > swipe) {
        // Rows grow with travel: dy 60 gives 1, 190 gives 140 / 140 + 1 = 2, and -330 gives -3.
        const int rows = (std::abs(dy) - swipe) / row_travel + 1;
        s.rows = dy > 0 ? rows : -rows;
    }
    return s;
}

int page_step(int step, int current, int count, bool has_rows) {
    if (!has_rows || count == 0 || step == 0) return 0;
    // Pages count from 1, so step 100 from page 2 of 5 becomes 3.
    if (step > 0 && current + step >= count) return count - current;
    if (step < 0 && current + step <= 1) return 1 - current;
    return step;
}

int border_rows(int rows, int border) {
    if (border + rows < 0) return -border;
    if (border + rows > 4) return 4 - border;
    return rows;
}

int chip_at(double x, double y) {
    if (y > 312 && y < 362)
        for (int i = 0; i < 6; ++i)
            if (x > 57 + 65 * i && x < 107 + 65 * i) return i;
    if (y > 400 && y < 440)
        for (int i = 0; i < 8; ++i)
            if (x > 60 + 46 * i && x < 100 + 46 * i) return 6 + i;
    return -1;
}

bool paint(int& checking, std::vector<bool>& flags, int flag) {
    if (flag < 0 || flag >= static_cast<int>(flags.size())) return false;
    const auto i = static_cast<std::size_t>(flag);
    // An undecided `checking` of -1 passes either test, so the first chip fixes the mode and chips
    // already in the target state are skipped.
    if (flags[i]) {
        if (checking == 0) return false;
        checking = 1;
        flags[i] = false;
    } else {
        if (checking == 1) return false;
        checking = 0;
        flags[i] = true;
    }
    return true;
}

}  // namespace kolvex::deck_gestures
