#include "scenes/Optioning.h"

#include "scenes/Tab_placeholder.h"

namespace kolvex {

Optioning::Optioning(std::vector<std::shared_ptr<Menu_button>>& buttons, Title& owner)
    : menu_buttons(buttons), title(owner) {
    name = "Optioning";
    tab_placeholder::add_word(*this, "b_option", 240, 150, 0.6);
}

void Optioning::destroy() {}

}  // namespace kolvex
