#include "platform/display/TextureSource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

std::uint64_t next_source_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr int max_side = 16384;

// The converted picture and the surface that owns its pixels (null: the picture owns them).
struct Converted {
    SDL_Surface* surface = nullptr;
    SDL_Surface* owner = nullptr;
};

void swap_red_and_blue(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
}

// ARGB8888 out of any surface. A 32-bit RGBA picture (what PNGs decode to) has its red and blue
// swapped in place and is viewed as ARGB8888, so a page never needs a second buffer.
Converted to_argb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return {surface, nullptr};
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface) && surface->pitch % 4 == 0) {
        swap_red_and_blue(surface);
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                               surface->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (view) return {view, surface};
        swap_red_and_blue(surface);  // no view: back as it was, and converted below
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) Log::error("texture", std::string("cannot convert a picture: ") + SDL_GetError());
    return {converted, nullptr};
}

// The size a PNG's header gives; false when the file is no PNG or the size is not usable.
bool png_size(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) return false;
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
               std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > max_side || h > max_side) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

TextureSource::TextureSource(SDL_Surface* surface, SDL_Surface* owner)
    : surface_(surface), owner_(owner), kept_(true), width_(surface->w), height_(surface->h), id_(next_source_id()) {}

TextureSource::TextureSource(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height), id_(next_source_id()) {}

TextureSource::~TextureSource() { free_pixels(); }

void TextureSource::free_pixels() const {
    if (surface_) SDL_FreeSurface(surface_);
    if (owner_) SDL_FreeSurface(owner_);
    surface_ = nullptr;
    owner_ = nullptr;
}

std::shared_ptr<TextureSource> TextureSource::from_surface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    const Converted c = to_argb(surface);
    if (!c.surface) return nullptr;
    return std::shared_ptr<TextureSource>(new TextureSource(c.surface, c.owner));
}

std::shared_ptr<TextureSource> TextureSource::load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::error("texture", "cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return from_surface(s);
}

std::shared_ptr<TextureSource> TextureSource::open(const std::string& path) {
    int w = 0, h = 0;
    if (!png_size(path, w, h)) {
        Log::error("texture", "cannot load " + path + ": not a PNG of a usable size");
        return nullptr;
    }
    return std::shared_ptr<TextureSource>(new TextureSource(path, w, h));
}

std::shared_ptr<TextureSource> TextureSource::decode(const std::string& bytes) {
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::warning("texture: cannot decode a picture of " + std::to_string(bytes.size()) + " bytes");
        return nullptr;
    }
    return from_surface(s);
}

std::shared_ptr<TextureSource> TextureSource::blank(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::error("texture", std::string("cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    return std::shared_ptr<TextureSource>(new TextureSource(s, nullptr));
}

SDL_Surface* TextureSource::pixels(bool keep) const {
    std::lock_guard lock(mutex_);
    if (keep) kept_ = true;
    if (surface_ || failed_ || path_.empty()) return surface_;
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    if (!loaded) {
        failed_ = true;
        Log::error("texture", "cannot decode " + path_ + ": " + IMG_GetError());
        return nullptr;
    }
    const Converted c = to_argb(loaded);
    if (c.surface && (c.surface->w != width_ || c.surface->h != height_)) {
        Log::error("texture", path_ + " decodes to another size than its header gives; not shown");
        if (c.surface) SDL_FreeSurface(c.surface);
        if (c.owner) SDL_FreeSurface(c.owner);
        failed_ = true;
        return nullptr;
    }
    failed_ = !c.surface;
    surface_ = c.surface;
    owner_ = c.owner;
    return surface_;
}

SDL_Surface* TextureSource::surface() const { return pixels(true); }
SDL_Surface* TextureSource::pixels_for_upload() const { return pixels(false); }

bool TextureSource::resident() const {
    std::lock_guard lock(mutex_);
    return surface_ != nullptr;
}

void TextureSource::release_pixels() {
    std::lock_guard lock(mutex_);
    if (path_.empty() || kept_) return;
    free_pixels();
}

void TextureSource::touch() { ++version_; }

}  // namespace kolvex::platform
