#include "platform/app/GameEntry.h"

#include "platform/log/Log.h"

namespace kolvex {

// Stands in until the game library defines the real entry (a strong definition wins at link).
__attribute__((weak)) void start_game(platform::Application&) { platform::Log::warning("game", "no game entry"); }

}  // namespace kolvex
