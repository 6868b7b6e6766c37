#pragma once
// Draws display trees either through an SDL_Renderer (the window's, GPU where present) or with our
// own raster straight into an ARGB8888 surface (headless screenshots, render textures: the same
// output on every machine). Every shape becomes triangles. With a renderer it keeps the
// renderer's copies of texture sources, uploads them again when a source changes, frees copies of
// sources that are gone, and lets a source drop its CPU pixels once they are uploaded (the file
// can give them again); the raster reads the sources' pixels where they are.
// The application, render textures and display objects' render() use it; scenes never do.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/Color.h"
#include "platform/display/Matrix.h"
#include "platform/display/Raster.h"
#include "platform/display/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace kolvex::platform {

class DisplayObject;

class Painter {
public:
    using Vertex = Raster::Vertex;  // screen pixels, 0..1 in the texture source, colour and alpha
    using Blend = Raster::Blend;

    explicit Painter(SDL_Renderer* renderer);
    // Draws with the raster into `target` (ARGB8888, borrowed: it must outlive the painter).
    explicit Painter(SDL_Surface* target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Null for a raster painter.
    SDL_Renderer* renderer() const { return renderer_; }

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
    void draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                        bool smoothing = true, Blend blend = Blend::normal);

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
    void sweep();
    int draw_calls() const { return draw_calls_; }

private:
    SDL_Texture* upload(TextureSource& source);
    struct Cached {
        std::weak_ptr<TextureSource> source;
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Raster> raster_;
    std::unordered_map<std::uint64_t, Cached> cache_;
    std::vector<double> hue_stack_;
    int draw_calls_ = 0;
    double content_scale_ = 1.0;
};

}  // namespace kolvex::platform
