// Title: tab switching behind the curtain, and destroy_before.
//
// One switch: the accepted touch-up locks input, plays "switch" and fades the curtain in (0.4 s);
// 0.5 s after the tap the old scene goes and the new one is built below the curtain; the curtain
// fades out (0.3 s) from the second frame after that, and the end step unlocks input unless the
// new tab opens a first-visit window, which unlocks it itself once open.
#include <cmath>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battling.h"
#include "scenes/Decking.h"
#include "scenes/Home_tap.h"
#include "scenes/Optioning.h"
#include "scenes/Shopping.h"
#include "scenes/Title.h"
#include "utls/Card.h"
#include "utls/Menu_button.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double press_scale = 0.9;
constexpr double press_seconds = 0.2;
constexpr double curtain_in = 0.4;
constexpr double build_after = 0.5;
constexpr double curtain_out = 0.3;

// Slot `slot` of the saved archive is 0: that first-visit window is still due.
bool first_visit_due(std::size_t slot) {
    const Value archive = S_d::load_data("archive");
    return archive.is_array() && archive.size() > slot && NumberText::value_to_int(archive[slot]) == 0;
}

}  // namespace

void Title::option_touch(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* button = event.current_target();
    if (!button) return;
    if (!home_tap::is_tap(event, button)) return;
    if (S_d::battle_mode() > -2) return;
    const Tab* tapped = nullptr;
    for (const Tab& tab : tabs)
        if (button->name == tab.button) tapped = &tab;
    if (!tapped || mode == tapped->mode) return;

    // The press: 0.9 of the scale and back.
    const double scale = button->scale_x;
    Toolkit::clock()
        .tween(button, press_seconds, platform::Transitions::ease_out)
        .animate(button->scale_x, scale * press_scale)
        .animate(button->scale_y, scale * press_scale)
        .reverse()
        .repeat_count(2);

    if (mode == "option" && !mode_A.empty())
        if (auto* options = dynamic_cast<Optioning*>(mode_A[0].get())) options->destroy();
    if (auto now = s_menu_button(tapped->button)) now->change(true);
    if (auto before = s_menu_button("menu_" + mode)) before->change(false);

    S_d::exe(true);
    switching_ = true;
    mode = tapped->mode;
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("switch");

    auto back = s_sprite("back");
    auto front = s_sprite("front");
    front->alpha = 0;
    back->add_child(front);
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(front.get(), curtain_in).animate(front->alpha, 1);
    const std::string new_mode = mode;
    clock.delayed_call(this, build_after, [this, new_mode] { build_tab(new_mode); });
}

std::shared_ptr<New_Sprite> Title::make_tab_scene(const std::string& for_mode) {
    if (for_mode == "deck") return std::make_shared<Decking>();
    if (for_mode == "shop") return std::make_shared<Shopping>();
    if (for_mode == "option") return std::make_shared<Optioning>(menu_button_A, *this);
    return std::make_shared<Battling>(*this);
}

void Title::build_tab(const std::string& new_mode) {
    destroy_before();
    auto scene = make_tab_scene(new_mode);
    s_sprite("back")->add_child_at(scene, 0);
    if (mode_A.empty()) mode_A.resize(1);
    mode_A[0] = scene;
    switch_count = 1;
    attach_frame(switch_id_, [this] { switch_countdown(); });
}

void Title::switch_countdown() {
    if (switch_count > 0) {
        --switch_count;
        return;
    }
    detach_frame(switch_id_);
    auto front = s_sprite("front");
    Toolkit::clock().tween(front.get(), curtain_out).animate(front->alpha, 0).on_complete([this] { switch_end(); });
}

void Title::switch_end() {
    s_sprite("front")->remove_from_parent();
    switching_ = false;
    S_d::exe(false);
    // The new tab's first-visit window unlocks input itself once it has opened.
    if (mode == "battle" && first_visit_due(3)) S_d::exe(true);
    if (mode == "deck" && first_visit_due(4)) S_d::exe(true);
}

void Title::destroy_before() {
    if (mode_A.empty() || !mode_A[0]) return;
    std::shared_ptr<New_Sprite> scene = mode_A[0];
    mode_A[0] = nullptr;
    scene->remove_from_parent();
    // The particles of a pack opening run on the clock, not on the scene: stop them first.
    if (auto* shop = dynamic_cast<Shopping*>(scene.get()))
        for (const auto& card : shop->card_A)
            if (card && card->ps) card->ps->stop();
    scene->dispose();
    S_d::option_exe(false);
}

}  // namespace kolvex
