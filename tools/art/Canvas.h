#pragma once
// A small RGBA drawing surface for the asset generators (premultiplied float colour).
// Shapes are drawn from signed distances, so every edge is antialiased the same way on every run.
// Used by Art_painter (procedural art) and by the text renderer (filters, glyph placement).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace kolvex::art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) components, 0..1
};

// "RRGGBB" or "AARRGGBB"; anything else is opaque magenta so a typo shows at once.
Rgba parse_color(const std::string& hex);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba shade(const Rgba& c, float factor);  // factor > 1 lightens towards white, < 1 darkens

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Premultiplied pixel access; x and y must lie inside.
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    // Composites colour c with coverage `cover` (0..1) over the pixel ("source over").
    void blend(int x, int y, const Rgba& c, float cover);

    // Fills every pixel whose signed distance (negative inside) is below 0.5, with antialiasing;
    // `paint` gives the colour at a pixel centre.
    void fill_sdf(const std::function<float(float, float)>& sdf,
                  const std::function<Rgba(float, float)>& paint);
    void fill_sdf(const std::function<float(float, float)>& sdf, const Rgba& c);

    // Draws `src` with its top-left corner at (x, y), source over, times `alpha`.
    void draw(const Canvas& src, int x, int y, float alpha = 1.0f);
    // Draws `src` scaled to fit the box (x, y, w, h) keeping its aspect ratio, centred (bilinear).
    void draw_fit(const Canvas& src, float x, float y, float w, float h, float alpha = 1.0f);

    // Alpha channel as a mask, and a canvas of one colour shaped by a mask.
    std::vector<float> alpha_mask() const;
    static Canvas from_mask(const std::vector<float>& mask, int w, int h, const Rgba& c);

    // Horizontal flip, tint (multiply RGB), and conversion to 8-bit straight RGBA (row-major).
    Canvas flipped_x() const;
    void multiply(const Rgba& c);
    std::vector<uint8_t> to_rgba8() const;
    static Canvas from_rgba8(const uint8_t* data, int w, int h, int pitch_bytes);
    // A picture SDL rendered or loaded, in any pixel format; the surface is freed. Null gives an
    // empty canvas (a failed render or load).
    static Canvas from_surface(SDL_Surface* surface);

    // Copy of a sub-rectangle (clipped to the canvas).
    Canvas crop(int x, int y, int w, int h) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Box-blurs a mask `passes` times with a box `width` pixels wide (a blur filter's "quality" is its
// number of passes); a width below 2 leaves the mask as it is.
void blur_mask(std::vector<float>& mask, int w, int h, float width, int passes = 3);

// Signed-distance helpers (negative inside).
float sd_round_rect(float x, float y, float cx, float cy, float hw, float hh, float r);
float sd_circle(float x, float y, float cx, float cy, float r);
float sd_polygon(float x, float y, const std::vector<std::pair<float, float>>& pts);
float sd_segment(float x, float y, float ax, float ay, float bx, float by, float half_width);

}  // namespace kolvex::art
