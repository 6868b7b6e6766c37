/*
 * Texture lookup and centred placement for the battle tab, where a missing store or texture ends
 * as null or false.
 */
#include "scenes/Battling_art.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex::battling {

platform::TexturePtr tex(const std::string& key, const std::string& store) {
    platform::AssetStore* s = Toolkit::store(store);
    return s ? s->texture(key) : nullptr;
}

std::shared_ptr<platform::Image> picture(const std::string& key, double x, double y, double scale) {
    auto img = std::make_shared<platform::Image>(tex(key));
    img->set_center();
    img->setting(x, y, scale);
    return img;
}

bool add_centred(platform::MeshBatch& batch, const std::string& key, double cx, double cy, double scale,
                 platform::Color tint, double alpha) {
    const platform::TexturePtr t = tex(key);
    if (!t) return false;
    // The batch places by the top left corner, so half the scaled size is taken off: 100 wide at
    // scale 0.5 and cx 240 starts at 215.
    batch.add_texture(t, cx - t->width() * scale / 2, cy - t->height() * scale / 2, scale, tint, alpha);
    return true;
}

}  // namespace kolvex::battling
