#pragma once
// Draws display trees: every shape becomes triangles of one texture source (or none) handed to
// the renderer below. This part walks the tree, keeps the hue in force and builds the triangles;
// the display library's painter (platform/sdl/Sdl_painter.h) draws them and keeps the
// renderer's copies of texture sources. The application, render textures and display objects'
// render() use it; scenes never do.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Color.h"
#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class DisplayObject;

class Painter {
public:
    struct Vertex {
        float x, y;          // screen pixels
        float u, v;          // 0..1 in the texture source
        std::uint8_t r, g, b, a;
    };
    enum class Blend { normal, add };

    Painter() = default;
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to black, draws `root` with `to_screen` (stage to screen pixels).
    void render_tree(DisplayObject& root, const Matrix& to_screen, bool clear = true);

    // Draws one object placed in a parent whose coordinates map to the screen by
    // `parent_to_screen`: skips it when invisible or transparent, applies its hue filter.
    void draw_object(DisplayObject& object, const Matrix& parent_to_screen, double parent_alpha);

    // A texture (or, null, a plain colour) in the box `local` transformed by `m`; corner colours
    // top-left, top-right, bottom-left, bottom-right; alpha 0..1.
    void draw_quad(const Texture* texture, const Rect& local, const Matrix& m, const std::array<Color, 4>& colors,
                   double alpha, bool smoothing = true, Blend blend = Blend::normal);
    // Triangles (every three indices one triangle) of one texture source (null: untextured).
    virtual void draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices, bool smoothing = true,
                                Blend blend = Blend::normal) = 0;

    // The hue turn in force (a filtered object pushes its own on top of its parent's).
    void push_hue(double degrees);
    void pop_hue();
    double hue() const { return hue_stack_.empty() ? 0.0 : hue_stack_.back(); }
    Color filter_color(Color c) const;

    // Screen pixels per stage pixel (the window's fit scale; 1 offscreen). Text fields render
    // their glyphs at this resolution so they stay sharp in large windows.
    void set_content_scale(double scale) { content_scale_ = scale > 0 ? scale : 1.0; }
    double content_scale() const { return content_scale_; }

    // Frees copies of sources that no longer exist (the application calls it once a frame).
    virtual void sweep() {}
    int draw_calls() const { return draw_calls_; }

protected:
    // Fills the whole screen with opaque black.
    virtual void clear_screen() = 0;
    // Counts one batch of triangles drawn.
    void count_draw() { ++draw_calls_; }

private:
    std::vector<double> hue_stack_;
    int draw_calls_ = 0;
    double content_scale_ = 1.0;
};

}  // namespace kolvex::platform
