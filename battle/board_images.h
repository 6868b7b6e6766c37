#pragma once
// Small helpers the board views share to make their pictures: an image of a named texture of the
// card and battle store, centred on its position.
// Answers are kept per thread and name (Kept_board_texture) until a store changes or another
// store takes a place (AssetStore::changes and serial): every unit and card asks the same few
// names, and in a battle played without pictures most of them miss. Main thread of the board.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Image.h"
#include "platform/display/Kept_texture.h"

namespace kolvex {

// A board picture name with its kept answers, for a caller that makes the same picture for every
// unit (keep it thread_local); the answers are board_texture(name)'s.
class Kept_board_texture {
public:
    explicit Kept_board_texture(const std::string& name)
        : stores_{platform::Kept_texture(name), platform::Kept_texture(name), platform::Kept_texture(name)} {}
    const std::string& name() const { return stores_[0].name(); }

private:
    friend platform::TexturePtr board_texture(Kept_board_texture& kept);
    std::array<platform::Kept_texture, 3> stores_;  // one answer per store, in the order asked
    bool reported_ = false;                         // its miss has been logged on this thread
};

// A centred image of texture `name` from the card and battle store at (x, y) and `scale`; a
// missing texture gives an empty image (logged once per thread and name).
std::shared_ptr<platform::Image> board_image(std::string_view name, double x = 0, double y = 0,
                                             double scale = 1.0);
std::shared_ptr<platform::Image> board_image(Kept_board_texture& kept, double x = 0, double y = 0,
                                             double scale = 1.0);

// The texture `name` of the card and battle store (null when missing or without a store).
platform::TexturePtr board_texture(std::string_view name);
platform::TexturePtr board_texture(Kept_board_texture& kept);

}  // namespace kolvex
