/*
 * Places an object in its parent's space and calls its listeners. Position, scale, skew, rotation
 * and pivot become one matrix, and multiplying these matrices up the parent chain gives the
 * conversions, bounds and sizes. Listeners of four kinds share one list and are picked out by
 * kind. Each dispatch works from a list of ids taken at its start, so callbacks may change the
 * listeners meanwhile.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/HueFilter.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace kolvex::platform {

namespace {
// Ids count up from 1 across all objects of a thread. As they are not reused, an id noted by a
// running dispatch cannot come to mean a listener added later.
ListenerId next_listener_id() {
    thread_local ListenerId next = 1;
    return next++;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

Matrix DisplayObject::transformation_matrix() const {
    Matrix m;
    // The usual unskewed cases skip the matrix product, and without rotation the trigonometry too.
    // Angles are in radians.
    if (skew_x == 0 && skew_y == 0) {
        if (rotation == 0) {
            m = {scale_x, 0, 0, scale_y, 0, 0};
        } else {
            const double cs = std::cos(rotation), sn = std::sin(rotation);
            m = {scale_x * cs, scale_x * sn, -scale_y * sn, scale_y * cs, 0, 0};
        }
    } else {
        const Matrix skewed{scale_x * std::cos(skew_y), scale_x * std::sin(skew_y), -scale_y * std::sin(skew_x),
                            scale_y * std::cos(skew_x), 0, 0};
        const double cs = std::cos(rotation), sn = std::sin(rotation);
        const Matrix rot{cs, sn, -sn, cs, 0, 0};
        // The right-hand matrix acts first: scale and skew, then rotation.
        m = rot * skewed;
    }
    // Chosen so that the pivot lands on (x, y). With x 100, pivot_x 10, scale_x 2 and no rotation,
    // tx is 100 - 20 = 80, and local 10 maps to 2 * 10 + 80 = 100.
    m.tx = x - pivot_x * m.a - pivot_y * m.c;
    m.ty = y - pivot_x * m.b - pivot_y * m.d;
    return m;
}

// A null `space` means the whole way up, with the root's own matrix included.
Matrix DisplayObject::transformation_to(const DisplayObject* space) const {
    if (space == this) return {};
    Matrix up;  // this -> current ancestor's parent space
    for (const DisplayObject* o = this; o; o = o->parent_) {
        up = o->transformation_matrix() * up;
        // Tested after this object's matrix is applied but before that of `space`, so the result
        // is in the coordinates inside `space`.
        if (o->parent_ == space && space) return up;
    }
    if (!space) return up;
    // `space` is not an ancestor: go through the common root.
    const Matrix space_to_root = space->transformation_to(nullptr);
    // For siblings A and S under P this is inverse(P * S) * (P * A), where P cancels out and
    // leaves inverse(S) * A.
    return space_to_root.inverted() * up;
}

Point DisplayObject::local_to_global(Point local) const { return transformation_to(nullptr).apply(local); }

Point DisplayObject::global_to_local(Point global) const {
    return transformation_to(nullptr).inverted().apply(global);
}

Rect DisplayObject::bounds_in(const DisplayObject* space) const {
    return transformation_to(space).transform_rect(local_bounds());
}

// Without a parent the null space stops after the object's own matrix, so the box is still given
// with its own transform applied.
Rect DisplayObject::bounds() const { return bounds_in(parent_); }

double DisplayObject::width() const { return bounds().width; }
double DisplayObject::height() const { return bounds().height; }

// Finds the width at scale 1 and scales from there: 100 wide at scale_x 2 is 50 unscaled, so
// asking for 150 sets scale_x to 3.
void DisplayObject::set_width(double w) {
    double actual;
    if (scale_x == 0) {
        // A scale of 0 hides the real size and cannot be divided by, so it is measured at 1.
        scale_x = 1;
        actual = width();
    } else {
        actual = std::abs(width() / scale_x);
    }
    // Content without width keeps its scale, or is left at 1 if it was 0. abs() above makes the
    // new scale take its sign from `w`, so a mirrored object loses its flip.
    if (actual > 0) scale_x = w / actual;
}

void DisplayObject::set_height(double h) {
    double actual;
    if (scale_y == 0) {
        scale_y = 1;
        actual = height();
    } else {
        // Same steps as set_width(), on the other axis.
        actual = std::abs(height() / scale_y);
    }
    if (actual > 0) scale_y = h / actual;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() {
    DisplayObject* r = root();
    // The flag is what makes the cast valid; a tree whose root is not a stage gives null.
    return r->is_stage_ ? static_cast<Stage*>(r) : nullptr;
}

void DisplayObject::remove_from_parent(bool dispose_it) {
    if (parent_) {
        // The parent does the removal and is given the dispose request; no member is touched here
        // afterwards.
        parent_->remove_child(this, dispose_it);
    } else if (dispose_it) {
        dispose();
    }
}

// The point is in this object's own coordinates, not the parent's.
DisplayObject* DisplayObject::hit_test(Point local) {
    if (!visible || !touchable) return nullptr;
    return local_bounds().contains(local.x, local.y) ? this : nullptr;
}

// Any id the caller filled in is overwritten; the returned one is the key for remove_listener().
ListenerId DisplayObject::add_listener(Listener l) {
    l.id = next_listener_id();
    listeners_.push_back(std::move(l));
    return listeners_.back().id;
}

ListenerId DisplayObject::add_touch_listener(std::function<void(TouchEvent&)> fn) {
    Listener l{};
    l.kind = ListenerKind::touch;
    l.touch = std::move(fn);
    return add_listener(std::move(l));
}

ListenerId DisplayObject::add_enter_frame(std::function<void(double)> fn) {
    Listener l{};
    l.kind = ListenerKind::enter_frame;
    l.frame = std::move(fn);
    return add_listener(std::move(l));
}

ListenerId DisplayObject::add_added_to_stage(std::function<void()> fn) {
    Listener l{};
    l.kind = ListenerKind::added;
    l.plain = std::move(fn);
    return add_listener(std::move(l));
}

ListenerId DisplayObject::add_removed_from_stage(std::function<void()> fn) {
    Listener l{};
    l.kind = ListenerKind::removed;
    l.plain = std::move(fn);
    return add_listener(std::move(l));
}

void DisplayObject::remove_listener(ListenerId id) {
    // An unknown or already removed id changes nothing.
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::remove_touch_listeners() {
    std::erase_if(listeners_, [](const Listener& l) { return l.kind == ListenerKind::touch; });
}

void DisplayObject::remove_enter_frames() {
    std::erase_if(listeners_, [](const Listener& l) { return l.kind == ListenerKind::enter_frame; });
}

bool DisplayObject::has_touch_listeners() const {
    for (const Listener& l : listeners_)
        if (l.kind == ListenerKind::touch) return true;
    return false;
}

bool DisplayObject::has_enter_frames() const {
    for (const Listener& l : listeners_)
        if (l.kind == ListenerKind::enter_frame) return true;
    return false;
}

// Listeners may add or remove listeners (their own included) or dispose the object while they
// run: each one is looked up by id and copied before it is called.
void DisplayObject::dispatch_touch(TouchEvent& event) {
    // Fixes who is called: listeners added by a callback wait for the next event.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.kind == ListenerKind::touch) ids.push_back(l.id);
    if (ids.empty()) return;
    const std::weak_ptr<void> alive = lifetime();
    for (ListenerId id : ids) {
        // A callback may have destroyed this object, so this must be tested before listeners_ is
        // read again.
        if (alive.expired()) return;
        std::function<void(TouchEvent&)> fn;
        for (const Listener& l : listeners_)
            if (l.id == id) fn = l.touch;
        // Empty when an earlier callback removed this listener or disposed the object, which
        // clears the list.
        if (fn) fn(event);
    }
}

// Works as dispatch_touch() does: a listener removed by an earlier one in the same frame is
// skipped.
void DisplayObject::dispatch_enter_frame(double seconds) {
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.kind == ListenerKind::enter_frame) ids.push_back(l.id);
    if (ids.empty()) return;
    const std::weak_ptr<void> alive = lifetime();
    for (ListenerId id : ids) {
        if (alive.expired()) return;
        std::function<void(double)> fn;
        for (const Listener& l : listeners_)
            if (l.id == id) fn = l.frame;
        if (fn) fn(seconds);
    }
}

void DisplayObject::notify_stage(bool added) {
    // Both stage kinds keep their callback in `plain`, so only the kind tells them apart.
    const ListenerKind kind = added ? ListenerKind::added : ListenerKind::removed;
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.kind == kind) ids.push_back(l.id);
    if (ids.empty()) return;
    const std::weak_ptr<void> alive = lifetime();
    for (ListenerId id : ids) {
        if (alive.expired()) return;
        std::function<void()> fn;
        for (const Listener& l : listeners_)
            if (l.id == id) fn = l.plain;
        if (fn) fn();
    }
}

// Clearing the listeners also silences the rest of a dispatch in progress. The parent link is left
// alone; remove_from_parent() deals with that.
void DisplayObject::dispose() {
    disposed_ = true;
    listeners_.clear();
    filter.reset();
}

void DisplayObject::render(Painter&, const Matrix&, double) {}

}  // namespace kolvex::platform
