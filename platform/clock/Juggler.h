#pragma once
// The animation clock: one per application (one per device). It owns the tweens, the delayed
// calls and the animatables (frame clips, particle systems, loaders) and advances them in fixed
// 20 ms frames. Game logic measures time only through it; nothing here reads the wall clock.
//
// Order within one frame (advance_frame):
//  1. Every callback that falls due inside the frame (a delayed call, a tween's start, cycle end
//     or completion) fires at its own due time, earliest first; equal times fire in order of
//     registration (tweens and calls share one registration order).
//  2. Anything scheduled from inside such a callback counts its delay from that callback's due
//     time, not from the frame's start: when it falls due within the same frame it fires in this
//     same advance (a delay of 0 fires right after the callback that made it). So timings do not
//     depend on where frame boundaries fall. A run-away chain of zero-delay calls is cut at
//     100000 callbacks per frame, logged, and the rest fire next frame.
//  3. Running tweens are set to their values at the frame's end, in registration order (a later
//     tween on the same property wins), and their update callbacks run.
//  4. Animatables advance by 0.02 s in the order they were added; one added during this frame's
//     callbacks starts with the next frame (a clip started now shows its first frame first).
// Between frames (touch handlers, network completions) the clock's time is the last frame's end.
//
// Due times are kept in a heap of (time, registration, slot, stamp) entries that name their tween
// or call by a slot of the clock's table and its registration number, never by address: an entry
// whose object is gone (its slot empty or taken by a later one), fired, removed or re-timed (a
// newer stamp) is simply dropped when it reaches the top, so nothing a callback does to the clock
// (remove, purge, re-time) can leave an entry pointing at freed memory.
//
// Cost: a frame with nothing due and no tween running only moves the time and steps the
// animatables; the frame's step walks only the tweens that started (a list of their own); the
// lists are swept only after something ended. Tweens and calls are recycled (not in sanitizer
// builds, so a reference kept past a tween's end is still caught there) and their callbacks are
// kept in place when small (Small_function), so a warmed-up clock allocates little.
//
// Targets: a tween or call may name a target object; remove_by_target() removes everything of
// that target. A DisplayObject target is also watched: when the object is destroyed its tweens
// and calls are dropped without firing.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock/Animatable.h"
#include "platform/clock/Frame_rate.h"
#include "platform/clock/Small_function.h"
#include "platform/clock/Transitions.h"
#include "platform/clock/Tween.h"

namespace kolvex::platform {

class DisplayObject;

class Juggler {
public:
    using Id = std::uint64_t;
    static constexpr std::int64_t frame_micros = 1000000 / frames_per_second;
    static constexpr double frame_seconds = 1.0 / frames_per_second;

    Juggler();
    ~Juggler();
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // New tweens, configured through the returned reference: valid until the tween ends, after
    // which the clock may hand the same object out again for a new tween.
    Tween& tween(double seconds, std::string_view transition = Transitions::linear);
    Tween& tween(const DisplayObject* target, double seconds, std::string_view transition = Transitions::linear);
    Tween& tween(const void* target, double seconds, std::string_view transition = Transitions::linear);

    // Calls `fn` once after `seconds` (0: as soon as the clock runs; see the order above).
    Id delayed_call(double seconds, Small_function fn);
    Id delayed_call(const DisplayObject* target, double seconds, Small_function fn);
    Id delayed_call(const void* target, double seconds, Small_function fn);

    // Animatables: kept (shared) and advanced every frame until removed or finished().
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;

    // Removes one tween or call by id (unknown ids are ignored).
    void remove(Id id);
    void remove_tweens(const void* target);
    void remove_tweens(const DisplayObject* target);
    void remove_delayed_calls(const void* target);
    void remove_delayed_calls(const DisplayObject* target);
    // Tweens and calls of the target (animatables are removed with remove()).
    void remove_by_target(const void* target);
    void remove_by_target(const DisplayObject* target);
    bool has_tweens(const void* target) const;
    bool has_tweens(const DisplayObject* target) const;
    // Everything, at once (application shutdown, tests).
    void purge();

    // One frame of 20 ms (see the order above).
    void advance_frame();
    void advance_frames(int frames);

    // Frames advanced so far, and the clock time in seconds / microseconds.
    long long frame_count() const { return frames_; }
    double time_seconds() const { return static_cast<double>(now_) / 1e6; }
    std::int64_t time_micros() const { return now_; }
    std::size_t num_tweens() const;
    std::size_t num_delayed_calls() const;
    std::size_t num_animatables() const { return animatables_.size(); }
    // True when no tween or delayed call is left to run (cheaper than counting them).
    bool idle() const;

    static std::int64_t to_micros(double seconds);

private:
    friend class Tween;  // a waiting tween whose delay changes is filed again (schedule)
    struct Call {
        Id id = 0;
        std::uint64_t seq = 0;
        std::uint32_t slot = 0;  // its place in call_slots_
        const void* target = nullptr;
        std::weak_ptr<void> life;
        bool has_life = false;
        std::int64_t due = 0;
        Small_function fn;
        bool cancelled = false;
    };
    Tween& make_tween(const void* target, std::weak_ptr<void> life, bool has_life, double seconds,
                      std::string_view transition);
    Id make_call(const void* target, std::weak_ptr<void> life, bool has_life, double seconds, Small_function fn);
    std::int64_t current_time() const { return in_advance_ ? event_time_ : now_; }
    void sweep();

