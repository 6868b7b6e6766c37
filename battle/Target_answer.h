#pragma once
// The answer of target selection: the choice mask (side 0 places 0-3, side 1 places 0-3, one lane
// flag), the number of candidates (or counted monsters), the first candidate in scan order (the
// default target) and the list of places the list types fill.
#include <array>
#include <optional>
#include <vector>

#include "platform/value.h"

namespace kolvex {

struct Target_answer {
    std::array<std::array<bool, 4>, 2> mask{};
    bool lane = false;
    int count = 0;
    std::optional<std::array<int, 2>> single_target;
    std::vector<std::array<int, 2>> effect_array;

    // [[4 flags], [4 flags], [lane flag]] as play's check answer and effect_select take it.
    Value select_array() const {
        Value v = Value::array();
        for (const auto& side : mask) v.push_back(Value::array({side[0], side[1], side[2], side[3]}));
        v.push_back(Value::array({lane}));
        return v;
    }
};

}  // namespace kolvex
