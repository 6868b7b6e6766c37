#include "platform/clock/Juggler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/display/DisplayObject.h"

namespace kolvex::platform {

namespace {
constexpr std::size_t callbacks_per_frame_limit = 100000;
}

Juggler::Juggler() = default;
Juggler::~Juggler() = default;

std::int64_t Juggler::to_micros(double seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN alike
    if (seconds > 1e12) return std::numeric_limits<std::int64_t>::max() / 4;
    return std::llround(seconds * 1e6);
}

Tween& Juggler::make_tween(const void* target, std::weak_ptr<void> life, bool has_life, double seconds,
                           std::string_view transition) {
    auto t = std::unique_ptr<Tween>(new Tween());
    t->id_ = next_id_++;
    t->seq_ = next_seq_++;
    t->target_ = target;
    t->target_life_ = std::move(life);
    t->has_life_ = has_life;
    t->duration_ = to_micros(seconds);
    t->ease_ = Transitions::get(transition);
    t->created_ = current_time();
    t->owner_ = this;
    tweens_.push_back(std::move(t));
    Tween& made = *tweens_.back();
    // Made by a callback: its delay is usually set right after, so its due time is read at the
    // next pick.
    if (in_advance_) rescheduled(made);
    return made;
}

Tween& Juggler::tween(double seconds, std::string_view transition) {
    return make_tween(nullptr, {}, false, seconds, transition);
}

Tween& Juggler::tween(const DisplayObject* target, double seconds, std::string_view transition) {
    if (!target) return make_tween(nullptr, {}, false, seconds, transition);
    return make_tween(target, target->lifetime(), true, seconds, transition);
}

Tween& Juggler::tween(const void* target, double seconds, std::string_view transition) {
    return make_tween(target, {}, false, seconds, transition);
}

Juggler::Id Juggler::make_call(const void* target, std::weak_ptr<void> life, bool has_life, double seconds,
                               std::function<void()> fn) {
    auto c = std::make_unique<Call>();
    c->id = next_id_++;
    c->seq = next_seq_++;
    c->target = target;
    c->life = std::move(life);
    c->has_life = has_life;
    c->due = current_time() + to_micros(seconds);
    c->fn = std::move(fn);
    calls_.push_back(std::move(c));
    Call* made = calls_.back().get();
    if (in_advance_) queue(made);
    return made->id;
}

Juggler::Id Juggler::delayed_call(double seconds, std::function<void()> fn) {
    return make_call(nullptr, {}, false, seconds, std::move(fn));
}

Juggler::Id Juggler::delayed_call(const DisplayObject* target, double seconds, std::function<void()> fn) {
    if (!target) return make_call(nullptr, {}, false, seconds, std::move(fn));
    return make_call(target, target->lifetime(), true, seconds, std::move(fn));
}

Juggler::Id Juggler::delayed_call(const void* target, double seconds, std::function<void()> fn) {
    return make_call(target, {}, false, seconds, std::move(fn));
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    animatables_.push_back(Slot{std::move(object), false});
}

void Juggler::remove(const Animatable* object) {
    // Erased by the next sweep; safe while advancing. One the frame started with is kept alive
    // until the frame's end, as the frame's loop may still look at it.
    for (std::size_t i = 0; i < animatables_.size(); ++i) {
        Slot& a = animatables_[i];
        if (a.removed || a.object.get() != object) continue;
        a.removed = true;
        if (!in_advance_ || i >= animating_count_) a.object.reset();
    }
}

bool Juggler::contains(const Animatable* object) const {
    for (const auto& a : animatables_)
        if (!a.removed && a.object.get() == object) return true;
    return false;
}

void Juggler::remove(Id id) {
    for (auto& t : tweens_)
        if (t->id_ == id) t->cancelled_ = true;
    for (auto& c : calls_)
        if (c->id == id) c->cancelled = true;
}

void Juggler::remove_tweens(const void* target) {
    if (!target) return;
    for (auto& t : tweens_)
        if (t->target_ == target) t->cancelled_ = true;
}
void Juggler::remove_tweens(const DisplayObject* target) { remove_tweens(static_cast<const void*>(target)); }

void Juggler::remove_delayed_calls(const void* target) {
    if (!target) return;
    for (auto& c : calls_)
        if (c->target == target) c->cancelled = true;
}
void Juggler::remove_delayed_calls(const DisplayObject* target) {
    remove_delayed_calls(static_cast<const void*>(target));
}

void Juggler::remove_by_target(const void* target) {
    remove_tweens(target);
    remove_delayed_calls(target);
}
void Juggler::remove_by_target(const DisplayObject* target) { remove_by_target(static_cast<const void*>(target)); }

bool Juggler::has_tweens(const void* target) const {
    for (const auto& t : tweens_)
        if (t->target_ == target && !t->cancelled_ && t->state_ != Tween::State::done &&
            !(t->has_life_ && t->target_life_.expired()))
            return true;
    return false;
}
bool Juggler::has_tweens(const DisplayObject* target) const { return has_tweens(static_cast<const void*>(target)); }

void Juggler::purge() {
    for (auto& t : tweens_) t->cancelled_ = true;
    for (auto& c : calls_) c->cancelled = true;
    for (std::size_t i = 0; i < animatables_.size(); ++i) {
        animatables_[i].removed = true;
        if (!in_advance_ || i >= animating_count_) animatables_[i].object.reset();
    }
    if (!in_advance_) sweep();
}

std::size_t Juggler::num_tweens() const {
    std::size_t n = 0;
    for (const auto& t : tweens_)
        if (!t->cancelled_ && t->state_ != Tween::State::done && !(t->has_life_ && t->target_life_.expired())) ++n;
    return n;
}

std::size_t Juggler::num_delayed_calls() const {
    std::size_t n = 0;
    for (const auto& c : calls_)
        if (!c->cancelled && !(c->has_life && c->life.expired())) ++n;
    return n;
}

void Juggler::advance_frames(int frames) {
    for (int i = 0; i < frames; ++i) advance_frame();
}

bool Juggler::later(const Due& a, const Due& b) {
    return a.time > b.time || (a.time == b.time && a.seq > b.seq);
}

void Juggler::queue(Call* c) {
    if (c->due > frame_end_) return;
    due_.push_back(Due{c->due, c->seq, nullptr, c, 0});
    std::push_heap(due_.begin(), due_.end(), later);
}

void Juggler::queue(Tween* t) {
    const std::int64_t when = t->next_event();
    if (when > frame_end_) return;
    due_.push_back(Due{when, t->seq_, t, nullptr, t->due_version_});
    std::push_heap(due_.begin(), due_.end(), later);
}

void Juggler::rescheduled(Tween& t) {
    if (!in_advance_) return;  // the next frame reads every due time afresh
    ++t.due_version_;
    if (t.rescheduled_) return;
    t.rescheduled_ = true;
    rescheduled_.push_back(&t);
}

void Juggler::flush_rescheduled() {
    for (Tween* t : rescheduled_) {
        t->rescheduled_ = false;
        if (!t->cancelled_ && t->state_ != Tween::State::done) queue(t);
    }
    rescheduled_.clear();
}

// The next callback due inside this frame: earliest time, then registration order. Entries
// cancelled, fired or rescheduled since they were queued are dropped on the way.
bool Juggler::next_due(Due& out) {
    flush_rescheduled();
    while (!due_.empty()) {
        std::pop_heap(due_.begin(), due_.end(), later);
        const Due d = due_.back();
        due_.pop_back();
        if (Call* c = d.call) {
            if (c->cancelled) continue;
            if (c->has_life && c->life.expired()) {
                c->cancelled = true;
                continue;
            }
        } else {
            Tween* t = d.tween;
            if (t->cancelled_ || t->state_ == Tween::State::done || d.version != t->due_version_) continue;
            if (t->has_life_ && t->target_life_.expired()) {
                t->cancelled_ = true;
                continue;
            }
            if (t->next_event() != d.time) {  // moved without notice: queue it where it is now
                ++t->due_version_;
                queue(t);
                continue;
            }
        }
        out = d;
        return true;
    }
    return false;
}

void Juggler::advance_frame() {
    if (in_advance_) return;  // a callback asking the clock to advance itself: ignored
    const std::int64_t end = now_ + frame_micros;
    // Animatables added by this frame's callbacks start next frame, so a clip started now shows
    // its first frame once before it moves on.
    animating_count_ = animatables_.size();
    frame_end_ = end;
    in_advance_ = true;
    event_time_ = now_;
    // Nothing is erased while advancing, so queued entries stay valid until the sweep.
    due_.clear();
    for (const auto& c : calls_)
        if (!c->cancelled) queue(c.get());
    for (const auto& t : tweens_)
        if (!t->cancelled_ && t->state_ != Tween::State::done) queue(t.get());
    std::size_t fired = 0;
    Due d;
    while (next_due(d)) {
        if (++fired > callbacks_per_frame_limit) {
            Log::error("clock", "more than 100000 callbacks in one frame; the rest wait for the next frame");
            break;
        }
        event_time_ = std::max(d.time, now_);
        if (Call* call = d.call) {
            call->cancelled = true;  // fired: it never runs again
            std::function<void()> fn = std::move(call->fn);
            if (fn) fn();
            continue;
        }
        Tween* t = d.tween;
        rescheduled(*t);  // whatever it does next is due at another time
        if (t->state_ == Tween::State::waiting) {
            t->state_ = Tween::State::running;
            t->cycle_start_ = event_time_;
            t->begin();
            if (t->on_start_) {
                Tween::Callback cb = t->on_start_;
                cb();
            }
            continue;
        }
        // The end of a cycle.
        t->apply(t->cycle_start_ + t->duration_);
        ++t->cycle_;
        const bool more = (t->repeat_count_ == 0 && t->duration_ > 0) || t->cycle_ < t->repeat_count_;
        if (more) {
            t->cycle_start_ = event_time_ + t->repeat_delay_;
            if (t->on_repeat_) {
                Tween::Callback cb = t->on_repeat_;
                cb();
            }
        } else {
            t->state_ = Tween::State::done;
            if (t->on_update_) {
                Tween::Callback cb = t->on_update_;
                cb();
            }
            if (!t->cancelled_ && t->on_complete_) {
                Tween::Callback cb = std::move(t->on_complete_);
                cb();
            }
        }
    }
    due_.clear();
    for (Tween* t : rescheduled_) t->rescheduled_ = false;
    rescheduled_.clear();
    now_ = end;
    event_time_ = end;
    // Values at the frame's end.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->cancelled_ || t->state_ != Tween::State::running) continue;
        if (t->has_life_ && t->target_life_.expired()) {
            t->cancelled_ = true;
            continue;
        }
        if (t->cycle_start_ > now_) continue;  // inside a repeat delay
        t->apply(now_);
        if (t->on_update_) {
            Tween::Callback cb = t->on_update_;
            cb();
        }
    }
    // Indexes, not iterators: advancing may add animatables (they start next frame).
    for (std::size_t i = 0; i < animating_count_; ++i) {
        const Slot& a = animatables_[i];
        Animatable* object = a.object.get();
        if (!object || object->finished()) continue;
        // Removed this frame, it still moves if it was added back since.
        if (a.removed && !contains(object)) continue;
        object->advance_time(frame_seconds);
    }
    in_advance_ = false;
    animating_count_ = 0;
    ++frames_;
    sweep();
}

void Juggler::sweep() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) {
        return t->cancelled_ || t->state_ == Tween::State::done || (t->has_life_ && t->target_life_.expired());
    });
    std::erase_if(calls_, [](const std::unique_ptr<Call>& c) { return c->cancelled || (c->has_life && c->life.expired()); });
    std::erase_if(animatables_, [](const Slot& a) { return a.removed || !a.object || a.object->finished(); });
}

}  // namespace kolvex::platform
