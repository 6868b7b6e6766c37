#include "platform/clock/Juggler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
constexpr std::size_t callbacks_per_frame_limit = 100000;
}

// A running tween's values at a clock time: once per running tween and frame, inline in the
// clock's loop.
[[gnu::always_inline]] inline void Tween::set_progress(double ratio, bool reversed) {
    const double at = reversed ? 1.0 - ratio : ratio;
    const double k = plain_ease_ ? plain_ease_(at) : ease_ ? ease_(at) : at;
    if (has_accessors_) {
        set_with_accessors(k);
        return;
    }
    // Plain fields only (nearly every tween): nothing called can change the list. Two at a time
    // (most tweens move two to five), each written in turn, so a field named twice ends at its
    // later property's value.
    const Property* p = props_;
    std::uint32_t left = props_count_;
    for (; left >= 2; left -= 2, p += 2) {
        *p[0].field = p[0].start + p[0].delta * k;
        *p[1].field = p[1].start + p[1].delta * k;
    }
    if (left != 0) *p->field = p->start + p->delta * k;
}

[[gnu::always_inline]] inline void Tween::apply(std::int64_t at) {
    const std::int64_t into = std::clamp<std::int64_t>(at - cycle_start_, 0, duration_);
    const double ratio = duration_ == 0 ? 1.0 : static_cast<double>(into) / static_cast<double>(duration_);
    set_progress(ratio, reverse_ && (cycle_ & 1) != 0);  // cycle_ counts up from 0
}

Juggler::Juggler() = default;
Juggler::~Juggler() = default;

std::int64_t Juggler::to_micros(double seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN alike
    if (seconds > 1e12) return std::numeric_limits<std::int64_t>::max() / 4;
    return std::llround(seconds * 1e6);
}

namespace {
// Sanitizer builds make every tween and call anew, so a reference kept past its end still faults.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool recycles = false;
#else
constexpr bool recycles = true;
#endif

// The last spare, or null when there is none.
template <typename T>
std::unique_ptr<T> take_spare(std::vector<std::unique_ptr<T>>& spares) {
    if (spares.empty()) return nullptr;
    std::unique_ptr<T> t = std::move(spares.back());
    spares.pop_back();
    return t;
}
}  // namespace

Tween& Juggler::make_tween(const void* target, std::weak_ptr<void> life, bool has_life, double seconds,
                           std::string_view transition) {
    std::unique_ptr<Tween> t = take_spare(spare_tweens_);
    if (!t) t.reset(new Tween());
    t->id_ = next_id_++;
    t->seq_ = next_seq_++;
    t->target_ = target;
    t->target_life_ = std::move(life);
    t->has_life_ = has_life;
    t->duration_ = to_micros(seconds);
    t->transition(transition);
    t->created_ = current_time();
    t->owner_ = this;
    t->slot_ = take_slot(tween_slots_, free_tween_slots_, t.get());
    ++tween_targets_[target_bucket(target)];
    tweens_.push_back(std::move(t));
    Tween& made = *tweens_.back();
    unfiled_.push_back(&made);
    may_be_due(made.created_);
    return made;
}

