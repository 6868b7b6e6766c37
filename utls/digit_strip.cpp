#include "utls/digit_strip.h"

#include <functional>
#include <map>
#include <string_view>

#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Kept_texture.h"
#include "utls/Toolkit.h"

namespace kolvex::digit_strip {

namespace {
constexpr double kGlyphAlpha = 0.99;
constexpr std::size_t kKeptLayouts = 4096;  // beyond this a layout is made afresh each time

// A kept layout's key; looked up through a view of the colour, so a lookup copies nothing.
template <class Colour>
struct Layout_key_of {
    Layout_fn make;
    long long value;
    int gap;
    Colour colour;
};
using Layout_key = Layout_key_of<std::string>;
using Layout_probe = Layout_key_of<std::string_view>;

struct Layout_less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        if (a.make != b.make) return std::less<Layout_fn>()(a.make, b.make);
        if (a.value != b.value) return a.value < b.value;
        if (a.gap != b.gap) return a.gap < b.gap;
        return std::string_view(a.colour) < std::string_view(b.colour);
    }
};

// A layout with its glyphs' store answers, kept beside it: a strip redraws the same values again
// and again, and asks the same glyph names each time.
struct Kept_layout {
    std::vector<glyph_layout::Glyph> glyphs;
    std::vector<platform::Kept_texture> pictures;  // one per glyph, in order
};

// The kept entry for (make, value, colour, gap), or null once kKeptLayouts are kept.
Kept_layout* kept_entry(Layout_fn make, long long value, const std::string& colour, int gap) {
    thread_local std::map<Layout_key, Kept_layout, Layout_less> kept;
    if (const auto it = kept.find(Layout_probe{make, value, gap, colour}); it != kept.end()) return &it->second;
    if (kept.size() >= kKeptLayouts) return nullptr;
    Layout_key key{make, value, gap, colour};
    Kept_layout entry{make(value, colour, gap), {}};
    entry.pictures.reserve(entry.glyphs.size());
    for (const auto& g : entry.glyphs) entry.pictures.emplace_back(g.key);
    return &kept.emplace(std::move(key), std::move(entry)).first->second;
}

}  // namespace

const std::vector<glyph_layout::Glyph>& kept_layout(Layout_fn make, long long value, const std::string& colour,
                                                    int gap) {
    thread_local std::vector<glyph_layout::Glyph> afresh;
    if (Kept_layout* k = kept_entry(make, value, colour, gap)) return k->glyphs;
    afresh = make(value, colour, gap);
    return afresh;
}

const std::vector<glyph_layout::Glyph>& put_layout(platform::MeshBatch& batch, const std::string& store,
                                                   Layout_fn make, long long value, const std::string& colour,
                                                   int gap, std::vector<platform::TexturePtr>* textures) {
    Kept_layout* k = kept_entry(make, value, colour, gap);
    if (!k) {
        const auto& glyphs = kept_layout(make, value, colour, gap);
        auto out = put(batch, store, glyphs);
        if (textures) *textures = std::move(out);
        return glyphs;
    }
    platform::AssetStore* s = Toolkit::store(store);
    if (textures) textures->clear();
    for (std::size_t i = 0; i < k->glyphs.size(); ++i) {
        const auto& g = k->glyphs[i];
        platform::TexturePtr t = k->pictures[i].texture(s);
        if (t) batch.add_texture(t, g.x, g.y, 1.0, platform::colors::white, kGlyphAlpha);
        if (textures) textures->push_back(std::move(t));
    }
    return k->glyphs;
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
