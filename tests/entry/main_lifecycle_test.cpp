// The program entry's life cycle against a recording host: start-up order, the splash until the
// title is ready, the back key, going to the background and back, and the worker start.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/Main.h"
#include "battle/B_d.h"
#include "core/S_d.h"
#include "utls/manual_clock.h"
#include "platform/sound/NullSoundDevice.h"
#include "utls/SoundManagerS.h"
#include "platform/services/FakeServices.h"
#include "scenes/Top.h"
#include "worker/WorkerTest.h"

namespace kolvex {
namespace {

// Records every call as a word, in order, and keeps the handlers Main installs.
class FakeHost final : public Main::Host {
public:
    // Set the size before Main is built, because on platforms that need no device facts the
    // constructor already runs the whole start-up.
    int W = 480, H = 800;
    // Installing a handler adds no word, so the expected lists hold just the calls that act on the
    // display or the application. Tests clear the list to look at a later phase alone.
    std::vector<std::string> calls;
    // These are empty until Main installs its handlers, and calling an empty std::function throws,
    // so tests use them after construction.
    std::function<void()> frame_handler, activate, deactivate;
    std::function<void(const Main::KeyPress&)> key;
    // Stays empty until fit_viewport is called, so it must not be dereferenced before Main has
    // started.
    std::optional<Main::Viewport> viewport;
    std::vector<Main::Strip> strips;

    int full_screen_width() const override { return W; }
    int full_screen_height() const override { return H; }
    void on_frame(std::function<void()> h) override { frame_handler = std::move(h); }
    void set_portrait_full_screen() override { calls.push_back("portrait"); }
    void show_splash() override { calls.push_back("show_splash"); }
    void remove_splash() override { calls.push_back("remove_splash"); }
    void show_strips(const std::vector<Main::Strip>& s) override {
        calls.push_back("strips");
        strips = s;
    }
    // Null until start_display has run, which on Android can be many frames after construction.
    platform::DisplayObjectPtr root;
    // Runs the factory at once, so the root scene exists when this call returns and Main's next
    // start-up step can rely on it.
    void start_display(std::function<platform::DisplayObjectPtr()> make_root) override {
        calls.push_back("start_display");
        root = make_root();
    }
    void fit_viewport(const Main::Viewport& v) override {
        calls.push_back("fit");
        viewport = v;
    }
    void on_key(std::function<void(const Main::KeyPress&)> h) override { key = std::move(h); }
    void on_activate(std::function<void()> h) override { activate = std::move(h); }
    void on_deactivate(std::function<void()> h) override { deactivate = std::move(h); }
    void set_run_in_background(bool on) override { calls.push_back(on ? "background_on" : "background_off"); }
    void restart_rendering() override { calls.push_back("restart_rendering"); }
    void set_render_quality_high(bool high) override { calls.push_back(high ? "quality_high" : "quality_low"); }

    // One frame as the application runs it: frame hooks first, then the scenes' enter-frames.
    void frames(int n) {
        // The root is looked up after the handler has run. If the handler itself starts the
        // display, the new scene gets its first enter-frame in that same frame; before that,
        // frames run without a scene.
        for (int i = 0; i < n; ++i) {
            frame_handler();
            if (root) root->dispatch_enter_frame(0.02);
        }
    }
    int count(const std::string& word) const { return static_cast<int>(std::count(calls.begin(), calls.end(), word)); }
};

// The game state behind the links, as S_d, B_d and the sound manager would hold it.
struct FakeState {
    // Link calls and host calls go to separate lists, so the tests check the order within each
    // list but not between the two.
    std::vector<std::string> events;  // links called, in order
    // With these defaults the game is idle but has no record, so a deactivation uploads nothing
    // until a test sets record.
    bool record = false;
    int battle_mode = -2;
    bool debug = false;
    // This flag alone tells Main that the title is ready. The real scene's progress does not reach
    // it, so a test chooses the exact frame.
    bool erace_trelvik = false;
    int uploads = 0;
    std::vector<std::string> trace;

