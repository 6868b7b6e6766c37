#include "platform/clock/Tween.h"

#include <algorithm>
#include <limits>

#include "platform/clock/Juggler.h"

namespace kolvex::platform {

namespace {
// Most tweens move a handful of properties (a position, a scale, an opacity): one allocation
// holds them, and none is moved as the list grows.
constexpr std::size_t properties_reserved = 4;
}  // namespace

Tween& Tween::animate(double& property, double end_value) {
    if (props_.empty()) props_.reserve(properties_reserved);
    Property p;
    p.field = &property;
    p.end = end_value;
    props_.push_back(std::move(p));
    if (state_ == State::running) props_.back().start = property;
    return *this;
}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double end_value) {
    if (!get || !set) return *this;
    if (props_.empty()) props_.reserve(properties_reserved);
    Property p;
    p.get = std::move(get);
    p.set = std::move(set);
    p.end = end_value;
    props_.push_back(std::move(p));
    if (state_ == State::running) props_.back().start = props_.back().get();
    return *this;
}

Tween& Tween::delay(double seconds) {
    if (state_ != State::waiting) return *this;
    delay_ = Juggler::to_micros(seconds);
    if (owner_) owner_->schedule(*this);  // the start moved: the clock files it under its new time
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
    set_ease(Transitions::get(name));
    return *this;
}

Tween& Tween::transition(Transitions::Fn fn) {
    if (fn) set_ease(std::move(fn));
    return *this;
}

void Tween::set_ease(Transitions::Fn fn) {
    ease_ = std::move(fn);
    auto* plain = ease_.target<double (*)(double)>();
    plain_ease_ = plain ? *plain : nullptr;
}

Tween& Tween::on_start(Callback fn) {
    on_start_ = std::move(fn);
    return *this;
}
Tween& Tween::on_update(Callback fn) {
    on_update_ = std::move(fn);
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

double Tween::total_time() const { return static_cast<double>(duration_) / 1e6; }

void Tween::begin() {
    for (Property& p : props_) p.start = p.field ? *p.field : p.get();
}

void Tween::set_progress(double ratio, bool reversed) {
    const double at = reversed ? 1.0 - ratio : ratio;
    const double k = plain_ease_ ? plain_ease_(at) : ease_(at);
    for (Property& p : props_) {
        const double v = p.start + (p.end - p.start) * k;
        if (p.field) {
            *p.field = v;
        } else {
            p.set(v);
        }
    }
}

void Tween::apply(std::int64_t at) {
    const std::int64_t into = std::clamp<std::int64_t>(at - cycle_start_, 0, duration_);
    const double ratio = duration_ == 0 ? 1.0 : static_cast<double>(into) / static_cast<double>(duration_);
    set_progress(ratio, reverse_ && (cycle_ % 2 == 1));
}

std::int64_t Tween::next_event() const {
    switch (state_) {
        case State::waiting: return created_ + delay_;
        case State::running: return cycle_start_ + duration_;
        case State::done: break;
    }
    return std::numeric_limits<std::int64_t>::max();
}

}  // namespace kolvex::platform
