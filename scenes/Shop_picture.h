#pragma once
// The one way the shop's views place a named picture: the texture of that name from a store,
// centred on (x, y) at a scale, named after its key, untouchable, added to `into`.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace kolvex::shop {

std::shared_ptr<platform::Image> picture(platform::Sprite& into, const std::string& key, double x, double y,
                                         double scale = 1, const std::string& store = "asset_manager_1");

}  // namespace kolvex::shop
