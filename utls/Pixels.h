#pragma once
// Pixels: an animated caption in pixel letters ("now connecting", "searching for opponent").
// Built hidden; start() fades it in and lets the letters hop one after another every 2 s; add()
// shows it still; stop() ends the hopping and fades it out. Untouchable, drawn at scale 0.5.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class Pixels : public platform::Sprite {
public:
    // `title` takes the letters from the title store (before the menu atlas is loaded).
    Pixels(bool title, const std::string& text);

    void start();
    void wave();
    void add();
    void stop();

    const std::vector<std::shared_ptr<platform::Image>>& glyphs() const { return glyphs_; }

private:
    std::vector<std::shared_ptr<platform::Image>> glyphs_;
};

}  // namespace kolvex