template <typename T>
std::uint32_t Juggler::take_slot(std::vector<T*>& slots, std::vector<std::uint32_t>& free, T* item) {
    if (free.empty()) {
        slots.push_back(item);
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    const std::uint32_t slot = free.back();
    free.pop_back();
    slots[slot] = item;
    return slot;
}

Tween& Juggler::tween(double seconds, std::string_view transition) {
    return make_tween(nullptr, {}, false, seconds, transition);
}

Tween& Juggler::tween(const void* target, double seconds, std::string_view transition) {
    return make_tween(target, {}, false, seconds, transition);
}

Juggler::Id Juggler::make_call(const void* target, std::weak_ptr<void> life, bool has_life, double seconds,
                               Small_function fn) {
    std::unique_ptr<Call> c = take_spare(spare_calls_);
    if (!c) c = std::make_unique<Call>();
    c->id = next_id_++;
    c->seq = next_seq_++;
    c->target = target;
    c->life = std::move(life);
    c->has_life = has_life;
    c->due = current_time() + to_micros(seconds);
    c->fn = std::move(fn);
    c->cancelled = false;
    c->slot = take_slot(call_slots_, free_call_slots_, c.get());
    ++call_targets_[target_bucket(target)];
    if (c->due == current_time()) {
        file_new();  // the tweens made before it go first: the list stays in registration order
        due_now_.push_back({c->due, c->seq, c->slot, 0});
        may_be_due(c->due);
    } else {
        push_due({c->due, c->seq, c->slot, 0});
    }
    calls_.push_back(std::move(c));
    return calls_.back()->id;
}

Juggler::Id Juggler::delayed_call(double seconds, Small_function fn) {
    return make_call(nullptr, {}, false, seconds, std::move(fn));
}

Juggler::Id Juggler::delayed_call(const void* target, double seconds, Small_function fn) {
    return make_call(target, {}, false, seconds, std::move(fn));
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    animatables_.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    for (std::size_t i = 0; i < animatables_.size(); ++i) {
        std::shared_ptr<Animatable>& a = animatables_[i];
        if (a.get() != object) continue;
        // Erased by the next sweep. One the running frame still steps is kept alive to its end.
        if (i < stepping_)
            retired_.emplace_back(i, std::move(a));
        a.reset();
    }
}

bool Juggler::contains(const Animatable* object) const {
    for (const auto& a : animatables_)
        if (a && a.get() == object) return true;
    return false;
}

void Juggler::remove(Id id) {
    // Tweens and calls share one id sequence, so the first match is the only one.
    for (auto& t : tweens_)
        if (t->id_ == id) {
            t->cancelled_ = dirty_tweens_ = true;
            return;
        }
    for (auto& c : calls_)
        if (c->id == id) {
            c->cancelled = dirty_calls_ = true;
            return;
        }
}

std::size_t Juggler::target_bucket(const void* target) {
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(v >> 54);  // the top 10 bits: 1024 buckets
}

void Juggler::remove_tweens(const void* target) {
    if (!target || tween_targets_[target_bucket(target)] == 0) return;
    for (auto& t : tweens_)
        if (t->target_ == target) t->cancelled_ = dirty_tweens_ = true;
}
void Juggler::remove_tweens(const DisplayObject* target) { remove_tweens(static_cast<const void*>(target)); }

void Juggler::remove_delayed_calls(const void* target) {
    if (!target || call_targets_[target_bucket(target)] == 0) return;
    for (auto& c : calls_)
        if (c->target == target) c->cancelled = dirty_calls_ = true;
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
    if (tween_targets_[target_bucket(target)] == 0) return false;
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
        if (i < stepping_ && animatables_[i]) retired_.emplace_back(i, std::move(animatables_[i]));
        animatables_[i].reset();
    }
    dirty_calls_ = dirty_tweens_ = true;
    due_.clear();  // every entry is stale now
    due_now_.clear();
    now_head_ = 0;
    unfiled_.clear();
    next_due_ = never;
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

bool Juggler::idle() const {
    for (const auto& c : calls_)
        if (!c->cancelled && !(c->has_life && c->life.expired())) return false;
    for (const auto& t : tweens_)
        if (!t->cancelled_ && t->state_ != Tween::State::done && !(t->has_life_ && t->target_life_.expired()))
            return false;
    return true;
}

namespace {
// The heap keeps the earliest (when, seq) at its front.
bool later(const auto& a, const auto& b) { return a.when > b.when || (a.when == b.when && a.seq > b.seq); }

}  // namespace

void Juggler::push_due(const Due& d) {
    due_.push_back(d);
    std::push_heap(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return later(a, b); });
    may_be_due(d.when);
}

void Juggler::schedule(Tween& t) {
    if (t.state_ == Tween::State::done) return;
    push_due({t.next_event(), t.seq_, t.slot_, ++t.stamp_});
}

void Juggler::file_unfiled() {
    for (Tween* t : unfiled_) {
        t->filed_ = true;
        if (t->cancelled_) continue;
        if (t->delay_ == 0)
            due_now_.push_back({t->created_, t->seq_, t->slot_, ++t->stamp_});
        else
            schedule(*t);
    }
    unfiled_.clear();
}

