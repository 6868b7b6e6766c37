#pragma once
// Right_number: a counter drawn from digit pictures, right-aligned on x 0 (gold, crystals, seconds
// left). One batch; redrawn only when the value or the colour changes. Values are never negative.
#include <string>

#include "platform/display/MeshBatch.h"

namespace kolvex {

class Right_number : public platform::MeshBatch {
public:
    Right_number(int value, const std::string& store, int gap = -2);
    void set_number(int value, const std::string& colour = "white");

    int number = -1;
    int before_number = -1;  // the value drawn last
    std::string n_color = "white";
    std::string atlas;
    int number_aida;  // gap between digits
};

}  // namespace kolvex
