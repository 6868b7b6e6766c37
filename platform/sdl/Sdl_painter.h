#pragma once
// The painter of the window's SDL_Renderer (GPU where present). Triangles go to
// SDL_RenderGeometry. It keeps the renderer's copies of texture sources, uploads them again when
// a source changes, frees copies of sources that are gone (sweep), and lets a source drop its CPU
// pixels once they are uploaded (a page's file gives them again).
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
