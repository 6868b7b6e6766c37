/*
 * Converts a touch's stage position into an object's local space and finds the first touch on an
 * object or its descendants.
 */
#include "platform/display/TouchEvent.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

namespace kolvex::platform {

Point Touch::location_in(const DisplayObject& space) const { return space.global_to_local({global_x, global_y}); }

Point Touch::previous_location_in(const DisplayObject& space) const {
    return space.global_to_local({previous_global_x, previous_global_y});
}

const Touch* TouchEvent::get_touch(const DisplayObject* scope, const TouchPhase* phase) const {
    for (const Touch& t : touches_) {
        if (phase && t.phase != *phase) continue;
        if (!scope) return &t;
        // Walks from the target up through its parents. The returned pointer refers into the
        // event's own list and must not outlive it.
        for (const DisplayObject* o = t.target; o; o = o->parent()) {
            if (o == scope) return &t;
        }
    }
    return nullptr;
}

}  // namespace kolvex::platform
