#pragma once
// The clock's fixed frame rate: every duration the game counts in frames counts at this rate.
namespace kolvex::platform {

inline constexpr int frames_per_second = 50;

}  // namespace kolvex::platform
