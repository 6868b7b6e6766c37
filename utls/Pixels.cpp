/*
 * Lays out a caption letter by letter and animates it on the shared clock. start() fades the line
 * in, then wave() sends a hop along the letters and books its own next run, a loop that lasts
 * until stop() removes it.
 */
#include "utls/Pixels.h"

#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"
#include "utls/glyph_layout.h"

namespace kolvex {

Pixels::Pixels(bool title, const std::string& text) {
    platform::AssetStore* s = Toolkit::store(title ? "asset_manager" : "asset_manager_1");
    auto width_of = [s](const std::string& key) -> std::optional<double> {
        if (!s || !s->has_texture(key)) return std::nullopt;
        return s->texture(key)->width();
    };
    for (const auto& g : glyph_layout::pixel_line(text, width_of)) {
        auto img = std::make_shared<platform::Image>(s ? s->texture(g.key) : nullptr);
        img->set_position(g.x, g.y);
        glyphs_.push_back(img);
        add_child(img);
    }
    touchable = false;
    set_scale(0.5);
    alpha = 0;
}

void Pixels::start() {
    alpha = 0;
    for (auto& g : glyphs_) g->y = 0;
    Toolkit::clock().tween(this, 0.2, platform::Transitions::ease_out).animate(alpha, 1).on_complete([this] { wave(); });
}

void Pixels::wave() {
    platform::Juggler& clock = Toolkit::clock();
    for (std::size_t k = 0; k < glyphs_.size(); ++k) {
        platform::Image* g = glyphs_[k].get();
        // Letter k waits 0.2 * k seconds, then takes 0.2 s up and 0.2 s back, so letter 3 hops
        // from 0.6 s to 1.0 s.
        clock.tween(g, 0.2, platform::Transitions::ease_out)
            .delay(0.2 * static_cast<double>(k))
            .animate(g->y, -10)
            .repeat_count(2)
            .reverse();
    }
    clock.delayed_call(this, 2, [this] { wave(); });
}

void Pixels::add() {
    alpha = 1;
    for (auto& g : glyphs_) g->y = 0;
}

void Pixels::stop() {
    platform::Juggler& clock = Toolkit::clock();
    for (auto& g : glyphs_) {
        clock.remove_by_target(g.get());
        g->y = 0;
    }
    // Removes the fade-in and the booked wave(). It must come before the fade-out, which has the
    // same target and would be removed too.
    clock.remove_by_target(this);
    clock.tween(this, 0.3).animate(alpha, 0);
}

}  // namespace kolvex
