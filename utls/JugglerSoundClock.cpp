#include "utls/JugglerSoundClock.h"

#include <memory>

namespace kolvex {

SoundClock::Handle JugglerSoundClock::tween(double from, double to, double seconds,
                                            std::function<void(double)> step) {
    auto value = std::make_shared<double>(from);
    platform::Tween& t = juggler_.tween(seconds).animate(
        [value] { return *value; },
        [value, step = std::move(step)](double v) {
            *value = v;
            step(v);
        },
        to);
    return static_cast<Handle>(t.id());
}

SoundClock::Handle JugglerSoundClock::delayed_call(double seconds, std::function<void()> fn) {
    return static_cast<Handle>(juggler_.delayed_call(seconds, std::move(fn)));
}

void JugglerSoundClock::cancel(Handle handle) {
    if (handle > 0) juggler_.remove(static_cast<platform::Juggler::Id>(handle));
}

}  // namespace kolvex
