/*
 * Draws a line of text as one batch of glyph pictures from the numbered asset store. glyph_layout
 * picks the keys and positions, asking back for each picture's width.
 */
#include "utls/Mozi.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/glyph_layout.h"

namespace kolvex {

Mozi::Mozi(const std::string& text, int set, bool centred, const std::string& prefix) : asset(set) {
    batchable = true;
    draw(text, prefix);
    if (centred) {
        // Measured after draw, as the size comes from the glyphs: 120 by 40 puts the pivot at 60,
        // 20.
        const platform::Rect b = local_bounds();
        pivot_x = b.width / 2;
        pivot_y = b.height / 2;
    }
}

void Mozi::reset(const std::string& text) {
    clear();
    draw(text, "");
}

void Mozi::setting(double px, double py, double sx, double sy) {
    x = px;
    y = py;
    scale_x = sx;
    scale_y = sy;
}

void Mozi::draw(const std::string& text, const std::string& prefix) {
    text_ = text;
    platform::AssetStore* s = Toolkit::store("asset_manager_" + std::to_string(asset));
    if (!s) return;
    auto width_of = [s](const std::string& key) -> std::optional<double> {
        // A missing picture is reported as no width, so its texture is never dereferenced here.
        if (!s->has_texture(key)) return std::nullopt;
        return s->texture(key)->width();
    };
    for (const auto& g : glyph_layout::mozi_line(text, prefix, width_of)) add_texture(s->texture(g.key), g.x, g.y);
}

}  // namespace kolvex
