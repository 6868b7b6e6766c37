#pragma once
// The effect clip table and the chain rule, without the display: which frames, sound and pivot a
// clip name plays, and whether a clip carries the effect chain (resumes the stack at its last
// frame, or at once on the quick path). Effect (the clip player) and its tests use these.
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace kolvex::effect_clips {

struct Clip_row {
    std::string_view name;
    std::string_view sound;  // plays as frame index 1 shows
    double pivot_x;
    double pivot_y;
    std::string_view frames;  // texture name prefix in the effect atlas
};

// The row of a clip name, or none ("blood" has no row: silent, pivot at its top-left corner).
std::optional<Clip_row> row(std::string_view name);

// Frame index at which a clip's sound plays.
inline constexpr int sound_frame = 1;

// What make(name, ..., hue) plays once the name and hue rules are applied.
struct Clip_plan {
    std::string name;        // the row used ("cip" for a coloured "wlight")
    std::string frames;      // frame prefix
    std::string sound;       // empty: silent
    double pivot_x = 0;
    double pivot_y = 0;
    double hue_degrees = 0;  // hue x 180; 0 means no filter
    bool pulse_mover_gem = false;  // "cip" with hue 0.5 pulses the Jewel of the side to move
};
Clip_plan plan(std::string_view name, double hue);

// How a clip takes part in the chain.
enum class Chain { none, at_last_frame, quick };

// `chained` is make's ability flag, `taken` is same_time_effect; `stock` the effect stack.
// A chained clip carries the chain only when no clip of this step took it; the quick path applies
// to "buff" and "debuff" while the stack holds exactly one plain settle entry (-1).
Chain chain_rule(std::string_view name, bool chained, bool taken, const Value& stock);

}  // namespace kolvex::effect_clips
