#include "platform/display/Painter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/HueFilter.h"

namespace kolvex::platform {

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::Painter(SDL_Surface* target) : raster_(std::make_unique<Raster>(target)) {}

Painter::~Painter() {
    for (auto& [id, c] : cache_)
        if (c.texture) SDL_DestroyTexture(c.texture);
}

void Painter::render_tree(DisplayObject& root, const Matrix& to_screen, bool clear) {
    draw_calls_ = 0;
    if (clear && raster_) {
        raster_->clear(0xFF000000u);
    } else if (clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    hue_stack_.clear();
    draw_object(root, to_screen, 1.0);
}

void Painter::draw_object(DisplayObject& object, const Matrix& parent_to_screen, double parent_alpha) {
    if (!object.visible || object.alpha <= 0) return;
    const double a = parent_alpha * std::min(1.0, object.alpha);
    if (a <= 0) return;
    const Matrix m = parent_to_screen * object.transformation_matrix();
    const bool filtered = object.filter && object.filter->hue != 0;
    if (filtered) push_hue(hue() + object.filter->degrees());
    object.render(*this, m, a);
    if (filtered) pop_hue();
}

void Painter::push_hue(double degrees) { hue_stack_.push_back(degrees); }

void Painter::pop_hue() {
    if (!hue_stack_.empty()) hue_stack_.pop_back();
}

Color Painter::filter_color(Color c) const {
    const double h = hue();
    return h == 0 ? c : HueFilter::rotate(c, h);
}

SDL_Texture* Painter::upload(TextureSource& source) {
    auto it = cache_.find(source.id());
    if (it != cache_.end() && it->second.texture && it->second.version == source.version()) return it->second.texture;
    SDL_Surface* s = source.pixels_for_upload();
    if (!s) return nullptr;
    if (it != cache_.end() && it->second.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
        if (w == s->w && h == s->h) {
            SDL_UpdateTexture(it->second.texture, nullptr, s->pixels, s->pitch);
            it->second.version = source.version();
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!t) {
        Log::error("painter", std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    cache_[source.id()] = Cached{source.weak_from_this(), t, source.version()};
    source.release_pixels();  // the renderer holds them now; a page's file gives them again
    return t;
}

void Painter::draw_quad(const Texture* texture, const Rect& local, const Matrix& m, const std::array<Color, 4>& colors,
                        double alpha, bool smoothing, Blend blend) {
    TextureSource* src = nullptr;
    TexturePtr rotated;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        if (!texture->source()) return;
        if (hue() != 0) {
            rotated = texture->hue_rotated(hue());
            if (rotated) texture = rotated.get();
        }
        src = texture->source().get();
        const double sw = src->width(), sh = src->height();
        const Rect& r = texture->region();
        u0 = static_cast<float>(r.x / sw);
        v0 = static_cast<float>(r.y / sh);
        u1 = static_cast<float>(r.right() / sw);
        v1 = static_cast<float>(r.bottom() / sh);
    }
    const double xs[4] = {local.x, local.right(), local.x, local.right()};
    const double ys[4] = {local.y, local.y, local.bottom(), local.bottom()};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    const auto a8 = static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    std::vector<Vertex> verts;
    verts.reserve(4);
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = m.apply(xs[i], ys[i]);
        const Color c = texture ? colors[i] : filter_color(colors[i]);
        verts.push_back({static_cast<float>(p.x), static_cast<float>(p.y), us[i], vs[i], red_of(c), green_of(c),
                         blue_of(c), a8});
    }
    static const std::vector<int> indices{0, 1, 2, 1, 3, 2};
    draw_triangles(src, verts, indices, smoothing, blend);
}

void Painter::draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                             bool smoothing, Blend blend) {
    if (vertices.empty() || indices.empty()) return;
    if (raster_) {
        SDL_Surface* pixels = source ? source->surface() : nullptr;
        if (source && !pixels) return;
        raster_->draw(pixels, vertices.data(), vertices.size(), indices.data(), indices.size(), smoothing, blend);
        ++draw_calls_;
        return;
    }
    SDL_Texture* tex = nullptr;
    const SDL_BlendMode mode = blend == Blend::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (source) {
        tex = upload(*source);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    std::vector<SDL_Vertex> sv;
    sv.reserve(vertices.size());
    for (const Vertex& v : vertices) sv.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    SDL_RenderGeometry(renderer_, tex, sv.data(), static_cast<int>(sv.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++draw_calls_;
}

void Painter::sweep() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kolvex::platform
