#pragma once
// Death_step: the rules of the death step without its display or pacing. Given the unit ids the
// settle and the effects listed to die and to be exiled, it turns deaths into exiles while a
// skill-262 monster stands apart from both lists, collects the death triggers into the three
// trigger buffers, takes the listed monsters off the board (side to move first), records the
// destroyed ones and pays the soul of the spawn monsters that died (a side never passes 3).
// The rules engine's death step then flushes the buffers, puts a settle in front and animates.
#include <array>
#include <memory>
#include <vector>

#include "platform/value.h"

namespace kolvex {

class Monster_sprite;

struct Death_removal {
    std::shared_ptr<Monster_sprite> unit;  // off the board, still to be animated and disposed
    int side = 0;
    int cell = 0;
    bool exiled = false;
};

struct Death_plan {
    Value stock_0st = Value::array();
    Value stock_1st = Value::array();
    Value stock_2nd = Value::array();
    std::vector<Death_removal> removed;  // removal order: exiles and deaths as the scan met them
    std::array<int, 2> soul_gain{};
};

class Death_step {
public:
    Death_step() = delete;

    // Empties both lists. Ids that name no unit on cells 0-2 are ignored.
    static Death_plan run(std::vector<int>& death_array, std::vector<int>& vanish_array);
};

}  // namespace kolvex
