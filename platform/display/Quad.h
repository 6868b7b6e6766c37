#pragma once
// A coloured rectangle (0, 0, width, height), one colour or one per corner (top-left, top-right,
// bottom-left, bottom-right) blended across. Also the usual invisible touch catcher (alpha 0).
#include <array>

#include "platform/display/Color.h"
#include "platform/display/DisplayObject.h"

namespace kolvex::platform {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, Color color = colors::white);

    double quad_width() const { return w_; }
    double quad_height() const { return h_; }
    void set_size(double width, double height);

    void set_color(Color color);  // all four corners
    Color color() const { return corners_[0]; }
    // Corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    void set_corner_color(int corner, Color color);
    Color corner_color(int corner) const;
    const std::array<Color, 4>& corner_colors() const { return corners_; }

    Rect local_bounds() const override { return {0, 0, w_, h_}; }
    DisplayObject* hit_test(Point local) override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;

private:
    double w_, h_;
    std::array<Color, 4> corners_;
};

}  // namespace kolvex::platform
