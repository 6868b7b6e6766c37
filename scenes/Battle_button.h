#pragma once
// Battle_button: a mode button of the battle tab: "rate", "free", "friend" (the online kinds),
// "cpu" and "online" (the page switches). Background at 80 %, icon and label; pivot at the centre.
#include <string>

#include "utls/New_Sprite.h"

namespace kolvex {

class Battle_button : public New_Sprite {
public:
    explicit Battle_button(const std::string& kind);
    std::string kind;
};

}  // namespace kolvex
