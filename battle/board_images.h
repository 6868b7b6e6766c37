#pragma once
// Small helpers the board views share to make their pictures: an image of a named texture of the
// card and battle store, centred on its position.
#include <memory>
#include <string>

#include "platform/display/Image.h"

namespace kolvex {

// A centred image of texture `name` from the card and battle store at (x, y) and `scale`; a
// missing texture gives an empty image (the store logs it once).
std::shared_ptr<platform::Image> board_image(const std::string& name, double x = 0, double y = 0,
                                             double scale = 1.0);

// The texture `name` of the card and battle store (null when missing or without a store).
platform::TexturePtr board_texture(const std::string& name);

}  // namespace kolvex
