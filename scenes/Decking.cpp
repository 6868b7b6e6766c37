#include "scenes/Decking.h"

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Tab_placeholder.h"
#include "utls/New_button.h"
#include "utls/New_window.h"

namespace kolvex {

Decking::Decking() {
    using namespace tab_placeholder;
    name = "Decking";
    add_word(*this, "b_deck_make", 240, 150, 0.6);
    const Value archive = S_d::load_data("archive");
    if (archive.is_array() && archive.size() > 4 && NumberText::value_to_int(archive[4]) == 0) {
        auto window = open_first_visit(*this, "t_deck_tutorial_0");
        auto ok = std::make_shared<New_button>("w_ok");
        ok->name = "deck_tutorial_ok";
        ok->set_position(window->pivot_x, 160);
        New_button* raw = ok.get();
        ok->add_touch_listener([this, raw](platform::TouchEvent& event) {
            if (S_d::exe() || !event.get_touch(raw, platform::TouchPhase::ended)) return;
            close_first_visit(*this);
        });
        window->add_child(ok);
    }
}

}  // namespace kolvex