// Both are asked once per callback: inline in fire_until.
[[gnu::always_inline]] inline const Juggler::Due* Juggler::next_due(bool& from_now) const {
    const Due* now = due_now_left() ? &due_now_[now_head_] : nullptr;
    const Due* heap = due_.empty() ? nullptr : &due_.front();
    from_now = now && (!heap || later(*heap, *now));
    return from_now ? now : heap;
}

[[gnu::always_inline]] inline void Juggler::pop_due(bool from_now) {
    if (from_now) {
        if (++now_head_ == due_now_.size()) {
            due_now_.clear();
            now_head_ = 0;
        } else if (now_head_ >= 4096 && 2 * now_head_ >= due_now_.size()) {
            // A chain of zero-delay calls cut at the frame's limit never empties the list: its
            // taken front goes, so the list stays as long as what is left.
            due_now_.erase(due_now_.begin(), due_now_.begin() + static_cast<std::ptrdiff_t>(now_head_));
            now_head_ = 0;
        }
        return;
    }
    std::pop_heap(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return later(a, b); });
    due_.pop_back();
}

void Juggler::add_live(Tween* t) {
    // Nearly always the newest: its place is at the end.
    if (live_.empty() || live_.back()->seq_ < t->seq_) {
        live_.push_back(t);
        return;
    }
    const auto at = std::lower_bound(live_.begin(), live_.end(), t->seq_,
                                     [](const Tween* x, std::uint64_t seq) { return x->seq_ < seq; });
    live_.insert(at, t);
}

Tween* Juggler::due_tween(const Due& d) {
    Tween* t = tween_slots_[d.slot];
    if (!t || t->seq_ != d.seq || t->stamp_ != d.stamp || t->cancelled_ || t->state_ == Tween::State::done)
        return nullptr;
    if (t->has_life_ && t->target_life_.expired()) {
        t->cancelled_ = dirty_tweens_ = true;
        return nullptr;
    }
    return t;
}

Juggler::Call* Juggler::due_call(const Due& d) {
    Call* c = call_slots_[d.slot];
    if (!c || c->seq != d.seq || c->cancelled) return nullptr;
    if (c->has_life && c->life.expired()) {
        c->cancelled = dirty_calls_ = true;
        return nullptr;
    }
    return c;
}

void Juggler::compact_due() {
    const std::size_t live = tweens_.size() + calls_.size();
    if (due_.size() <= 64 || due_.size() <= 2 * live) return;
    std::erase_if(due_, [this](const Due& d) {
        if (d.stamp != 0) {
            const Tween* t = tween_slots_[d.slot];
            return !t || t->seq_ != d.seq || t->stamp_ != d.stamp || t->cancelled_ || t->state_ == Tween::State::done;
        }
        const Call* c = call_slots_[d.slot];
        return !c || c->seq != d.seq || c->cancelled;
    });
    std::make_heap(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return later(a, b); });
}

namespace {
// Moves the entries `gone` says are gone to `out`, keeping the order of the rest.
template <typename T, typename Gone>
void erase_from(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& out, Gone gone) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (gone(*list[i])) {
            out.push_back(std::move(list[i]));
            continue;
        }
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}
}  // namespace

