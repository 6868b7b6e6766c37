/*
 * Fills a scene with word pictures, tap buttons and the first-visit window. Each builder adds its
 * object to the display tree and also to the scene's typed list, and close_first_visit relies on
 * the names given here to find the window and backdrop again. Buttons and window share the
 * S_d::exe lock: an accepted tap sets it, and the window's delayed call clears it.
 */
#include "scenes/Tab_placeholder.h"

#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Home_tap.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex::tab_placeholder {
namespace {

// The backdrop finishes at 0.5 + 0.3 = 0.8 s, before the window starts at 1.0 s. window_delay +
// window_open must stay equal to first_visit_open (1.0 + 0.4 = 1.4), or the lock is released too
// early or too late.
constexpr double backdrop_delay = 0.5;
constexpr double backdrop_alpha = 0.7;
constexpr double window_delay = 1.0;
constexpr double window_open = 0.4;

}  // namespace

// The key serves as both texture name and object name. If the store is missing, the image is still
// made, with a null texture, so the result is never null.
std::shared_ptr<platform::Image> add_word(New_Sprite& scene, const std::string& key, double x, double y, double scale,
                                          const std::string& store) {
    platform::AssetStore* s = Toolkit::store(store);
    auto image = std::make_shared<platform::Image>(s ? s->texture(key) : nullptr);
    image->name = key;
    image->set_center();
    image->setting(x, y, scale);
    image->touchable = false;
    scene.add_child(image);
    scene.image_A.push_back(image);
    return image;
}

std::shared_ptr<New_button> add_button(New_Sprite& scene, const std::string& label, const std::string& name,
                                       double x, double y, std::function<void()> on_tap) {
    auto button = std::make_shared<New_button>(label);
    button->name = name;
    button->set_position(x, y);
    // The listener belongs to the button, so it holds a plain pointer; a shared_ptr captured here
    // would form a cycle and keep the button alive.
    New_button* raw = button.get();
    button->add_touch_listener([raw, on_tap = std::move(on_tap)](platform::TouchEvent& event) {
        if (S_d::exe()) return;
        if (!home_tap::is_tap(event, raw)) return;
        // The lock is set before the handler runs, because a handler may release it at once;
        // setting it afterwards would leave input blocked.
        S_d::exe(true);
        on_tap();
    });
    scene.add_child(button);
    scene.button_A.push_back(button);
    return button;
}

std::shared_ptr<New_window> open_first_visit(New_Sprite& scene, const std::string& text) {
    platform::Juggler& clock = Toolkit::clock();
    auto backdrop = std::make_shared<platform::Quad>(480, 800, platform::colors::black);
    backdrop->name = "back_black";
    backdrop->alpha = 0;
    scene.add_child(backdrop);
    scene.quad_A.push_back(backdrop);
    clock.tween(backdrop.get(), 0.3).delay(backdrop_delay).animate(backdrop->alpha, backdrop_alpha);

    auto window = std::make_shared<New_window>(380, 260);
    window->name = "first_visit";
    window->set_position(240, 380);
    window->set_scale(0);
    scene.add_child(window);
    scene.window_A.push_back(window);
    if (platform::AssetStore* s = text.empty() ? nullptr : Toolkit::store("asset_manager_1")) {
        auto line = std::make_shared<platform::Image>(s->texture(text));
        line->set_center();
        line->setting(window->pivot_x, 50, 0.5);
        window->add_child(line);
    }
    New_window* raw = window.get();
    clock.tween(raw, window_open, "easeOutBack").delay(window_delay).animate(raw->scale_x, 1).animate(raw->scale_y, 1);
    // The window has opened: input is the player's again.
    clock.delayed_call(raw, first_visit_open, [] { S_d::exe(false); });
    return window;
}

void close_first_visit(New_Sprite& scene) {
    if (auto window = scene.s_window("first_visit")) window->remove_from_parent(true);
    if (auto backdrop = scene.s_quad("back_black")) backdrop->remove_from_parent(true);
}

}  // namespace kolvex::tab_placeholder
