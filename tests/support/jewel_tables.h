#pragma once
// The Jewel and face tables of the small test worlds: the five Jewels, each with its power and its
// awakened power (ids 500 + 10 k and 501 + 10 k), and two avatar faces.
#include "core/S_d.h"
#include "platform/value.h"

namespace kolvex::test {

inline void set_jewel_and_face_tables() {
    S_d::gem_data(Value::parse(R"([
        ["topaz", "yellow", 0, [500, 501], [2, 3]], ["sapphire", "blue", 0, [510, 511], [2, 3]],
        ["ruby", "red", 0, [520, 521], [2, 3]], ["emerald", "green", 0, [530, 531], [2, 3]],
        ["amethyst", "purple", 0, [540, 541], [2, 3]]])"));
    S_d::face_data(Value::parse(R"([[100, 100], [120, 80]])"));
}

}  // namespace kolvex::test
