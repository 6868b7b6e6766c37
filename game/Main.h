#pragma once
// The program entry of the game: constructed once at start by the program (or the screenshot
// driver), it decides the platform, has the tables parsed, sets up the screen with the splash
// picture, starts the display with the root scene Top, starts the CPU opponent's worker with its
// two channels, and for the rest of the run handles the back key and going to the background and
// back (sound, the battle's `active` flag, the save-summary upload). It has no quit path.
//
// Main thread only. The runtime it runs on is reached through Main::Host; the game state it writes
// and reads (S_d, B_d, the sound manager, the summary upload) through Main::Links: the program
// passes shared_state_links(), tests pass fakes. An unset link does nothing (reads as false).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/services/Services.h"
#include "platform/worker/MessageChannel.h"
#include "platform/worker/Worker.h"

namespace kolvex {

class Top;

class Main {
public:
    // A rectangle in screen pixels.
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    // How the 480 by 800 stage is fitted into the screen: the standard fit into the full-screen
    // stage size, or the display's second fit rule into the screen resolution.
    enum class Fit { standard, fit_2 };
    struct Viewport {
        Fit fit;
        Rect into;
        bool operator==(const Viewport&) const = default;
    };

    // One side strip of the brick picture (iOS tablets): where, mirrored or not, how opaque.
    struct Strip {
        Rect rect;
        bool mirrored;
        double alpha;
        bool operator==(const Strip&) const = default;
    };

    enum class Key { back, menu, search, other };
    struct KeyPress {
        Key key = Key::other;
        std::string text;  // the key event's text form, for the debug trace
    };

    // What the entry writes into S_d at start-up.
    struct PlatformState {
        std::string plathome;    // "android", "ios" or "desktop"
        std::string device;      // product model (Android), at most 20 characters
        std::string android_os;  // OS version text (Android)
        bool skip_frame = true;
        bool start_top = false;
        bool make_atlas = false;
    };

    // The runtime: the application window and loop, the display and its native overlay layer.
    class Host {
    public:
        virtual ~Host() = default;
        // Full-screen width W and height H of the stage, in pixels.
        virtual int full_screen_width() const = 0;
        virtual int full_screen_height() const = 0;
        // Called once per frame with Main's frame handler, from construction on.
        virtual void on_frame(std::function<void()> handler) = 0;
        virtual void set_portrait_full_screen() = 0;
        // The native layer above the display: the splash picture, centred, until removed.
        virtual void show_splash() = 0;
        virtual void remove_splash() = 0;
        virtual void show_strips(const std::vector<Strip>& strips) = 0;
        // Starts the display on the 480 by 800 stage with the root scene `make_root` builds.
        virtual void start_display(std::function<platform::DisplayObjectPtr()> make_root) = 0;
        virtual void fit_viewport(const Viewport& viewport) = 0;
        // Key presses and foreground changes, delivered between frames.
        virtual void on_key(std::function<void(const KeyPress&)> handler) = 0;
        virtual void on_activate(std::function<void()> handler) = 0;
        virtual void on_deactivate(std::function<void()> handler) = 0;
        virtual void set_run_in_background(bool enabled) = 0;
        // The display's start operation followed by one immediate render.
        virtual void restart_rendering() = 0;
        virtual void set_render_quality_high(bool high) = 0;
    };

    // The game state the entry reaches.
    struct Links {
        std::function<void()> parse_tables;                         // S_d: every embedded table, in order
        std::function<void(const PlatformState&)> store_platform;   // S_d: plathome ... make_atlas
        std::function<bool()> erace_trelvik;                        // S_d: the title is ready
        std::function<void(std::shared_ptr<platform::MessageChannel> to_child,
                           std::shared_ptr<platform::MessageChannel> to_main)>
            store_channels;                                         // S_d: toChild, toMain
        std::function<void(const std::string&)> add_trace;          // S_d: the debug trace
        std::function<void(bool foreground)> sound_foreground;      // SoundManagerS, when it exists
        std::function<void(bool active)> battle_active;             // B_d: active
        std::function<bool()> save_record_exists;                   // the local store holds a record
        std::function<int()> battle_mode;                           // S_d: battle_mode
        std::function<bool()> debug;                                // S_d: debug
        std::function<void()> upload_my_data;                       // the save-summary upload
    };

    // The links to the shared state S_d and B_d, the sound manager and the summary upload.
    static Links shared_state_links();

    // Starts at once (init). `worker_entry` is the worker module; an empty one means the module
    // could not be loaded: then no worker runs and both channels stay unset.
    Main(Host& host, platform::Services& services, Links links, platform::Worker::Entry worker_entry);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // --- the decisions of start-up, as pure functions

    static constexpr std::size_t kDeviceModelLength = 20;
    static std::string cut_device_model(std::string_view model);
    // m = int((W - H * 480 / 800) / 2)
    static int side_margin(int full_width, int full_height);
    static Viewport viewport_for(const std::string& plathome, const std::string& android_os, int full_width,
                                 int full_height, double screen_x, double screen_y);
    static std::vector<Strip> strips_for(const std::string& plathome, int full_width, int full_height,
                                         double screen_x, double screen_y);
    static bool upload_due(bool save_record_exists, int battle_mode, bool debug);

    // --- handlers (the host calls them; public so tests can drive them)

    void handleDevicePropertiesParsed(const platform::DeviceInfo& info);
    void trelvik_light();
    void onKeyDown(const KeyPress& key);
    void onDeactivate();
    void onActivate();
    void upload_my_data();

    // --- state, for the wiring and for tests

    const PlatformState& platform_state() const { return state_; }
    bool splash_shown() const { return splash_shown_; }
    bool started() const { return started_; }
    Top* root() const { return game.get(); }
    bool erace_trelvik() const;
    const std::shared_ptr<platform::MessageChannel>& toChild() const { return to_child_; }
    const std::shared_ptr<platform::MessageChannel>& toMain() const { return to_main_; }

private:
    void init();
    void init_2();
    void loadComplete();
    void frame();
    void trace(const std::string& line);

    Host& host_;
    platform::Services& services_;
    Links links_;
    platform::Worker::Entry worker_entry_;
    PlatformState state_;
    bool started_ = false;        // init_2 has run
    bool splash_shown_ = false;   // trelvik is on the native layer
    std::shared_ptr<platform::MessageChannel> to_child_;
    std::shared_ptr<platform::MessageChannel> to_main_;
    std::shared_ptr<Top> game;  // the root scene, once the display has built it
    std::unique_ptr<platform::Worker> worker;
};

}  // namespace kolvex
