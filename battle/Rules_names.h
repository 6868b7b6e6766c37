#pragma once
// The rules' own numbers, named once for every layer above the tables: board places, skill
// timings, the mana caps, cell kinds and the frame rate that every duration counts in. Skill ids
// are named in Unit_record.h (unit_skill), card columns in utls/card_rules.h (card_column).
#include "platform/clock/Frame_rate.h"

namespace kolvex {

// Places of a side: cells 0 to last_cell from the owner's left, then the avatar and the Jewel.
inline constexpr int last_cell = 2;
inline constexpr int avatar_place = 3;
inline constexpr int jewel_place = 4;

// Skill timings (the skill table's timing column).
inline constexpr int blessing_timing = 2;  // a blessing: cast from the hand onto an own unit
inline constexpr int shout_timing = 10;    // a shout: runs when the card is played from the hand

// Codes of a hand card's cost changes (cost_change_default): one more, one less.
inline constexpr int cost_up = 50;
inline constexpr int cost_down = 51;

// Mana: the natural growth stops at natural_mana_cap; no capacity, with static mana, passes mana_cap.
inline constexpr int natural_mana_cap = 10;
inline constexpr int mana_cap = 15;

// Cell kinds of B_d::field_type.
inline constexpr int lava_cell = 1;
inline constexpr int poison_cell = 2;

// Every duration in the rules is a number of frames at the clock's rate.
using platform::frames_per_second;

}  // namespace kolvex
