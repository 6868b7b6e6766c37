#pragma once
// The program entry's runtime on our own application layer: the window (or headless loop), its
// stage and its key and focus events. The splash and the strips of the "native layer" are stage
// children kept above every scene while they show. Built by start_game.
#include "game/Main.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"

namespace kolvex {

class MainAppHost final : public Main::Host {
public:
    explicit MainAppHost(platform::Application& app) : app_(app) {}
    ~MainAppHost() override;

    int full_screen_width() const override;
    int full_screen_height() const override;
    void on_frame(std::function<void()> handler) override;
    void set_portrait_full_screen() override;
    void show_splash() override;
    void remove_splash() override;
    void show_strips(const std::vector<Main::Strip>& strips) override;
    void start_display(std::function<platform::DisplayObjectPtr()> make_root) override;
    void fit_viewport(const Main::Viewport& viewport) override;
    void on_key(std::function<void(const Main::KeyPress&)> handler) override;
    void on_activate(std::function<void()> handler) override;
    void on_deactivate(std::function<void()> handler) override;
    void set_run_in_background(bool enabled) override;
    void restart_rendering() override;
    void set_render_quality_high(bool high) override;

    const std::shared_ptr<platform::Image>& splash() const { return splash_; }

private:
    void keep_splash_on_top();

    platform::Application& app_;
    std::shared_ptr<platform::Image> splash_;
    platform::ListenerId frame_hook_ = 0;
};

}  // namespace kolvex
