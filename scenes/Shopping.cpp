#include "scenes/Shopping.h"

#include "scenes/Tab_placeholder.h"

namespace kolvex {

Shopping::Shopping() {
    name = "Shopping";
    tab_placeholder::add_word(*this, "b_buy_pack", 240, 150, 0.6);
}

}  // namespace kolvex
