#include "platform/display/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace kolvex::platform {

Texture::Texture(std::shared_ptr<TextureSource> source, Rect region, std::optional<Rect> frame)
    : source_(std::move(source)), region_(region), frame_(frame) {}

TexturePtr Texture::from_source(std::shared_ptr<TextureSource> source) {
    if (!source) return nullptr;
    const Rect all{0, 0, static_cast<double>(source->width()), static_cast<double>(source->height())};
    return std::make_shared<Texture>(std::move(source), all);
}

TexturePtr Texture::from_file(const std::string& path) { return from_source(TextureSource::load(path)); }

TexturePtr Texture::solid(int width, int height, Color color, double alpha) {
    auto src = TextureSource::blank(width, height);
    if (!src) return nullptr;
    const auto a = static_cast<Uint32>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    SDL_FillRect(src->surface(), nullptr, (a << 24) | (color & 0xFFFFFF));
    return from_source(std::move(src));
}

double Texture::width() const { return frame_ ? frame_->width : region_.width; }
double Texture::height() const { return frame_ ? frame_->height : region_.height; }

Rect Texture::draw_rect() const {
    if (!frame_) return {0, 0, region_.width, region_.height};
    return {-frame_->x, -frame_->y, region_.width, region_.height};
}

}  // namespace kolvex::platform
