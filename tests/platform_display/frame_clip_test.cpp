// Frame clips on the clock: which frame shows when, frame actions and frame sounds, completion,
// and a clip that disposes itself from its own last-frame action (as effect clips do).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Juggler.h"
#include "platform/display/FrameClip.h"
#include "platform/display/Sprite.h"

namespace kolvex::platform {
namespace {

// Gives each frame its own solid colour, numbered from 0, so a clip built from frames(n) has valid
// frame indices 0 to n - 1.
std::vector<TexturePtr> frames(int n) {
    std::vector<TexturePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(Texture::solid(4, 4, static_cast<Color>(i)));
    return out;
}

class FrameClipTest : public ::testing::Test {
protected:
    // The sound hook is static and so outlives a test, while the lambda one test installs refers
    // to that test's local log. Clearing it here keeps a later clip from calling into a log that
    // no longer exists.
    void TearDown() override { FrameClip::set_sound_hook(nullptr); }
    Juggler clock;
};

TEST_F(FrameClipTest, StepsOneFramePerTickAtFiftyFramesASecond) {
    auto clip = std::make_shared<FrameClip>(frames(5));
    clock.add(clip);
    clip->play();
    EXPECT_EQ(clip->current_frame(), 0);
    for (int k = 1; k <= 4; ++k) {
        clock.advance_frame();
        EXPECT_EQ(clip->current_frame(), k);
    }
}

TEST_F(FrameClipTest, ClipStartedByACallbackShowsItsFirstFrameForThatFrame) {
    std::shared_ptr<FrameClip> clip;
    // Due at 10 ms, inside the first 20 ms tick. The clip joins the clock while that tick is
    // running and must not be stepped by it, or frame 0 would never be seen.
    clock.delayed_call(0.01, [&] {
        clip = std::make_shared<FrameClip>(frames(5));
        clock.add(clip);
        clip->play();
    });
    clock.advance_frame();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->current_frame(), 0);
    clock.advance_frame();
    EXPECT_EQ(clip->current_frame(), 1);
}

TEST_F(FrameClipTest, SlowerRateHoldsEachFrameLonger) {
    auto clip = std::make_shared<FrameClip>(frames(5), 25.0);
    clock.add(clip);
    clip->play();
    clock.advance_frames(3);
    // At 25 frames a second each frame lasts 40 ms. Three ticks make 60 ms, which is one and a
    // half frames, so frame 1 shows; the integer division 3 / 2 gives the same 1.
    EXPECT_EQ(clip->current_frame(), 3 / 2);
}

TEST_F(FrameClipTest, FrameActionsAndSoundsRunWhenTheirFrameShows) {
    std::vector<std::string> log;
    FrameClip::set_sound_hook([&](const std::string& s) { log.push_back("sound " + s); });
    auto clip = std::make_shared<FrameClip>(frames(4));
    // Clips loop unless told otherwise, and only one that does not loop can reach its completion
    // here.
    clip->loop = false;
    clip->add_frame_action(0, [&] { log.push_back("frame 0"); });
    clip->add_frame_action(2, [&] { log.push_back("frame 2"); });
    clip->set_frame_sound(1, "attack");
    clip->on_complete([&] { log.push_back("complete"); });
    clock.add(clip);
    clip->play();
    // The action of frame 0 runs inside play(), before the clock has moved.
    EXPECT_EQ(log, (std::vector<std::string>{"frame 0"}));
    clock.advance_frame();
    EXPECT_EQ(log.back(), "sound attack");
    clock.advance_frame();
    EXPECT_EQ(log.back(), "frame 2");
    clock.advance_frame();  // last frame (3) shows
    EXPECT_EQ(log.back(), "frame 2");
    clock.advance_frame();  // ... for its full duration: done
    // Ticks past the end must neither complete the clip again nor move it off its last frame.
    clock.advance_frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 0", "sound attack", "frame 2", "complete"}));
    EXPECT_EQ(clip->current_frame(), 3);
    EXPECT_TRUE(clip->is_complete());
}

TEST_F(FrameClipTest, LoopingClipRunsItsActionsEveryRound) {
    int zero = 0;
    auto clip = std::make_shared<FrameClip>(frames(3));
    clip->add_frame_action(0, [&] { ++zero; });
    clock.add(clip);
    clip->play();
    clock.advance_frames(3 * 2);  // two full rounds back to frame 0
    // Frame 0 shows three times: once in play(), then on ticks 3 and 6.
    EXPECT_EQ(zero, 3);
    EXPECT_EQ(clip->current_frame(), 0);
}

TEST_F(FrameClipTest, LastFrameActionRemovingAndDisposingTheClipEndsItCleanly) {
    auto layer = std::make_shared<Sprite>();
    auto clip = std::make_shared<FrameClip>(frames(6));
    clip->loop = false;
    layer->add_child(clip);
    int resumed = 0;
    // The action takes a raw pointer because the clip stores the action: a captured shared_ptr
    // would make the clip own itself and never be freed.
    FrameClip* raw = clip.get();
    clip->add_frame_action(clip->num_frames() - 1, [&, raw] {
        raw->remove_from_parent(true);
        ++resumed;
    });
    clock.add(clip);
    clip->play();
    clip.reset();  // only the layer and the clock hold it now
    // Frame 5 shows on tick 5, where the action runs. The remaining ticks would show up a second
    // run or a clip the clock still holds.
    clock.advance_frames(20);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(layer->num_children(), 0);
    EXPECT_EQ(clock.num_animatables(), 0u);
}

TEST_F(FrameClipTest, EmptyClipCompletesAtOnceAndStopRewinds) {
    int done = 0;
    // This clip is never added to a clock, so the completion has to come from play() itself.
    FrameClip empty({});
    empty.on_complete([&] { ++done; });
    empty.play();
    EXPECT_EQ(done, 1);

    auto clip = std::make_shared<FrameClip>(frames(4));
    clock.add(clip);
    clip->play();
    clock.advance_frames(2);
    // Two ticks have brought the clip to frame 2. It is not removed from the clock, so the ticks
    // that follow check that a stopped clip ignores them.
    clip->stop();
    EXPECT_EQ(clip->current_frame(), 0);
    clock.advance_frames(2);
    EXPECT_EQ(clip->current_frame(), 0);
}

}  // namespace
}  // namespace kolvex::platform
