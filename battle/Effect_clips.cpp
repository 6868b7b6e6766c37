/*
 * Pure functions over a constant table: plan() settles the name, then fills in its row, while
 * chain_rule() judges only by its arguments, so the caller has to pass the current flag and stack
 * and record the result itself.
 */
#include "battle/Effect_clips.h"

#include <array>

namespace kolvex::effect_clips {

namespace {
constexpr std::array<Clip_row, 11> table{{
    {"attack", "attack", 40, 40, "attack"},
    {"wlight", "kira", 60, 30, "wlight"},
    {"gem_power", "gem_power", 40, 40, "gem_power"},
    {"bakuha", "garasu", 100, 100, "bakuha"},
    {"card_break", "yaburu", 100, 100, "bakuha"},
    {"cip", "cip", 60, 60, "cip"},
    {"summon", "summon_2", 50, 50, "summon"},
    {"buff", "buff", 55, 60, "buff"},
    {"debuff", "debuff", 60, 60, "debuff"},
    {"explosion", "explosion", 50, 50, "explosion"},
    {"deathrattle", "deathrattle", 80, 137, "deathrattle"},
}};
}  // namespace

std::optional<Clip_row> row(std::string_view name) {
    for (const Clip_row& r : table)
        if (r.name == name) return r;
    return std::nullopt;
}

Clip_plan plan(std::string_view name, double hue) {
    Clip_plan p;
    // Read before the name changes below; afterwards a "wlight" with hue 0.5 would pulse as well.
    p.pulse_mover_gem = name == "cip" && hue == 0.5;
    // A coloured announcement plays as the choice clip (and pulses no Jewel).
    if (name == "wlight" && (hue == 0.5 || hue == 1.2)) name = "cip";
    p.name = std::string(name);
    // Stands when the name has no row: the clip name is then its own frame prefix, with no sound
    // and a zero pivot.
    p.frames = p.name;
    if (const auto r = row(name)) {
        p.frames = std::string(r->frames);
        p.sound = std::string(r->sound);
        p.pivot_x = r->pivot_x;
        p.pivot_y = r->pivot_y;
    }
    // Hue 0.5 gives 90 degrees, 1.2 gives 216.
    p.hue_degrees = hue * 180;
    return p;
}

Chain chain_rule(std::string_view name, bool chained, bool taken, const Value& stock) {
    if (!chained || taken) return Chain::none;
    // Each test guards the next, so the value is read only from a non-empty inner array starting
    // with an integer. [[-1]] passes; [] and [[-1], [5]] do not.
    const bool only_settle = stock.is_array() && stock.size() == 1 && stock[0].is_array() &&
                             !stock[0].empty() && stock[0][0].is_number_integer() &&
                             stock[0][0].get<int>() == -1;
    if (only_settle && (name == "buff" || name == "debuff")) return Chain::quick;
    return Chain::at_last_frame;
}

}  // namespace kolvex::effect_clips
