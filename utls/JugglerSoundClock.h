#pragma once
// The sound manager's clock over the device's animation clock: volume fades are linear tweens and
// the cross-fade's stop a delayed call, both stepped with the game's frames. Without a fixed clock
// it uses the calling thread's application's, looked up at each call, so a manager that outlives
// the application (thread exit) never touches a destroyed clock: with no clock a fade jumps to its
// end and a delayed call runs at once.
#include "platform/clock/Juggler.h"
#include "utls/SoundClock.h"

namespace kolvex {

class JugglerSoundClock : public SoundClock {
public:
    explicit JugglerSoundClock(platform::Juggler* fixed = nullptr) : fixed_(fixed) {}
    Handle tween(double from, double to, double seconds, std::function<void(double)> step) override;
    Handle delayed_call(double seconds, std::function<void()> fn) override;
    void cancel(Handle handle) override;

private:
    platform::Juggler* juggler() const;
    platform::Juggler* fixed_;
};

}  // namespace kolvex
