#pragma once
// The sound manager's clock over the device's animation clock: volume fades are linear tweens and
// the cross-fade's stop a delayed call, both stepped with the game's frames.
#include "platform/clock/Juggler.h"
#include "utls/SoundClock.h"

namespace kolvex {

class JugglerSoundClock : public SoundClock {
public:
    explicit JugglerSoundClock(platform::Juggler& juggler) : juggler_(juggler) {}
    Handle tween(double from, double to, double seconds, std::function<void(double)> step) override;
    Handle delayed_call(double seconds, std::function<void()> fn) override;
    void cancel(Handle handle) override;

private:
    platform::Juggler& juggler_;
};

}  // namespace kolvex
