#pragma once
// The title screen's two widgets, drawn from the start-screen store before any other atlas is
// loaded: New_window_top, a tiled window whose position is its centre, and New_button_top, a
// background with one or two label pictures, reacting on touch-down for the root scene's handler.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class New_window_top : public platform::Sprite {
public:
    // A grid of int(width / 50) by int(height / 50) tiles "com1_window_<c>_<r>" 48.5 px apart, drawn
    // at 0.8; content added as children is placed from the frame's top-left corner, unscaled.
    New_window_top(int width, int height);
    // The frame's drawn size.
    double frame_width() const { return frame_w_; }
    double frame_height() const { return frame_h_; }

private:
    std::shared_ptr<platform::MeshBatch> frame_;
    double frame_w_ = 0, frame_h_ = 0;
};

class New_button_top : public platform::Sprite {
public:
    // `big`: the wide background "data_move" (0.7 across, 0.6 down) instead of "button1" at 0.8.
    explicit New_button_top(const std::string& button_name, bool big = false);
    void to_dark();
    void to_normal();
    bool dark() const { return dark_; }
    const std::vector<std::shared_ptr<platform::Image>>& labels() const { return labels_; }

private:
    void tint(platform::Color colour);

    std::shared_ptr<platform::Image> back_;
    std::vector<std::shared_ptr<platform::Image>> labels_;
    bool dark_ = false;
};

// A picture of the start-screen store (null texture when it is missing: drawn as nothing).
std::shared_ptr<platform::Image> top_image(const std::string& name);
// A text picture of the start-screen store centred at (x, y) in `parent`, not touchable; text
// inside the title windows is drawn at half size.
std::shared_ptr<platform::Image> add_text(platform::Sprite& parent, const std::string& picture, double x, double y,
                                          double scale = 0.5);

}  // namespace kolvex
