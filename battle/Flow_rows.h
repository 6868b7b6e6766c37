#pragma once
// Flow_rows: the few table cells the card-flow rules read (a skill's ability number and timing
// code, a card's integer columns), with the safe defaults of Board_env for a missing row: timing 0,
// no ability (-1), column 0. Used by the rule planners of draws, discards, summons, moves, card
// plays, attacks, damage and deaths.
#include <cstddef>
#include <string>

#include "platform/value.h"

namespace kolvex {

class Flow_rows {
public:
    Flow_rows() = delete;

    static int timing(int skill_id);
    static int ability(int skill_id);
    static int card_int(int card_number, std::size_t column);
    static std::string card_text(int card_number, std::size_t column);
    static bool is_monster_card(int card_number) { return card_text(card_number, 2) == "monster"; }
    // A trigger entry of a unit: [ability, side, false, A, 0] and, when unit_id is not 0,
    // [5] = unit id, [6] = skill and [7] = target id when that is not 0.
    static Value trigger(int ability, int side, Value A, int unit_id = 0, int skill = -1, int target_id = 0);
};

}  // namespace kolvex
