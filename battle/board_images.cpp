#include "battle/board_images.h"

#include <unordered_set>

#include "battle/Board_env.h"
#include "battle/battle_log.h"
#include "core/G_d.h"
#include "platform/display/AssetStore.h"

namespace kolvex {

platform::TexturePtr board_texture(const std::string& name) {
    // Board art is in the card and battle store; the word pictures the board shows may stand in
    // the other two stores, so they are asked after it.
    for (platform::AssetStore* store : {Board_env::cards(), G_d::asset_manager().get(), G_d::asset_manager_1().get()})
        if (store)
            if (platform::TexturePtr t = store->find_texture(name)) return t;
    // Boards made without pictures ask for the same few names over and over: hashed, no copy.
    thread_local std::unordered_set<std::string> reported;
    if (reported.insert(name).second) battle_log("no board picture \"" + name + "\"");
    return nullptr;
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
