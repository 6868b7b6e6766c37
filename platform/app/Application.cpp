/*
 * Runs the stage, in an SDL window or headless, and owns the loop that moves it on. Each frame
 * runs the hooks, queues scripted and SDL input as touches, lets the stage and the juggler
 * advance, and draws if there is a window. Window pixels and stage coordinates meet in viewport_,
 * which update_viewport sets and both drawing and input use. Screenshots take another route: a
 * raster painter draws the stage at its own size into a surface, so they work without a window.
 */
#include "platform/app/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <random>

#include "platform/log/Log.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Painter.h"
#include "platform/display/ScreenRandom.h"
#include "platform/sdl/Sdl_backend.h"
#include "platform/display/Raster_painter.h"
#include "platform/sdl/Sdl_painter.h"

namespace kolvex::platform {

namespace {
// Each thread has its own current application. A new one remembers the one before it and puts it
// back when destroyed, so nested applications must end in reverse order.
thread_local Application* current_app = nullptr;
constexpr int stage_w = Stage::stage_width;
constexpr int stage_h = Stage::stage_height;

// SDL's base path ends with a separator, so "build/bin/" gives "build/bin/../asset". SDL allocates
// the string and the caller frees it; when SDL has no path, the folder is looked for in the
// working directory.
std::string default_asset_root() {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    if (base.empty()) return "asset";
    return base + "../asset";
}
}  // namespace

Application* Application::current() { return current_app; }

// The later initialisers read config_ and not the parameter, which has been moved from, so config_
// must be declared before fit_, screen_w_ and screen_h_. A window size of zero or less falls back
// to the stage's size.
Application::Application(AppConfig config)
    : config_(std::move(config)),
      stage_(std::make_shared<Stage>()),
      fit_(config_.fit),
      screen_w_(config_.window_width > 0 ? config_.window_width : stage_w),
      screen_h_(config_.window_height > 0 ? config_.window_height : stage_h) {
    previous_current_ = current_app;
    current_app = this;
    previous_runtime_ = make_current(this);
    install_sdl_backends();
    asset_root_ = config_.asset_root.empty() ? default_asset_root() : config_.asset_root;
    AssetStore::set_default_root(asset_root_);

    std::uint32_t seed = config_.screen_seed;
    if (seed == 0) seed = config_.headless ? 1u : std::random_device{}();
    ScreenRandom::shared().seed(seed);

    if (!config_.headless) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
        // Scaled and turned pictures are sampled smoothly (the painter also asks each texture).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // A failure here or in opening the window is not fatal: it switches config_.headless on,
        // and the rest of the class goes by that flag.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            Log::error("app", std::string("no video: ") + SDL_GetError() + "; running headless");
            config_.headless = true;
        }
    }
    if (!config_.headless) {
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_w_,
                                   screen_h_, SDL_WINDOW_RESIZABLE);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!window_ || !renderer_) {
            Log::error("app", std::string("cannot open the window: ") + SDL_GetError() + "; running headless");
            // Either of the two may exist at this point. Clearing both pointers keeps the
            // destructor from destroying them again and makes update_viewport use the configured
            // size.
            if (renderer_) SDL_DestroyRenderer(renderer_);
            if (window_) SDL_DestroyWindow(window_);
            renderer_ = nullptr;
            window_ = nullptr;
            config_.headless = true;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_, &info);
            Log::info("app", std::string("renderer: ") + (info.name ? info.name : "?"));
            painter_ = std::make_unique<Sdl_painter>(renderer_);
        }
    }
    update_viewport();
}

// The order follows who uses what: the stage's contents go while the painters still exist, the
// window painter goes before the renderer it draws with, and the offscreen painter before the
// surface whose pixels it points into.
Application::~Application() {
    juggler_.purge();
    if (root_) root_->remove_from_parent(true);
    root_.reset();
    stage_->dispose();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    offscreen_painter_.reset();
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    current_app = previous_current_;
    make_current(previous_runtime_);
}

// The old root leaves the stage before the factory runs, so the new tree is built on a stage
// without it. An empty factory, or one that returns null, leaves no root.
void Application::start(RootFactory factory) {
    if (root_) root_->remove_from_parent(true);
    root_ = factory ? factory(*this) : nullptr;
    if (root_) stage_->add_child(root_);
}

// next is an absolute time that moves on by one frame length, so the part of a millisecond lost in
// rounding the delay down does not add up. A loop up to five frames late skips the delay until it
// has caught up. Headless there is no waiting at all, and only quit_ ends the loop.
int Application::run() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto frame_length = std::chrono::microseconds(Juggler::frame_micros);
    while (!quit_) {
        frame();
        if (config_.headless) continue;
        next += frame_length;
        const auto now = clock::now();
        if (next > now) {
            SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        } else if (now - next > frame_length * 5) {
            next = now;  // far behind (a stall): do not race to catch up
        }
    }
    return 0;
}

