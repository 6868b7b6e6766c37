/*
 * Builds a word button as one batch and redraws it whole when its label or state changes. The
 * constructor and both state switches go through change(), which applies the current tint.
 */
#include "utls/New_button.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/widget_layout.h"

namespace kolvex {

New_button::New_button(const std::string& label, const std::string& store, const std::string& second,
                       const std::string& picture_store)
    : atlas(store), pictures(picture_store), b_name(label), b_name_2(second) {
    // During construction this virtual call runs New_button's own change(), even for a derived
    // class.
    change(label);
}

void New_button::change(const std::string& label) {
    clear();
    b_name = label;
    platform::AssetStore* s = Toolkit::store(pictures.empty() ? atlas : pictures);
    if (!s) return;
    const platform::TexturePtr back = s->texture("button");
    add_texture(back, 0, 0, 0.8, tint_);
    if (back) {
        // The background is drawn at 0.8, so a picture 200 wide puts the pivot at x 80.
        pivot_x = back->width() * 0.8 / 2;
        pivot_y = back->height() * 0.8 / 2;
    }
    for (const auto& p : widget_layout::button_labels(label, b_name_2, atlas, Toolkit::english())) {
        const platform::TexturePtr t = s->texture(p.key);
        if (!t) continue;
        add_texture(t, p.x - t->width() * p.scale / 2, p.y - t->height() * p.scale / 2, p.scale, tint_);
    }
}

void New_button::to_dark() {
    touchable = false;
    // Set before change(), which passes the tint to the pictures it adds.
    tint_ = 0x999999;
    change(b_name);
}

void New_button::to_normal() {
    touchable = true;
    tint_ = platform::colors::white;
    change(b_name);
}

}  // namespace kolvex
