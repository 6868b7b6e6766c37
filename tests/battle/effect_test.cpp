// Effect clips and the chain rule on the stepped clock: which clip resumes the effect stack, and
// when, for clips of different lengths.
#include "battle/Effect.h"

#include "battle/Gem_sprite.h"
#include "board_fixture.h"
#include "platform/display/FrameClip.h"

namespace kolvex {
namespace {

// Plays chained and plain clips through one Effect on the stage and counts how often its ability
// fires. The fixture registers clips of different lengths, and the ability appends the frame
// number to resumes, so the size of that list is the number of resumptions. A chained make raises
// the same_time_effect flag, and later chained clips then only play until the flag is cleared.
// Each test sets the stock and flags, calls make, then steps frames up to and past the expected
// moment.
class EffectChain : public test::Board_fixture {
protected:
    void SetUp() override {
        Board_fixture::SetUp();
        clip("cip", 8);
        clip("buff", 5);
        clip("debuff", 3);
        clip("explosion", 1);
        clip("bakuha", 6);
        effect = std::make_shared<Effect>();
        app->stage().add_child(effect);
        effect->add_ability([this] { resumes.push_back(app->frame_count()); });
        // Two entries keep "buff" off its quick path, so by default clips resume at their last
        // frame.
        B_d::stock(Value::parse(R"([[-1, 0, false, null, 0], [30, 0, false, [0, 0, 0, 0], 0]])"));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the effect leaves the stage before the base fixture is torn
        // down.
        effect->remove_from_parent(true);
        effect.reset();
        Board_fixture::TearDown();
    }
    // Frames after which a clip of n frames shows its last frame.
    static int last_frame_after(int n) { return n - 1; }

