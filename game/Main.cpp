#include "game/Main.h"

#include <exception>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "core/Save_summary.h"
#include "platform/log/Log.h"
#include "scenes/Top.h"
#include "utls/SoundManagerS.h"

namespace kolvex {

namespace {
constexpr const char* kWhere = "Main";
constexpr int kStageWidth = 480;
constexpr int kStageHeight = 800;
constexpr double kStripRatio = 0.6;   // X / Y above this is a tablet screen
constexpr int kStripMinMargin = 30;   // strips only where the margin is wider than this
constexpr double kStripAlpha = 0.3;
}  // namespace

// --- decisions

std::string Main::cut_device_model(std::string_view model) {
    // Characters, not bytes: a UTF-8 character is never split.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(model[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == kDeviceModelLength) return std::string(model.substr(0, i));
    }
    return std::string(model);
}

int Main::side_margin(int full_width, int full_height) {
    const double m = (full_width - full_height * static_cast<double>(kStageWidth) / kStageHeight) / 2.0;
    return static_cast<int>(m);
}

Main::Viewport Main::viewport_for(const std::string& plathome, const std::string& android_os, int full_width,
                                  int full_height, double screen_x, double screen_y) {
    const Rect full{0, 0, static_cast<double>(full_width), static_cast<double>(full_height)};
    if (plathome == "desktop") return {Fit::standard, full};
    if (plathome == "android" && !android_os.empty() && android_os[0] == '4') {
        // 4.0 to 4.3 keep the standard fit. A lone "4" has no minor digit and counts as one of
        // them; a third character that is not a digit reads as 0, as an integer parse of it would.
        if (android_os.size() < 3) return {Fit::standard, full};
        const char c = android_os[2];
        const int minor = (c >= '0' && c <= '9') ? c - '0' : 0;
        if (minor <= 3) return {Fit::standard, full};
    }
    return {Fit::fit_2, Rect{0, 0, screen_x, screen_y}};
}

std::vector<Main::Strip> Main::strips_for(const std::string& plathome, int full_width, int full_height,
                                          double screen_x, double screen_y) {
    const int m = side_margin(full_width, full_height);
    if (plathome != "ios" || screen_y <= 0 || screen_x / screen_y <= kStripRatio || m <= kStripMinMargin) return {};
    const double h = full_height;
    return {
        Strip{Rect{0, 0, static_cast<double>(m), h}, true, kStripAlpha},
        Strip{Rect{static_cast<double>(full_width - m), 0, static_cast<double>(m), h}, false, kStripAlpha},
    };
}

bool Main::upload_due(bool save_record_exists, int battle_mode, bool debug) {
    return save_record_exists && battle_mode <= -1 && !debug;
}

Main::Links Main::shared_state_links() {
    Links l;
    l.parse_tables = [] { S_d::parse_tables(); };
    l.store_platform = [](const PlatformState& p) {
        S_d::plathome(p.plathome);
        S_d::device(p.device);
        S_d::android_os(p.android_os);
        S_d::skip_frame(p.skip_frame);
        S_d::start_top(p.start_top);
        S_d::make_atlas(p.make_atlas);
    };
    l.erace_trelvik = [] { return S_d::erace_trelvik(); };
    l.store_channels = [](std::shared_ptr<platform::MessageChannel> to_child,
                          std::shared_ptr<platform::MessageChannel> to_main) {
        S_d::toChild(std::move(to_child));
        S_d::toMain(std::move(to_main));
    };
    l.add_trace = [](const std::string& line) { S_d::add_trace(line); };
    l.sound_foreground = [](bool foreground) {
        const auto& sound = S_d::sound_managers();
        if (!sound) return;
        try {
            sound->muteAll(!foreground);
            sound->setGlobalVolume(foreground ? 1 : 0);
        } catch (const std::exception& e) {
            // A background switch must never end the program.
            platform::Log::error(std::string("Main: sound manager: ") + e.what());
        }
    };
    l.battle_active = [](bool active) { B_d::active(active); };
    l.save_record_exists = [] { return S_d::has_save_record(); };
    l.battle_mode = [] { return S_d::battle_mode(); };
    l.debug = [] { return S_d::debug(); };
    l.upload_my_data = [] { Save_summary::upload_my_data(); };
    return l;
}

// --- life cycle

Main::Main(Host& host, platform::Services& services, Links links, platform::Worker::Entry worker_entry)
    : host_(host), services_(services), links_(std::move(links)), worker_entry_(std::move(worker_entry)) {
    host_.on_frame([this] { frame(); });
    // The stage takes touch points; on desktops the mouse drives them (the display does that).
    init();
}

Main::~Main() {
    // The game never stops the worker; at program end it is joined so the thread ends cleanly.
    worker.reset();
}

