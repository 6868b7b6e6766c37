// The four digit strips share their drawing: glyph pictures placed by their top-left corners from
// the layouts of glyph_layout, one batch per strip.
#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "utls/Big_number.h"
#include "utls/Center_number.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"
#include "utls/glyph_layout.h"

namespace kolvex {

namespace {

constexpr double kGlyphAlpha = 0.99;

// Right_number, Big_number and Slash_number pass their values through here only for the layout.
// They keep the raw value in their before_number fields, so setting -3 twice warns once, while -3
// followed by -4 warns and redraws a 0 again.
int not_negative(int value, const char* who) {
    if (value >= 0) return value;
    platform::Log::warning(who, "negative value " + std::to_string(value) + " drawn as 0");
    return 0;
}

// Adds the glyphs; returns each glyph's texture in order (null for a missing one).
std::vector<platform::TexturePtr> put(platform::MeshBatch& batch, const std::string& store,
                                      const std::vector<glyph_layout::Glyph>& glyphs) {
    // One entry is pushed per glyph, even when the store or a texture is missing, so index i of
    // the result matches index i of `glyphs`. Big_number depends on this to pair glyphs_ with xs_.
    std::vector<platform::TexturePtr> out;
    platform::AssetStore* s = Toolkit::store(store);
    for (const auto& g : glyphs) {
        platform::TexturePtr t = s ? s->texture(g.key) : nullptr;
        if (t) batch.add_texture(t, g.x, g.y, 1.0, platform::colors::white, kGlyphAlpha);
        out.push_back(t);
    }
    return out;
}

// Out to `peak` in 0.15 s, then from 0.15 s back to `rest` in 0.15 s.
void pop(platform::MeshBatch& strip, double peak, double rest) {
    // `peak` and `rest` are absolute scales, not factors. Both tweens are queued at once on the
    // same strip, so the second one's delay has to equal the first one's duration: a shorter delay
    // would make the two overlap on scale_x and scale_y.
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(&strip, 0.15, platform::Transitions::ease_out).animate(strip.scale_x, peak).animate(strip.scale_y, peak);
    clock.tween(&strip, 0.15, platform::Transitions::ease_in)
        .delay(0.15)
        .animate(strip.scale_x, rest)
        .animate(strip.scale_y, rest);
}

}  // namespace

// ---- Right_number ----

Right_number::Right_number(int value, const std::string& store, int gap) : atlas(store), number_aida(gap) {
    batchable = true;
    touchable = false;
    set_number(value);
}

void Right_number::set_number(int value, const std::string& colour) {
    if (value == before_number && colour == n_color) return;
    // put only adds to the batch, so the old digits have to be cleared first or the new ones would
    // be drawn over them.
    clear();
    before_number = value;
    number = value;
    n_color = colour;
    put(*this, atlas, glyph_layout::right_number(not_negative(value, "Right_number"), colour, number_aida));
}

// ---- Center_number ----

Center_number::Center_number(int value, const std::string& store, int gap) : atlas(store), number_aida(gap) {
    batchable = true;
    touchable = false;
    // Calls draw directly, past the unchanged-value test in set_number, so the first value is
    // drawn whatever it is.
    draw(value, "white");
}

void Center_number::draw(int value, const std::string& colour) {
    clear();
    // The signed value is kept for comparison and the magnitude goes to `number`: after 5, a call
    // with -5 still counts as a change and redraws with a minus glyph.
    before_number = value;
    number = value < 0 ? -value : value;
    tcolor = colour;
    put(*this, atlas, glyph_layout::center_number(value, colour, number_aida));
}

void Center_number::set_number(int value, const std::string& colour, bool do_pop, int /*page*/) {
    // An unchanged value and colour also skip the pop, even when do_pop is set.
    if (value == before_number && colour == tcolor) return;
    draw(value, colour);
    if (do_pop) pop(*this, 0.8, 0.6);
}

// ---- Big_number ----

Big_number::Big_number(int value, const std::string& colour, bool is_gem) : gem(is_gem) {
    batchable = true;
    touchable = false;
    draw(value, colour);
}

void Big_number::draw(int value, const std::string& colour) {
    before_number = value;
    now_color = colour;
    // glyphs_ and xs_ are emptied and refilled together, because image_a and image_p read them
    // with the same index.
    glyphs_.clear();
    xs_.clear();
    clear();
    const auto layout = glyph_layout::big_number(not_negative(value, "Big_number"), colour);
    glyphs_ = put(*this, "asset_manager_2", layout);
    for (const auto& g : layout) xs_.push_back(g.x);
}

void Big_number::set_number(int value, const std::string& colour, bool do_pop) {
    if (value == before_number && colour == now_color) return;
    draw(value, colour);
    if (do_pop) {
        if (gem) pop(*this, 1.0, 0.7);
        else pop(*this, 1.2, 1.0);
    }
}

platform::TexturePtr Big_number::image_a(int k) const {
    // Null means either that k is out of range or that the digit's texture was missing when it was
    // drawn.
    return k >= 0 && k < r_length() ? glyphs_[static_cast<std::size_t>(k)] : nullptr;
}

double Big_number::image_p(int k) const { return k >= 0 && k < r_length() ? xs_[static_cast<std::size_t>(k)] : 0; }

// ---- Slash_number ----

Slash_number::Slash_number(const std::string& store, int centre) : atlas(store), each_center(centre) {
    batchable = true;
    touchable = false;
}

void Slash_number::set_number(int left, int right, int /*page*/) {
    if (left == before_number_1 && right == before_number_2) return;
    clear();
    before_number_1 = left;
    before_number_2 = right;
    platform::AssetStore* s = Toolkit::store(atlas);
    // The layout needs the slash's width before anything is placed. Without the texture the width
    // counts as 0; put then leaves the slash out, and the digits stay where they would be anyway.
    const platform::TexturePtr slash = s ? s->texture("number_slash") : nullptr;
    put(*this, atlas,
        glyph_layout::slash_number(not_negative(left, "Slash_number"), not_negative(right, "Slash_number"), each_center,
                                   slash ? slash->width() : 0));
}

}  // namespace kolvex
