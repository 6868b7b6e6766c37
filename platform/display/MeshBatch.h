#pragma once
// Many pictures and rectangles drawn together: each add copies the object's look (texture,
// corners, colours, opacity) with its transform into the batch, so later changes to the source
// object do not show. Runs of one texture source go to the screen in one draw. Used for digit
// strips, glyph lines, window panels and card faces.
#include <array>
#include <vector>

#include "platform/display/Color.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class Image;
class Quad;

class MeshBatch : public DisplayObject {
public:
    struct Vertex {
        double x = 0, y = 0;  // batch coordinates
        double u = 0, v = 0;  // 0..1 within the texture source
        Color color = colors::white;
        double alpha = 1;
    };
    struct Entry {
        TexturePtr texture;   // null: a plain coloured rectangle
        std::array<Vertex, 4> corners;  // top-left, top-right, bottom-left, bottom-right
        bool smoothing = true;
    };

    MeshBatch() = default;

    // Copies an image placed by its own transform (or by `matrix` instead when given).
    void add_image(const Image& image);
    void add_image(const Image& image, const Matrix& matrix, double alpha = 1.0);
    void add_quad(const Quad& quad);
    void add_quad(const Quad& quad, const Matrix& matrix, double alpha = 1.0);
    // A texture at (x, y) with its top-left corner there, optionally scaled and tinted.
    void add_texture(const TexturePtr& texture, double px, double py, double scale = 1.0,
                     Color tint = colors::white, double alpha = 1.0);
    void clear();

    int num_entries() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Batches marked batchable may be merged by callers that care; kept for the views.
    bool batchable = false;

    Rect local_bounds() const override;
    DisplayObject* hit_test(Point local) override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;

private:
    void push(const TexturePtr& texture, const Rect& box, const Matrix& m, Color tint, double alpha,
              bool smoothing, const std::array<Color, 4>* corner_colors);
    std::vector<Entry> entries_;
};

}  // namespace kolvex::platform
