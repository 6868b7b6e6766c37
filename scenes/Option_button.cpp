/*
 * Builds each button from named pictures in drawing order. The overlay is made once and afterwards
 * only attached or detached.
 */
#include "scenes/Option_button.h"

#include "scenes/Scene_words.h"

namespace kolvex {
namespace {

std::shared_ptr<platform::Image> picture(const std::string& key, double x, double y, double scale) {
    return scene_words::named_picture(key, x, y, scale);
}

}  // namespace

Option_button::Option_button(const std::string& button_name) {
    name = button_name;
    auto back = picture("long_button", 0, 0, 0.8);
    back->touchable = true;
    add_child(back);
    if (button_name == "tokusyo") {
        add_child(picture("w_tokusyo_1", 0, -12, 0.6));
        image = picture("w_tokusyo_2", 0, 12, 0.6);
        add_child(image);
        return;
    }
    auto label = picture("w_" + button_name, 18, 0, 0.6);
    add_child(label);
    // The label is centred on x = 18. If it is 100 wide, its left edge is -32 and the icon's
    // centre goes to -54.
    const double label_left = 18 - label->width() / 2;
    image = picture("icon_" + std::string(button_name == "rule_etc" ? "other" : button_name), label_left - 22, 0, 0.5);
    add_child(image);
    dark = picture("long_button", 0, 0, 0.8);
    dark->color = 0x000000;
    dark->alpha = 0.4;
}

void Option_button::light_or_dark(bool dark_on) {
    // The two-line button returned from the constructor before an overlay was made, so there is
    // nothing to switch.
    if (!dark) return;
    if (dark_on) add_child(dark);
    else dark->remove_from_parent();
}

}  // namespace kolvex
