// The animation clock: when delayed calls and tweens fire over stepped 20 ms frames, in which
// order, and what happens to calls scheduled from inside callbacks.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/display/Quad.h"

namespace kolvex::platform {
namespace {

constexpr double frame = Juggler::frame_seconds;

// Frames advanced until a call of `delay` seconds has fired.
long long frames_until_fired(double delay) {
    Juggler clock;
    long long fired_at = -1;
    clock.delayed_call(delay, [&] { fired_at = clock.frame_count() + 1; });  // fires inside the advance
    for (int i = 0; i < 200 && fired_at < 0; ++i) clock.advance_frame();
    return fired_at;
}

struct DelayCase {
    double delay;
    long long frame;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "delay " << c.delay; }
class DelayedCallTiming : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallTiming, FiresInTheFrameThatReachesItsDueTime) {
    EXPECT_EQ(frames_until_fired(GetParam().delay), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTiming,
                         ::testing::Values(DelayCase{0.0, 1}, DelayCase{0.01, 1}, DelayCase{0.02, 1},
                                           DelayCase{0.021, 2}, DelayCase{0.2, 10}, DelayCase{0.7, 35},
                                           DelayCase{1.0, 50}));

TEST(Juggler, CallsInOneFrameFireByDueTimeThenByRegistration) {
    Juggler clock;
    std::vector<std::string> order;
    clock.delayed_call(0.015, [&] { order.push_back("late"); });
    clock.delayed_call(0.005, [&] { order.push_back("early"); });
    clock.delayed_call(0.010, [&] { order.push_back("tie-1"); });
    double x = 0;
    clock.tween(0.010).animate(x, 1).on_complete([&] { order.push_back("tie-2 tween"); });
    clock.delayed_call(0.010, [&] { order.push_back("tie-3"); });
    clock.advance_frame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "tie-1", "tie-2 tween", "tie-3", "late"}));
}

TEST(Juggler, CallScheduledInsideACallbackCountsFromThatCallbacksTime) {
    Juggler clock;
    std::vector<std::pair<std::string, long long>> fired;  // name, frame it fired in (1-based)
    auto mark = [&](const char* n) { fired.emplace_back(n, clock.frame_count() + 1); };
    clock.delayed_call(0.005, [&] {
        mark("first");
        clock.delayed_call(0.0, [&] { mark("zero"); });             // due 0.005: same frame, right after
        clock.delayed_call(0.01, [&] { mark("within"); });          // due 0.015: same frame
        clock.delayed_call(0.02, [&] { mark("next"); });            // due 0.025: frame 2
    });
    clock.delayed_call(0.012, [&] { mark("registered before"); });  // due 0.012, between the two
    clock.advance_frames(2);
    const std::vector<std::pair<std::string, long long>> expected{
        {"first", 1}, {"zero", 1}, {"registered before", 1}, {"within", 1}, {"next", 2}};
    EXPECT_EQ(fired, expected);
}

TEST(Juggler, ChainOfHundredthSecondStepsRunsTwoStepsPerFrame) {
    // The rules engine resumes its stack 0.01 s after each step: timing follows the clock, not
    // frame boundaries.
    Juggler clock;
    int steps = 0;
    std::function<void()> step = [&] {
        ++steps;
        if (steps < 10) clock.delayed_call(0.01, step);
    };
    clock.delayed_call(0.01, step);
    clock.advance_frames(3);
    EXPECT_EQ(steps, static_cast<int>(3 * frame / 0.01));
}

TEST(Juggler, RunawayZeroDelayChainIsCutAndContinuesNextFrame) {
    testing::LogCapture log;
    Juggler clock;
    long long calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        clock.delayed_call(0.0, again);
    };
    clock.delayed_call(0.0, again);
    clock.advance_frame();  // returns: the frame is cut, not hung
    const long long after_one = calls;
    EXPECT_GT(after_one, 0);
    EXPECT_EQ(log.count("callbacks in one frame"), 1);
    clock.advance_frame();
    EXPECT_GT(calls, after_one);
    clock.purge();
}

TEST(Juggler, TweenMovesLinearlyAndCompletesOnceAtItsEnd) {
    Juggler clock;
    double x = 0;
    int completes = 0;
    clock.tween(0.2).animate(x, 100).on_complete([&] { ++completes; });
    clock.advance_frames(5);
    EXPECT_DOUBLE_EQ(x, 100 * (5 * frame) / 0.2);
    clock.advance_frames(4);
    EXPECT_EQ(completes, 0);
    clock.advance_frame();
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_EQ(completes, 1);
    clock.advance_frames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clock.num_tweens(), 0u);
}

TEST(Juggler, TweenReadsItsStartValuesAfterItsDelay) {
    Juggler clock;
    double x = 0;
    clock.tween(0.1).animate(x, 100).delay(0.1);
    clock.advance_frames(2);
    EXPECT_DOUBLE_EQ(x, 0);  // still waiting
    x = 50;                  // changed during the delay: the run starts from here
    clock.advance_frames(3);  // 0.1 s: the tween starts
    clock.advance_frames(2);  // 0.04 s into the run
    EXPECT_DOUBLE_EQ(x, 50 + (100 - 50) * (2 * frame) / 0.1);
}

