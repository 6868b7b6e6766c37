#pragma once
// Small readers of the board for scenario tests: the monster in a cell (throws when there is none,
// so a failing row names the cell), a side's hand as card numbers, the draws a run made.
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex::test {

inline const Monster_sprite& at(int side, int cell) {
    const Monster_sprite* m = B_d::monster(side, cell);
    if (!m) throw std::runtime_error("no monster at " + std::to_string(side) + "," + std::to_string(cell));
    return *m;
}

inline std::vector<int> hand_cards(int side) {
    std::vector<int> out;
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side)]) out.push_back(c->card_number);
    return out;
}

inline int draws(const Scenario& s) { return static_cast<int>(s.trace_of("draw").size()); }

}  // namespace kolvex::test
