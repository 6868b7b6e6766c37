/*
 * Every change redraws the whole strip: set_number filters out repeats, redraw adds the optional
 * pop, and draw clears and lays out the digits.
 */
#include "utls/Center_number.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/digit_strip.h"

namespace kolvex {

using digit_strip::not_negative;
using digit_strip::pop;

Center_number::Center_number(int value, const std::string& store, int gap) : atlas(store), number_aida(gap) {
    batchable = true;
    touchable = false;
    draw(value, "white");
}

void Center_number::draw(int value, const std::string& colour) {
    clear();
    // The signed value is kept beside the magnitude so that set_number can tell -3 from 3.
    before_number = value;
    number = value < 0 ? -value : value;
    tcolor = colour;
    digit_strip::put_layout(*this, atlas, glyph_layout::center_number, value, colour, number_aida);
}

void Center_number::redraw(int value, std::string_view colour, bool do_pop) {
    draw(value, std::string(colour));
    if (do_pop) pop(*this, 0.8, 0.6);
}

}  // namespace kolvex
