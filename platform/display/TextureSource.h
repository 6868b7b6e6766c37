#pragma once
// The pixels behind one or more textures: ARGB8888, row by row, kept on the CPU, so the raster,
// render textures and the hue filter can all read it. Renderers upload it to their own texture and
// upload again when version() changes. Pictures are decoded by the display backend
// (Display_backend.h); without one, load() and decode() give null.
//
// A picture opened from a file (open(): the atlas pages) knows its size from the file's header
// and is decoded at the first use of its pixels, once, straight into its own buffer. The window's
// painter lets it drop its CPU pixels after the upload (release_pixels(); the file gives them
// again); every other reader of pixels() keeps them (the hue filter, the raster, render
// textures). A file that cannot be decoded is logged once and draws nothing (pixels() is null).
// Main thread of its device only.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace kolvex::platform {

class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    // Loads a PNG (or anything the display backend reads) now; logs and gives null when it cannot.
    static std::shared_ptr<TextureSource> load(const std::string& path);
    // A PNG whose pixels are decoded at their first use; logs and gives null when the file is
    // missing or its header is not a PNG's of a usable size.
    static std::shared_ptr<TextureSource> open(const std::string& path);
    // Decodes a picture file held in memory (a downloaded JPEG or PNG); logs and gives null when
    // it cannot.
    static std::shared_ptr<TextureSource> decode(const std::string& bytes);
    // Fully transparent pixels of the given size (at least 1 x 1).
    static std::shared_ptr<TextureSource> blank(int width, int height);

    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() pixels, row by row (a row is pitch() bytes), decoded now if they are not
    // in memory, and kept; null when they cannot be decoded.
    std::uint32_t* pixels() { return load_pixels(true); }
    const std::uint32_t* pixels() const { return load_pixels(true); }
    // The same for an upload that may release them afterwards: decoding for it keeps nothing.
    const std::uint32_t* pixels_for_upload() const { return load_pixels(false); }
    int pitch() const { return width_ * 4; }
    // Every pixel set to `argb`.
    void fill(std::uint32_t argb);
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
    TextureSource(int width, int height);
    TextureSource(std::string path, int width, int height);
    std::uint32_t* load_pixels(bool keep) const;

    mutable std::mutex mutex_;
    int width_ = 0;
    int height_ = 0;
    // The pixels of one source, made without clearing (the decoder, or fill(), writes every one);
    // a buffer of an atlas page's size asks for huge pages, which it is faulted in with far faster.
    class Pixel_store {
    public:
        bool allocate(std::size_t count);  // false when there is no memory for it
        void clear() { data_.reset(); }
        bool empty() const { return !data_; }
        std::uint32_t* data() const { return data_.get(); }

    private:
        struct Free {
            void operator()(std::uint32_t* p) const;
        };
        std::unique_ptr<std::uint32_t, Free> data_;
    };

    mutable Pixel_store pixels_;  // empty while an opened picture is not decoded
    mutable bool kept_ = false;                  // a reader other than an upload holds the pixels
    mutable bool failed_ = false;                // the file could not be decoded: never tried again
    std::string path_;                           // the file of an opened picture
    std::uint64_t id_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace kolvex::platform
