#include "platform/clock/Juggler.h"

#include <cmath>
#include <limits>

#include "platform/log/Log.h"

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
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& Juggler::tween(double seconds, std::string_view transition) {
    return make_tween(nullptr, {}, false, seconds, transition);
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
    return calls_.back()->id;
}

Juggler::Id Juggler::delayed_call(double seconds, std::function<void()> fn) {
    return make_call(nullptr, {}, false, seconds, std::move(fn));
}

Juggler::Id Juggler::delayed_call(const void* target, double seconds, std::function<void()> fn) {
    return make_call(target, {}, false, seconds, std::move(fn));
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    animatables_.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    for (auto& a : animatables_)
        if (a.get() == object) a.reset();  // erased by the next sweep; safe while advancing
}

bool Juggler::contains(const Animatable* object) const {
    for (const auto& a : animatables_)
        if (a && a.get() == object) return true;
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
    for (auto& a : animatables_) a.reset();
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

void Juggler::advance_frame() {
    if (in_advance_) return;  // a callback asking the clock to advance itself: ignored
    const std::int64_t end = now_ + frame_micros;
    // Animatables added by this frame's callbacks start next frame, so a clip started now shows
    // its first frame once before it moves on.
    const std::vector<std::shared_ptr<Animatable>> animating = animatables_;
    in_advance_ = true;
    event_time_ = now_;
    std::size_t fired = 0;
    for (;;) {
        // Fired and removed entries pile up in a long chain: clear them out now and then so the
        // search below stays short. No entry is referenced across iterations.
        if (fired % 64 == 63) {
            std::erase_if(calls_, [](const std::unique_ptr<Call>& c) { return c->cancelled; });
            std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) {
                return t->cancelled_ || t->state_ == Tween::State::done;
            });
        }
        // The next callback due inside this frame: earliest time, then registration order.
        Tween* best_tween = nullptr;
        Call* best_call = nullptr;
        std::int64_t best_time = 0;
        std::uint64_t best_seq = 0;
        auto consider = [&](std::int64_t when, std::uint64_t seq) {
            if (when > end) return false;
            if (best_tween || best_call) {
                if (when > best_time || (when == best_time && seq > best_seq)) return false;
            }
            best_time = when;
            best_seq = seq;
            return true;
        };
        // Indexes, not iterators: the lists grow while callbacks run.
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            Call* c = calls_[i].get();
            if (c->cancelled) continue;
            if (c->has_life && c->life.expired()) {
                c->cancelled = true;
                continue;
            }
            if (consider(c->due, c->seq)) {
                best_call = c;
                best_tween = nullptr;
            }
        }
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            Tween* t = tweens_[i].get();
            if (t->cancelled_ || t->state_ == Tween::State::done) continue;
            if (t->has_life_ && t->target_life_.expired()) {
                t->cancelled_ = true;
                continue;
            }
            if (consider(t->next_event(), t->seq_)) {
                best_tween = t;
                best_call = nullptr;
            }
        }
        if (!best_tween && !best_call) break;
        if (++fired > callbacks_per_frame_limit) {
            Log::error("clock", "more than 100000 callbacks in one frame; the rest wait for the next frame");
            break;
        }
        event_time_ = std::max(best_time, now_);
        if (best_call) {
            best_call->cancelled = true;  // fired: it never runs again
            std::function<void()> fn = std::move(best_call->fn);
            if (fn) fn();
            continue;
        }
        Tween* t = best_tween;
        const std::uint64_t id = t->id_;
        auto still_here = [this, id]() -> Tween* {  // callbacks may not remove it, but be sure
            for (auto& x : tweens_)
                if (x->id_ == id) return x.get();
            return nullptr;
        };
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
            if (Tween* again = still_here(); again && !again->cancelled_ && again->on_complete_) {
                Tween::Callback cb = std::move(again->on_complete_);
                cb();
            }
        }
    }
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
    for (const auto& a : animating) {
        if (!a || a->finished() || !contains(a.get())) continue;
        a->advance_time(frame_seconds);
    }
    in_advance_ = false;
    ++frames_;
    sweep();
}

void Juggler::sweep() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) {
        return t->cancelled_ || t->state_ == Tween::State::done || (t->has_life_ && t->target_life_.expired());
    });
    std::erase_if(calls_, [](const std::unique_ptr<Call>& c) { return c->cancelled || (c->has_life && c->life.expired()); });
    std::erase_if(animatables_, [](const std::shared_ptr<Animatable>& a) { return !a || a->finished(); });
}

}  // namespace kolvex::platform
