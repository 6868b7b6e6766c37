#pragma once
// A tween animates numeric properties from their values at its start to given end values over a
// duration, shaped by a transition. Made by Juggler::tween(), configured by chaining:
//   clock.tween(image.get(), 0.5, "easeOut").animate(image->alpha, 0).on_complete([]{ ... });
// Start values are read when the tween starts (after its delay). With repeat_count n (0: for
// ever) it runs n cycles; with reverse set, every second cycle runs backwards. The completion
// callback runs once, after the end values are set. All times are seconds on the clock, counted
// in whole microseconds so 20 ms frames add up exactly.
//
// Layout: a tween is filled in place and recycled by its clock, so the common tween (a handful of
// plain fields, a curve by name, a small completion) allocates nothing once the clock has run a
// while. Properties read and write their doubles directly; only the accessor form keeps its two
// functions, beside the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock/Small_function.h"
#include "platform/clock/Transitions.h"

namespace kolvex::platform {

class Juggler;

class Tween {
public:
    using Callback = Small_function;

    // A property by reference; it must outlive the tween (give the tween a target object so the
    // clock stops it when that object is destroyed, or remove it yourself).
    Tween& animate(double& property, double end_value);
    // A property through accessors (anything that is not a plain double).
    Tween& animate(std::function<double()> get, std::function<void(double)> set, double end_value);

    Tween& delay(double seconds);
    Tween& repeat_count(int count);  // cycles; 1 by default, 0 = for ever
    Tween& reverse(bool on = true);
    Tween& repeat_delay(double seconds);
    Tween& transition(std::string_view name);
    Tween& transition(Transitions::Fn fn);

    Tween& on_start(Callback fn);
    Tween& on_update(Callback fn);    // after each frame's values are set
    Tween& on_repeat(Callback fn);    // at the end of each cycle but the last
    Tween& on_complete(Callback fn);  // once, at the very end
    // Keeps `owner` alive until the clock lets go of the tween. When it is the tween's target,
    // that target cannot go while the tween runs, so the clock no longer checks the target's life.
    Tween& keep(std::shared_ptr<const void> owner);

    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    std::uint64_t id() const { return id_; }
    double total_time() const;
    bool is_complete() const { return state_ == State::done; }

private:
    friend class Juggler;
    enum class State { waiting, running, done };
    // Values are start + (end - start) * curve: `delta` holds end - start from the moment the
    // start is read, the same double the expression gives, so every frame's value is that sum.
    struct Property {
        double* field = nullptr;  // null: the next entry of accessors_ (in property order)
        double start = 0;
        double delta = 0;  // the end value until the start is read, then end - start
    };
    struct Accessor {
        std::function<double()> get;
        std::function<void(double)> set;
    };
    // Most tweens move at most a unit's five fields (position, turn, scale): kept in place.
    static constexpr std::size_t properties_in_place = 5;

    Tween() = default;
    void add_property(double* field, double end_value);
    void read_start(Property& p, std::size_t& accessor);
    void begin();                       // reads the start values
    // Sets the values for a clock time inside the run: once per running tween and frame, so it
    // is defined inline where the clock's loop calls it (Juggler.cpp).
    void apply(std::int64_t at_micros);
    void set_progress(double ratio, bool reversed);
    void set_with_accessors(double k);  // every property, through the accessors where set
    void set_ease(Transitions::Fn fn);
    std::int64_t next_event() const;    // clock time of the next start, cycle end or completion
    // Back to a freshly made tween for the clock's spares: callbacks and accessors are destroyed
    // now (with what they hold), the property room is kept.
    void recycle();

    // What a frame step reads comes first, together (one cache line, then the fields in place).
    std::int64_t cycle_start_ = 0;      // clock time the current cycle began
    std::int64_t duration_ = 0;
    Property* props_ = in_place_;       // in_place_ or a heap block of props_room_
    double (*plain_ease_)(double) = nullptr;  // the curve when it is a plain function
    std::weak_ptr<void> target_life_;
    std::uint32_t props_count_ = 0;
    int cycle_ = 0;                     // cycles completed
    State state_ = State::waiting;
    bool cancelled_ = false;
    bool reverse_ = false;
    bool has_life_ = false;
    bool has_update_ = false;           // on_update_ is set
    bool has_accessors_ = false;        // accessors_ is not empty
    Property in_place_[properties_in_place];

    Juggler* owner_ = nullptr;          // the clock that made it (and owns it)
    std::uint64_t id_ = 0;
    std::uint64_t seq_ = 0;
    std::uint32_t stamp_ = 0;           // which of the clock's due entries is this tween's current one
    std::uint32_t slot_ = 0;            // its place in the clock's table of tweens by slot
    bool filed_ = false;                // its start is in the clock's due entries (see Juggler::file_new)
    bool leaving_ = false;              // being erased by the clock (it leaves the running list too)
    const void* target_ = nullptr;
    std::uint32_t props_room_ = properties_in_place;
    std::vector<Accessor> accessors_;
    Transitions::Fn ease_;                     // any other curve (plain_ease_ null)
    std::int64_t created_ = 0;          // clock time the tween was made
    std::int64_t delay_ = 0;
    std::int64_t repeat_delay_ = 0;
    int repeat_count_ = 1;
    std::shared_ptr<const void> kept_;
    Callback on_start_, on_update_, on_repeat_, on_complete_;
};

}  // namespace kolvex::platform