    // The lambdas hold a pointer to this object, so it must stay in place and outlive Main. They
    // read the fields when called, which lets a test change the state under a running Main.
    Main::Links links() {
        Main::Links l;
        l.parse_tables = [this] { events.push_back("parse"); };
        // The facts passed here are dropped; tests read them from main->platform_state() instead.
        l.store_platform = [this](const Main::PlatformState&) { events.push_back("store_platform"); };
        l.erace_trelvik = [this] { return erace_trelvik; };
        l.store_channels = [this](auto, auto) { events.push_back("store_channels"); };
        l.add_trace = [this](const std::string& line) { trace.push_back(line); };
        l.sound_foreground = [this](bool on) { events.push_back(on ? "sound_on" : "sound_off"); };
        l.battle_active = [this](bool on) { events.push_back(on ? "active" : "inactive"); };
        l.save_record_exists = [this] { return record; };
        l.battle_mode = [this] { return battle_mode; };
        l.debug = [this] { return debug; };
        // Recorded twice: events shows its place in the order, while uploads gives a number that
        // can be reset for each case.
        l.upload_my_data = [this] {
            events.push_back("upload");
            ++uploads;
        };
        return l;
    }
};

// main is declared last and therefore destroyed first, while the host, services and state it was
// built on still exist.
struct Entry : ::testing::Test {
    FakeHost host;
    platform::FakeServices services;
    FakeState state;
    std::unique_ptr<Main> main;

