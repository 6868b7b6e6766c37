/*
 * Answers paging questions about a filtered run of catalogue positions and keeps no state between
 * calls. The caller holds the page's first position and passes it in: fill lists that page's
 * entries, turn finds another first position, and counter measures from it. The comparisons rely
 * on 999 being larger than any real position.
 */
#include "scenes/Decking_pages.h"

namespace kolvex::deck_pages {
namespace {

int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::vector<int> fill(int positions, int first, const In_list& in_list) {
    std::vector<int> out;
    if (first == empty) return out;
    for (int p = first < 0 ? 0 : first; p < positions && static_cast<int>(out.size()) < cells; ++p)
        if (in_list(p)) out.push_back(p);
    return out;
}

// Both parts round up, so a short run before `first` counts as a page: 10 entries, 3 of them
// before it, at 4 a page, give one page ahead and [2, 3].
Pair counter(int positions, int first, int page_size, const In_list& in_list) {
    int n = 0;
    int before = 0;
    for (int p = 0; p < positions; ++p) {
        if (!in_list(p)) continue;
        ++n;
        if (first != empty && p < first) ++before;
    }
    if (page_size <= 0) return {n, 0};
    if (n == 0) return {0, 0};
    const int ahead = ceil_div(before, page_size);
    return {ahead + 1, ahead + ceil_div(n - before, page_size)};
}

int turn(int positions, int first, int pages, int page_size, const In_list& in_list, int start_of_list) {
    if (pages == 0 || page_size <= 0) return first;
    int counted = 0;
    if (pages > 0) {
        const int target = pages * page_size;
        for (int p = (first == empty ? positions : first + 1); p < positions; ++p)
            if (in_list(p) && ++counted == target) return p;
        return first;
    }
    const int target = -pages * page_size;
    // From 999 the walk starts at the last position, so an emptied page can still be left
    // backwards.
    for (int p = (first >= positions ? positions : first) - 1; p >= 0; --p)
        if (in_list(p) && ++counted == target) return p;
    return start_of_list;
}

int first_of(int positions, const In_list& in_list) {
    for (int p = 0; p < positions; ++p)
        if (in_list(p)) return p;
    return 0;
}

int slot_for(int p, const std::vector<int>& held, int up_count, int page_size) {
    auto at = [&](int i) { return i < static_cast<int>(held.size()) ? held[static_cast<std::size_t>(i)] : empty; };
    if (at(0) == empty) return 0;
    if (p < at(0)) return up_count < page_size ? 0 : -1;
    // With 3, 8, 999 held, 5 gets slot 1 and 9 gets slot 2, because the empty cell compares as the
    // larger neighbour.
    for (int l = 0; l < cells - 1; ++l)
        if (at(l) < p && p < at(l + 1)) return l + 1;
    return -1;
}

}  // namespace kolvex::deck_pages
