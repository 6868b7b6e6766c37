/*
 * Hands a painter's triangles and clears to the raster, wrapping a texture source's pixels in a
 * borrowed view first.
 */
#include "platform/display/Raster_painter.h"

#include "platform/display/TextureSource.h"

namespace kolvex::platform {

Raster::Pixels Raster_painter::pixels_of(TextureSource& target) {
    // Rows are packed, so the width doubles as the pitch; id and version let the raster tell
    // whether samples it kept still match these pixels.
    return {target.pixels(), target.width(), target.height(), target.width(), target.id(), target.version()};
}

void Raster_painter::draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices,
                                    const std::vector<int>& indices, bool smoothing, Blend blend) {
    if (vertices.empty() || indices.empty()) return;
    Raster::Pixels texture;
    if (source) {
        texture = pixels_of(*source);
        if (!texture.data) return;
    }
    raster_.draw(source ? &texture : nullptr, vertices.data(), vertices.size(), indices.data(), indices.size(),
                 smoothing, blend);
    count_draw();
}

void Raster_painter::clear_screen() { raster_.clear(0xFF000000u); }

}  // namespace kolvex::platform
