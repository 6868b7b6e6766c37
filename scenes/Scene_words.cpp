/*
 * Builds centred pictures in three layers: named_picture makes one, picture puts it in a parent,
 * and add_word also lists it in the scene's image_A.
 */
#include "scenes/Scene_words.h"

#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex::scene_words {

std::shared_ptr<platform::Image> named_picture(const std::string& key, double x, double y, double scale,
                                               const std::string& store) {
    platform::AssetStore* s = Toolkit::store(store);
    // Without the store the image gets a null texture but is still built and named, so callers can
    // use the result without a test.
    auto image = std::make_shared<platform::Image>(s ? s->texture(key) : nullptr);
    image->name = key;
    image->set_center();
    image->setting(x, y, scale);
    image->touchable = false;
    return image;
}

std::shared_ptr<platform::Image> picture(platform::Sprite& into, const std::string& key, double x, double y,
                                         double scale, const std::string& store) {
    auto image = named_picture(key, x, y, scale, store);
    into.add_child(image);
    return image;
}

std::shared_ptr<platform::Image> add_word(New_Sprite& scene, const std::string& key, double x, double y, double scale,
                                          const std::string& store) {
    auto image = picture(scene, key, x, y, scale, store);
    scene.image_A.push_back(image);
    return image;
}

}  // namespace kolvex::scene_words
