/*
 * Draws a rectangle with one colour per corner through Painter::draw_quad; a corner number outside
 * 0..3 is ignored when setting and reads as white.
 */
#include "platform/display/Quad.h"

#include "platform/display/Painter.h"

namespace kolvex::platform {

Quad::Quad(double width, double height, Color color) : w_(width), h_(height), corners_{color, color, color, color} {}

void Quad::set_size(double width, double height) {
    w_ = width;
    h_ = height;
}

void Quad::set_color(Color color) { corners_ = {color, color, color, color}; }

void Quad::set_corner_color(int corner, Color color) {
    if (corner >= 0 && corner < 4) corners_[static_cast<std::size_t>(corner)] = color;
}

Color Quad::corner_color(int corner) const {
    return (corner >= 0 && corner < 4) ? corners_[static_cast<std::size_t>(corner)] : colors::white;
}

DisplayObject* Quad::hit_test(Point local) {
    // alpha is not checked here, so a quad with alpha 0 still takes touches even though
    // Painter::draw_object skips drawing it.
    if (!visible || !touchable) return nullptr;
    return local_bounds().contains(local.x, local.y) ? this : nullptr;
}

void Quad::render(Painter& painter, const Matrix& to_screen, double alpha) {
    painter.draw_quad(nullptr, {0, 0, w_, h_}, to_screen, corners_, alpha);
}

}  // namespace kolvex::platform
