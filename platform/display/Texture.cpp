#include "platform/display/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/HueFilter.h"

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

TexturePtr Texture::hue_rotated(double degrees) const {
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0) turned += 360.0;
    const int key = static_cast<int>(std::lround(turned * 10.0)) % 3600;
    if (key == 0 || !source_ || !source_->surface()) return nullptr;
    std::lock_guard lock(hue_mutex_);
    if (auto it = hue_cache_.find(key); it != hue_cache_.end() && it->second.first == source_->version())
        return it->second.second;
    const int w = std::max(1, static_cast<int>(std::lround(region_.width)));
    const int h = std::max(1, static_cast<int>(std::lround(region_.height)));
    auto copy = TextureSource::blank(w, h);
    if (!copy) return nullptr;
    SDL_Rect from{static_cast<int>(std::lround(region_.x)), static_cast<int>(std::lround(region_.y)), w, h};
    SDL_SetSurfaceBlendMode(source_->surface(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source_->surface(), &from, copy->surface(), nullptr);
    SDL_SetSurfaceBlendMode(source_->surface(), SDL_BLENDMODE_BLEND);
    HueFilter::rotate_pixels(copy->surface(), key / 10.0);
    auto rotated = std::make_shared<Texture>(copy, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)}, frame_);
    hue_cache_[key] = {source_->version(), rotated};
    return rotated;
}

}  // namespace kolvex::platform
