/*
 * Draws a texture as one tinted quad. Size, hit box and drawing are read from the current texture
 * at each call, so set_texture() takes effect at once with nothing to refresh.
 */
#include "platform/display/Image.h"

#include "platform/display/Painter.h"

namespace kolvex::platform {

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {}

void Image::set_texture(TexturePtr texture) { texture_ = std::move(texture); }

// A 100 x 60 texture gets the pivot (50, 30). The pivot is not updated by set_texture(), so call
// this again after changing to another size.
void Image::set_center() {
    if (!texture_) return;
    pivot_x = texture_->width() / 2;
    pivot_y = texture_->height() / 2;
}

void Image::setting(double px, double py) { set_position(px, py); }

void Image::setting(double px, double py, double scale) {
    set_position(px, py);
    set_scale(scale);
}

Rect Image::local_bounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

// Tests the whole box; transparent pixels inside it count as hits.
DisplayObject* Image::hit_test(Point local) {
    if (!visible || !touchable || !texture_) return nullptr;
    return local_bounds().contains(local.x, local.y) ? this : nullptr;
}

void Image::render(Painter& painter, const Matrix& to_screen, double alpha) {
    if (!texture_ || !texture_->source()) return;
    painter.draw_quad(texture_.get(), texture_->draw_rect(), to_screen, {color, color, color, color}, alpha,
                      smoothing);
}

}  // namespace kolvex::platform
