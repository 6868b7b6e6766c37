#pragma once
// The pixels behind one or more textures: ARGB8888, row by row, kept on the CPU, so the software
// renderer, render textures and the hue filter can all read it. Renderers upload it to their own
// texture and upload again when version() changes. Pictures are decoded by the display backend
// (Display_backend.h); without one, load() and decode() give null. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kolvex::platform {

class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    // Loads a PNG (or anything the display backend reads); logs and gives null when it cannot.
    static std::shared_ptr<TextureSource> load(const std::string& path);
    // Decodes a picture file held in memory (a downloaded JPEG or PNG); logs and gives null when
    // it cannot.
    static std::shared_ptr<TextureSource> decode(const std::string& bytes);
    // Fully transparent pixels of the given size (at least 1 x 1).
    static std::shared_ptr<TextureSource> blank(int width, int height);

    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() pixels, row by row; a row is pitch() bytes.
    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    int pitch() const { return width_ * 4; }
    // Every pixel set to `argb`.
    void fill(std::uint32_t argb);

    // Process-unique, never reused: the key of renderer caches.
    std::uint64_t id() const { return id_; }
    // Bumped by whoever changes the pixels (render textures) so uploads are refreshed.
    std::uint32_t version() const { return version_; }
    void touch();

private:
    TextureSource(int width, int height);
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t id_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace kolvex::platform