    std::shared_ptr<Effect> effect;
    std::vector<long long> resumes;
};

TEST_F(EffectChain, OnlyTheFirstChainedClipOfAStepResumesOnceAtItsLastFrame) {
    struct Case {
        const char* first;
        int first_frames;
        const char* second;
    };
    // The carrier longer than the other clip, and shorter.
    for (const Case& c : std::vector<Case>{{"cip", 8, "buff"}, {"debuff", 3, "cip"}}) {
        // Both cases share one fixture, so the list and the flag must be reset or the second case
        // would start with its carrier already taken.
        resumes.clear();
        B_d::same_time_effect(false);
        effect->make(c.first, 100, 100, 2, true);
        effect->make(c.second, 120, 100, 2, true);
        EXPECT_TRUE(B_d::same_time_effect());
        EXPECT_EQ(effect->num_children(), 2);
        // Stops one frame short: for "cip", 8 frames give 7 - 1 = 6 steps with no resumption, and
        // the seventh step brings it.
        frames(last_frame_after(c.first_frames) - 1);
        EXPECT_TRUE(resumes.empty()) << c.first;
        frames(1);
        ASSERT_EQ(resumes.size(), 1u) << c.first;
        // Long enough for the longer clip to end too, so a second resumption from it would show up
        // here.
        frames(20);
        EXPECT_EQ(resumes.size(), 1u);  // the later clip only plays
        EXPECT_EQ(effect->num_children(), 0);  // both removed themselves
    }
}

TEST_F(EffectChain, QuickPathForBuffWhenOnlyASettleIsLeft) {
    // A single entry headed by -1 is what lets "buff" resume early.
    B_d::stock(Value::parse(R"([[-1, 0, false, null, 0]])"));
    B_d::buff_quick(false);
    effect->make("buff", 100, 100, 2, true);
    EXPECT_TRUE(B_d::buff_quick());
    EXPECT_TRUE(resumes.empty());
    frames(1);  // 0.01 s falls inside the next frame
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(effect->num_children(), 1);  // still playing
    // The clip's own last frame passes here and must not resume the stack a second time.
    frames(last_frame_after(5));
    EXPECT_EQ(effect->num_children(), 0);
    EXPECT_EQ(resumes.size(), 1u);
}

TEST_F(EffectChain, NoQuickPathWithTwoEntriesOrForOtherClips) {
    struct Case {
        const char* name;
        int clip_frames;
        const char* stock;
    };
    // The first row fails on having two entries, the others on not being "buff". All must resume
    // at the last frame as usual.
    for (const Case& c : std::vector<Case>{{"buff", 5, R"([[-1, 0, false, null, 0], [30, 0, false, null, 0]])"},
                                           {"cip", 8, R"([[-1, 0, false, null, 0]])"},
                                           {"debuff", 3, R"([[-2, 0, false, null, 0]])"}}) {
        resumes.clear();
        B_d::same_time_effect(false);
        B_d::buff_quick(false);
        B_d::stock(Value::parse(c.stock));
        effect->make(c.name, 0, 0, 2, true);
        EXPECT_FALSE(B_d::buff_quick()) << c.name << c.stock;
        frames(last_frame_after(c.clip_frames) - 1);
        EXPECT_TRUE(resumes.empty()) << c.name << c.stock;
        frames(1);
        EXPECT_EQ(resumes.size(), 1u) << c.name << c.stock;
        frames(3);
        EXPECT_EQ(resumes.size(), 1u) << c.name;
    }
}

TEST_F(EffectChain, PlainClipsResumeNothingAndEveryStepGetsItsCarrier) {
    // Unchained: it neither fires the ability nor takes the carrier flag, even after its 8 frames
    // have run out.
    effect->make("cip", 0, 0, 2, false);
    frames(10);
    EXPECT_TRUE(resumes.empty());
    EXPECT_FALSE(B_d::same_time_effect());

    // Two steps in a row: the dispatcher clears the flag at the start of each.
    for (int step = 0; step < 2; ++step) {
        // Without this the second "debuff" would count as a later clip of the same step, and only
        // one resumption would be recorded.
        B_d::same_time_effect(false);
        effect->make("debuff", 0, 0, 2, true);
        frames(3);
    }
    EXPECT_EQ(resumes.size(), 2u);
}

TEST_F(EffectChain, OneFrameAndMissingClipsStillResume) {
    // last_frame_after(1) is 0, so the resumption and the removal both happen inside make, before
    // any frame is stepped.
    effect->make("explosion", 0, 0, 2, true);  // its only frame is its last
    EXPECT_EQ(resumes.size(), 1u);
    EXPECT_EQ(effect->num_children(), 0);

    B_d::same_time_effect(false);
    effect->make("deathrattle", 0, 0, 2, true, 0.7);  // no pictures at all: never a stalled chain
    frames(1);
    EXPECT_EQ(resumes.size(), 2u);
    EXPECT_EQ(effect->num_children(), 0);
}

TEST_F(EffectChain, ATornDownBoardResumesNothing) {
    effect->make("cip", 0, 0, 2, true);
    frames(2);
    // Removed after 2 frames, before the carrier's last frame at 7. The 10 frames that follow
    // would reveal a resumption that outlived the removal.
    effect->remove_from_parent(true);
    frames(10);
    EXPECT_TRUE(resumes.empty());
}

TEST_F(EffectChain, DelayedClipsAndTheFrameSets) {
    effect->make_delay(0.1, "card_break", 10, 20);
    // The 0.1 s delay runs out on the fifth frame, so nothing may be on the effect after four.
    frames(4);
    EXPECT_EQ(effect->num_children(), 0);
    frames(1);
    ASSERT_EQ(effect->num_children(), 1);
    auto shown = std::dynamic_pointer_cast<platform::FrameClip>(effect->child_at(0));
    ASSERT_TRUE(shown);
    // Only "bakuha" was registered with 6 frames, so the count identifies the set that was used.
    EXPECT_EQ(shown->num_frames(), 6);  // the "bakuha" frames
    EXPECT_EQ(shown->pivot_x, 100);
    EXPECT_EQ(shown->scale_x, 2);
    EXPECT_EQ(shown->x, 10);
}

TEST_F(EffectChain, ChoiceClipWithHalfHuePulsesTheMoversJewel) {
    B_d::gem_A = {std::make_shared<Gem_sprite>(0), std::make_shared<Gem_sprite>(1)};
    // Side 1 is to move, so the jewel at index 1 must light up while index 0 stays at alpha 0.
    B_d::now_turn(1);
    effect->make("cip", 0, 0, 2, false, 0.5);
    EXPECT_DOUBLE_EQ(B_d::gem_A[1]->image("gem_effect")->alpha, 0.7);
    EXPECT_DOUBLE_EQ(B_d::gem_A[0]->image("gem_effect")->alpha, 0);
    auto shown = std::dynamic_pointer_cast<platform::FrameClip>(effect->child_at(0));
    ASSERT_TRUE(shown && shown->filter);
    // gem_A is shared through B_d and outlives the test, so the sprites are dropped here.
    B_d::gem_A = {};
}

}  // namespace
}  // namespace kolvex
