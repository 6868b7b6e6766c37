#pragma once
// The two pictures the program entry carries itself: the splash shown on the native layer while
// the title loads (I_ruby) and the brick picture of the iOS-tablet side strips (I_renga). Both are
// drawn here, procedurally, so the entry needs no asset file before the asset stores exist.
#include <SDL.h>

#include <memory>

namespace kolvex {

class MainPictures {
public:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

    static constexpr int kSplashWidth = 480;
    static constexpr int kSplashHeight = 800;

    // A dark gradient with a cut ruby and the game's name (when the font is installed). RGBA32.
    static Surface I_ruby();
    // Rows of bricks, `width` by `height` pixels. RGBA32.
    static Surface I_renga(int width, int height);
};

}  // namespace kolvex
