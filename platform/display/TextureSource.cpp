#include "platform/display/TextureSource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
std::uint64_t next_source_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

TextureSource::TextureSource(SDL_Surface* surface) : surface_(surface), id_(next_source_id()) {}

TextureSource::~TextureSource() {
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<TextureSource> TextureSource::from_surface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::error("texture", std::string("cannot convert a picture: ") + SDL_GetError());
            return nullptr;
        }
    }
    return std::shared_ptr<TextureSource>(new TextureSource(converted));
}

std::shared_ptr<TextureSource> TextureSource::load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::error("texture", "cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return from_surface(s);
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
    return std::shared_ptr<TextureSource>(new TextureSource(s));
}

int TextureSource::width() const { return surface_ ? surface_->w : 0; }
int TextureSource::height() const { return surface_ ? surface_->h : 0; }

void TextureSource::touch() { ++version_; }

}  // namespace kolvex::platform