TEST(Juggler, SecondTweenStartingWhenTheFirstEndsContinuesFromItsEndValue) {
    // A pop: scale to 0.8 in 0.15 s, then from 0.15 s to 0.6 in 0.15 s.
    Juggler clock;
    double scale = 1;
    clock.tween(0.15).animate(scale, 0.8);
    clock.tween(0.15).animate(scale, 0.6).delay(0.15);
    clock.advance_frames(15);  // 0.3 s
    EXPECT_DOUBLE_EQ(scale, 0.6);
}

TEST(Juggler, RepeatWithReverseGoesThereAndBack) {
    Juggler clock;
    double y = 0;
    int repeats = 0, completes = 0;
    clock.tween(0.1).animate(y, -10).repeat_count(2).reverse().on_repeat([&] { ++repeats; }).on_complete([&] {
        ++completes;
    });
    clock.advance_frames(5);
    EXPECT_DOUBLE_EQ(y, -10);
    EXPECT_EQ(repeats, 1);
    clock.advance_frames(2);
    EXPECT_DOUBLE_EQ(y, -10 + 10 * (2 * frame) / 0.1);  // on the way back
    clock.advance_frames(3);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(completes, 1);
}

TEST(Juggler, RepeatForeverKeepsRunningUntilRemoved) {
    Juggler clock;
    double a = 0;
    Quad target(1, 1);
    clock.tween(&target, 0.5).animate(a, 1).repeat_count(0).reverse();
    clock.advance_frames(500);
    EXPECT_TRUE(clock.has_tweens(&target));
    clock.remove_tweens(&target);
    EXPECT_FALSE(clock.has_tweens(&target));
    const double frozen = a;
    clock.advance_frames(3);
    EXPECT_DOUBLE_EQ(a, frozen);
}

TEST(Juggler, RemoveByTargetDropsItsTweensAndCallsOnly) {
    Juggler clock;
    int mine = 0, other = 0;
    double v = 0, w = 0;
    const int a = 0, b = 0;
    clock.delayed_call(&a, 0.05, [&] { ++mine; });
    clock.tween(&a, 0.05).animate(v, 1).on_complete([&] { ++mine; });
    clock.delayed_call(&b, 0.05, [&] { ++other; });
    clock.tween(&b, 0.05).animate(w, 1).on_complete([&] { ++other; });
    clock.remove_by_target(&a);
    clock.advance_frames(5);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 2);
    EXPECT_DOUBLE_EQ(v, 0);
}

TEST(Juggler, TweensOfADestroyedObjectStopWithoutFiring) {
    Juggler clock;
    int completes = 0, calls = 0;
    {
        auto q = std::make_shared<Quad>(10, 10);
        clock.tween(q.get(), 0.1).animate(q->alpha, 0).on_complete([&] { ++completes; });
        clock.delayed_call(q.get(), 0.05, [&] { ++calls; });
        clock.advance_frame();
    }  // destroyed mid-tween: the tween must not write into freed memory (ASan checks)
    clock.advance_frames(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clock.num_tweens(), 0u);
}

TEST(Juggler, AccessorTweenAndEasing) {
    Juggler clock;
    double stored = 0;
    clock.tween(0.1, "easeIn").animate([&] { return stored; }, [&](double v) { stored = v; }, 8);
    clock.advance_frames(1);
    const double t = frame / 0.1;
    EXPECT_NEAR(stored, 8 * t * t * t, 1e-12);
}

TEST(Transitions, EveryNamedCurveIsRegisteredAndKeepsItsEnds) {
    for (const char* name : {"linear", "easeIn", "easeOut", "easeInOut", "easeOutIn", "easeInBack", "easeOutBack",
                             "easeInOutBack", "easeInElastic", "easeOutElastic", "easeInBounce", "easeOutBounce",
                             "MESSAGE", "EFFECT1", "EFFECT2"}) {
        ASSERT_TRUE(Transitions::has(name)) << name;
        const auto f = Transitions::get(name);
        EXPECT_NEAR(f(0), 0, 1e-9) << name;
        EXPECT_NEAR(f(1), 1, 1e-9) << name;
    }
    // The squash curves go out and come back, so the object keeps its size.
    for (const char* name : {"CHANGE1", "CHANGE2"}) {
        ASSERT_TRUE(Transitions::has(name)) << name;
        const auto f = Transitions::get(name);
        EXPECT_NEAR(f(0), 0, 1e-9) << name;
        EXPECT_NEAR(f(1), 0, 1e-9) << name;
        EXPECT_GT(std::abs(f(0.25)), 0.3) << name;
    }
}

TEST(Transitions, CrossFadingPagesNeverBothFade) {
    // Page 1 fades out on EFFECT1 while page 2 fades in on EFFECT2: their opacities never sum
    // below 1, so the background never shows through.
    const auto out = Transitions::get("EFFECT1"), in = Transitions::get("EFFECT2");
    for (int i = 0; i <= 100; ++i) {
        const double t = i / 100.0;
        EXPECT_GE((1 - out(t)) + in(t), 1 - 1e-9) << t;
    }
}

TEST(Transitions, UnknownCurveIsLoggedOnceAndIsLinear) {
    testing::LogCapture log;
    const auto f = Transitions::get("noSuchCurve");
    Transitions::get("noSuchCurve");
    EXPECT_DOUBLE_EQ(f(0.3), 0.3);
    EXPECT_EQ(log.count("noSuchCurve"), 1);
}

}  // namespace
}  // namespace kolvex::platform
