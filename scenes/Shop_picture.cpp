/*
 * Makes an untouchable, centred image named after its key, adds it to `into` and returns it;
 * without the store the image has a null texture but is still placed.
 */
#include "scenes/Shop_picture.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex::shop {

std::shared_ptr<platform::Image> picture(platform::Sprite& into, const std::string& key, double x, double y,
                                         double scale, const std::string& store) {
    platform::AssetStore* s = Toolkit::store(store);
    auto image = std::make_shared<platform::Image>(s ? s->texture(key) : nullptr);
    image->name = key;
    image->set_center();
    image->setting(x, y, scale);
    image->touchable = false;
    into.add_child(image);
    return image;
}

}  // namespace kolvex::shop
