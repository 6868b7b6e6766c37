#pragma once
// A picture: a texture (an atlas region or a generated one) drawn in the box
// (0, 0, texture width, texture height), tinted by `color`. A null texture draws nothing and has
// no size. Also carries the few fields the game's views keep on their pictures.
#include "platform/display/Color.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class Image : public DisplayObject {
public:
    explicit Image(TexturePtr texture = nullptr);

    const TexturePtr& texture() const { return texture_; }
    // Changes the picture; the size follows the new texture (scale is kept).
    void set_texture(TexturePtr texture);
    // Multiplies every pixel (0xFFFFFF: untinted).
    Color color = colors::white;
    // Bilinear filtering when scaled; off for crisp enlarged art.
    bool smoothing = true;

    // Puts the pivot at the centre of the picture, so the position is the centre.
    void set_center();
    // One-call placement: position and, when given, a uniform scale.
    void setting(double px, double py);
    void setting(double px, double py, double scale);

    // Game-facing fields, kept for the views that read them; the image itself ignores them.
    double default_scale = 1.0;
    bool effect = false;
    int player = 0;
    int num = 0;

    Rect local_bounds() const override;
    DisplayObject* hit_test(Point local) override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;

protected:
    TexturePtr texture_;
};

}  // namespace kolvex::platform
