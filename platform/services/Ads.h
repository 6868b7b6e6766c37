#pragma once
// Rewarded video advertising, as the shop and the start scene use it: preload one video, ask
// whether it is ready, show it and hear started, rewarded and closed. `closed` always arrives
// exactly once per show (at the latest when the show times out), so the caller's lock is released.
#include <functional>

#include "platform/clock/Frame_rate.h"

namespace kolvex::platform {

class Ads {
public:
    struct Events {
        std::function<void()> started;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };
    // Frames (at the clock's rate) a show may take before it counts as closed without reward.
    static constexpr int kShowTimeoutFrames = 90 * frames_per_second;

    virtual ~Ads() = default;
    virtual bool supported() const = 0;
    virtual void preload() = 0;
    virtual bool ready() const = 0;
    virtual void show(Events events) = 0;
};

}  // namespace kolvex::platform
