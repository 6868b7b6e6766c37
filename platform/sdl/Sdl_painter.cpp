/*
 * Draws triangles through one SDL renderer and keeps a texture per source, keyed by the source's
 * id. Each textured draw goes through upload, which sends pixels again only when the source's
 * version has changed. sweep removes the textures of expired sources and the destructor removes
 * the rest, so the renderer, which is not owned here, must outlive the painter.
 */
#include "platform/sdl/Sdl_painter.h"

#include <SDL.h>

#include "platform/display/TextureSource.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

Sdl_painter::Sdl_painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Sdl_painter::~Sdl_painter() {
    for (auto& [id, c] : cache_)
        if (c.texture) SDL_DestroyTexture(c.texture);
}

// The cache keeps ownership of the returned texture; null means it could not be created.
SDL_Texture* Sdl_painter::upload(TextureSource& source) {
    auto it = cache_.find(source.id());
    if (it != cache_.end() && it->second.texture && it->second.version == source.version()) return it->second.texture;
    if (it != cache_.end() && it->second.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
        // A texture cannot be resized, so new pixels go into the old one only if the size still
        // matches; otherwise it is replaced.
        if (w == source.width() && h == source.height()) {
            SDL_UpdateTexture(it->second.texture, nullptr, source.pixels(), source.pitch());
            it->second.version = source.version();
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, source.width(),
                                       source.height());
    if (!t) {
        Log::error("painter", std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, source.pixels(), source.pitch());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    cache_[source.id()] = Cached{source.weak_from_this(), t, source.version()};
    return t;
}

void Sdl_painter::draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices, bool smoothing, Blend blend) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = nullptr;
    const SDL_BlendMode mode = blend == Blend::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (source) {
        tex = upload(*source);
        if (!tex) return;
        // Set on every draw, because one cached texture may serve draws with different blend and
        // smoothing choices.
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        // Without a texture, SDL takes the blend mode from the renderer.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    std::vector<SDL_Vertex> sv;
    sv.reserve(vertices.size());
    for (const Vertex& v : vertices) sv.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    SDL_RenderGeometry(renderer_, tex, sv.data(), static_cast<int>(sv.size()), indices.data(),
                       static_cast<int>(indices.size()));
    count_draw();
}

void Sdl_painter::sweep() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the loop advances by itself only when nothing was
            // removed.
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void Sdl_painter::clear_screen() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

}  // namespace kolvex::platform