void Main::init() {
    state_.plathome = services_.device().platform();
    if (state_.plathome != "android" && state_.plathome != "ios") state_.plathome = "desktop";
    // Sounds mix with other apps' ("ambient"): the sound layer's default here.
    if (state_.plathome == "android") {
        services_.device().request([this](const platform::DeviceInfo& info) { handleDevicePropertiesParsed(info); });
        return;
    }
    init_2();
}

void Main::handleDevicePropertiesParsed(const platform::DeviceInfo& info) {
    if (started_) return;
    state_.device = cut_device_model(info.model);
    state_.android_os = info.os_version;
    if (info.model.empty() && info.os_version.empty())
        platform::Log::warning(std::string(kWhere) + ": " + "no device facts arrived: starting without model and OS version");
    init_2();
}

void Main::init_2() {
    if (started_) return;
    started_ = true;

    state_.make_atlas = false;
    if (links_.parse_tables) {
        links_.parse_tables();
    } else {
        platform::Log::warning(std::string(kWhere) + ": " + "no table parser linked: the tables stay unparsed");
    }

    const int W = host_.full_screen_width();
    const int H = host_.full_screen_height();
    const double X = services_.device().screen_x();
    const double Y = services_.device().screen_y();

    const std::vector<Strip> strips = strips_for(state_.plathome, W, H, X, Y);
    if (!strips.empty()) host_.show_strips(strips);

    if (state_.plathome == "ios") state_.skip_frame = false;
    host_.set_portrait_full_screen();
    state_.start_top = true;
    if (links_.store_platform) links_.store_platform(state_);

    host_.show_splash();
    splash_shown_ = true;

    host_.start_display([this]() -> platform::DisplayObjectPtr {
        if (!game) game = std::make_shared<Top>();
        return game;
    });
    host_.fit_viewport(viewport_for(state_.plathome, state_.android_os, W, H, X, Y));

    host_.set_run_in_background(true);
    host_.on_key([this](const KeyPress& key) { onKeyDown(key); });
    host_.on_deactivate([this] { onDeactivate(); });
    host_.on_activate([this] { onActivate(); });

    loadComplete();
}

void Main::loadComplete() {
    if (!worker_entry_) {
        // Nothing is reported to the player; a CPU battle then waits for an answer that never
        // comes, so say so where a maintainer will look.
        platform::Log::error(std::string(kWhere) + ": " + "the worker module WorkerTest is not available: no CPU opponent");
        return;
    }
    worker = std::make_unique<platform::Worker>(worker_entry_);
    to_child_ = std::make_shared<platform::MessageChannel>();
    to_main_ = std::make_shared<platform::MessageChannel>();
    worker->set_shared_property("toChild", to_child_);
    worker->set_shared_property("toMain", to_main_);
    if (links_.store_channels) links_.store_channels(to_child_, to_main_);
    worker->start();
}

void Main::frame() {
    services_.poll();
    if (to_main_) to_main_->poll();
    // Frame hooks run before the scenes' frames, so the splash goes on the frame after the title
    // became ready.
    trelvik_light();
}

bool Main::erace_trelvik() const { return links_.erace_trelvik && links_.erace_trelvik(); }



void Main::trelvik_light() {
    if (!splash_shown_ || !erace_trelvik()) return;
    host_.remove_splash();
    splash_shown_ = false;
}

void Main::trace(const std::string& line) {
    if (links_.add_trace) links_.add_trace(line);
}

void Main::onKeyDown(const KeyPress& key) {
    trace(key.text);
    switch (key.key) {
        case Key::menu: trace("menu"); break;
        case Key::search: trace("sa-ti"); break;
        case Key::back:
            // The back key never closes the game: it restarts the display's rendering.
            host_.restart_rendering();
            break;
        case Key::other: break;
    }
}

void Main::onDeactivate() {
    if (links_.sound_foreground) links_.sound_foreground(false);
    if (links_.battle_active) links_.battle_active(false);
    // The store is looked at last, and only when the other conditions hold.
    const int mode = links_.battle_mode ? links_.battle_mode() : -2;
    const bool debug = links_.debug && links_.debug();
    if (upload_due(true, mode, debug) && links_.save_record_exists && links_.save_record_exists()) upload_my_data();
    host_.set_run_in_background(true);
    host_.set_render_quality_high(false);
}

void Main::onActivate() {
    if (links_.sound_foreground) links_.sound_foreground(true);
    if (links_.battle_active) links_.battle_active(true);
    host_.set_run_in_background(false);
    host_.restart_rendering();
    host_.set_render_quality_high(true);
}

void Main::upload_my_data() {
    if (links_.upload_my_data) {
        links_.upload_my_data();
    } else {
        platform::Log::info(std::string(kWhere) + ": " + "the save-summary upload is not linked: nothing posted");
    }
}

}  // namespace kolvex
