/*
 * Passes each request to the juggler found at that moment: the fixed one, else the running
 * application's, else none. Handles are the juggler's own ids, and 0 means the work had already
 * run before the call returned.
 */
#include "utls/JugglerSoundClock.h"

#include <memory>

#include "platform/app/Runtime.h"

namespace kolvex {

platform::Juggler* JugglerSoundClock::juggler() const {
    if (fixed_) return fixed_;
    platform::Runtime* app = platform::Runtime::current();
    return app ? &app->juggler() : nullptr;
}

SoundClock::Handle JugglerSoundClock::tween(double from, double to, double seconds,
                                            std::function<void(double)> step) {
    platform::Juggler* j = juggler();
    if (!j) {
        step(to);
        return 0;
    }
    // Shared by both callbacks: the tween reads its current value through one and writes it
    // through the other.
    auto value = std::make_shared<double>(from);
    platform::Tween& t = j->tween(seconds).animate(
        [value] { return *value; },
        [value, step = std::move(step)](double v) {
            *value = v;
            step(v);
        },
        to);
    return static_cast<Handle>(t.id());
}

SoundClock::Handle JugglerSoundClock::delayed_call(double seconds, std::function<void()> fn) {
    platform::Juggler* j = juggler();
    if (!j) {
        fn();
        return 0;
    }
    return static_cast<Handle>(j->delayed_call(seconds, std::move(fn)));
}

void JugglerSoundClock::cancel(Handle handle) {
    platform::Juggler* j = juggler();
    // Handle 0 names nothing scheduled, so it is ignored.
    if (j && handle > 0) j->remove(static_cast<platform::Juggler::Id>(handle));
}

}  // namespace kolvex
