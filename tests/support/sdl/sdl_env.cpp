// Test programs that draw (text, pictures, render textures, screenshots) use the display
// library's backends from the start, as the game does once its application exists.
#include "platform/sdl/Sdl_backend.h"

namespace {
struct SdlBackends {
    SdlBackends() { kolvex::platform::install_sdl_backends(); }
} const sdl_backends;
}  // namespace
