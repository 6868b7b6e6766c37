#pragma once
// The painter of one SDL_Renderer: the window's (GPU where present) or a software renderer on a
// surface (headless screenshots, render textures; byte-identical output). Triangles go to
// SDL_RenderGeometry. It keeps the renderer's copies of texture sources, uploads them again when
// a source changes, and frees copies of sources that are gone (sweep).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/display/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace kolvex::platform {

class Sdl_painter : public Painter {
public:
    explicit Sdl_painter(SDL_Renderer* renderer);
    ~Sdl_painter() override;

    SDL_Renderer* renderer() const { return renderer_; }

    void draw_triangles(TextureSource* source, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                        bool smoothing = true, Blend blend = Blend::normal) override;
    void sweep() override;

protected:
    void clear_screen() override;

private:
    SDL_Texture* upload(TextureSource& source);
    struct Cached {
        std::weak_ptr<TextureSource> source;
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Cached> cache_;
};

}  // namespace kolvex::platform
