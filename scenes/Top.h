#pragma once
// The root scene. This is its first form: a black stage that reports its title as ready a few
// frames after it was built, so the program entry takes its splash away. The title screen,
// registration, login and asset loading replace it.
#include <functional>

namespace kolvex {

class Top {
public:
    // Frames the stand-in title takes to "load".
    static constexpr int kTitleLoadFrames = 5;

    // `title_ready` sets erace_trelvik of the shared state.
    explicit Top(std::function<void()> title_ready);

    // One frame of the display.
    void frame();

    bool title_loaded() const { return loaded_; }

private:
    void start_1();

    std::function<void()> title_ready_;
    int frames_ = 0;
    bool loaded_ = false;
};

}  // namespace kolvex
