/*
 * Drives SoundManagerS against a null device and a hand-stepped clock, with the saved switches
 * held in a struct that the tests change as they go. A test plays or fades sounds, moves the clock
 * for fades or the device for playback, then compares two volumes: the one the manager stores for
 * a name and the one its channel really has. The second half covers short effects, which the
 * manager loads from a file on first request and then plays by number without a channel.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "manual_clock.h"
#include "platform/sound/NullSoundDevice.h"
#include "utls/SoundManagerS.h"

using kolvex::SoundManagerError;
using kolvex::SoundManagerS;
using kolvex::SoundSwitches;
using kolvex::platform::NullSoundDevice;

namespace {

class SoundManager : public ::testing::Test {
protected:
    // The manager is built from the device, the clock and a callback reading the switches, so
    // those three are declared before it and outlive it.
    NullSoundDevice device;
    kolvex::testing::ManualClock clock;
    SoundSwitches sw;  // saved record present, both switches on
    // The switches are read through the callback when the manager asks, so a test can flip sw in
    // the middle and the next call sees the change.
    SoundManagerS sm{device, clock, [this] { return sw; }};

    void SetUp() override {
        // The last argument marks music. "attack" leaves it out and is an effect, which decides
        // the saved switch it obeys.
        sm.addSound("menu", NullSoundDevice::make_sound("menu"), true);
        sm.addSound("battle", NullSoundDevice::make_sound("battle"), true);
        sm.addSound("attack", NullSoundDevice::make_sound("attack", 0.5));
    }
    // What the channel plays at, which may differ from getSoundVolume: under mute the channel is
    // at 0 while the stored volume is kept.
    double channel_volume(const std::string& name) { return sm.getSoundTransform(name).volume; }
};

TEST_F(SoundManager, RegistryAddReplaceRemove) {
    EXPECT_TRUE(sm.soundIsAdded("menu"));
    EXPECT_TRUE(sm.sounds_bgm().at("menu"));
    EXPECT_FALSE(sm.sounds_bgm().at("attack"));
    // Adding under a taken name replaces both the sound and its music flag, without an error.
    sm.addSound("menu", NullSoundDevice::make_sound("menu2"), false);  // replaces
    EXPECT_EQ(sm.sounds().at("menu")->path, "menu2");
    EXPECT_FALSE(sm.sounds_bgm().at("menu"));
    sm.removeSound("menu");
    EXPECT_FALSE(sm.soundIsAdded("menu"));
    try {
        sm.removeSound("menu");
        // FAIL() returns from the test instead of throwing, so the handler below cannot mistake it
        // for the expected error.
        FAIL() << "no error";
    } catch (const SoundManagerError& e) {
        EXPECT_STREQ(e.what(), "The sound you are trying to remove is not in the sound manager");
    }
    EXPECT_EQ(SoundManagerS::se_array().size(), 51u);
    EXPECT_EQ(SoundManagerS::se_array().front(), "action");
    EXPECT_EQ(SoundManagerS::se_array().back(), "choice");
}

TEST_F(SoundManager, MisuseOfANameNotPlayingRaisesTheNamedErrors) {
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[&] { sm.setVolume("menu", 0); }, "This sound (id = menu ) is not currently playing"},
        {[&] { sm.getSoundChannel("menu"); },
         "You are trying to get a non-existent soundChannel. Play the sound first in order to assign a channel."},
        {[&] { sm.getSoundTransform("menu"); },
         "You are trying to get a non-existent soundTransform. Play the sound first in order to assign a "
         "transform."},
        {[&] { sm.getSoundVolume("menu"); },
         "You are trying to get a non-existent volume. Play the sound first in order to assign a volume."},
    };
    for (const Case& c : cases) {
        try {
            // Nothing has been played yet, so being registered is not enough for these calls. They
            // need a current playing of the name.
            c.call();
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SoundManagerError& e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
    sm.playSound("menu");
    EXPECT_NO_THROW(sm.setVolume("menu", 0.5));
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("menu"), 0.5);
}

struct SwitchCase {
    const char* name;
    SoundSwitches sw;
    double music_volume;   // stored after playSound("menu", 0.8)
    double effect_volume;  // stored after playSound("attack", 0.8)
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SoundSwitchesTable : public SoundManager, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchesTable, PlaySoundHonoursTheSavedSwitches) {
    sw = GetParam().sw;
    sm.playSound("menu", 0.8, 100);
    sm.playSound("attack", 0.8);
    // A switch that is off zeroes the stored volume as well as the channel's, whereas mute leaves
    // the stored one alone. With no save the switches are ignored and both sounds keep 0.8.
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("menu"), GetParam().music_volume);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), GetParam().music_volume);
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("attack"), GetParam().effect_volume);
    EXPECT_DOUBLE_EQ(channel_volume("attack"), GetParam().effect_volume);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundSwitchesTable,
    ::testing::Values(SwitchCase{"bothOn", {false, true, true}, 0.8, 0.8},
                      SwitchCase{"musicOff", {false, false, true}, 0, 0.8},
                      SwitchCase{"effectsOff", {false, true, false}, 0.8, 0},
                      SwitchCase{"noSaveIgnoresSwitches", {true, false, false}, 0.8, 0.8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManager, BeforeTheFirstSaveFadesWorkAndGlobalVolumeDoesNothing) {
    // The first field says there is no saved record. Both switches are off here, yet the fade
    // still runs to 1 and the later global volume of 0.2 changes nothing.
    sw = {true, false, false};
    sm.playSound("menu", 0, 100);
    sm.tweenVolume("menu", 1, 1);
    clock.run(1);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 1);
    sm.setGlobalVolume(0.2);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 1);
}

TEST_F(SoundManager, MusicOffThenOnFadesInOverOneSecond) {
    sw.bgm_on = false;
    sm.playSound("menu", 0, 100);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 0);
    sw.bgm_on = true;
    // Music stored at 0 fades in from there instead of jumping, so the stored volume is still 0
    // right after the call. Music already audible is set at once, as the next test shows.
    sm.setGlobalVolume(1);
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("menu"), 0);
    clock.run(0.5);
    // Half way, the value comes from 25 summed frames and needs a tolerance. At the end the clock
    // hands over the target itself, so exact comparison works.
    EXPECT_NEAR(channel_volume("menu"), 0.5, 1e-9);
    clock.run(0.5);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 1);
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("menu"), 1);
}

TEST_F(SoundManager, GlobalVolumeFollowsEachSwitch) {
    sm.playSound("menu", 0.5, 100);
    sm.playSound("attack", 0.5);
    sw.se_on = false;
    sm.setGlobalVolume(1);
    // One call gives different results per sound: music jumps from 0.5 to 1 while the effect drops
    // to 0, each following its own switch.
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 1);
    EXPECT_DOUBLE_EQ(channel_volume("attack"), 0);
    sw.bgm_on = false;
    sm.setGlobalVolume(1);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 0);
}

TEST_F(SoundManager, MusicOffStopsEveryFadeEvenOfEffects) {
    sw.bgm_on = false;
    sm.playSound("attack", 0.6);
    sm.tweenVolume("attack", 0, 0.2);
    clock.run(0.2);
    // The music switch governs fades of effects too. The stored volume stays at 0.6 and no tween
    // is left on the clock.
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("attack"), 0.6);
    EXPECT_EQ(clock.active(), 0u);
}

TEST_F(SoundManager, MuteSilencesNewSoundsAndRestoresStoredVolumes) {
    sm.muteAll();
    EXPECT_TRUE(sm.isMuted());
    sm.playSound("menu", 0.7, 100);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 0);
    EXPECT_DOUBLE_EQ(sm.getSoundVolume("menu"), 0.7);
    // A fade under mute still ends with 0.9 stored, and that value, not the 0.7 it was played
    // with, is what unmuting puts on the channel.
    sm.tweenVolume("menu", 0.9, 0.2);
    clock.run(0.2);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 0);  // fades move the stored volume only
    sm.muteAll(false);
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 0.9);
    sm.muteAll(false);  // same state: nothing
    EXPECT_FALSE(sm.isMuted());
}

TEST_F(SoundManager, ReplacedPlayingStaysWithinReachOfMuteAndStop) {
    sm.playSound("attack", 1);
    // Playing a name again gives it a new channel without stopping the old one. The old channel
    // can no longer be reached by name, so its handle is kept here to check that mute, unmute and
    // stopping all still act on it.
    const auto first = sm.getSoundChannel("attack");
    sm.playSound("attack", 1);
    EXPECT_NE(sm.getSoundChannel("attack"), first);
    EXPECT_TRUE(device.is_playing(first));  // plays on to its end
    sm.muteAll();
    EXPECT_DOUBLE_EQ(device.transform(first).volume, 0);
    sm.muteAll(false);
    EXPECT_DOUBLE_EQ(device.transform(first).volume, 1);
    sm.stopAllSounds();
    EXPECT_FALSE(device.is_playing(first));
    EXPECT_EQ(device.playing_count(), 0);
}

TEST_F(SoundManager, RemovedSoundPlaysOnUntrackedButMuteReachesIt) {
    sm.playSound("menu", 1, 100);
    const auto ch = sm.getSoundChannel("menu");
    sm.removeSound("menu");
    // Removing the sound drops its playing record but does not stop its channel, so playing by
    // name and playing on the device part ways here.
    EXPECT_FALSE(sm.soundIsPlaying("menu"));
    EXPECT_TRUE(device.is_playing(ch));
    sm.muteAll();
    EXPECT_DOUBLE_EQ(device.transform(ch).volume, 0);
}

TEST_F(SoundManager, CompletionForgetsTheRecordAfterTheLastRepetition) {
    // Three rounds of 0.5 s last 1.5 s. After 1.0 s the record must still be there, and the next
    // 0.5 s ends the last round and clears it.
    sm.playSound("attack", 1, 3);  // 0.5 s, three times
    device.advance(1.0);
    device.pump();
    EXPECT_TRUE(sm.soundIsPlaying("attack"));
    device.advance(0.5);
    device.pump();
    EXPECT_FALSE(sm.soundIsPlaying("attack"));
}

TEST_F(SoundManager, NoFreeChannelRecordsNothing) {
    // The refused playing raises no error and leaves no record, so the name counts as not playing.
    device.refuse_channels(1);
    sm.playSound("attack");
    EXPECT_FALSE(sm.soundIsPlaying("attack"));
}

TEST_F(SoundManager, StopSoundOfANameNotPlayingIsQuiet) {
    // Unlike setVolume and the getters, stopping a name that is not playing is allowed.
    EXPECT_NO_THROW(sm.stopSound("menu"));
    sm.playSound("menu");
    sm.stopSound("menu");
    EXPECT_FALSE(sm.soundIsPlaying("menu"));
    EXPECT_EQ(device.playing_count(), 0);
}

TEST_F(SoundManager, CrossFadeStartsTheIncomingSilentAndStopsTheOutgoing) {
    sm.playSound("menu", 1, 100);
    // Over one second menu goes from 1 to 0 and battle from 0 to its end volume of 0.8, so half
    // way they stand at 0.5 and 0.4. The outgoing music is also stopped at the end, not just
    // silent.
    sm.crossFade("menu", "battle", 1, 0.8, 100);
    EXPECT_DOUBLE_EQ(channel_volume("battle"), 0);
    clock.run(0.5);
    EXPECT_NEAR(channel_volume("menu"), 0.5, 1e-9);
    EXPECT_NEAR(channel_volume("battle"), 0.4, 1e-9);
    clock.run(0.5);
    EXPECT_FALSE(sm.soundIsPlaying("menu"));
    EXPECT_DOUBLE_EQ(channel_volume("battle"), 0.8);
}

TEST_F(SoundManager, CrossFadingBackKeepsTheMusicThatReturns) {
    sm.playSound("menu", 1, 100);
    sm.crossFade("menu", "battle", 1);
    clock.run(0.4);
    // The first cross-fade would stop menu at 1.0 s, which is 0.6 s into the final run. Running
    // 1.2 s passes both that moment and the end of the second fade, so a leftover stop would be
    // caught.
    sm.crossFade("battle", "menu", 1);
    clock.run(1.2);
    EXPECT_TRUE(sm.soundIsPlaying("menu"));
    EXPECT_DOUBLE_EQ(channel_volume("menu"), 1);
    EXPECT_FALSE(sm.soundIsPlaying("battle"));
}

TEST_F(SoundManager, CrossFadeStopDoesNotTouchALaterPlayingOfTheName) {
    sm.playSound("menu", 1, 100);
    sm.crossFade("menu", "battle", 1);
    // The stop at the end of the fade belongs to the playing that was fading out, not to the name,
    // so this newer one must outlast it.
    sm.playSound("menu", 1, 100);  // new playing under the same name
    clock.run(1.2);
    EXPECT_TRUE(sm.soundIsPlaying("menu"));
}

// ---- the low-latency effect path ----

class LowLatency : public SoundManager {
protected:
    void SetUp() override {
        // The override hides the base version, which has to be called to register the channel
        // sounds. The names added below exist only as device files, which sends them down the
        // effect path.
        SoundManager::SetUp();
        for (const char* n : {"draw", "move", "turn"}) device.add_file(SoundManagerS::effect_path(n));
    }
};

TEST_F(LowLatency, FirstRequestLoadsThenPlaysLaterOnesAtOnce) {
    sm.playSound("draw");
    EXPECT_EQ(device.effect_loads().size(), 1u);
    EXPECT_TRUE(device.effect_plays().empty());
    // A request for an unloaded effect during another load is dropped, not queued, so the load
    // list ends up holding "draw" alone.
    sm.playSound("move");  // during the load: skipped
    device.pump();
    ASSERT_EQ(device.effect_plays().size(), 1u);
    EXPECT_EQ(device.effect_plays()[0].id, 1);
    EXPECT_DOUBLE_EQ(device.effect_plays()[0].left, 1);
    EXPECT_DOUBLE_EQ(device.effect_plays()[0].right, 1);
    // No pump is needed this time, because the effect is already loaded.
    sm.playSound("draw");
    ASSERT_EQ(device.effect_plays().size(), 2u);
    EXPECT_EQ(device.effect_plays()[1].id, 1);
    EXPECT_EQ(sm.load_list(), (std::vector<std::string>{"draw"}));
}

TEST_F(LowLatency, LoadedEffectsPlayWhileAnotherLoads) {
    sm.playSound("draw");
    device.pump();
    // Holding the load keeps "move" pending while "draw", already loaded as 1, plays at once.
    // After the release "move" is loaded as 2 and its own request is played.
    device.hold_effect_loads(true);
    sm.playSound("move");
    sm.playSound("draw");
    ASSERT_EQ(device.effect_plays().size(), 2u);
    EXPECT_EQ(device.effect_plays()[1].id, 1);
    device.hold_effect_loads(false);
    device.pump();
    EXPECT_EQ(device.effect_plays().back().id, 2);
}

TEST_F(LowLatency, VolumeAndPanReachThePlayer) {
    struct Case {
        double volume, pan, left, right;
    };
    sm.playSound("draw", 0.5, 1, -1);  // the load's own play keeps the request's volume and pan
    device.pump();
    // Pan takes away from the opposite side only: 0.5 to the right halves the left and leaves the
    // right at full volume, and -1 silences the right.
    const std::vector<Case> cases = {{1, 0, 1, 1}, {0.5, 0, 0.5, 0.5}, {1, 0.5, 0.5, 1}, {0.8, -1, 0.8, 0}};
    for (const Case& c : cases) sm.playSound("draw", c.volume, 1, c.pan);
    ASSERT_EQ(device.effect_plays().size(), 1 + cases.size());
    EXPECT_DOUBLE_EQ(device.effect_plays()[0].left, 0.5);
    EXPECT_DOUBLE_EQ(device.effect_plays()[0].right, 0);
    // Play 0 came from the load itself, so case i is found at i + 1.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_DOUBLE_EQ(device.effect_plays()[i + 1].left, cases[i].left) << i;
        EXPECT_DOUBLE_EQ(device.effect_plays()[i + 1].right, cases[i].right) << i;
    }
}

TEST_F(LowLatency, SilentRequestsLoadWithoutPlaying) {
    sm.playSound("draw", 0);
    // A request at volume 0 still loads the file, so a later audible one has no load to wait for.
    device.pump();
    EXPECT_EQ(device.effect_loads().size(), 1u);
    EXPECT_TRUE(device.effect_plays().empty());
    sm.muteAll();
    sm.playSound("draw");
    EXPECT_TRUE(device.effect_plays().empty());  // muted in the background
}

TEST_F(LowLatency, SwitchOffMissingFileAndPreloadingPlatformsPlayNothing) {
    sw.se_on = false;
    sm.playSound("draw");
    EXPECT_TRUE(device.effect_loads().empty());  // not even loaded
    sw.se_on = true;
    sm.playSound("no_such_effect");
    EXPECT_TRUE(device.effect_loads().empty());

    // With false as the last argument the manager leaves the effect loader alone, even though the
    // file for "draw" exists and effects are switched on.
    SoundManagerS preloading(device, clock, [this] { return sw; }, false);
    preloading.playSound("draw");
    EXPECT_TRUE(device.effect_loads().empty());
}

TEST_F(LowLatency, IdsFollowLoadOrder) {
    for (const char* n : {"turn", "draw", "move"}) {
        sm.playSound(n);
        // Each load has to finish before the next request, which would otherwise be skipped. The
        // ids then come out as turn 1, draw 2, move 3, whatever order they are played in later.
        device.pump();
    }
    sm.playSound("move");
    EXPECT_EQ(device.effect_plays().back().id, 3);
    sm.playSound("turn");
    EXPECT_EQ(device.effect_plays().back().id, 1);
}

}  // namespace
