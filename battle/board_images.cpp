#include "battle/board_images.h"

#include "battle/Board_env.h"
#include "platform/display/AssetStore.h"

namespace kolvex {

platform::TexturePtr board_texture(const std::string& name) {
    platform::AssetStore* store = Board_env::cards();
    return store ? store->texture(name) : nullptr;
}

std::shared_ptr<platform::Image> board_image(const std::string& name, double x, double y, double scale) {
    auto image = std::make_shared<platform::Image>(board_texture(name));
    image->name = name;
    image->set_center();
    image->setting(x, y, scale);
    image->default_scale = scale;
    return image;
}

}  // namespace kolvex
