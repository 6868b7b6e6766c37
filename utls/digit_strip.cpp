#include "utls/digit_strip.h"

#include <functional>
#include <map>

#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex::digit_strip {

namespace {
constexpr double kGlyphAlpha = 0.99;
constexpr std::size_t kKeptLayouts = 4096;  // beyond this a layout is made afresh each time

struct Layout_key {
    Layout_fn make;
    long long value;
    int gap;
    std::string colour;
    bool operator<(const Layout_key& o) const {
        if (make != o.make) return std::less<Layout_fn>()(make, o.make);
        if (value != o.value) return value < o.value;
        if (gap != o.gap) return gap < o.gap;
        return colour < o.colour;
    }
};
}  // namespace

const std::vector<glyph_layout::Glyph>& kept_layout(Layout_fn make, long long value, const std::string& colour,
                                                    int gap) {
    thread_local std::map<Layout_key, std::vector<glyph_layout::Glyph>> kept;
    thread_local std::vector<glyph_layout::Glyph> afresh;
    Layout_key key{make, value, gap, colour};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kKeptLayouts) {
        afresh = make(value, colour, gap);
        return afresh;
    }
    return kept.emplace(std::move(key), make(value, colour, gap)).first->second;
}

int not_negative(int value, const char* who) {
    if (value >= 0) return value;
    platform::Log::warning(who, "negative value " + std::to_string(value) + " drawn as 0");
    return 0;
}

// Adds the glyphs; returns each glyph's texture in order (null for a missing one).
std::vector<platform::TexturePtr> put(platform::MeshBatch& batch, const std::string& store,
                                      const std::vector<glyph_layout::Glyph>& glyphs) {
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
    platform::Juggler& clock = Toolkit::clock();
    clock.tween(&strip, 0.15, platform::Transitions::ease_out).animate(strip.scale_x, peak).animate(strip.scale_y, peak);
    clock.tween(&strip, 0.15, platform::Transitions::ease_in)
        .delay(0.15)
        .animate(strip.scale_x, rest)
        .animate(strip.scale_y, rest);
}

}  // namespace kolvex::digit_strip
