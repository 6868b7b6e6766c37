#pragma once
// The display library's backends: pictures decoded by SDL2_image, render textures drawn by SDL's
// software renderer, text by SDL2_ttf (through the font registry), sound by SDL2_mixer. Programs
// and tests that draw call install_sdl_backends() once at start (the application does so when it
// is built); the helpers move pixels between SDL surfaces and texture sources.
#include <memory>

struct SDL_Surface;

namespace kolvex::platform {

class TextureSource;

// Installs the display backend and the sound opener (idempotent).
void install_sdl_backends();

// The pixels of `surface` (any format) as a texture source; takes the surface and frees it.
// Null (logged) for a null surface or one that cannot be converted.
std::shared_ptr<TextureSource> source_from_surface(SDL_Surface* surface);

// An SDL surface over `source`'s own pixels (no copy): drawing into it changes the source. Free
// it with SDL_FreeSurface before the source goes; the caller touches the source after a change.
struct Surface_free {
    void operator()(SDL_Surface* s) const;
};
using Surface_view = std::unique_ptr<SDL_Surface, Surface_free>;
Surface_view surface_of(TextureSource& source);

}  // namespace kolvex::platform
