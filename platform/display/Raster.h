#pragma once
// The headless renderer's own rasterizer: draws plain or textured triangles into an ARGB8888
// pixel buffer (screenshots, render textures) without a display library. The raster painter
// (Raster_painter.h) hands it every draw.
//
// Sampling is bilinear over premultiplied texels (a transparent texel leaves no dark fringe), or
// by nearest texel when smoothing is off; it never reads outside the texture, and a quad never
// reads outside its own texel box (no bleeding from an atlas neighbour). A quad drawn
// axis-aligned at one texel per pixel is put on the nearest whole pixel and copied texel for
// texel, so unscaled pictures and text stay sharp; other axis-aligned quads take a scaled blit;
// turned and skewed quads, and quads whose corner colours differ, take the general triangle path
// (affine interpolation at pixel centres, half-open edges: two triangles sharing an edge never
// cover a pixel twice).
// Blending: normal is source over (dst = src * src_a + dst * (1 - src_a) in every channel,
// alpha included); add adds src * src_a to the colour and keeps the destination's alpha.
// Vertex colours and alpha multiply the texels. The target and textures are borrowed ARGB8888
// buffers; one raster per target, used by one thread.
// Scaled and turned draws of a texture that has an id are kept from frame to frame
// (Raster_sample_cache.h): such a texture must change its version whenever its pixels change.
#include <cstddef>
#include <cstdint>

#include "platform/display/Raster_sample_cache.h"

namespace kolvex::platform {

class Raster {
public:
    struct Vertex {
        float x, y;  // target pixels
        float u, v;  // 0..1 in the texture
        std::uint8_t r, g, b, a;
    };
    enum class Blend { normal, add };
    // ARGB8888 pixels, row by row; a row is `pitch` pixels apart (at least `width`).
    // `id` (0: none) and `version` name a texture's pixels for the kept samples.
    struct Pixels {
        std::uint32_t* data = nullptr;
        int width = 0, height = 0;
        std::ptrdiff_t pitch = 0;
        std::uint64_t id = 0;
        std::uint32_t version = 0;
    };

    // `target` must stay alive while the raster draws, and only the raster writes it between a
    // clear and the draws after it; an empty one (or a pitch below its width) draws nothing.
    explicit Raster(Pixels target);

    int width() const { return width_; }
    int height() const { return height_; }

    // Every pixel set to `argb`; starts a frame of the kept samples.
    void clear(std::uint32_t argb);

    // Triangles (every three indices one; `texture` is only read; the quad pattern b, b+1, b+2, b+1, b+3, b+2 is drawn
    // as one quad) of `texture` (null: the vertex colours alone). Indices out of range are
    // skipped.
    void draw(const Pixels* texture, const Vertex* vertices, std::size_t vertex_count, const int* indices,
              std::size_t index_count, bool smoothing, Blend blend);

    // Kept samples (tests and measurements).
    const Raster_sample_cache& sample_cache() const { return cache_; }

private:
    Raster_sample_cache cache_;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::ptrdiff_t pitch_ = 0;  // in pixels
    // Every pixel is uniform_argb_ (since a clear, and only this raster writes the target).
    bool uniform_ = false;
    std::uint32_t uniform_argb_ = 0;
};

}  // namespace kolvex::platform
