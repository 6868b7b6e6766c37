#pragma once
// Touch input as the scenes see it. One finger (or the mouse with its button down) is one Touch
// with a stable id from began to ended. Phases:
//   began      the finger went down this frame (the target is hit-tested now and kept);
//   moved      it moved since the last event;
//   stationary it is down and did not move (reported beside other touches that changed);
//   ended      it was lifted (the last event of this touch).
// A TouchEvent goes to the target of the touches that changed and then bubbles up through every
// parent to the stage; each listener sees current_target() set to the object it listens on.
#include <vector>

#include "platform/display/Geometry.h"

namespace kolvex::platform {

class DisplayObject;

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    double global_x = 0;           // stage coordinates
    double global_y = 0;
    double previous_global_x = 0;  // where the previous event of this touch was
    double previous_global_y = 0;
    DisplayObject* target = nullptr;  // hit at began; valid for the duration of the dispatch
    long long frame = 0;              // frame number of the event (the clock's frame count)

    // The position in `space`'s local coordinates.
    Point location_in(const DisplayObject& space) const;
    Point previous_location_in(const DisplayObject& space) const;
};

class TouchEvent {
public:
    TouchEvent(std::vector<Touch> touches, DisplayObject* target) : touches_(std::move(touches)), target_(target) {}

    const std::vector<Touch>& touches() const { return touches_; }
    DisplayObject* target() const { return target_; }
    DisplayObject* current_target() const { return current_target_; }

    // The first touch whose target is `scope` or inside it (any phase when `phase` is null);
    // null when there is none. The usual first line of a touch handler.
    const Touch* get_touch(const DisplayObject* scope, const TouchPhase* phase = nullptr) const;
    const Touch* get_touch(const DisplayObject* scope, TouchPhase phase) const { return get_touch(scope, &phase); }
    // Whether some touch on `scope` is in the given phase.
    bool interacts_with(const DisplayObject* scope) const { return get_touch(scope) != nullptr; }

    // Stops the bubbling after the current object's listeners have run.
    void stop_propagation() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    void set_current_target(DisplayObject* o) { current_target_ = o; }

private:
    std::vector<Touch> touches_;
    DisplayObject* target_ = nullptr;
    DisplayObject* current_target_ = nullptr;
    bool stopped_ = false;
};

}  // namespace kolvex::platform
