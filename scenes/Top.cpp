#include "scenes/Top.h"

#include "core/S_d.h"

namespace kolvex {

Top::Top() {
    name = "Top";
    frame_listener_ = add_enter_frame([this](double) { frame(); });
}

void Top::frame() {
    if (++frames_ >= kTitleLoadFrames) start_1();
}

void Top::start_1() {
    remove_listener(frame_listener_);
    loaded_ = true;
    // The program entry takes its splash away on the next frame.
    S_d::erace_trelvik(true);
}

}  // namespace kolvex
