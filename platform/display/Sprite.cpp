/*
 * Keeps an ordered list of shared child pointers: drawing walks it forwards, the touch search
 * backwards. A child's place in children_ and its parent_ link are kept in step, and the stage
 * notification goes out after a child is linked in but before it is taken out. Listeners run at
 * those moments and may edit the tree, so the code holds extra references, walks copies and looks
 * positions up again afterwards.
 */
#include "platform/display/Sprite.h"

#include <algorithm>

#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

namespace kolvex::platform {

Sprite::~Sprite() {
    // Children held elsewhere outlive the sprite, so their plain back pointer must not keep
    // pointing at it.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr Sprite::add_child(DisplayObjectPtr child) { return add_child_at(std::move(child), num_children()); }

DisplayObjectPtr Sprite::add_child_at(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child;
    if (child->parent_ == this) {
        // Adding a child again only reorders it, with no stage notification. The list does not
        // grow, so the top is num_children() - 1: add_child on the first of three asks for 3 and
        // gets 2.
        set_child_index(child.get(), std::clamp(index, 0, num_children() - 1));
        return child;
    }
    // A container cannot go inside its own subtree (only a container can be an ancestor).
    if (child->is_container_)
        for (const DisplayObject* o = this; o; o = o->parent_)
            if (o == child.get()) return child;
    // The old parent lets go first, so the child is never in two lists. The index is clamped only
    // afterwards, because listeners run by this removal may have changed the list here.
    if (child->parent_) child->parent_->remove_child(child.get());
    index = std::clamp(index, 0, num_children());
    // Views are built a few children at a time: room for four at once instead of growing 1, 2, 4.
    if (children_.capacity() == 0) children_.reserve(4);
    if (index == num_children())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Comes last, so listeners find the child already in the list and linked to its parent.
    if (stage()) child->notify_stage(true);
    return child;
}

void Sprite::remove_child(DisplayObject* child, bool dispose_it) {
    const int i = child_index(child);
    if (i >= 0) remove_child_at(i, dispose_it);
}

void Sprite::remove_child_at(int index, bool dispose_it) {
    if (index < 0 || index >= num_children()) return;
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(index)];  // alive through the notifications
    const bool on_stage = stage() != nullptr;
    if (on_stage) keep->notify_stage(false);
    // A removed-from-stage listener may have moved things around: find it again.
    const int now = child_index(keep.get());
    if (now >= 0) children_.erase(children_.begin() + now);
    // A listener may have given the child a new parent, and that link must survive.
    if (keep->parent_ == this) keep->parent_ = nullptr;
    if (dispose_it) keep->dispose();
}

void Sprite::remove_children(bool dispose_it) {
    // Off the stage no listener runs while children leave: each goes from the back at once
    // (a board's root holds hundreds; finding each again would walk the list every time).
    while (!children_.empty() && !stage()) {
        // Taken out of the list before dispose runs; this reference keeps the child alive until
        // the end of the turn.
        DisplayObjectPtr keep = std::move(children_.back());
        children_.pop_back();
        if (keep->parent_ == this) keep->parent_ = nullptr;
        if (dispose_it) keep->dispose();
    }
    while (!children_.empty()) remove_child_at(num_children() - 1, dispose_it);
}

DisplayObjectPtr Sprite::child_at(int index) const {
    if (index < 0 || index >= num_children()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Sprite::child_index(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Sprite::set_child_index(DisplayObject* child, int index) {
    const int old = child_index(child);
    if (old < 0) return;
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(old)];
    children_.erase(children_.begin() + old);
    // Clamped after the erase, so `index` is the child's final place: moving A to 1 in A, B, C
    // gives B, A, C.
    index = std::clamp(index, 0, num_children());
    children_.insert(children_.begin() + index, keep);
}

void Sprite::swap_children(DisplayObject* a, DisplayObject* b) {
    const int i = child_index(a), j = child_index(b);
    if (i < 0 || j < 0) return;
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
}

bool Sprite::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

DisplayObjectPtr Sprite::get_child_by_name(std::string_view child_name) const {
    for (const auto& c : children_)
        if (c->name == child_name) return c;
    return nullptr;
}

Rect Sprite::local_bounds() const { return bounds_in(this); }

Rect Sprite::bounds_in(const DisplayObject* space) const {
    if (children_.empty()) {
        // An empty container still has a position: a rectangle of no size at its origin, which
        // also counts in the union its parent builds.
        const Point p = transformation_to(space).apply(0, 0);
        return {p.x, p.y, 0, 0};
    }
    Rect r;
    // The first child seeds the union, since starting from an empty rectangle would pull the
    // origin in. Children spanning x 5 to 10 and 20 to 30 give x 5 and width 25.
    bool first = true;
    for (const auto& c : children_) {
        const Rect cb = c->bounds_in(space);
        if (first) {
            r = cb;
            first = false;
        } else {
            const double l = std::min(r.x, cb.x), t = std::min(r.y, cb.y);
            const double rr = std::max(r.right(), cb.right()), bb = std::max(r.bottom(), cb.bottom());
            r = {l, t, rr - l, bb - t};
        }
    }
    return r;
}

DisplayObject* Sprite::hit_test(Point local) {
    if (!visible || !touchable) return nullptr;
    // The last child is drawn on top, so it is asked first and the first hit wins.
    for (int i = num_children() - 1; i >= 0; --i) {
        DisplayObject* c = children_[static_cast<std::size_t>(i)].get();
        if (!c->visible || !c->touchable) continue;
        // The child's matrix leads from its space to this one; its inverse brings the point the
        // other way.
        const Point p = c->transformation_matrix().inverted().apply(local);
        if (DisplayObject* hit = c->hit_test(p)) return hit;
    }
    // The container itself is not hit where its children are not, so a touch there can reach what
    // lies behind it.
    return nullptr;
}

void Sprite::notify_stage(bool added) {
    DisplayObject::notify_stage(added);
    // Listeners may add or remove children during the walk. The copy keeps its loop valid and the
    // children alive, and the parent check skips those that have left meanwhile.
    const std::vector<DisplayObjectPtr> snapshot = children_;
    for (const auto& c : snapshot)
        if (c->parent_ == this) c->notify_stage(added);
}

void Sprite::dispose() {
    for (auto& c : children_) {
        c->dispose();
        c->parent_ = nullptr;
    }
    children_.clear();
    DisplayObject::dispose();
}

void Sprite::render(Painter& painter, const Matrix& to_screen, double alpha) {
    // A child's render may not change this list (drawing never edits the tree), but keep the
    // objects alive for the pass anyway.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObjectPtr c = children_[i];
        painter.draw_object(*c, to_screen, alpha);
    }
}

}  // namespace kolvex::platform
