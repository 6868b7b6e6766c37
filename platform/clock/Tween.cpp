/*
 * Holds a tween's settings, its animated properties and the arithmetic that moves them. Properties
 * are collected with their end values; their start values are read when the tween begins, or at
 * once if it is already running, and each step then sets start plus delta times the eased
 * progress. A property is either a pointer to a double or a getter and setter pair, and pairs are
 * matched to their properties purely by order. When finished, the object can be reset and used for
 * another tween.
 */
#include "platform/clock/Tween.h"

#include <algorithm>
#include <limits>

#include "platform/clock/Juggler.h"

namespace kolvex::platform {

Tween::~Tween() {
    // The block is either the array inside the tween or one from new[]; only the latter may be
    // deleted.
    if (props_ != in_place_) delete[] props_;
}

void Tween::add_property(double* field, double end_value) {
    if (props_count_ == props_room_) {
        // Grown rarely (a tween of more than five fields): the block stays with the tween when
        // the clock recycles it.
        const std::uint32_t room = props_room_ * 2;
        auto* grown = new Property[room];
        std::copy(props_, props_ + props_count_, grown);
        if (props_ != in_place_) delete[] props_;
        props_ = grown;
        props_room_ = room;
    }
    Property& p = props_[props_count_++];
    // The third value is the end value for now; read_start turns it into the distance to travel.
    p = Property{field, 0, end_value};
    if (state_ == State::running) {
        // A property without a field has just had its pair appended, so its accessor is the last
        // one: index 2 when there are 3.
        std::size_t accessor = accessors_.size() - (field ? 0 : 1);
        read_start(p, accessor);
    }
}

void Tween::read_start(Property& p, std::size_t& accessor) {
    p.start = p.field ? *p.field : accessors_[accessor++].get();
    // Must run once per property, since a second run would subtract the start again. A field at 10
    // heading for 25 gets a delta of 15.
    p.delta -= p.start;  // it held the end value
}

Tween& Tween::animate(double& property, double end_value) {
    add_property(&property, end_value);
    return *this;
}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double end_value) {
    if (!get || !set) return *this;
    // The pair goes in before the property because a running tween calls the new getter inside
    // add_property.
    accessors_.push_back({std::move(get), std::move(set)});
    has_accessors_ = true;
    add_property(nullptr, end_value);
    return *this;
}

Tween& Tween::delay(double seconds) {
    // Once the tween has started, a new delay is ignored.
    if (state_ != State::waiting) return *this;
    delay_ = Juggler::to_micros(seconds);
    // The start moved: a start already filed is filed again under its new time (a new tween's
    // start is filed once its maker is done configuring it).
    if (owner_ && filed_) owner_->schedule(*this);
    return *this;
}

Tween& Tween::repeat_count(int count) {
    repeat_count_ = std::max(0, count);
    return *this;
}

Tween& Tween::reverse(bool on) {
    reverse_ = on;
    return *this;
}

Tween& Tween::repeat_delay(double seconds) {
    repeat_delay_ = Juggler::to_micros(seconds);
    return *this;
}

Tween& Tween::transition(std::string_view name) {
    if (const Transitions::Plain plain = Transitions::plain(name)) {
        plain_ease_ = plain;
        // One of the two curve members is set and the other cleared, here and in set_ease, so an
        // earlier choice cannot linger.
        ease_ = nullptr;
    } else {
        set_ease(Transitions::get(name));
    }
    return *this;
}

Tween& Tween::transition(Transitions::Fn fn) {
    if (fn) set_ease(std::move(fn));
    return *this;
}

void Tween::set_ease(Transitions::Fn fn) {
    if (auto* plain = fn.target<double (*)(double)>(); plain && *plain) {
        plain_ease_ = *plain;
        ease_ = nullptr;
    } else {
        plain_ease_ = nullptr;
        ease_ = std::move(fn);
    }
}

Tween& Tween::on_start(Callback fn) {
    on_start_ = std::move(fn);
    return *this;
}
Tween& Tween::on_update(Callback fn) {
    on_update_ = std::move(fn);
    has_update_ = static_cast<bool>(on_update_);
    return *this;
}
Tween& Tween::on_repeat(Callback fn) {
    on_repeat_ = std::move(fn);
    return *this;
}
Tween& Tween::on_complete(Callback fn) {
    on_complete_ = std::move(fn);
    return *this;
}

Tween& Tween::keep(std::shared_ptr<const void> owner) {
    // When the tween itself holds its target alive, watching for the target's destruction is
    // pointless, so the watch is dropped.
    if (owner && owner.get() == target_) {
        has_life_ = false;
        target_life_.reset();
    }
    kept_ = std::move(owner);
    return *this;
}

// The length of one cycle in seconds, without the delay or any repeats.
double Tween::total_time() const { return static_cast<double>(duration_) / 1e6; }

void Tween::begin() {
    std::size_t accessor = 0;
    for (std::uint32_t i = 0; i < props_count_; ++i) read_start(props_[i], accessor);
}

void Tween::set_with_accessors(double k) {
    std::size_t accessor = 0;
    // By index: a setter may add a property to this tween (the room can move).
    for (std::uint32_t i = 0; i < props_count_; ++i) {
        const Property& p = props_[i];
        const double v = p.start + p.delta * k;
        if (p.field) {
            *p.field = v;
        } else {
            accessors_[accessor++].set(v);
        }
    }
}

std::int64_t Tween::next_event() const {
    switch (state_) {
        // Times are in microseconds: created at 40000 with a delay of 100000, the tween starts at
        // 140000. A finished tween gets the largest value, which means no event.
        case State::waiting: return created_ + delay_;
        case State::running: return cycle_start_ + duration_;
        case State::done: break;
    }
    return std::numeric_limits<std::int64_t>::max();
}

void Tween::recycle() {
    // In the order a destroyed tween would let go of them.
    on_complete_.reset();
    on_repeat_.reset();
    on_update_.reset();
    has_update_ = false;
    on_start_.reset();
    kept_.reset();
    ease_ = nullptr;
    plain_ease_ = nullptr;
    accessors_.clear();
    has_accessors_ = false;
    // Only the count is reset; a grown block and its room stay for the next tween, and
    // add_property overwrites old entries whole.
    props_count_ = 0;
    target_life_.reset();
    owner_ = nullptr;
    id_ = seq_ = 0;
    stamp_ = slot_ = 0;
    filed_ = leaving_ = false;
    target_ = nullptr;
    has_life_ = false;
    created_ = delay_ = duration_ = repeat_delay_ = 0;
    // A field added to the tween needs its default restored in this method too, or the next tween
    // inherits the old value.
    repeat_count_ = 1;
    reverse_ = false;
    cycle_ = 0;
    cycle_start_ = 0;
    state_ = State::waiting;
    cancelled_ = false;
}

}  // namespace kolvex::platform
