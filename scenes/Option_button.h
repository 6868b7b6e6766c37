#pragma once
// Option_button: a long menu button of the options screen: the "long_button" background at scale
// 0.8 (the pivot is its centre), the label "w_" + name at 0.6 with the icon "icon_" + name at 0.5
// to its left ("rule_etc" takes the icon "other"), and a dimming overlay. "tokusyo" carries the two
// label lines "w_tokusyo_1" and "w_tokusyo_2" and neither icon nor overlay.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Option_button : public New_Sprite {
public:
    explicit Option_button(const std::string& button_name);

    // Set: the overlay goes on top of the button; not set: it is taken off.
    void light_or_dark(bool dark_on);

    std::shared_ptr<platform::Image> image;  // the last label or icon added
    std::shared_ptr<platform::Image> dark;   // null on "tokusyo"
};

}  // namespace kolvex