void Juggler::erase_dead() {
    file_new();  // no unfiled tween is erased before it is filed
    // Each list is scanned only when one of its own was marked: the engine's waits end a call on
    // many frames in which no tween ends. Each one erased leaves its target's count and its slot.
    if (dirty_calls_) {
        dirty_calls_ = false;
        erase_from(calls_, gone_calls_, [this](Call& c) {
            if (!c.cancelled && !(c.has_life && c.life.expired())) return false;
            --call_targets_[target_bucket(c.target)];
            call_slots_[c.slot] = nullptr;
            free_call_slots_.push_back(c.slot);
            return true;
        });
    }
    if (dirty_tweens_) {
        dirty_tweens_ = false;
        bool started_left = false;
        erase_from(tweens_, gone_tweens_, [this, &started_left](Tween& t) {
            if (!t.cancelled_ && t.state_ != Tween::State::done && !(t.has_life_ && t.target_life_.expired()))
                return false;
            // Every tween that started is in live_ until it is erased.
            if (t.state_ != Tween::State::waiting) started_left = t.leaving_ = true;
            --tween_targets_[target_bucket(t.target_)];
            tween_slots_[t.slot_] = nullptr;
            free_tween_slots_.push_back(t.slot_);
            return true;
        });
        if (started_left) std::erase_if(live_, [](const Tween* t) { return t->leaving_; });
    }
    if (gone_calls_.empty() && gone_tweens_.empty()) return;
    // Now that both lists are whole, let go of the erased ones: a callback's captures may be the
    // last owners of objects whose destruction reaches the clock again (even this routine).
    std::vector<std::unique_ptr<Call>> calls_out;
    std::vector<std::unique_ptr<Tween>> tweens_out;
    calls_out.swap(gone_calls_);
    tweens_out.swap(gone_tweens_);
    for (std::unique_ptr<Call>& c : calls_out) {
        c->fn.reset();
        c->life.reset();
        if (recycles && spare_calls_.size() < spares_kept) spare_calls_.push_back(std::move(c));
        c.reset();
    }
    for (std::unique_ptr<Tween>& t : tweens_out) {
        if (recycles && spare_tweens_.size() < spares_kept) {
            t->recycle();
            spare_tweens_.push_back(std::move(t));
        }
        t.reset();
    }
    // The emptied lists go back for the next batch (their room kept).
    calls_out.clear();
    tweens_out.clear();
    if (gone_calls_.empty()) gone_calls_.swap(calls_out);
    if (gone_tweens_.empty()) gone_tweens_.swap(tweens_out);
}

void Juggler::advance_frames(int frames) {
    for (int i = 0; i < frames; ++i) advance_frame();
}

void Juggler::advance_frame() {
    if (in_advance_) return;  // a callback asking the clock to advance itself: ignored
    const std::int64_t end = now_ + frame_micros;
    // Animatables added by this frame's callbacks start next frame, so a clip started now shows
    // its first frame once before it moves on.
    stepping_ = animatables_.size();
    in_advance_ = true;
    event_time_ = now_;
    if (next_due_ <= end) fire_due(end);  // it files the tweens made since the last time first
    now_ = end;
    event_time_ = end;
    if (!live_.empty()) set_values();
    // The list only grows or has slots emptied while the frame runs, so slot i holds the
    // animatable it held at the frame's start unless that one was removed (see step_retired).
    for (std::size_t i = 0; i < stepping_; ++i) {
        Animatable* a = animatables_[i].get();
        if (!a) {
            step_retired(i);
        } else if (!a->finished()) {
            a->advance_time(frame_seconds);
        }
    }
    in_advance_ = false;
    ++frames_;
    stepping_ = 0;
    // The sweep, each part only when it has something to do.
    if (dirty_calls_ || dirty_tweens_) erase_dead();
    for (const auto& a : animatables_)
        if (!a || a->finished()) {
            sweep_animatables();
            break;
        }
    if (!retired_.empty()) release_retired();
    if (due_.size() > 64) compact_due();
}

void Juggler::fire_due(std::int64_t end) {
    fire_until(end);
    // Every new tween is filed now (the loop files them before each look): the lists' fronts say
    // when anything is due next.
    next_due_ = due_.empty() ? never : due_.front().when;
    if (due_now_left()) next_due_ = std::min(next_due_, due_now_[now_head_].when);
}

