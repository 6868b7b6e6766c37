/*
 * Finds a picture by name in three asset stores and wraps it in a centred image for the board
 * views. Both image overloads go through the texture lookup, and a plain name is first turned into
 * its kept entry in a per-thread map, so each route ends in the same search. A miss yields a null
 * texture, which the image is still built around, and its name is logged once per thread.
 */
#include "battle/board_images.h"

#include <unordered_map>
#include <unordered_set>

#include "battle/Board_env.h"
#include "battle/battle_log.h"
#include "core/G_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Recycling_allocator.h"

namespace kolvex {

namespace {

// With std::equal_to<> this lets the map and the set be searched by string_view without building a
// std::string for each lookup.
struct Name_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::shared_ptr<platform::Image> centred(platform::TexturePtr texture, std::string_view name, double x, double y,
                                         double scale) {
    auto image = platform::make_recycled<platform::Image>(std::move(texture));
    image->name.assign(name);
    image->set_center();
    image->setting(x, y, scale);
    image->default_scale = scale;
    return image;
}

}  // namespace

platform::TexturePtr board_texture(Kept_board_texture& kept) {
    // Board art is in the card and battle store; the word pictures the board shows may stand in
    // the other two stores, so they are asked after it.
    const std::array<const platform::AssetStore*, 3> stores{Board_env::cards(), G_d::asset_manager().get(),
                                                            G_d::asset_manager_1().get()};
    for (std::size_t i = 0; i < stores.size(); ++i)
        if (platform::TexturePtr t = kept.stores_[i].find_texture(stores[i])) return t;
    // The flag spares a repeated miss the set lookup; the set catches another kept entry of the
    // same name on this thread.
    if (kept.reported_) return nullptr;
    kept.reported_ = true;
    thread_local std::unordered_set<std::string, Name_hash, std::equal_to<>> reported;
    if (reported.insert(kept.name()).second) battle_log("no board picture \"" + kept.name() + "\"");
    return nullptr;
}

platform::TexturePtr board_texture(std::string_view name) {
    thread_local std::unordered_map<std::string, Kept_board_texture, Name_hash, std::equal_to<>> kept;
    auto it = kept.find(name);
    if (it == kept.end()) it = kept.try_emplace(std::string(name), std::string(name)).first;
    return board_texture(it->second);
}

std::shared_ptr<platform::Image> board_image(std::string_view name, double x, double y, double scale) {
    return centred(board_texture(name), name, x, y, scale);
}

std::shared_ptr<platform::Image> board_image(Kept_board_texture& kept, double x, double y, double scale) {
    return centred(board_texture(kept), kept.name(), x, y, scale);
}

}  // namespace kolvex
