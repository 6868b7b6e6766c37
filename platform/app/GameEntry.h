#pragma once
// The game's entry into a ready application: builds the root scene and installs the game's
// handlers. The game library defines it; the screenshot driver and the program call it. Until
// the game defines it, a weak default in the platform library only logs "no game entry".
namespace kolvex {
namespace platform {
class Application;
}

void start_game(platform::Application& app);

}  // namespace kolvex
