#pragma once
// Small building blocks of the plain home tabs: a word picture, a word button that answers a tap
// (touch-up within the tap distance of its touch-down, ignored while S_d::exe is set; the handler
// sets the lock first), and the first-visit window with its timing: a black backdrop fading to
// 0.7 after 0.5 s, the window opening over 0.4 s after 1 s, and the input lock released once it
// has opened (1.4 s after the call). The window never sets the lock itself.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class New_button;
class New_window;

namespace tab_placeholder {

// Seconds from a first-visit window's call until it has opened and input is free again.
constexpr double first_visit_open = 1.4;

std::shared_ptr<platform::Image> add_word(New_Sprite& scene, const std::string& key, double x, double y,
                                          double scale = 1, const std::string& store = "asset_manager_1");

// A button centred on (x, y), named and registered in the scene's button_A; `on_tap` runs after the
// lock was set, and must release it (directly or through what it starts).
std::shared_ptr<New_button> add_button(New_Sprite& scene, const std::string& label, const std::string& name,
                                       double x, double y, std::function<void()> on_tap);

// Opens the first-visit window on `scene` (registered as "first_visit" with the backdrop "back_black").
// The window is 380 x 260 with the message picture `text` on top (none when empty); its buttons are added by the caller to the result.
std::shared_ptr<New_window> open_first_visit(New_Sprite& scene, const std::string& text);

// Closes the first-visit window and its backdrop (after a tap on one of its buttons).
void close_first_visit(New_Sprite& scene);

}  // namespace tab_placeholder
}  // namespace kolvex
