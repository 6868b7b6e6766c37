/*
 * Wraps a region of a pixel source as a drawable texture and works out its laid-out size and
 * placement from frame and density. The factories build on from_source(), which covers the whole
 * source. hue_rotated() copies the region to a new source, recolours it and caches the result
 * under a mutex, which is why a const texture can be asked from several threads.
 */
#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/HueFilter.h"

namespace kolvex::platform {

namespace {
// The pixels of `from` starting at (x, y) into `to` at its top-left, as many as fit both (pixels
// outside `from` leave `to` as it is); copied as they are, not blended.
void copy_pixels(const TextureSource& from, int x, int y, TextureSource& to) {
    // A negative x or y shifts the target instead: with x = -2 and a target 10 wide, at most 8
    // pixels go from source column 0 to target column 2.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int w = std::min(from.width() - x0, to.width() - (x0 - x));
    const int h = std::min(from.height() - y0, to.height() - (y0 - y));
    if (w <= 0 || h <= 0) return;
    const std::uint32_t* from_px = from.pixels();
    std::uint32_t* to_px = to.pixels();
    if (!from_px || !to_px) return;  // a picture that cannot be decoded gives nothing
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* src = from_px + static_cast<std::size_t>(y0 + row) * static_cast<std::size_t>(from.width()) + x0;
        std::uint32_t* dst = to_px + static_cast<std::size_t>(y0 - y + row) * static_cast<std::size_t>(to.width()) + (x0 - x);
        std::copy(src, src + w, dst);
    }
}
}  // namespace

// A zero, negative or non-finite density becomes 1, so the size methods can divide by it freely.
Texture::Texture(std::shared_ptr<TextureSource> source, Rect region, std::optional<Rect> frame, double density)
    : source_(std::move(source)), region_(region), frame_(frame),
      density_(std::isfinite(density) && density > 0 ? density : 1) {}

TexturePtr Texture::from_source(std::shared_ptr<TextureSource> source) {
    if (!source) return nullptr;
    // The size is read before the source is moved into the texture.
    const Rect all{0, 0, static_cast<double>(source->width()), static_cast<double>(source->height())};
    return std::make_shared<Texture>(std::move(source), all);
}

TexturePtr Texture::from_file(const std::string& path) { return from_source(TextureSource::load(path)); }

TexturePtr Texture::solid(int width, int height, Color color, double alpha) {
    auto src = TextureSource::blank(width, height);
    if (!src) return nullptr;
    // Adding 0.5 rounds to the nearest step: alpha 0.5 gives 128.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    src->fill((a << 24) | (color & 0xFFFFFF));
    return from_source(std::move(src));
}

double Texture::width() const { return (frame_ ? frame_->width : region_.width) / density_; }
double Texture::height() const { return (frame_ ? frame_->height : region_.height) / density_; }

Rect Texture::draw_rect() const {
    const double k = 1 / density_;
    if (!frame_) return {0, 0, region_.width * k, region_.height * k};
    // Frame offsets are stored negated, so a frame x of -3 puts the region 3 source pixels right
    // of the box edge, or 2 layout units at density 1.5.
    return {-frame_->x * k, -frame_->y * k, region_.width * k, region_.height * k};
}

TexturePtr Texture::hue_rotated(double degrees) const {
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0) turned += 360.0;
    // The key is in tenths of a degree: -30 becomes 330 and key 3300. An angle of 359.97 rounds to
    // 3600, which the modulo turns into 0, no turn.
    const int key = static_cast<int>(std::lround(turned * 10.0)) % 3600;
    if (key == 0 || !source_) return nullptr;
    // Held until the copy is stored, so a second thread asking for the same angle waits and then
    // finds it in the cache.
    std::lock_guard lock(hue_mutex_);
    // A copy made from an older source version does not count; it is made again and replaces the
    // old entry.
    if (auto it = hue_cache_.find(key); it != hue_cache_.end() && it->second.first == source_->version())
        return it->second.second;
    const int w = std::max(1, static_cast<int>(std::lround(region_.width)));
    const int h = std::max(1, static_cast<int>(std::lround(region_.height)));
    auto copy = TextureSource::blank(w, h);
    if (!copy) return nullptr;
    copy_pixels(*source_, static_cast<int>(std::lround(region_.x)), static_cast<int>(std::lround(region_.y)), *copy);
    // Turns by the rounded key, not by the caller's exact angle, so the cached copy is the same
    // whoever asked first.
    HueFilter::rotate_pixels(*copy, key / 10.0);
    auto rotated =
        std::make_shared<Texture>(copy, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)}, frame_, density_);
    hue_cache_[key] = {source_->version(), rotated};
    return rotated;
}

}  // namespace kolvex::platform
