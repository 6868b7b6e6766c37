#pragma once
// Decking_gestures: how the deck editor reads a touch, with no display: taps and long presses on
// card cells, page and border swipes on the panes, taps on commands, and painting the filter
// chips. Distances are stage pixels, times seconds since the touch-down.
#include <vector>

namespace kolvex::deck_gestures {

constexpr double cell_tap_seconds = 0.15;   // a cell tap ends before this
constexpr double cell_press_seconds = 0.2;  // a cell held this long opens the preview
constexpr double cell_slop = 15;            // a cell tap stays under this on each axis
constexpr int swipe = 50;                   // a pane swipe travels more than this
constexpr int far_swipe = 300;              // a page swipe this long goes to the first or last page
constexpr int row_travel = 140;             // travel per border row after the first 50
constexpr double command_tap_seconds = 0.15;
constexpr double command_slop_squared = 200;

bool cell_tap(double seconds, double dx, double dy);
// A move this far from the touch-down cancels a pending preview.
bool cancels_preview(double dx, double dy);
bool command_tap(double seconds, double dx, double dy);
// A command's move this far cancels its long-press timer.
bool cancels_command(double dx, double dy);

// A pane swipe from its travel: a page step (+1 forward, -1 back, +-100 to the end) or a number
// of border rows (positive downwards); both 0 for no swipe.
struct Swipe {
    int page_step = 0;
    int rows = 0;
};
Swipe classify(int dx, int dy);
// The page step kept within the pages that exist ([current, count] of the pane).
int page_step(int step, int current, int count, bool has_rows);
// Rows kept so that border + rows stays within 0 to 4.
int border_rows(int rows, int border);

// The filter flag of the chip under a stage point, -1 for none.
int chip_at(double x, double y);
// One chip met by a painting touch: the first chip decides the mode (`checking`: -1 undecided,
// 1 turning off, 0 turning on). Returns true when the flag changed.
bool paint(int& checking, std::vector<bool>& flags, int flag);

}  // namespace kolvex::deck_gestures
