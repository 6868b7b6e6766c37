#include <gtest/gtest.h>

#include <filesystem>

#include "core/S_d.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/sdl/MixerSoundDevice.h"
#include "utls/SoundManagerS.h"

using kolvex::S_d;
using kolvex::SoundManagerS;
namespace platform = kolvex::platform;

namespace {

// An effect the asset build writes, when the build has written it.
std::string built_effect(const char* name) {
    const std::string p = std::string(KOLVEX_ASSET_DIR) + "/sound/se/" + name + ".mp3";
    return std::filesystem::exists(p) ? p : std::string();
}

// The game's own manager on a headless application: the silent device, fades on the
// application's clock, completions and load reports pumped by the application's frames.
TEST(SoundWiring, GameManagerRunsOnTheApplicationFrames) {
    platform::AppConfig config;
    config.headless = true;
    platform::Application app(config);
    S_d::none_save(true);
    SoundManagerS sm;
    EXPECT_EQ(SoundManagerS::se_array().size(), 51u);

    const std::string pi = built_effect("pi");
    if (pi.empty()) GTEST_SKIP() << "no built sounds";
    // The asset stores load sounds through the loader the manager installed.
    platform::AssetStore store("asset_manager", KOLVEX_ASSET_DIR);
    store.enqueue_sound("sound/se/pi.mp3");
    store.load_now();
    ASSERT_TRUE(store.has_sound("pi"));
    sm.addSound("pi", store.sound("pi"), true);
    sm.playSound("pi", 0, 100);
    sm.tweenVolume("pi", 1, 1);
    app.step(25);
    EXPECT_NEAR(sm.getSoundVolume("pi"), 0.5, 0.03);
    app.step(26);
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("pi"), 1);

    // The low-latency path: the load report arrives with the next frame and the effect plays.
    SoundManagerS::set_asset_root(KOLVEX_ASSET_DIR);
    sm.playSound("draw");
    EXPECT_EQ(sm.load_list().size(), 1u);
    app.step(1);
    sm.playSound("move");  // not in flight any more: loads
    EXPECT_EQ(sm.load_list().size(), 2u);
    SoundManagerS::set_asset_root("");
    S_d::none_save(false);
}

// The SDL2_mixer device on SDL's dummy audio driver: decode, play, pan, stop.
TEST(MixerDevice, PlaysAndStopsWhenAudioOpens) {
    auto device = platform::MixerSoundDevice::open();
    if (!device) GTEST_SKIP() << "no audio device";
    const std::string path = built_effect("pi");
    if (path.empty()) GTEST_SKIP() << "no built sounds";
    EXPECT_EQ(device->load("/no/such/file.mp3"), nullptr);
    platform::SoundPtr s = device->load(path);
    ASSERT_TRUE(s);
    EXPECT_GT(s->seconds, 0);
    const platform::ChannelId ch = device->play(s, 3);
    ASSERT_NE(ch, 0);
    EXPECT_TRUE(device->is_playing(ch));
    device->set_transform(ch, {0.5, -1});
    EXPECT_DOUBLE_EQ(device->transform(ch).volume, 0.5);
    bool finished = false;
    device->on_finished = [&](platform::ChannelId) { finished = true; };
    device->stop(ch);
    device->pump();
    EXPECT_FALSE(device->is_playing(ch));
    EXPECT_FALSE(finished);  // a stopped channel reports no completion

    int reported = 0;
    device->on_effect_loaded = [&](int id) { reported = id; };
    device->effect_load("/no/such/file.mp3");  // still reported, so ids stay in load order
    device->effect_load(path);
    device->pump();
    EXPECT_EQ(reported, 2);
    device->effect_play(2, 1, 0.5);
    device->effect_play(1, 1, 1);  // undecodable: plays nothing
    device->effect_play(7, 1, 1);  // unknown id: nothing
}

}  // namespace
