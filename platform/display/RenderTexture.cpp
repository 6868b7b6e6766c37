/*
 * Draws display objects into a texture source's own pixels through the current display backend.
 * Both draw overloads go through with_painter, which touches the source only when the backend
 * reports that it painted; clear fills the pixels directly and touches the source itself.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>
#include <functional>

#include "platform/display/Display_backend.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/HueFilter.h"
#include "platform/display/Painter.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

RenderTexture::RenderTexture(int width, int height) : source_(TextureSource::blank(width, height)) {
    texture_ = Texture::from_source(source_);
}

RenderTexture::~RenderTexture() = default;

int RenderTexture::width() const { return source_ ? source_->width() : 0; }
int RenderTexture::height() const { return source_ ? source_->height() : 0; }

namespace {
void with_painter(TextureSource& source, const std::function<void(Painter&)>& fn) {
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::error("render texture", "no display backend: nothing drawn");
        return;
    }
    if (backend->paint_into(source, fn)) source.touch();
}
}  // namespace

void RenderTexture::draw(DisplayObject& object) {
    if (!source_) return;
    with_painter(*source_, [&](Painter& p) { p.draw_object(object, Matrix{}, 1.0); });
}

void RenderTexture::draw(DisplayObject& object, const Matrix& matrix, double alpha) {
    if (!source_ || !object.visible) return;
    with_painter(*source_, [&](Painter& p) {
        // render is called directly here, not through draw_object, so the object's visibility,
        // alpha and hue filter are applied by hand. An alpha of 0.5 on an object at 0.5 draws at
        // 0.25.
        const double a = std::clamp(alpha * object.alpha, 0.0, 1.0);
        if (a <= 0) return;
        const bool filtered = object.filter && object.filter->hue != 0;
        if (filtered) p.push_hue(object.filter->degrees());
        object.render(p, matrix, a);
        if (filtered) p.pop_hue();
    });
}

void RenderTexture::clear(Color color, double alpha) {
    if (!source_) return;
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The mask below keeps the
    // colour out of the alpha byte.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    source_->fill((a << 24) | (color & 0xFFFFFF));
    source_->touch();
}

}  // namespace kolvex::platform
