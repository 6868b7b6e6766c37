#pragma once
// Damage_batch: the rules of one damage batch, without its display or pacing. The rules engine's
// damage step hands it the queued damage entries [amount, side, place, type, source id?]; the batch
// works them off in order (entries it appends itself, pierce and splash, come after those already
// queued), reading every life from before the batch, and says what the step must do: the amount to
// add to each unit at the end, the pop-ups and shields to show, and the triggered abilities in the
// order they must run. It writes only the marks a hit leaves at once (dead flags of skills 163 and
// 284, the palsy of skill 101); the caller adds the pending amounts with apply().
#include <array>
#include <vector>

#include "platform/value.h"

namespace kolvex {

// Damage types of a damage entry.
namespace damage_type {
inline constexpr int monster_combat = 0;
inline constexpr int ability = 1;
inline constexpr int avatar_combat = 2;
inline constexpr int spell = 3;
inline constexpr int own_avatar = 4;
}  // namespace damage_type

struct Damage_popup {
    int side = 0;
    int place = 0;
    int amount = 0;  // what the pop-up shows (healing as a positive number)
    bool heal = false;
    bool operator==(const Damage_popup&) const = default;
};

struct Damage_outcome {
    std::array<std::array<int, 4>, 2> pending{};
    std::vector<Damage_popup> popups;
    std::vector<std::array<int, 2>> shields;  // [side, place] in the order the hits showed them
    Value triggers = Value::array();          // Stock_entry list in run order (element 0 runs first)
};

class Damage_batch {
public:
    Damage_batch() = delete;

    // Works off `queue` (emptied) against the board of B_d.
    static Damage_outcome run(Value& queue);
    // Adds the pending amounts to the units standing on the board.
    static void apply(const Damage_outcome& outcome);
};

}  // namespace kolvex
