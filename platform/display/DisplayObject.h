#pragma once
// The base of everything on the display tree. An object has a transform (position, pivot, scale,
// skew, rotation), an opacity, visibility and touchability, a name, at most one parent, listeners
// for touches, enter-frame and stage entry/exit, and an optional hue filter. Objects are held by
// std::shared_ptr (DisplayObjectPtr); a parent owns its children, the parent pointer is plain.
//
// Transform order (local to parent): move by -pivot, scale, skew, rotate, move to (x, y).
// Angles are radians, clockwise on screen. The fields are public so tweens can animate them.
// Main thread only; every object belongs to one thread (one device).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Matrix.h"
#include "platform/display/TouchEvent.h"

namespace kolvex::platform {

class DisplayObject;
class Sprite;
class Stage;
class Painter;
class HueFilter;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;
using ListenerId = std::uint64_t;

class DisplayObject {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- transform and look (animate freely) ---
    double x = 0, y = 0;
    double pivot_x = 0, pivot_y = 0;
    double scale_x = 1, scale_y = 1;
    double skew_x = 0, skew_y = 0;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    // An untouchable object (and, for a container, everything inside it) is skipped by hit tests.
    bool touchable = true;
    std::string name;

    void set_position(double px, double py) { x = px; y = py; }
    void set_scale(double s) { scale_x = scale_y = s; }

    // Size in the parent's coordinates (of the bounds); setting one changes the scale to match
    // (a zero-size object ignores it).
    double width() const;
    double height() const;
    void set_width(double w);
    void set_height(double h);

    // --- tree ---
    Sprite* parent() const { return parent_; }
    // The topmost ancestor (this when it has no parent).
    DisplayObject* root();
    // The stage when this object is on it, else null.
    Stage* stage();
    // Removes this object from its parent (disposing it when asked); no-op without a parent.
    void remove_from_parent(bool dispose = false);

    // --- geometry ---
    // Local to parent.
    Matrix transformation_matrix() const;
    // Local to the coordinate space of `space` (null: to the root's space, i.e. stage coordinates
    // when on the stage). `space` must be an ancestor or share a root with this object.
    Matrix transformation_to(const DisplayObject* space) const;
    Point local_to_global(Point local) const;
    Point global_to_local(Point global) const;
    // Bounds of this object in `space`'s coordinates (null: parent; `this`: own coordinates).
    virtual Rect bounds_in(const DisplayObject* space) const;
    Rect bounds() const;
    // Own-coordinate content bounds, without the transform. Containers unite their children's.
    virtual Rect local_bounds() const { return {}; }

    // The object under a local point, or null. Invisible or untouchable objects are never hit.
    virtual DisplayObject* hit_test(Point local);

    // --- events ---
    // Touch listeners run when a touch event reaches this object (as target or while bubbling).
    ListenerId add_touch_listener(std::function<void(TouchEvent&)> fn);
    // Enter-frame listeners run once a frame, while the object is on the stage, with the frame's
    // length in seconds (0.02).
    ListenerId add_enter_frame(std::function<void(double seconds)> fn);
    // Run when the object (or an ancestor) is added to / removed from the stage.
    ListenerId add_added_to_stage(std::function<void()> fn);
    ListenerId add_removed_from_stage(std::function<void()> fn);
    // Removes one listener of any kind; unknown ids are ignored. Safe inside the listener itself.
    void remove_listener(ListenerId id);
    void remove_touch_listeners();
    void remove_enter_frames();
    bool has_touch_listeners() const;
    bool has_enter_frames() const;

    // Runs the touch listeners (the stage calls this while bubbling).
    void dispatch_touch(TouchEvent& event);
    void dispatch_enter_frame(double seconds);
    virtual void notify_stage(bool added);

    // --- filter ---
    // Turns the hue of everything this object draws (null: no filter). Shared, not copied.
    std::shared_ptr<HueFilter> filter;

    // Releases listeners and resources; containers dispose their children too. The object stays
    // valid (it draws nothing of what it released) until its last owner lets go. Tweens and calls
    // aimed at it run on until it is destroyed or they are removed (Juggler::remove_by_target).
    virtual void dispose();
    bool disposed() const { return disposed_; }

    // Liveness token: expires when the object is destroyed. The clock holds it for tweens and
    // calls that target this object, so they stop instead of touching freed memory.
    // Made at its first request: most objects are never aimed at, and the board builds thousands.
    std::weak_ptr<void> lifetime() const {
        if (!lifetime_) lifetime_ = std::make_shared<int>(0);
        return lifetime_;
    }

    // Draws this object (and its children): `to_screen` maps its own coordinates to the screen,
    // `alpha` is its opacity times its ancestors'. Called through Painter::draw_object(), which
    // skips invisible objects and applies the filter.
    virtual void render(Painter& painter, const Matrix& to_screen, double alpha);

protected:
    friend class Sprite;
    friend class Stage;
    Sprite* parent_ = nullptr;
    bool disposed_ = false;
    // Set once by the Stage and Sprite constructors: stage() and the tree walks ask these many
    // times a frame, far cheaper than a cast through the hierarchy.
    bool is_stage_ = false;
    bool is_container_ = false;

private:
    enum class ListenerKind { touch, enter_frame, added, removed };
    struct Listener {
        ListenerId id;
        ListenerKind kind;
        std::function<void(TouchEvent&)> touch;
        std::function<void(double)> frame;
        std::function<void()> plain;
    };
    ListenerId add_listener(Listener l);
    std::vector<Listener> listeners_;
    mutable std::shared_ptr<int> lifetime_;
};

}  // namespace kolvex::platform
