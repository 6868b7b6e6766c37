#pragma once
// Decking_pages: the page arithmetic of the deck editor's two panes, with no display. A pane's
// list is a set of catalogue positions (given as a predicate); a page is P consecutive entries
// of it from the page's first position, and pages are counted from that position both ways, so
// page boundaries follow the first position rather than multiples of P.
#include <functional>
#include <vector>

namespace kolvex::deck_pages {

constexpr int cells = 16;       // cells per pane, whatever the rows shown
constexpr int empty = 999;      // an empty cell, and the upper pane's emptied page

using In_list = std::function<bool(int position)>;

// The positions that fill the 16 cells from `first` (fewer when the list ends; none for 999).
std::vector<int> fill(int positions, int first, const In_list& in_list);

// [current page, page count]; a pane without rows (page_size 0) gives [entries, 0].
struct Pair {
    int current = 0;
    int count = 0;
};
Pair counter(int positions, int first, int page_size, const In_list& in_list);

// The first position after turning `pages` pages (never 0) from `first`. Going back past the start
// of the list gives `start_of_list`; going forward past its end keeps `first`.
int turn(int positions, int first, int pages, int page_size, const In_list& in_list, int start_of_list);

// The first position of the list (0 when it is empty).
int first_of(int positions, const In_list& in_list);

// Where a card at position p that no upper cell holds goes among the cells (`held`: the 16
// upper cells' positions, 999 for empty ones); -1 when it has no slot on this page. up_count is
// the number of different cards in the deck after the add, page_size the cells shown.
int slot_for(int p, const std::vector<int>& held, int up_count, int page_size);

}  // namespace kolvex::deck_pages
