/*
 * Builds a strip of digits as a mesh: draw empties the old strip, lets digit_strip lay out the new
 * one and keeps each glyph's texture and x position for callers that copy them.
 */
#include "utls/Big_number.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/digit_strip.h"

namespace kolvex {

using digit_strip::not_negative;
using digit_strip::pop;

Big_number::Big_number(int value, const std::string& colour, bool is_gem) : gem(is_gem) {
    batchable = true;
    touchable = false;
    draw(value, colour);
}

void Big_number::draw(int value, const std::string& colour) {
    // The value is stored as given and only the drawn one passes through not_negative, so
    // set_number with the same negative value again does not redraw.
    before_number = value;
    now_color = colour;
    glyphs_.clear();
    xs_.clear();
    clear();
    static const std::string store = "asset_manager_2";
    const auto& layout = digit_strip::put_layout(
        *this, store, [](long long v, const std::string& c, int) { return glyph_layout::big_number(v, c); },
        not_negative(value, "Big_number"), colour, 0, &glyphs_);
    for (const auto& g : layout) xs_.push_back(g.x);
}

void Big_number::redraw(int value, std::string_view colour, bool do_pop) {
    draw(value, std::string(colour));
    if (do_pop) {
        if (gem) pop(*this, 1.0, 0.7);
        else pop(*this, 1.2, 1.0);
    }
}

platform::TexturePtr Big_number::image_a(int k) const {
    return k >= 0 && k < r_length() ? glyphs_[static_cast<std::size_t>(k)] : nullptr;
}

// The range is tested on glyphs_, so xs_ must stay equally long.
double Big_number::image_p(int k) const { return k >= 0 && k < r_length() ? xs_[static_cast<std::size_t>(k)] : 0; }

}  // namespace kolvex
