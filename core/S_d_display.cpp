// The display helpers of S_d: the one-time preparation after the atlases have loaded and the
// texture swap of an image.
#include <algorithm>
#include <map>
#include <random>

#include "core/G_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureSource.h"
#include "platform/log/Log.h"
#include "utls/Sfmt.h"

namespace kolvex {

namespace {

constexpr double kCardArtWidth = 80, kCardArtHeight = 74;
constexpr double kBackgroundWidth = 100, kBackgroundHeight = 28;

std::shared_ptr<platform::TextField> effect_field(const std::string& sample) {
    auto field = std::make_shared<platform::TextField>(305, 205, sample, "logo", 24, platform::colors::black);
    field->set_leading(G_d::effect_leading);
    field->set_scale(0.5);
    field->set_position(-76, S_d::english() ? 16 : 18);
    return field;
}

// The top-left corner of an atlas region, when the atlas has it.
bool region_corner(const platform::TextureAtlas& atlas, const std::string& name, platform::Point& corner) {
    const platform::TexturePtr t = atlas.texture(name);
    if (!t) return false;
    corner = {t->region().x, t->region().y};
    return true;
}

// The creature picture n of its own file (card_art/monster_N.png under the store's root, decoded
// when first drawn), laid out at the art's size whatever its pixel size: its density is its width
// over the art's width. Null (logged) when the file is missing or no picture.
platform::TexturePtr creature_picture(const platform::AssetStore& store, const std::string& n) {
    auto source = platform::TextureSource::open(store.resolve("card_art/monster_" + n + ".png"));
    if (!source) return nullptr;
    const double density = source->width() / kCardArtWidth;
    const platform::Rect all{0, 0, static_cast<double>(source->width()), static_cast<double>(source->height())};
    return std::make_shared<platform::Texture>(std::move(source), all, std::nullopt, density);
}

// The card's view of a creature picture: the art's size at the card's crop offsets (in layout
// units), kept inside the picture.
platform::TexturePtr card_cut(const platform::TexturePtr& whole, double offset_x, double offset_y) {
    const double d = whole->density();
    const platform::Rect all = whole->region();
    const double w = std::min(kCardArtWidth * d, all.width), h = std::min(kCardArtHeight * d, all.height);
    const double x = std::clamp(offset_x * d, 0.0, all.width - w), y = std::clamp(offset_y * d, 0.0, all.height - h);
    return std::make_shared<platform::Texture>(whole->source(), platform::Rect{all.x + x, all.y + y, w, h},
                                               std::nullopt, d);
}

// "monster_card_N" for every creature card. A creature picture of tex_2's (older asset sets, test
// atlases) is cut there as the atlas region; otherwise the picture's own file gives "monster_N" and
// the cut, both in the store. With neither, the card shows the atlas's corner (logged).
void add_card_regions(platform::AssetStore& store, platform::TextureAtlas& atlas) {
    std::map<std::string, platform::TexturePtr> own_files;
    for (const Value& row : S_d::card_data()) {
        if (!row.is_array() || row.size() < 13 || row[2] != "monster") continue;
        const std::string n = std::to_string(NumberText::value_to_int(row[10]));
        const int dx = NumberText::value_to_int(row[11]), dy = NumberText::value_to_int(row[12]);
        // A later card with the same picture number replaces the region: its offsets hold.
        platform::Point corner;
        if (region_corner(atlas, "monster_" + n, corner)) {
            atlas.add_region("monster_card_" + n, {corner.x + dx, corner.y + dy, kCardArtWidth, kCardArtHeight});
            continue;
        }
        auto [it, fresh] = own_files.try_emplace(n);
        if (fresh) {
            it->second = creature_picture(store, n);
            if (it->second) store.add_texture("monster_" + n, it->second);
        }
        if (it->second)
            store.add_texture("monster_card_" + n, card_cut(it->second, dx, dy));
        else
            atlas.add_region("monster_card_" + n, {1, 1, kCardArtWidth, kCardArtHeight});
    }
    for (const char* name : {"deck_background", "card_background"}) {
        platform::Point corner;
        if (!region_corner(atlas, name, corner)) {
            platform::Log::error(std::string("prepare: the atlas tex_2 has no region \"") + name + "\"");
            continue;
        }
        atlas.add_region(std::string(name) + "_2", {corner.x, corner.y, kBackgroundWidth, kBackgroundHeight});
    }
}

}  // namespace

void S_d::prepare() {
    thread_local std::mt19937 engine{std::random_device{}()};
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    random(std::make_shared<Sfmt>(static_cast<std::int32_t>(r * 10000)));

    G_d::text_effect(effect_field("対象のユニットに\nあ"));
    G_d::text_effect_2(effect_field(""));
    G_d::text2_effect(effect_field("対象のユニットに1ダメージ与える"));

    platform::AssetStore* cards = G_d::store("asset_manager_2");
    const auto atlas = cards ? cards->atlas("tex_2") : nullptr;
    if (!atlas) {
        platform::Log::error("prepare: no atlas tex_2 in asset_manager_2; the card-art regions are not made");
        return;
    }
    add_card_regions(*cards, *atlas);
}

void S_d::image_change(platform::Image& image, const std::string& store_name, const std::string& texture_name,
                       double sx, double sy) {
    platform::AssetStore* store = G_d::store(store_name);
    const platform::TexturePtr texture = store ? store->texture(texture_name) : nullptr;
    if (!texture) {
        platform::Log::warning("image_change: no texture \"" + texture_name + "\" in " + store_name +
                               "; the image keeps its picture");
        return;
    }
    const double old_x = image.scale_x, old_y = image.scale_y;
    image.set_texture(texture);
    image.set_scale(1);
    if (image.pivot_x != 0) image.pivot_x = texture->width() / 2;
    if (image.pivot_y != 0) image.pivot_y = texture->height() / 2;
    if (sx != -1) {
        image.scale_x = sx;
        image.scale_y = sy;
    } else {
        image.scale_x = old_x;
        image.scale_y = old_y;
    }
}

}  // namespace kolvex
