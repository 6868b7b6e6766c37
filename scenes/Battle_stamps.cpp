// Battle_stamps: the opener's touches, the release-point mapping and the opponent's stamps.
#include "scenes/Battle_stamps.h"

#include <cmath>

#include "battle/B_d.h"
#include "battle/Emotion_button.h"
#include "core/S_d.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr int stamp_left = 160, stamp_width = 80, stamp_row_top = 725;
constexpr int mute_left = 390, mute_top = 665;
constexpr int mute = 4;

}  // namespace

Battle_stamps::Battle_stamps() = default;

// The touch listener can outlast this object. Clearing the shared flag makes a late touch do
// nothing.
Battle_stamps::~Battle_stamps() { *alive_ = false; }

void Battle_stamps::attach() {
    // If there is no opener yet, attached_ stays false and a later call can still succeed; once
    // attached, further calls add no second listener.
    if (attached_ || B_d::emotion_button_A.empty()) return;
    attached_ = true;
    std::weak_ptr<bool> alive = alive_;
    B_d::emotion_button_A.front()->add_touch_listener([this, alive](platform::TouchEvent& e) {
        if (auto a = alive.lock(); a && *a) emotion_touch(e);
    });
}

int Battle_stamps::stamp_at(double fx, double fy) {
    const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    // Both edges are exclusive: x from 161 to 239 gives stamp 0, and 240 gives stamp 1.
    if (x > stamp_left && y > stamp_row_top) return (x - stamp_left) / stamp_width;
    if (x > mute_left && y > mute_top && y < stamp_row_top) return mute;
    return -1;
}

void Battle_stamps::emotion_touch(platform::TouchEvent& event) {
    if (S_d::tutorial() || S_d::replay() || S_d::tumemasu() || B_d::emotion_button_A.empty()) return;
    const platform::Touch* t = event.get_touch(event.current_target());
    if (!t) return;
    if (t->phase == platform::TouchPhase::began) {
        B_d::set_emotion();
        if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("pi");
        return;
    }
    if (t->phase != platform::TouchPhase::ended) return;
    const int n = stamp_at(t->global_x, t->global_y);
    // A negative emotion_time means that no cool-down is running.
    if (n < 0 || B_d::emotion_time() >= 0) {
        // No stamp, or still cooling down: the menu closes and the opener stays.
        B_d::erace_emotion(true);
        return;
    }
    B_d::use_emotion(n);
    B_d::emotion_time(cool_down_frames);
    // The stamp goes out only in a battle that is not against the CPU, and only if a sender has
    // been set.
    if (!S_d::ai() && send_emotion) send_emotion(n);
    B_d::erace_emotion(false);
}

void Battle_stamps::got_emotion(int n) {
    // The range test keeps the mute switch's number 4, or any other stray number, from being shown
    // as an opponent's stamp.
    if (!B_d::emotion() || n < 0 || n > 3) return;
    B_d::use_emotion(n, true);
}

}  // namespace kolvex
