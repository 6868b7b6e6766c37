// The clock's display-object targets: a tween or call on a display object is dropped when the object
// goes away. Kept with the display objects so the clock itself needs no display code.
#include "platform/clock/Juggler.h"
#include "platform/display/DisplayObject.h"

namespace kolvex::platform {

Tween& Juggler::tween(const DisplayObject* target, double seconds, std::string_view transition) {
    if (!target) return make_tween(nullptr, {}, false, seconds, transition);
    return make_tween(target, target->lifetime(), true, seconds, transition);
}

Juggler::Id Juggler::delayed_call(const DisplayObject* target, double seconds, Small_function fn) {
    if (!target) return make_call(nullptr, {}, false, seconds, std::move(fn));
    return make_call(target, target->lifetime(), true, seconds, std::move(fn));
}

}  // namespace kolvex::platform
