#pragma once
// The painter of the headless raster: draws into an ARGB8888 pixel buffer (headless screenshots,
// render textures) with our own raster, reading the texture sources' pixels where they are (a
// picture opened from a file is decoded at its first draw and kept). A source whose pixels cannot
// be had draws nothing.
#include "platform/display/Painter.h"
#include "platform/display/Raster.h"

namespace kolvex::platform {

class Raster_painter : public Painter {
public:
    // `target` is borrowed: it must outlive the painter.
    explicit Raster_painter(Raster::Pixels target) : raster_(target) {}
    // The pixels of `target` (a render texture's source).
    static Raster::Pixels pixels_of(TextureSource& target);

    void draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                        bool smoothing = true, Blend blend = Blend::normal) override;

protected:
    void clear_screen() override;

private:
    Raster raster_;
};

}  // namespace kolvex::platform
