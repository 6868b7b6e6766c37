/*
 * Builds a shop button from pictures laid over a nearly transparent plate that sets its tap area.
 * Kinds 0 and 1 use a tall layout with a price below the pack, while the others use a wide bar.
 * The constructor prepares the dark overlay but does not add it. black() attaches or detaches that
 * overlay later, so it lands above the pictures already there.
 */
#include "scenes/Buy_button.h"

#include "scenes/Shop_picture.h"

#include <string>

#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

std::shared_ptr<platform::Image> picture(New_Sprite& into, const std::string& key, double x, double y, double scale) {
    auto image = shop::picture(into, key, x, y, scale);
    into.image_A.push_back(image);
    return image;
}

}  // namespace

Buy_button::Buy_button(int button_kind) : kind(button_kind) {
    const bool english = Toolkit::english();
    const bool pack = kind == 0 || kind == 1;
    // The tall layout comes to 105 by 207, the extra 60 making room for the price rows; the wide
    // one is 308 by 84.
    const double w = pack ? 150 * 0.7 : 440 * 0.7;
    const double h = pack ? 210 * 0.7 + 60 : 120 * 0.7;
    auto plate = std::make_shared<platform::Quad>(w, h, platform::colors::white);
    plate->x = -w / 2;
    // The tall plate runs from -73.5 to 133.5, so taps on the rows at 90 and 115 count too.
    plate->y = pack ? -h / 2 + 30 : -h / 2;
    plate->alpha = 0.01;
    add_child(plate);
    if (pack) {
        picture(*this, kind == 0 ? "pack_gold" : "pack_apple", 0, 0, 0.7);
        const char* price = kind == 0 ? "w_gold" : "w_apple";
        // The two words swap rows with the language: English puts "w_buy" first, otherwise the
        // price word comes first.
        picture(*this, english ? "w_buy" : price, 10, 90, 0.5);
        picture(*this, english ? price : "w_buy", 10, 115, 0.5);
        picture(*this, kind == 0 ? "icon_money" : "icon_apple", -45, 90, 0.5);
    } else {
        picture(*this, "battle_change", 0, 0, 0.7);
        if (kind == 3) {
            picture(*this, "single", -100, 0, 0.7);
            picture(*this, english ? "w_buy_apple" : "w_buy_card", 30, -12, 0.55);
            picture(*this, english ? "w_buy_card" : "w_buy_card_1", 30, 14, 0.55);
        } else if (kind == 4) {
            picture(*this, "tv", -110, 0, 0.8);
            picture(*this, "icon_chara_4", -60, 10, 0.5);
            picture(*this, "w_watch", 40, -14, 0.55);
            picture(*this, "w_get_apple", 40, 14, 0.55);
            picture(*this, "icon_apple", english ? 20 : -10, 14, 0.4);
        } else {
            picture(*this, "pack", -100, 0, 0.35);
            picture(*this, "w_buy_pack", 30, 0, 0.6);
        }
    }
    platform::AssetStore* s = Toolkit::store("asset_manager_1");
    blackimage = std::make_shared<platform::Image>(s ? s->texture("pack_black") : nullptr);
    blackimage->name = "pack_black";
    blackimage->set_center();
    blackimage->set_scale(0.7);
    if (!pack) {
        // The overlay is stretched unevenly to fit the bar: 308 / 150 is about 2.05 across and 84
        // / 210 is 0.4 down.
        blackimage->scale_x = w / 150;
        blackimage->scale_y = h / 210;
    }
    blackimage->touchable = false;
}

void Buy_button::black(bool yes) {
    greyed_ = yes;
    // Detaching first keeps repeated black(true) calls from adding the overlay twice and puts it
    // back on top.
    blackimage->remove_from_parent();
    if (yes) add_child(blackimage);
    touchable = !yes;
}

}  // namespace kolvex
