#pragma once
// Named pictures of a screen: the texture `key` from a store, centred on (x, y) at a scale, named
// after its key, untouchable. `named_picture` gives it unplaced; `picture` adds it to `into`;
// add_word also registers it in the scene's image_A (so s_image finds it).
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "utls/New_Sprite.h"

namespace kolvex::scene_words {

std::shared_ptr<platform::Image> named_picture(const std::string& key, double x, double y, double scale = 1,
                                               const std::string& store = "asset_manager_1");

std::shared_ptr<platform::Image> picture(platform::Sprite& into, const std::string& key, double x, double y,
                                         double scale = 1, const std::string& store = "asset_manager_1");

std::shared_ptr<platform::Image> add_word(New_Sprite& scene, const std::string& key, double x, double y,
                                          double scale = 1, const std::string& store = "asset_manager_1");

}  // namespace kolvex::scene_words
