#pragma once
// Optioning: the options tab, built with the home hub's tab buttons (in menu order; entry 3 is the
// options tab, whose badges it refreshes) and the Title (for a replay's battle_start and the
// "now connecting" caption). This plain form shows the tab's heading.
#include <memory>
#include <vector>

#include "utls/New_Sprite.h"

namespace kolvex {

class Menu_button;
class Title;

class Optioning : public New_Sprite {
public:
    Optioning(std::vector<std::shared_ptr<Menu_button>>& menu_button_A, Title& title);

    // Called by the home hub when the player leaves the tab (at the tap, before the curtain).
    void destroy();

    std::vector<std::shared_ptr<Menu_button>>& menu_buttons;
    Title& title;
};

}  // namespace kolvex
