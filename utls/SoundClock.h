#pragma once
// The part of the animation clock the sound manager uses: linear value tweens and delayed calls,
// stepped with the game's frames. The game hands the manager an adapter over its clock; tests use a
// hand-stepped one. Main thread only.
#include <functional>

namespace kolvex {

class SoundClock {
public:
    using Handle = long long;  // 0 is "none"
    virtual ~SoundClock() = default;
    // Calls `step` with the tweened value once per frame from `from` to `to` over `seconds`
    // (linear), the last call with exactly `to`.
    virtual Handle tween(double from, double to, double seconds, std::function<void(double)> step) = 0;
    virtual Handle delayed_call(double seconds, std::function<void()> fn) = 0;
    // Stops a tween or a delayed call; unknown or finished handles are ignored.
    virtual void cancel(Handle handle) = 0;
};

}  // namespace kolvex
