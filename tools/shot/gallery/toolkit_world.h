#pragma once
// The world the toolkit's gallery scenes draw in: the three asset stores of G_d (the built atlases
// when the asset folder has them, else generated stand-in pictures under the same names), the
// card and skill tables (the embedded ones, else a few sample rows) and the shared effect-text
// fields.
#include "platform/app/Application.h"

namespace kolvex::shot {

// Returns true when the real atlases were loaded.
bool setup_toolkit_world(platform::Application& app);

}  // namespace kolvex::shot
