// The game's entry on a headless application, as the program and the screenshot driver run it:
// the splash above the stage until the stub title is ready, the back key and focus changes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "game/Main.h"
#include "core/S_d.h"
#include "platform/app/Application.h"
#include "game/GameStart.h"
#include "platform/services/Services.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Top.h"

namespace kolvex {
namespace {

struct GameOnHeadlessApp : ::testing::Test {
    platform::Application app{[] {
        platform::AppConfig c;
        c.headless = true;
        return c;
    }()};

    std::filesystem::path folder;

    void SetUp() override {
        // A store of its own: the game must never reach the player's save record from a test.
        folder = std::filesystem::temp_directory_path() /
                 ("kolvex-entry-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        S_d::erace_trelvik(false);
        S_d::debug(true);  // keeps a deactivation from posting the summary
        start_game(app);
    }
    void TearDown() override {
        stop_game();
        S_d::erace_trelvik(false);
        S_d::debug(false);
        S_d::toChild(nullptr);
        S_d::toMain(nullptr);
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder);
    }
    platform::DisplayObjectPtr top_child() {
        auto& stage = app.stage();
        return stage.child_at(stage.num_children() - 1);
    }
};

TEST_F(GameOnHeadlessApp, SplashCoversTheRootSceneUntilTheTitleIsReady) {
    ASSERT_NE(std::dynamic_pointer_cast<Top>(app.root()), nullptr);
    ASSERT_NE(top_child(), nullptr);
    EXPECT_EQ(top_child()->name, "trelvik") << "the splash lies above the root scene";
    EXPECT_FALSE(top_child()->touchable);
    ASSERT_NE(S_d::toChild(), nullptr) << "the worker started with its channels";
    ASSERT_NE(platform::Services::current(), nullptr);

    // The title is ready once its assets have loaded (a bounded number of frames).
    int frames = 0;
    while (!S_d::erace_trelvik() && frames < 500) {
        app.step(1);
        ++frames;
    }
    ASSERT_TRUE(S_d::erace_trelvik()) << "the title never became ready";
    EXPECT_EQ(top_child()->name, "trelvik") << "still there in the frame the title became ready";
    app.step(1);
    EXPECT_EQ(top_child(), app.root()) << "gone on the next frame, leaving the title screen";
    const int children = app.stage().num_children();
    app.step(10);
    EXPECT_EQ(app.stage().num_children(), children);
}

TEST_F(GameOnHeadlessApp, BackKeyRestartsRenderingAndIsTraced) {
    const int renders = app.renders();
    app.send_key(SDLK_ESCAPE);
    EXPECT_EQ(app.renders(), renders + 1);
    EXPECT_FALSE(app.quitting()) << "the back key never closes the game";
    EXPECT_NE(S_d::trace_text().find("Escape"), std::string::npos) << S_d::trace_text();
}

TEST_F(GameOnHeadlessApp, RegainingFocusRestartsRendering) {
    app.send_focus(false);
    const int renders = app.renders();
    app.send_focus(true);
    EXPECT_EQ(app.renders(), renders + 1);
}

}  // namespace
}  // namespace kolvex