void Application::step(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) frame();
}

// Input is queued before process_touches, and the drawing comes last, so a touch shows its effect
// in the same frame. frames_ grows only at the end, so everything within one frame sees the same
// number.
void Application::frame() {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        // The copy keeps the function alive if the hook removes itself, and the index survives the
        // vector growing, so a hook added here still runs in this frame.
        auto fn = hooks_[i].fn;  // a hook may remove hooks
        if (fn) fn();
    }
    std::vector<Scripted> later;
    for (const Scripted& s : script_) {
        // An event dated in the past is queued now, not lost; later ones are kept in their order
        // for the frames to come.
        if (s.frame <= frames_) {
            stage_->queue_touch(s.id, s.phase, s.x, s.y);
        } else {
            later.push_back(s);
        }
    }
    script_.swap(later);
    poll_events();
    stage_->process_touches(frames_);
    stage_->advance_enter_frame(Juggler::frame_seconds);
    juggler_.advance_frame();
    if (!config_.headless && rendering_) draw_window();
    if (painter_ && frames_ % 50 == 0) painter_->sweep();
    ++frames_;
}

void Application::poll_events() {
    if (config_.headless) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // SDL can also report a finger as a mouse. Those events are dropped, as the finger
                // cases below already handle the touch.
                if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                // Mouse positions come in window units, while the viewport is in output pixels,
                // and these differ on high-density screens: with a window 480 wide and an output
                // of 960, kx is 2 and x = 100 becomes 200.
                const double kx = static_cast<double>(screen_w_) / std::max(1, ww);
                const double ky = static_cast<double>(screen_h_) / std::max(1, wh);
                if (e.type == SDL_MOUSEMOTION) {
                    if (!mouse_down_) break;
                    const Point p = screen_to_stage(e.motion.x * kx, e.motion.y * ky);
                    stage_->queue_touch(0, TouchPhase::moved, p.x, p.y);
                } else if (e.button.button == SDL_BUTTON_LEFT) {
                    const Point p = screen_to_stage(e.button.x * kx, e.button.y * ky);
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // A second press, or a release with no press before it, is ignored, so touch 0
                    // strictly alternates between began and ended.
                    if (down == mouse_down_) break;
                    mouse_down_ = down;
                    stage_->queue_touch(0, down ? TouchPhase::began : TouchPhase::ended, p.x, p.y);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 across the window, so they are scaled by the
                // screen size directly.
                const Point p = screen_to_stage(e.tfinger.x * screen_w_, e.tfinger.y * screen_h_);
                // The mouse is touch 0, so fingers start at 1; the mask keeps the sum within a
                // positive int.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
                const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::began
                                         : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                                  : TouchPhase::moved;
                stage_->queue_touch(id, phase, p.x, p.y);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) send_backspace();  // held: erases on
                if (!e.key.repeat) send_key(e.key.keysym.sym);  // a held key is one press, as on a phone
                break;
            case SDL_TEXTINPUT: send_text(e.text.text); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: send_focus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: send_focus(true); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: update_viewport(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void Application::send_key(int sdl_keycode) {
    KeyEvent k;
    k.key_code = sdl_keycode;
    const char* n = SDL_GetKeyName(sdl_keycode);
    k.name = n ? n : "";
    k.back = sdl_keycode == SDLK_ESCAPE || sdl_keycode == SDLK_AC_BACK;
    k.menu = sdl_keycode == SDLK_MENU;
    k.search = sdl_keycode == SDLK_AC_SEARCH;
    if (on_key_) on_key_(k);
    // The desktop has no default action for any key: the back key never closes the game.
}

void Application::send_text(const std::string& utf8) {
    if (on_text_ && !utf8.empty()) on_text_(TextEdit{utf8, false});
}

void Application::send_backspace() {
    if (on_text_) on_text_(TextEdit{{}, true});
}

void Application::send_focus(bool gained) {
    if (gained == active_) return;  // focus and minimise events come in pairs: report each change once
    active_ = gained;
    if (gained) {
        if (on_activate_) on_activate_();
    } else {
        if (on_deactivate_) on_deactivate_();
    }
}

// Draws at once instead of waiting for the next frame. Headless nothing is drawn, but the render
// still counts in renders_.
void Application::restart_rendering() {
    rendering_ = true;
    if (!config_.headless) {
        draw_window();
    } else {
        ++renders_;
    }
}

void Application::set_fit(FitRule rule) {
    fit_ = rule;
    update_viewport();
}

// The size given here lasts only without a renderer; with one, update_viewport replaces it with
// the renderer's real output size.
void Application::set_screen_size(int width, int height) {
    screen_w_ = std::max(1, width);
    screen_h_ = std::max(1, height);
    update_viewport();
}

void Application::update_viewport() {
    if (renderer_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            screen_w_ = w;
            screen_h_ = h;
        }
    }
    const Rect exact = StageFit::fit(fit_, stage_w, stage_h, {0, 0, static_cast<double>(screen_w_), static_cast<double>(screen_h_)});
    // Whole pixels: the bars on both sides differ by at most one.
    const double w = std::round(exact.width), h = std::round(exact.height);
    // Example: a screen 500 wide and a picture of 481 leave 19, so the left bar is floor(9.5) = 9
    // and the right one 10.
    viewport_ = {std::floor((screen_w_ - w) / 2), std::floor((screen_h_ - h) / 2), w, h};
}

Point Application::screen_to_stage(double sx, double sy) const {
    return StageFit::to_stage(viewport_, stage_w, stage_h, sx, sy);
}

void Application::draw_window() {
    if (!painter_) return;
    // Scales stage units to the viewport and then shifts by its corner, the reverse of
    // screen_to_stage; the two must stay in step or touches miss what is drawn.
    const Matrix to_screen{viewport_.width / stage_w, 0, 0, viewport_.height / stage_h, viewport_.x, viewport_.y};
    painter_->set_content_scale(viewport_.width / stage_w);
    painter_->render_tree(*stage_, to_screen, true);
    SDL_RenderPresent(renderer_);
    ++renders_;
}

// A negative frame means the next one to run. The release comes one frame after the press, so the
// stage processes them in separate frames.
void Application::tap(double x, double y, long long frame) {
    if (frame < 0) frame = frames_;
    const int id = next_touch_id_++;
    script_.push_back({frame, id, TouchPhase::began, x, y});
    script_.push_back({frame + 1, id, TouchPhase::ended, x, y});
}

// Example: from x = 0 to 100 over 4 frames, starting at frame 10: pressed at 10, moved to 25, 50,
// 75 and 100 in frames 11 to 14, released at 15.
void Application::drag(double x1, double y1, double x2, double y2, long long frame, int frames) {
    if (frame < 0) frame = frames_;
    frames = std::max(1, frames);
    const int id = next_touch_id_++;
    script_.push_back({frame, id, TouchPhase::began, x1, y1});
    for (int i = 1; i <= frames; ++i) {
        const double k = static_cast<double>(i) / frames;
        script_.push_back({frame + i, id, TouchPhase::moved, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k});
    }
    script_.push_back({frame + frames + 1, id, TouchPhase::ended, x2, y2});
}

// Goes straight to the stage's queue, without the script, so it is handled at the next
// process_touches.
void Application::inject_touch(int id, TouchPhase phase, double x, double y) { stage_->queue_touch(id, phase, x, y); }

ListenerId Application::add_frame_hook(std::function<void()> hook) {
    hooks_.push_back({next_hook_, std::move(hook)});
    return next_hook_++;
}

// Matching hooks are emptied first and then erased along with any other empty one, so an unknown
// id does no harm.
void Application::remove_frame_hook(ListenerId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

// The surface and its painter are made on first use and kept. The surface stays owned by the
// application, and the next call draws over it, so callers copy or save what they need.
SDL_Surface* Application::render_offscreen() {
    if (!offscreen_) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, stage_w, stage_h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::error("app", std::string("cannot make the screenshot surface: ") + SDL_GetError());
            return nullptr;
        }
        offscreen_ = surface;
        offscreen_painter_ = std::make_unique<Raster_painter>(Raster::Pixels{
            static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4});
    }
    offscreen_painter_->render_tree(*stage_, Matrix{}, true);
    return offscreen_;
}

bool Application::screenshot(const std::string& png_path) {
    SDL_Surface* s = render_offscreen();
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, png_path.c_str()) == 0;
    if (!ok) Log::error("app", "cannot write " + png_path + ": " + IMG_GetError());
    return ok;
}

// The returned reference is to a buffer that the next capture overwrites; it is empty when the
// surface could not be made.
const std::vector<std::uint32_t>& Application::capture() {
    std::vector<std::uint32_t>& pixels = captured_;
    SDL_Surface* s = render_offscreen();
    if (!s) {
        pixels.clear();
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(stage_w) * stage_h);
    SDL_LockSurface(s);
    for (int y = 0; y < stage_h; ++y) {
        // Rows are copied one by one because the pitch may be longer than stage_w pixels, while
        // the result is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::copy(row, row + stage_w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * stage_w);
    }
    SDL_UnlockSurface(s);
    return pixels;
}

}  // namespace kolvex::platform