    // Not part of SetUp, because tests must first choose the platform, screen and device facts. A
    // null worker entry leaves the worker out.
    void start(platform::Worker::Entry worker = nullptr) {
        main = std::make_unique<Main>(host, services, state.links(), std::move(worker));
    }
};

// On the desktop nothing has to be waited for, so the start is complete without a single frame
// having run. The tables are parsed and the platform facts stored, and the splash is up before the
// display starts.
TEST_F(Entry, DesktopStartsAtOnceInOrder) {
    start();
    ASSERT_TRUE(main->started());
    EXPECT_EQ(main->platform_state().plathome, "desktop");
    EXPECT_TRUE(main->platform_state().start_top);
    EXPECT_FALSE(main->platform_state().make_atlas);
    EXPECT_TRUE(main->platform_state().skip_frame);
    EXPECT_EQ(state.events, (std::vector<std::string>{"parse", "store_platform"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"portrait", "show_splash", "start_display", "fit", "background_on"}));
    EXPECT_EQ(host.viewport, (Main::Viewport{Main::Fit::standard, {0, 0, 480, 800}}));
    EXPECT_TRUE(host.strips.empty());
    ASSERT_NE(main->root(), nullptr);
    EXPECT_TRUE(services.calls_to("device").empty()) << "only Android asks for the device facts";
}

// Setting info_ only prepares the answer; answer() delivers it, and the start is checked after one
// more frame. The 25-letter model is cut to 20, A to T, and version 4.0.4 selects the standard
// fit.
TEST_F(Entry, AndroidWaitsForTheDeviceFacts) {
    services.fake_device().platform_ = "android";
    services.fake_device().info_ = {"ABCDEFGHIJKLMNOPQRSTUVWXY", "4.0.4"};
    start();
    EXPECT_FALSE(main->started());
    host.frames(3);
    EXPECT_FALSE(main->started()) << "nothing starts before the facts arrive";
    EXPECT_TRUE(state.events.empty());
    ASSERT_TRUE(services.fake_device().answer());
    host.frames(1);
    ASSERT_TRUE(main->started());
    EXPECT_EQ(main->platform_state().device, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(main->platform_state().android_os, "4.0.4");
    EXPECT_EQ(host.viewport->fit, Main::Fit::standard);
}

// Checks both sides of the limit: one frame short of kTimeoutFrames nothing has started, and the
// next frame starts with an empty model and version.
TEST_F(Entry, AndroidStartsAnywayWhenTheFactsNeverCome) {
    services.fake_device().platform_ = "android";
    start();
    host.frames(platform::DeviceFacts::kTimeoutFrames - 1);
    EXPECT_FALSE(main->started());
    host.frames(1);
    ASSERT_TRUE(main->started());
    EXPECT_EQ(main->platform_state().device, "");
    EXPECT_EQ(host.viewport->fit, Main::Fit::fit_2) << "no version: not one of 4.0 to 4.3";
    EXPECT_FALSE(services.fake_device().answer()) << "a late answer does not start twice";
}

// Two sizes are in play. The strips are measured on the host's 768 by 1024, where the stage is
// 1024 * 480 / 800 = 614.4 wide and leaves a margin of 76 on each side after truncation. The
// viewport covers the device's 1536 by 2048.
TEST_F(Entry, IosTabletGetsStripsAndDrawsEveryFrame) {
    services.fake_device().platform_ = "ios";
    services.fake_device().screen_x_ = 1536;
    services.fake_device().screen_y_ = 2048;
    host.W = 768;
    host.H = 1024;
    start();
    EXPECT_EQ(host.strips, Main::strips_for("ios", 768, 1024, 1536, 2048));
    EXPECT_EQ(host.strips.size(), 2u);
    EXPECT_FALSE(main->platform_state().skip_frame);
    EXPECT_EQ(host.viewport, (Main::Viewport{Main::Fit::fit_2, {0, 0, 1536, 2048}}));
}

TEST_F(Entry, SplashStaysUntilTheTitleIsReadyThenGoesOnTheNextFrame) {
    start();
    host.frames(500);
    EXPECT_TRUE(main->splash_shown()) << "however long the title takes";
    EXPECT_EQ(host.count("remove_splash"), 0);
    state.erace_trelvik = true;
    host.frames(1);
    EXPECT_FALSE(main->splash_shown());
    EXPECT_EQ(host.count("remove_splash"), 1);
    host.frames(10);
    EXPECT_EQ(host.count("remove_splash"), 1) << "later frames do nothing";
}

// The shared values are first set to the opposite of what is expected, so that leftovers from an
// earlier test cannot make this one pass.
TEST(EntryWithSharedState, WritesThePlatformFactsAndChannelsIntoS_d) {
    S_d::start_top(false);
    S_d::make_atlas(true);
    S_d::toChild(nullptr);
    FakeHost host;
    platform::FakeServices services;
    Main main(host, services, Main::shared_state_links(), &WorkerTest::run);
    EXPECT_EQ(S_d::plathome(), "desktop");
    EXPECT_TRUE(S_d::start_top());
    EXPECT_FALSE(S_d::make_atlas());
    EXPECT_TRUE(S_d::skip_frame());
    EXPECT_EQ(S_d::toChild(), main.toChild());
    EXPECT_EQ(S_d::toMain(), main.toMain());
    ASSERT_NE(S_d::toChild(), nullptr);
    host.key({Main::Key::menu, "[KeyEvent name=\"Menu\"]"});
    EXPECT_NE(S_d::trace_text().find("[KeyEvent name=\"Menu\"]\nmenu\n"), std::string::npos) << S_d::trace_text();
    // The shared state is static and would otherwise keep the channels after this Main is gone.
    S_d::toChild(nullptr);
    S_d::toMain(nullptr);
}

TEST(EntryWithSharedState, BackgroundMutesTheSoundManagerAndPausesTheBattle) {
    platform::NullSoundDevice device;
    kolvex::testing::ManualClock clock;
    S_d::battle_mode(20);  // an online battle: no upload, so no store is opened
    // Starts as true so that the false after the deactivation is a real change.
    B_d::active(true);
    FakeHost host;
    platform::FakeServices services;
    Main main(host, services, Main::shared_state_links(), nullptr);
    // In place of the one the root scene made: this one's device shows the mute.
    auto sound = std::make_shared<SoundManagerS>(device, clock, [] { return SoundSwitches{}; });
    S_d::sound_managers(sound);
    host.deactivate();
    EXPECT_TRUE(sound->isMuted());
    EXPECT_FALSE(B_d::active());
    host.activate();
    EXPECT_FALSE(sound->isMuted());
    EXPECT_TRUE(B_d::active());
    // Drops the shared reference before the local device and clock, which the sound manager was
    // built on, go out of scope.
    S_d::sound_managers(nullptr);
    S_d::battle_mode(-2);
}

// Each key's own text is traced first, and menu and search add a second line. Of the four keys
// back alone restarts rendering, since a single word is left in calls.
TEST_F(Entry, BackKeyIsTracedAndRestartsRendering) {
    start();
    host.calls.clear();
    host.key({Main::Key::back, "keyDown Escape"});
    host.key({Main::Key::menu, "keyDown Menu"});
    host.key({Main::Key::search, "keyDown Search"});
    host.key({Main::Key::other, "keyDown A"});
    EXPECT_EQ(state.trace,
              (std::vector<std::string>{"keyDown Escape", "keyDown Menu", "menu", "keyDown Search", "sa-ti", "keyDown A"}));
    EXPECT_EQ(host.calls, std::vector<std::string>{"restart_rendering"});
}

// state.events is not cleared after the start, so its first list still begins with the two
// start-up links. The upload comes last, after the sound is off and the battle inactive.
TEST_F(Entry, DeactivationAndActivationInOrder) {
    state.record = true;
    start();
    host.calls.clear();
    host.deactivate();
    EXPECT_EQ(state.events, (std::vector<std::string>{"parse", "store_platform", "sound_off", "inactive", "upload"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"background_on", "quality_low"}));
    state.events.clear();
    host.calls.clear();
    host.activate();
    EXPECT_EQ(state.events, (std::vector<std::string>{"sound_on", "active"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"background_off", "restart_rendering", "quality_high"}));
}

TEST_F(Entry, DeactivationUploadsOnlyWhenIdleWithARecord) {
    start();
    struct Case {
        bool record;
        int battle_mode;
        int uploads;
    };
    // Online search (0) and online battle (20) post none; home after registration posts one;
    // before the first record none.
    const Case cases[] = {{true, 0, 0}, {true, 20, 0}, {true, -2, 1}, {false, -2, 0}};
    // One running Main serves all cases, because record and battle_mode are read again at each
    // deactivation. Activating afterwards brings it back to the foreground for the next case.
    for (const Case& c : cases) {
        state.record = c.record;
        state.battle_mode = c.battle_mode;
        state.uploads = 0;
        host.deactivate();
        host.activate();
        EXPECT_EQ(state.uploads, c.uploads) << c.record << " " << c.battle_mode;
    }
    // Every qualifying deactivation posts again, however often the player switches apps.
    state.record = true;
    state.battle_mode = -2;
    state.uploads = 0;
    for (int i = 0; i < 3; ++i) {
        host.deactivate();
        host.activate();
    }
    EXPECT_EQ(state.uploads, 3);
}

// Runs the real worker on its own thread, so the time of the answer is not fixed and the test has
// to poll for it.
TEST_F(Entry, TheWorkerStartsWithBothChannelsAndAnswersThroughTheFrameLoop) {
    start(&WorkerTest::run);
    ASSERT_NE(main->toChild(), nullptr);
    ASSERT_NE(main->toMain(), nullptr);
    EXPECT_EQ(std::count(state.events.begin(), state.events.end(), "store_channels"), 1);
    std::vector<Value> answers;
    main->toMain()->set_handler([&](const Value& m) {
        answers.push_back(m);
        return true;
    });
    main->toChild()->send(Value::array({0, 1, 2, Value::array(), Value::array()}));
    main->toChild()->send(Value::array({1, Value::array()}));
    // Answers reach the handler through the frame loop, so frames must keep running while the
    // worker computes. The pause gives its thread time, and the bound of 5000 turns a missing
    // answer into a failure instead of a hang.
    for (int i = 0; i < 5000 && answers.empty(); ++i) {
        host.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, std::vector<Value>{Value::array({2, 0, 0, 0, 0})}) << "a turn end names no side";
    // Done here rather than left to the fixture, because the handler refers to answers, which ends
    // with this test body.
    main.reset();  // joins the worker
}

// The frames after the start show that the channels are not just created late.
TEST_F(Entry, WithoutTheWorkerModuleTheChannelsStayUnset) {
    start(nullptr);
    EXPECT_EQ(main->toChild(), nullptr);
    EXPECT_EQ(main->toMain(), nullptr);
    host.frames(3);
    EXPECT_EQ(std::count(state.events.begin(), state.events.end(), "store_channels"), 0);
}

}  // namespace
}  // namespace kolvex
