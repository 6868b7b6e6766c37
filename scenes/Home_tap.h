#pragma once
// The tap of the home screens: a touch-down stores its stage position in S_d::touch_point; a
// touch-up counts as a tap when it is within a squared distance of 200 (about 14 px) of that point,
// exactly 200 included; farther it was a drag. The caller checks the input lock first.
namespace kolvex {
namespace platform {
class DisplayObject;
class TouchEvent;
}  // namespace platform

namespace home_tap {

constexpr double distance_squared = 200;

// True only for the touch-up of a tap on `on`; a touch-down on it is stored.
bool is_tap(const platform::TouchEvent& event, const platform::DisplayObject* on);

}  // namespace home_tap
}  // namespace kolvex
