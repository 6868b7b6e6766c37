/*
 * Turns queued touch input into events for the display tree, runs the per-frame callbacks and
 * paints the background under the children. queue_touch only stores; process_touches works through
 * the stored input in order, keeps each finger that is down in active_, and passes every change it
 * accepts to dispatch, which bubbles it up through the parents. Listeners may destroy objects, so
 * plain pointers kept across their calls are paired with a weak lifetime that is tested before the
 * object is used.
 */
#include "platform/display/Stage.h"

#include "platform/display/Painter.h"

namespace kolvex::platform {

Stage::Stage() {
    name = "stage";
    is_stage_ = true;
}

void Stage::queue_touch(int id, TouchPhase phase, double stage_x, double stage_y) {
    queue_.push_back({id, phase, stage_x, stage_y});
}

DisplayObject* Stage::hit_test_stage(double stage_x, double stage_y) {
    // The stage's own transform is the identity in practice; honour it anyway.
    const Point local = transformation_matrix().inverted().apply(stage_x, stage_y);
    DisplayObject* hit = hit_test(local);
    // Falls back to the stage even when it is hidden or not touchable, so the caller never gets
    // null.
    return hit ? hit : this;
}

DisplayObject* Stage::hit_test(Point local) {
    if (DisplayObject* hit = Sprite::hit_test(local)) return hit;
    return visible && touchable ? this : nullptr;
}

void Stage::process_touches(long long frame) {
    std::vector<Raw> queue;
    queue.swap(queue_);  // handlers may queue more: they wait for the next frame
    for (const Raw& raw : queue) {
        auto it = active_.find(raw.id);
        if (raw.phase == TouchPhase::began) {
            // A second began for a finger already down is dropped, and so, below, is a move or end
            // without a began.
            if (it != active_.end()) continue;
            Active a;
            a.touch.id = raw.id;
            a.touch.phase = TouchPhase::began;
            a.touch.global_x = a.touch.previous_global_x = raw.x;
            a.touch.global_y = a.touch.previous_global_y = raw.y;
            // Chosen once: later moves and the end go to this object even when the finger has slid
            // off it.
            a.touch.target = hit_test_stage(raw.x, raw.y);
            a.target_life = a.touch.target->lifetime();
            it = active_.emplace(raw.id, a).first;
        } else {
            if (it == active_.end()) continue;
            if (raw.phase == TouchPhase::stationary) continue;  // produced here, never queued
            Touch& t = it->second.touch;
            // A move to the same spot sends no event, while an end there still does.
            if (raw.phase == TouchPhase::moved && raw.x == t.global_x && raw.y == t.global_y) continue;
            t.previous_global_x = t.global_x;
            t.previous_global_y = t.global_y;
            t.global_x = raw.x;
            t.global_y = raw.y;
            t.phase = raw.phase;
        }
        Touch& changed = it->second.touch;
        changed.frame = frame;
        // The changed touch, and every other finger that is down as stationary.
        std::vector<Touch> touches{changed};
        for (auto& [id, other] : active_) {
            if (id == raw.id) continue;
            other.touch.phase = TouchPhase::stationary;
            if (!other.target_life.expired()) touches.push_back(other.touch);
        }
        const std::weak_ptr<void> life = it->second.target_life;
        DisplayObject* target = life.expired() ? nullptr : changed.target;
        // The target died during the touch, so the stage stands in for it and the rest of the
        // gesture is still delivered.
        if (!target) touches[0].target = this;
        dispatch(touches, target ? target : this, target ? life : lifetime());
        if (raw.phase == TouchPhase::ended) {
            // Erased by id, and looked up again below, rather than through `it`, since listeners
            // have run in between.
            active_.erase(raw.id);
        } else if (auto again = active_.find(raw.id); again != active_.end()) {
            again->second.touch.phase = TouchPhase::stationary;
        }
    }
}

void Stage::dispatch(const std::vector<Touch>& touches, DisplayObject* target, std::weak_ptr<void> life) {
    if (life.expired()) return;
    TouchEvent event(touches, target);
    // The bubbling path is fixed before any listener runs; objects that die on the way are skipped.
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> path;
    for (DisplayObject* o = target; o; o = o->parent()) path.emplace_back(o, o->lifetime());
    for (auto& [o, alive] : path) {
        if (alive.expired()) continue;
        event.set_current_target(o);
        o->dispatch_touch(event);
        if (event.stopped()) break;
    }
}

void Stage::advance_enter_frame(double seconds) {
    // Listeners are collected before the first is called, because the walk follows plain pointers
    // that a callback could make stale.
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> listeners;
    std::vector<DisplayObject*> todo{this};
    while (!todo.empty()) {
        DisplayObject* o = todo.back();
        todo.pop_back();
        if (o->has_enter_frames()) listeners.emplace_back(o, o->lifetime());
        if (o->is_container_) {
            const auto& kids = static_cast<Sprite*>(o)->children();
            // Pushed in reverse so that child 0 is popped first: a parent comes before its
            // children, and they follow in list order.
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) todo.push_back(k->get());
        }
    }
    for (auto& [o, alive] : listeners) {
        // An earlier callback may have destroyed the object or taken it off this stage.
        if (alive.expired() || o->stage() != this) continue;
        o->dispatch_enter_frame(seconds);
    }
}

void Stage::render(Painter& painter, const Matrix& to_screen, double alpha) {
    // The background goes first, so the children cover it. It is drawn at full opacity; `alpha`
    // reaches only the children.
    painter.draw_quad(nullptr, {0, 0, stage_width, stage_height}, to_screen, {color, color, color, color}, 1.0);
    Sprite::render(painter, to_screen, alpha);
}

}  // namespace kolvex::platform
