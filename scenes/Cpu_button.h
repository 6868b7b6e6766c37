#pragma once
// Cpu_button: a CPU opponent's button (face, name plate, one star per level beaten) or, for number
// -1, the one-turn puzzle's button. One batch; its pivot is the face's centre. A locked opponent
// is drawn dark, at opacity 0.9, and takes no touches.
#include "platform/display/MeshBatch.h"
#include "platform/value.h"

namespace kolvex {

class Cpu_button : public platform::MeshBatch {
public:
    // `wins`: the saved "win_cpu" list; `solved` greys the puzzle's button.
    Cpu_button(int number, const Value& wins, bool solved = false);

    int number;
    bool open = false;
    int stars = 0;
};

}  // namespace kolvex
