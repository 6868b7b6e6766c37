// The display helpers of S_d: the one-time preparation after the atlases have loaded and the
// texture swap of an image.
#include <random>

#include "core/G_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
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

void add_card_regions(platform::TextureAtlas& atlas) {
    for (const Value& row : S_d::card_data()) {
        if (!row.is_array() || row.size() < 13 || row[2] != "monster") continue;
        const std::string n = std::to_string(NumberText::value_to_int(row[10]));
        platform::Point corner;
        platform::Rect rect{1, 1, kCardArtWidth, kCardArtHeight};
        if (region_corner(atlas, "monster_" + n, corner))
            rect = {corner.x + NumberText::value_to_int(row[11]), corner.y + NumberText::value_to_int(row[12]),
                    kCardArtWidth, kCardArtHeight};
        // A later card with the same picture number replaces the region: its offsets hold.
        atlas.add_region("monster_card_" + n, rect);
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
    add_card_regions(*atlas);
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
