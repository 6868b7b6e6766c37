#include "game/MainAppHost.h"

#include "game/MainPictures.h"
#include "platform/log/Log.h"
#include "platform/sdl/Sdl_backend.h"

namespace kolvex {

MainAppHost::~MainAppHost() {
    // At program end the application may already be gone (a driver that never calls stop_game).
    if (frame_hook_ && platform::Application::current() == &app_) app_.remove_frame_hook(frame_hook_);
}

// On a desktop the "full screen" is the window the stage is fitted into.
int MainAppHost::full_screen_width() const { return app_.config().window_width; }
int MainAppHost::full_screen_height() const { return app_.config().window_height; }

void MainAppHost::on_frame(std::function<void()> handler) {
    if (frame_hook_) app_.remove_frame_hook(frame_hook_);
    frame_hook_ = app_.add_frame_hook([this, handler = std::move(handler)] {
        keep_splash_on_top();
        handler();
    });
}

// The window opens in portrait at the stage's shape; a desktop is not switched to full screen, so
// the player keeps the rest of the screen.
void MainAppHost::set_portrait_full_screen() {}

void MainAppHost::show_splash() {
    if (splash_) return;
    auto surface = MainPictures::I_ruby();
    auto texture = platform::Texture::from_source(platform::source_from_surface(surface.release()));
    splash_ = std::make_shared<platform::Image>(texture);
    splash_->name = "trelvik";
    splash_->touchable = false;  // the splash only covers; touches reach the scene below
    splash_->set_center();
    splash_->set_position(platform::Stage::stage_width / 2.0, platform::Stage::stage_height / 2.0);
    app_.stage().add_child(splash_);
}

void MainAppHost::remove_splash() {
    if (!splash_) return;
    splash_->remove_from_parent(true);
    splash_.reset();
}

void MainAppHost::show_strips(const std::vector<Main::Strip>& strips) {
    // The strips fill the screen beside the stage, where only a native layer can draw; this
    // application draws nothing outside the stage.
    platform::Log::info("Main: " + std::to_string(strips.size()) + " side strips not drawn: no layer beside the stage");
}

void MainAppHost::start_display(std::function<platform::DisplayObjectPtr()> make_root) {
    app_.start([make_root = std::move(make_root)](platform::Application&) { return make_root(); });
    keep_splash_on_top();
}

void MainAppHost::fit_viewport(const Main::Viewport& viewport) {
    // The application fits the stage into its window (and again whenever the window is resized);
    // on a desktop that window is the rectangle the rule names.
    app_.set_fit(viewport.fit == Main::Fit::standard ? platform::FitRule::standard : platform::FitRule::fit_2);
}

void MainAppHost::on_key(std::function<void(const Main::KeyPress&)> handler) {
    app_.on_key([handler = std::move(handler)](platform::KeyEvent& e) {
        Main::KeyPress press;
        press.key = e.back ? Main::Key::back : e.menu ? Main::Key::menu : e.search ? Main::Key::search : Main::Key::other;
        press.text = "[KeyEvent type=\"keyDown\" name=\"" + e.name + "\" keyCode=" + std::to_string(e.key_code) + "]";
        // The back key must neither close the game nor go back.
        if (e.back) e.prevent_default();
        handler(press);
    });
}

void MainAppHost::on_activate(std::function<void()> handler) { app_.on_activate(std::move(handler)); }
void MainAppHost::on_deactivate(std::function<void()> handler) { app_.on_deactivate(std::move(handler)); }

// A desktop program keeps running behind other windows anyway.
void MainAppHost::set_run_in_background(bool) {}

void MainAppHost::restart_rendering() { app_.restart_rendering(); }

// The renderer has one quality; nothing to lower in the background.
void MainAppHost::set_render_quality_high(bool) {}

void MainAppHost::keep_splash_on_top() {
    if (!splash_) return;
    auto& stage = app_.stage();
    const int last = stage.num_children() - 1;
    if (stage.child_index(splash_.get()) != last) stage.set_child_index(splash_.get(), last);
}

}  // namespace kolvex
