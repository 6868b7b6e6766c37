#pragma once
// Level_button: an arrow button with a small label (the level page's and the deck chooser's
// "w_mae"/"lv_down" and "w_tugi"/"lv_up"). It is a New_button whose face is the arrow at 70 %
// with its centre as the pivot and the label at 50 % beside the arrow's corner.
#include <string>

#include "utls/New_button.h"

namespace kolvex {

class Level_button : public New_button {
public:
    Level_button(const std::string& label, const std::string& arrow);
    void change(const std::string& label) override;

    std::string arrow;
};

}  // namespace kolvex
