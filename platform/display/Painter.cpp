/*
 * Walks down from a root object, combining matrices, opacity and hue, and turns boxes into two
 * triangles for draw_triangles. draw_object works out an object's screen matrix and opacity, then
 * calls its render, which can come back through draw_quad or draw_triangles. The hue stack is
 * shared state whose top is the total turn in force, so a push needs its pop once the object is
 * drawn.
 */
#include "platform/display/Painter.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "platform/display/HueFilter.h"

namespace kolvex::platform {

void Painter::render_tree(DisplayObject& root, const Matrix& to_screen, bool clear) {
    draw_calls_ = 0;
    if (clear) clear_screen();
    hue_stack_.clear();
    draw_object(root, to_screen, 1.0);
}

void Painter::draw_object(DisplayObject& object, const Matrix& parent_to_screen, double parent_alpha) {
    if (!object.visible || object.alpha <= 0) return;
    const double a = parent_alpha * std::min(1.0, object.alpha);
    if (a <= 0) return;
    const Matrix m = parent_to_screen * object.transformation_matrix();
    const bool filtered = object.filter && object.filter->hue != 0;
    // Pushes the sum, not the object's own turn, since hue() reads the top entry alone: 30 degrees
    // inside a parent turned by 40 pushes 70.
    if (filtered) push_hue(hue() + object.filter->degrees());
    object.render(*this, m, a);
    if (filtered) pop_hue();
}

void Painter::push_hue(double degrees) { hue_stack_.push_back(degrees); }

void Painter::pop_hue() {
    if (!hue_stack_.empty()) hue_stack_.pop_back();
}

Color Painter::filter_color(Color c) const {
    const double h = hue();
    return h == 0 ? c : HueFilter::rotate(c, h);
}

void Painter::draw_quad(const Texture* texture, const Rect& local, const Matrix& m, const std::array<Color, 4>& colors,
                        double alpha, bool smoothing, Blend blend) {
    TextureSource* src = nullptr;
    TexturePtr rotated;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        if (!texture->source()) return;
        // The turned copy replaces texture before the region is read, since source and region must
        // come from the same texture; rotated keeps the copy alive until the draw.
        if (hue() != 0) {
            rotated = texture->hue_rotated(hue());
            if (rotated) texture = rotated.get();
        }
        src = texture->source().get();
        const double sw = src->width(), sh = src->height();
        const Rect& r = texture->region();
        u0 = static_cast<float>(r.x / sw);
        v0 = static_cast<float>(r.y / sh);
        u1 = static_cast<float>(r.right() / sw);
        v1 = static_cast<float>(r.bottom() / sh);
    }
    const double xs[4] = {local.x, local.right(), local.x, local.right()};
    const double ys[4] = {local.y, local.y, local.bottom(), local.bottom()};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    const auto a8 = static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    std::vector<Vertex> verts;
    verts.reserve(4);
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = m.apply(xs[i], ys[i]);
        // A picture's hue turn is made in its copy above, so the filter here applies to plain
        // colours and leaves a picture's tint alone.
        const Color c = texture ? colors[i] : filter_color(colors[i]);
        verts.push_back({static_cast<float>(p.x), static_cast<float>(p.y), us[i], vs[i], red_of(c), green_of(c),
                         blue_of(c), a8});
    }
    static const std::vector<int> indices{0, 1, 2, 1, 3, 2};
    draw_triangles(src, verts, indices, smoothing, blend);
}

}  // namespace kolvex::platform
