#pragma once
// The answer of target selection: the choice mask (side 0 places 0-3, side 1 places 0-3, one lane
// flag), the number of candidates (or counted monsters), the first candidate in scan order (the
// default target) and the list of places the list types fill.
#include <array>
#include <optional>
#include <vector>

#include "platform/value.h"

namespace kolvex {

// [[4 flags], [4 flags], [lane flag]]: a target mask as play's check answer and effect_select take it.
inline Value target_flags_list(const std::array<std::array<bool, 4>, 2>& mask, bool lane) {
    // Built in place: the list form copies every flag once more.
    Value v = Value::array();
    Value::array_t& rows = v.get_ref<Value::array_t&>();
    rows.reserve(3);
    for (const auto& side : mask) {
        Value& row = rows.emplace_back(Value::array());
        Value::array_t& flags = row.get_ref<Value::array_t&>();
        flags.reserve(4);
        for (const bool flag : side) flags.emplace_back(flag);
    }
    rows.emplace_back(Value::array()).get_ref<Value::array_t&>().emplace_back(lane);
    return v;
}

struct Target_answer {
    std::array<std::array<bool, 4>, 2> mask{};
    bool lane = false;
    int count = 0;
    std::optional<std::array<int, 2>> single_target;
    std::vector<std::array<int, 2>> effect_array;

    // The mask as a list (target_flags_list).
    Value select_array() const { return target_flags_list(mask, lane); }
};

}  // namespace kolvex
