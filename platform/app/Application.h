#pragma once
// The application: the stage, the animation clock, the window (or none) and the loop. One per
// device (per thread). The program entry builds one, installs its key and activation handlers,
// starts the root scene and calls run(); tests and tools build a headless one and step() it.
//
// One frame, in this order: frame hooks (network polls, worker channels), scripted touches due
// this frame, window events (mouse as touch 0, keys, focus, resize, close), touch dispatch, the
// stage's enter-frame listeners, the clock's 20 ms advance, then drawing (window only, while
// rendering runs). run() paces frames at 50 a second with a window; headless frames run as fast
// as they can and draw nothing until a screenshot is asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppConfig.h"
#include "platform/app/KeyEvent.h"
#include "platform/app/Runtime.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Stage.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace kolvex::platform {

class Painter;

class Application : public Runtime {
public:
    using RootFactory = std::function<DisplayObjectPtr(Application&)>;

    explicit Application(AppConfig config = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of the calling thread (null when none exists).
    static Application* current();

    Stage& stage() { return *stage_; }
    Juggler& juggler() override { return juggler_; }
    const AppConfig& config() const { return config_; }
    const std::string& asset_root() const { return asset_root_; }
    bool headless() const override { return config_.headless; }
    long long frame_count() const { return frames_; }

    // Builds the root scene with `factory` and puts it on the stage (a second call replaces it).
    void start(RootFactory factory);
    DisplayObjectPtr root() const { return root_; }

    // The real loop: frames until quit() or the window closes. Returns 0.
    int run();
    // Runs `frames` frames now (headless runs and tests; works with a window too).
    void step(int frames = 1);
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Scripted touches in stage coordinates. A tap is a began at `frame` (-1: the next frame)
    // and an ended one frame later; a drag begins at its start point, moves in even steps over
    // `frames` frames and ends at its end point one frame after.
    void tap(double x, double y, long long frame = -1);
    void drag(double x1, double y1, double x2, double y2, long long frame = -1, int frames = 10);
    // One raw touch, dispatched in the next frame.
    void inject_touch(int id, TouchPhase phase, double x, double y);

    // Life cycle.
    void on_key(std::function<void(KeyEvent&)> handler) { on_key_ = std::move(handler); }
    void on_activate(std::function<void()> handler) { on_activate_ = std::move(handler); }
    void on_deactivate(std::function<void()> handler) { on_deactivate_ = std::move(handler); }
    bool active() const { return active_; }
    // Feeds a key or a focus change as if the window had reported it (headless tests).
    void send_key(int sdl_keycode);
    void send_focus(bool gained);
    // Typed text goes to one handler, the focused text input's (none: dropped). Headless tests
    // type through send_text and send_backspace.
    void on_text(std::function<void(const TextEdit&)> handler) override { on_text_ = std::move(handler); }
    bool has_text_handler() const { return static_cast<bool>(on_text_); }
    void send_text(const std::string& utf8);
    void send_backspace();

    // Rendering: stop_rendering() suspends drawing (the clock keeps running);
    // restart_rendering() resumes it and draws one frame at once.
    void stop_rendering() override { rendering_ = false; }
    void restart_rendering() override;
    bool rendering() const { return rendering_; }
    int renders() const { return renders_; }
    // Kept for callers that switch frame skipping; every frame is drawn either way.
    void set_skip_unchanged_frames(bool skip) override { skip_unchanged_ = skip; }
    bool skip_unchanged_frames() const { return skip_unchanged_; }

    // The fit rule and the screen (window drawable) size it maps the stage into.
    void set_fit(FitRule rule);
    FitRule fit() const { return fit_; }
    void set_screen_size(int width, int height);
    Rect viewport() const { return viewport_; }
    Point screen_to_stage(double sx, double sy) const;

    // Per-frame hooks, run first in every frame (http, backend, worker polls).
    ListenerId add_frame_hook(std::function<void()> hook) override;
    void remove_frame_hook(ListenerId id) override;

    // Draws the stage now into a 480 x 800 software surface and writes it as PNG. False (and a
    // log line) when it cannot be written.
    bool screenshot(const std::string& png_path);
    // The same picture as ARGB8888 pixels, row by row (480 x 800; empty when it cannot be drawn).
    // The buffer is kept and filled again by the next call: copy it to keep a frame.
    const std::vector<std::uint32_t>& capture();

private:
    void frame();
    void poll_events();
    void draw_window();
    // Draws the stage into the kept offscreen surface (owned here; valid until the next call).
    SDL_Surface* render_offscreen();
    void update_viewport();

    AppConfig config_;
    std::string asset_root_;
    Juggler juggler_;
    std::shared_ptr<Stage> stage_;
    DisplayObjectPtr root_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    // The headless raster's surface and painter, made at the first screenshot and kept.
    SDL_Surface* offscreen_ = nullptr;
    std::unique_ptr<Painter> offscreen_painter_;
    std::vector<std::uint32_t> captured_;  // capture()'s pixels, kept from call to call
    Rect viewport_;
    FitRule fit_;
    int screen_w_, screen_h_;
    long long frames_ = 0;
    bool quit_ = false;
    bool active_ = true;
    bool rendering_ = true;
    bool skip_unchanged_ = true;
    int renders_ = 0;
    bool mouse_down_ = false;
    struct Scripted {
        long long frame;
        int id;
        TouchPhase phase;
        double x, y;
    };
    std::vector<Scripted> script_;
    int next_touch_id_ = 100;
    struct Hook {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    ListenerId next_hook_ = 1;
    std::function<void(KeyEvent&)> on_key_;
    std::function<void()> on_activate_, on_deactivate_;
    std::function<void(const TextEdit&)> on_text_;
    Application* previous_current_ = nullptr;
    Runtime* previous_runtime_ = nullptr;
};

}  // namespace kolvex::platform
