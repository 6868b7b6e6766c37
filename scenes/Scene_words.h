#pragma once
// A word picture of a screen: the message picture `key` from a store, centred on (x, y) at a scale,
// untouchable, added to the scene and registered in its image_A (so s_image finds it).
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex::scene_words {

std::shared_ptr<platform::Image> add_word(New_Sprite& scene, const std::string& key, double x, double y,
                                          double scale = 1, const std::string& store = "asset_manager_1");

}  // namespace kolvex::scene_words
