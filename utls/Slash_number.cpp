/*
 * Draws a pair of numbers around a slash as one batch and remembers the pair, so an unchanged call
 * returns early.
 */
#include "utls/Slash_number.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/digit_strip.h"

namespace kolvex {

using digit_strip::not_negative;
using digit_strip::pop;
using digit_strip::put;

Slash_number::Slash_number(const std::string& store, int centre) : atlas(store), each_center(centre) {
    batchable = true;
    touchable = false;
}

void Slash_number::set_number(int left, int right, int /*page*/) {
    // Both values start at -1, so a first 0 and 0 still draws. Going from 3/10 to 4/10 redraws
    // both numbers.
    if (left == before_number_1 && right == before_number_2) return;
    clear();
    before_number_1 = left;
    before_number_2 = right;
    platform::AssetStore* s = Toolkit::store(atlas);
    const platform::TexturePtr slash = s ? s->texture("number_slash") : nullptr;
    put(*this, atlas,
        glyph_layout::slash_number(not_negative(left, "Slash_number"), not_negative(right, "Slash_number"), each_center,
                                   slash ? slash->width() : 0));
}

}  // namespace kolvex
