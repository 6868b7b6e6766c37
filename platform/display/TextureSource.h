#pragma once
// The pixels behind one or more textures: an ARGB8888 SDL_Surface kept on the CPU, so the software
// renderer, render textures and the hue filter can all read it. Renderers upload it to their own
// SDL_Texture and upload again when version() changes. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace kolvex::platform {

class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    // Takes ownership of the surface and converts it to ARGB8888; null gives null.
    static std::shared_ptr<TextureSource> from_surface(SDL_Surface* surface);
    // Loads a PNG (or anything SDL2_image reads); logs and gives null when it cannot.
    static std::shared_ptr<TextureSource> load(const std::string& path);
    // Decodes a picture file held in memory (a downloaded JPEG or PNG); logs and gives null when
    // it cannot.
    static std::shared_ptr<TextureSource> decode(const std::string& bytes);
    // A fully transparent surface of the given size (at least 1 x 1).
    static std::shared_ptr<TextureSource> blank(int width, int height);

    ~TextureSource();
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const;
    int height() const;
    SDL_Surface* surface() const { return surface_; }

    // Process-unique, never reused: the key of renderer caches.
    std::uint64_t id() const { return id_; }
    // Bumped by whoever changes the pixels (render textures) so uploads are refreshed.
    std::uint32_t version() const { return version_; }
    void touch();

private:
    explicit TextureSource(SDL_Surface* surface);
    SDL_Surface* surface_ = nullptr;
    std::uint64_t id_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace kolvex::platform
