#pragma once
// Picture helpers of the battle tab's views: textures of the menu store, centred images, and
// pictures centred on a point inside a batch. A missing texture draws nothing (the store logs it).
#include <memory>
#include <string>

#include "platform/display/Color.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"

namespace kolvex::battling {

platform::TexturePtr tex(const std::string& key, const std::string& store = "asset_manager_1");
// An image with a centred pivot at (x, y).
std::shared_ptr<platform::Image> picture(const std::string& key, double x, double y, double scale = 1);
// Adds the texture to the batch with its centre at (cx, cy); returns false when it is missing.
bool add_centred(platform::MeshBatch& batch, const std::string& key, double cx, double cy, double scale = 1,
                 platform::Color tint = platform::colors::white, double alpha = 1);

}  // namespace kolvex::battling
