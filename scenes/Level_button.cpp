/*
 * Rebuilds the button's face at each label change, with the arrow first so that the label lies on
 * top; a missing texture is left out.
 */
#include "scenes/Level_button.h"

#include "scenes/Battling_art.h"
#include "utls/Toolkit.h"

namespace kolvex {

Level_button::Level_button(const std::string& label, const std::string& arrow_) : New_button(label), arrow(arrow_) {
    // The base constructor cannot reach this class's change, so the face is built again once arrow
    // is set.
    change(label);
}

void Level_button::change(const std::string& label) {
    clear();
    b_name = label;
    constexpr double arrow_scale = 0.7;
    const platform::TexturePtr a = battling::tex(arrow, atlas);
    if (a) {
        add_texture(a, 0, 0, arrow_scale, tint());
        pivot_x = a->width() * arrow_scale / 2;
        pivot_y = a->height() * arrow_scale / 2;
    }
    const bool mae = label == "w_mae";
    const bool english = Toolkit::english();
    const double label_scale = mae && english ? 0.35 : 0.5;
    // In English w_mae is centred at x 26 + 7 - 3 = 30, in other languages at 33, and any other
    // label at 26.
    const double dx = 26 + (mae ? 7 : 0) - (mae && english ? 3 : 0);
    if (const platform::TexturePtr t = battling::tex(label, atlas))
        add_texture(t, dx - t->width() * label_scale / 2, 44 - t->height() * label_scale / 2, label_scale, tint());
}

}  // namespace kolvex
