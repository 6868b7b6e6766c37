/*
 * Tells a tap from a drag by comparing the release with the stored touch-down, which is shared by
 * the whole program.
 */
#include "scenes/Home_tap.h"

#include "core/S_d.h"
#include "platform/display/TouchEvent.h"

namespace kolvex::home_tap {

bool is_tap(const platform::TouchEvent& event, const platform::DisplayObject* on) {
    if (const platform::Touch* down = event.get_touch(on, platform::TouchPhase::began)) {
        S_d::touch_point({down->global_x, down->global_y});
        return false;
    }
    const platform::Touch* up = event.get_touch(on, platform::TouchPhase::ended);
    if (!up) return false;
    const platform::Point from = S_d::touch_point();
    const double dx = up->global_x - from.x;
    const double dy = up->global_y - from.y;
    // An offset of (10, 10) gives exactly 200 and counts; (10, 11) gives 221 and does not.
    return dx * dx + dy * dy <= distance_squared;
}

}  // namespace kolvex::home_tap
