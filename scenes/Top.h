#pragma once
// The root scene of the display. This is its first form: a black stage that reports its title as
// ready a few frames after it was built, so the program entry takes its splash away. The title
// screen, registration, login and asset loading replace it.
#include "platform/display/Sprite.h"

namespace kolvex {

class Top : public platform::Sprite {
public:
    // Frames the stand-in title takes to "load" (half a second, so the splash is seen, not flashed).
    static constexpr int kTitleLoadFrames = 25;

    Top();

    bool title_loaded() const { return loaded_; }

private:
    void frame();
    void start_1();

    platform::ListenerId frame_listener_ = 0;
    int frames_ = 0;
    bool loaded_ = false;
};

}  // namespace kolvex