void Juggler::fire_until(std::int64_t end) {
    std::size_t fired = 0;
    for (;;) {
        // Fired and removed entries pile up in a long chain: clear them out now and then. No
        // tween or call is referenced across iterations (due entries name them by number).
        if (fired % 64 == 63) erase_dead();
        file_new();  // what the last callback made
        // The next callback due inside this frame: earliest time, then registration order.
        bool from_now = false;
        const Due* next = next_due(from_now);
        if (!next || next->when > end) break;
        const Due d = *next;
        Tween* t = d.stamp != 0 ? due_tween(d) : nullptr;
        Call* call = d.stamp != 0 ? nullptr : due_call(d);
        if (!t && !call) {  // stale
            pop_due(from_now);
            continue;
        }
        if (++fired > callbacks_per_frame_limit) {  // the entry stays for the next frame
            Log::error("clock", "more than 100000 callbacks in one frame; the rest wait for the next frame");
            break;
        }
        pop_due(from_now);
        event_time_ = std::max(d.when, now_);
        if (call) {
            call->cancelled = dirty_calls_ = true;  // fired: it never runs again
            Small_function fn = std::move(call->fn);
            fn();
            continue;
        }
        // Nothing is erased while a callback runs, so `t` stays valid through it. A callback
        // that keeps firing (start, repeat, update) is taken out while it runs and put back
        // unless it gave its tween a new one meanwhile.
        if (t->state_ == Tween::State::waiting) {
            t->state_ = Tween::State::running;
            add_live(t);
            t->cycle_start_ = event_time_;
            t->begin();
            schedule(*t);  // its cycle end, filed before the callback may re-time or remove it
            if (t->on_start_) {
                Tween::Callback cb = std::move(t->on_start_);
                cb();
                if (!t->on_start_) t->on_start_ = std::move(cb);
            }
            continue;
        }
        // The end of a cycle.
        t->apply(t->cycle_start_ + t->duration_);
        ++t->cycle_;
        const bool more = (t->repeat_count_ == 0 && t->duration_ > 0) || t->cycle_ < t->repeat_count_;
        if (more) {
            t->cycle_start_ = event_time_ + t->repeat_delay_;
            schedule(*t);
            if (t->on_repeat_) {
                Tween::Callback cb = std::move(t->on_repeat_);
                cb();
                if (!t->on_repeat_) t->on_repeat_ = std::move(cb);
            }
        } else {
            t->state_ = Tween::State::done;
            dirty_tweens_ = true;
            if (t->on_update_) {
                Tween::Callback cb = std::move(t->on_update_);
                cb();
                if (!t->on_update_) t->on_update_ = std::move(cb);
                t->has_update_ = static_cast<bool>(t->on_update_);
            }
            if (!t->cancelled_ && t->on_complete_) {
                Tween::Callback cb = std::move(t->on_complete_);
                cb();
            }
        }
    }
}

void Juggler::set_values() {
    // Tweens join live_ only in fire_due and leave it only in erase_dead: an update callback
    // cannot change the list (one that adds a tween starts it in a later frame's callbacks).
    Tween* const* const live = live_.data();
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = live[i];
        if (t->cancelled_ || t->state_ != Tween::State::running) continue;
        if (t->has_life_ && t->target_life_.expired()) {
            t->cancelled_ = dirty_tweens_ = true;
            continue;
        }
        if (t->cycle_start_ > now_) continue;  // inside a repeat delay
        t->apply(now_);
        if (t->has_update_) {
            Tween::Callback cb = std::move(t->on_update_);
            cb();
            if (!t->on_update_) t->on_update_ = std::move(cb);
            t->has_update_ = static_cast<bool>(t->on_update_);
        }
    }
}

void Juggler::step_retired(std::size_t slot) {
    // Removed during this frame: it still steps here, at its old place, if it was added again.
    Animatable* a = nullptr;
    for (const auto& [at, was] : retired_)
        if (at == slot) a = was.get();
    if (a && contains(a) && !a->finished()) a->advance_time(frame_seconds);
}

void Juggler::sweep() {
    erase_dead();
    sweep_animatables();
    release_retired();
}

void Juggler::sweep_animatables() {
    const auto gone = [](const std::shared_ptr<Animatable>& a) { return !a || a->finished(); };
    auto first = std::find_if(animatables_.begin(), animatables_.end(), gone);
    if (first == animatables_.end()) return;
    auto kept = first;
    for (auto it = first; it != animatables_.end(); ++it) {
        if (gone(*it)) {
            if (*it) retired_.emplace_back(0, std::move(*it));
        } else {
            *kept++ = std::move(*it);
        }
    }
    animatables_.erase(kept, animatables_.end());
}

void Juggler::release_retired() {
    if (retired_.empty()) return;
    // Their destructors may reach the clock again: the list is let go of as a whole.
    std::vector<std::pair<std::size_t, std::shared_ptr<Animatable>>> going;
    going.swap(retired_);
    going.clear();
    if (retired_.empty()) retired_.swap(going);
}

}  // namespace kolvex::platform
