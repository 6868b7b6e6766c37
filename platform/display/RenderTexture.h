#pragma once
// A texture you draw display objects into (a loading background, a snapshot of a board). Images
// showing texture() see every later draw. Drawing goes through our raster (Raster_painter) onto the
// texture's pixels, so it works the same with a window or headless.
#include <memory>

#include "platform/display/Color.h"
#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class DisplayObject;

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    TexturePtr texture() const { return texture_; }
    int width() const;
    int height() const;

    // Draws the object with its own transform (its position is where it lands in the texture).
    void draw(DisplayObject& object);
    // Draws it with `matrix` instead of its own transform, at an extra opacity.
    void draw(DisplayObject& object, const Matrix& matrix, double alpha = 1.0);
    // Fills the whole texture (transparent black by default).
    void clear(Color color = colors::black, double alpha = 0.0);

private:
    std::shared_ptr<TextureSource> source_;
    TexturePtr texture_;
};

}  // namespace kolvex::platform
