#include "platform/display/TextureSource.h"

#include <algorithm>
#include <atomic>

#include "platform/display/Display_backend.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
std::uint64_t next_source_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

TextureSource::TextureSource(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      id_(next_source_id()) {}

std::shared_ptr<TextureSource> TextureSource::load(const std::string& path) {
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::error("texture", "cannot load " + path + ": no display backend");
        return nullptr;
    }
    return backend->load_picture(path);
}

std::shared_ptr<TextureSource> TextureSource::decode(const std::string& bytes) {
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::warning("texture: cannot decode a picture of " + std::to_string(bytes.size()) + " bytes: no display backend");
        return nullptr;
    }
    return backend->decode_picture(bytes);
}

std::shared_ptr<TextureSource> TextureSource::blank(int width, int height) {
    return std::shared_ptr<TextureSource>(new TextureSource(width, height));
}

void TextureSource::fill(std::uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

void TextureSource::touch() { ++version_; }

}  // namespace kolvex::platform
