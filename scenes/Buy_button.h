#pragma once
// Buy_button: a picture button of the shop (packs for gold or crystals, the way to the single
// cards and back, the video). Kind 0 gold pack, 1 crystal pack, 3 to the single cards, 4 the
// video, 5 back to the packs. black(true) lays the grey overlay on top and makes it untouchable;
// black(false) takes the overlay away again. Its position is its centre; a transparent plate
// under the pictures takes its taps.
#include <memory>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Buy_button : public New_Sprite {
public:
    explicit Buy_button(int kind);

    void black(bool yes);
    bool greyed() const { return greyed_; }

    int kind = 0;
    std::shared_ptr<platform::Image> blackimage;

private:
    bool greyed_ = false;
};

}  // namespace kolvex
