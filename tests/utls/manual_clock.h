/*
 * Keeps tweens and delayed calls in two maps and moves them on only when step() or run() is
 * called, so fades give the same values on every run. Within a frame all tweens go first, then the
 * delayed calls.
 */
#pragma once
// A hand-stepped SoundClock for the sound manager's tests: step() runs one 20 ms frame.
#include <map>
#include <vector>

#include "utls/SoundClock.h"

namespace kolvex::testing {

class ManualClock : public SoundClock {
public:
    static constexpr double kFrame = 0.02;

    Handle tween(double from, double to, double seconds, std::function<void(double)> step) override {
        const Handle h = next_++;
        tweens_[h] = Tween{from, to, seconds, 0, std::move(step)};
        return h;
    }
    Handle delayed_call(double seconds, std::function<void()> fn) override {
        const Handle h = next_++;
        calls_[h] = Call{seconds, std::move(fn)};
        return h;
    }
    void cancel(Handle h) override {
        // Both kinds draw handles from one counter, so a handle is in at most one map and erasing
        // from both is harmless.
        tweens_.erase(h);
        calls_.erase(h);
    }

    // Callbacks may start or cancel others, so each frame works from a snapshot of the handles.
    void step() {
        std::vector<Handle> ids;
        for (auto& [h, t] : tweens_) ids.push_back(h);
        for (Handle h : ids) {
            auto it = tweens_.find(h);
            if (it == tweens_.end()) continue;
            Tween& t = it->second;
            t.elapsed += kFrame;
            // The tolerance absorbs the error of adding 0.02 repeatedly. The last frame passes the
            // exact target, and a tween of zero seconds ends here before the division.
            const bool done = t.elapsed >= t.seconds - 1e-9;
            const double v = done ? t.to : t.from + (t.to - t.from) * (t.elapsed / t.seconds);
            // Copied out and erased before the call, since the callback may cancel this very tween
            // and leave t dangling.
            auto fn = t.step;
            if (done) tweens_.erase(it);
            fn(v);
        }
        // Taken after the tweens ran, so a call they just scheduled already counts down in this
        // frame.
        ids.clear();
        for (auto& [h, c] : calls_) ids.push_back(h);
        for (Handle h : ids) {
            auto it = calls_.find(h);
            if (it == calls_.end()) continue;
            it->second.left -= kFrame;
            if (it->second.left > 1e-9) continue;
            auto fn = std::move(it->second.fn);
            calls_.erase(it);
            fn();
        }
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) step();
    }
    std::size_t active() const { return tweens_.size() + calls_.size(); }

private:
    struct Tween {
        double from, to, seconds, elapsed;
        std::function<void(double)> step;
    };
    struct Call {
        double left;
        std::function<void()> fn;
    };
    std::map<Handle, Tween> tweens_;
    std::map<Handle, Call> calls_;
    Handle next_ = 1;
};

}  // namespace kolvex::testing
