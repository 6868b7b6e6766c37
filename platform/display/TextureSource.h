#pragma once
// The pixels behind one or more textures: an ARGB8888 SDL_Surface kept on the CPU, so the raster,
// render textures and the hue filter can read it. Renderers upload it to their own SDL_Texture
// and upload again when version() changes.
//
// A picture opened from a file (open(): the atlas pages) knows its size from the file's header
// and is decoded at the first use of its pixels, once, straight into the one surface the raster
// reads or the window renderer uploads. The window renderer lets it drop its CPU pixels after the
// upload (release_pixels(); the file gives them again); every other reader of surface() keeps
// them (the hue filter, the raster, render textures). A file that cannot be decoded is logged
// once and draws nothing. Main thread of its device only.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace kolvex::platform {

class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    // Takes ownership of the surface and converts it to ARGB8888 (in place when it is a 32-bit
    // RGBA picture); null gives null.
    static std::shared_ptr<TextureSource> from_surface(SDL_Surface* surface);
    // Loads a PNG (or anything SDL2_image reads) now; logs and gives null when it cannot.
    static std::shared_ptr<TextureSource> load(const std::string& path);
    // A PNG whose pixels are decoded at their first use; logs and gives null when the file is
    // missing or its header is not a PNG's of a usable size.
    static std::shared_ptr<TextureSource> open(const std::string& path);
    // Decodes a picture file held in memory (a downloaded JPEG or PNG); logs and gives null when
    // it cannot.
    static std::shared_ptr<TextureSource> decode(const std::string& bytes);
    // A fully transparent surface of the given size (at least 1 x 1).
    static std::shared_ptr<TextureSource> blank(int width, int height);

    ~TextureSource();
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, decoded now if they are not in memory (and kept); null when they cannot be.
    SDL_Surface* surface() const;
    // The same for an upload that may release them afterwards: decoding for it keeps nothing.
    SDL_Surface* pixels_for_upload() const;
    // Whether the pixels are in memory now.
    bool resident() const;
    // Frees the CPU pixels of a picture opened from a file that no reader keeps; they are decoded
    // again at their next use. Anything else is left as it is.
    void release_pixels();

    // Process-unique, never reused: the key of renderer caches.
    std::uint64_t id() const { return id_; }
    // Bumped by whoever changes the pixels (render textures) so uploads are refreshed.
    std::uint32_t version() const { return version_; }
    void touch();

private:
    TextureSource(SDL_Surface* surface, SDL_Surface* owner);
    TextureSource(std::string path, int width, int height);
    SDL_Surface* pixels(bool keep) const;
    void free_pixels() const;

    mutable std::mutex mutex_;
    mutable SDL_Surface* surface_ = nullptr;  // ARGB8888
    mutable SDL_Surface* owner_ = nullptr;    // the surface owning surface_'s pixels, when not itself
    mutable bool kept_ = false;               // a reader other than an upload holds the pixels
    mutable bool failed_ = false;             // the file could not be decoded: never tried again
    std::string path_;                        // the file of an opened picture
    int width_ = 0, height_ = 0;
    std::uint64_t id_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace kolvex::platform
