#pragma once
// The game's entry into a ready application: builds the root scene and installs the game's
// handlers. The program, the screenshot driver and the start-up tests call it; the platform layer
// knows nothing of it.
namespace kolvex {
namespace platform {
class Application;
}

// Starts one game session on this thread in `app` (a second call replaces the first).
void start_game(platform::Application& app);
// Ends the session start_game began on this thread: joins the worker and lets the services go.
// The program calls it before its application goes away.
void stop_game();

}  // namespace kolvex
