#include "scenes/Top.h"

#include <utility>

namespace kolvex {

Top::Top(std::function<void()> title_ready) : title_ready_(std::move(title_ready)) {}

void Top::frame() {
    if (loaded_) return;
    if (++frames_ >= kTitleLoadFrames) start_1();
}

void Top::start_1() {
    loaded_ = true;
    if (title_ready_) title_ready_();
}

}  // namespace kolvex