    // A due entry: the next start, cycle end or completion of a tween (its stamp then, never 0)
    // or the due time of a call (stamp 0), found by its slot and checked by its registration
    // number (a slot is taken again by later tweens or calls). The heap's front is the earliest
    // time, then registration.
    struct Due {
        std::int64_t when = 0;
        std::uint64_t seq = 0;
        std::uint32_t slot = 0;
        std::uint32_t stamp = 0;
    };
    // Files the tween's next event under a new stamp (older entries of it become stale).
    void schedule(Tween& t);
    // Files the starts of the tweens made since the last time. A new tween's start is filed only
    // when the clock next looks at its due entries, so the delay its maker sets right after
    // making it files no second entry. Runs before the due entries are read or a tween erased.
    void file_new() {
        if (!unfiled_.empty()) file_unfiled();
    }
    void file_unfiled();
    void push_due(const Due& d);
    // The live tween or call a due entry names, or null when the entry is stale; a target found
    // destroyed cancels its tween or call on the way.
    Tween* due_tween(const Due& d);
    Call* due_call(const Due& d);
    // Drops the stale entries once they outnumber the live tweens and calls.
    void compact_due();
    // Steps of advance_frame (see the order above): the callbacks due up to `end`, the running
    // tweens' values at the frame's end, an animatable removed from `slot` during the frame.
    void fire_due(std::int64_t end);
    void fire_until(std::int64_t end);  // fire_due's loop
    void set_values();
    void step_retired(std::size_t slot);
    // Erases what has fired, ended or was removed, in place (registration order is kept). Runs
    // only when something was marked so since the last time: a frame in which nothing ended
    // scans nothing. A tween or call whose target died unnoticed is erased with the next batch of
    // its list (every query checks the target itself, so it counts as gone at once). What is erased is let
    // go of (its callbacks destroyed) only once both lists are whole again.
    void erase_dead();
    // Drops the animatables that were removed or report finished() (kept until the sweep ends).
    void sweep_animatables();
    void release_retired();

    std::vector<std::unique_ptr<Tween>> tweens_;  // registration order (ascending seq)
    std::vector<std::unique_ptr<Call>> calls_;    // registration order (ascending seq)
    // The tweens that have started and are not yet erased, in registration order: the frame's
    // step walks only these. One that ends, is removed or loses its target stays until erased.
    std::vector<Tween*> live_;
    void add_live(Tween* t);
    // Every tween and call in the lists by slot (null: a free slot), for the due entries.
    std::vector<Tween*> tween_slots_;
    std::vector<Call*> call_slots_;
    std::vector<std::uint32_t> free_tween_slots_, free_call_slots_;
    template <typename T>
    static std::uint32_t take_slot(std::vector<T*>& slots, std::vector<std::uint32_t>& free, T* item);
    std::vector<Tween*> unfiled_;  // made since the last file_new (see there)
    // Erased tweens and calls waiting to be let go of, and the recycled ones (at most
    // spares_kept of each) the next make_tween / make_call takes.
    static constexpr std::size_t spares_kept = 256;
    std::vector<std::unique_ptr<Tween>> gone_tweens_, spare_tweens_;
    std::vector<std::unique_ptr<Call>> gone_calls_, spare_calls_;
    // How many tweens / calls in the lists have a target of each bucket (targets hashed): most
    // removals by target (a unit's icons, a card's glow) name one with nothing on the clock and
    // end at its empty bucket. Counted as they enter the lists and as erase_dead takes them out.
    static constexpr std::size_t target_buckets = 1024;
    static std::size_t target_bucket(const void* target);
    std::array<std::uint32_t, target_buckets> tween_targets_{};
    std::array<std::uint32_t, target_buckets> call_targets_{};
    std::vector<Due> due_;
    // The entries due at the moment they were filed (a tween without a delay, a call of delay 0),
    // oldest first from now_head_: the clock's time never goes back, so they are in due order
    // already and skip the heap; fire_due takes the earlier of this list's front and the heap's.
    std::vector<Due> due_now_;
    std::size_t now_head_ = 0;
    // Nothing is due before this time: no entry of either list and no tween made since the last
    // fire_due (its start may be due when it is made). At most early, so a frame with nothing
    // due asks one number.
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
    std::int64_t next_due_ = never;
    void may_be_due(std::int64_t when) {
        if (when < next_due_) next_due_ = when;
    }
    bool due_now_left() const { return now_head_ != due_now_.size(); }
    // The earliest entry of both, and taking it (`from_now`: the front of due_now_).
    const Due* next_due(bool& from_now) const;
    void pop_due(bool from_now);
    std::vector<std::shared_ptr<Animatable>> animatables_;
    // While a frame runs: how many animatables it steps (those present at its start), and those
    // of them removed meanwhile, by slot, kept alive to the frame's end (one removed and added
    // again still steps at its old place). After the sweep: the ones it dropped, until it ends.
    std::size_t stepping_ = 0;
    std::vector<std::pair<std::size_t, std::shared_ptr<Animatable>>> retired_;
    std::int64_t now_ = 0;
    std::int64_t event_time_ = 0;
    bool in_advance_ = false;
    // Some call / tween was marked fired, ended, removed or orphaned since the last erase_dead.
    bool dirty_calls_ = false;
    bool dirty_tweens_ = false;
    long long frames_ = 0;
    std::uint64_t next_seq_ = 1;
    Id next_id_ = 1;
};

}  // namespace kolvex::platform
