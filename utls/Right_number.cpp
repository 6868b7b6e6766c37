/*
 * Redraws a counter's digits as one batch when the value or colour differs from the last drawing,
 * and remembers both for that test.
 */
#include "utls/Right_number.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/digit_strip.h"

namespace kolvex {

using digit_strip::not_negative;
using digit_strip::pop;
using digit_strip::put;

Right_number::Right_number(int value, const std::string& store, int gap) : atlas(store), number_aida(gap) {
    batchable = true;
    touchable = false;
    set_number(value);
}

void Right_number::set_number(int value, const std::string& colour) {
    // The remembered value starts at -1, so the constructor's call draws even a 0.
    if (value == before_number && colour == n_color) return;
    clear();
    before_number = value;
    number = value;
    n_color = colour;
    put(*this, atlas, glyph_layout::right_number(not_negative(value, "Right_number"), colour, number_aida));
}

}  // namespace kolvex
