// Removing and asking by target on the animation clock: exact for every target, however many
// share the clock, through ends, erasures and new registrations; and a tween's curve gives the
// registered curve's values whether it is a built-in or one registered later.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"

namespace kolvex::platform {
namespace {

TEST(JugglerRemoval, ByTargetStaysExactAmongManyTargetsAndThroughErasures) {
    Juggler clock;
    std::array<double, 200> values{};
    std::array<int, 200> calls_fired{};
    std::array<bool, 200> tweened{};
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const unsigned r = random() % 10;
            if (r == 0) {
                clock.tween(&values[i], 0.02 * (1 + random() % 4)).animate(values[i], 1).repeat_count(0);
                tweened[i] = true;
            } else if (r == 1) {
                clock.delayed_call(&values[i], 0.02 * (1 + random() % 4), [&calls_fired, i] { ++calls_fired[i]; });
            } else if (r == 2) {
                clock.remove_tweens(&values[i]);
                tweened[i] = false;
            } else if (r == 3) {
                const int before = calls_fired[i];
                clock.remove_delayed_calls(&values[i]);
                clock.advance_frames(5);  // a removed call never fires
                EXPECT_EQ(calls_fired[i], before) << "target " << i;
            }
        }
        clock.advance_frame();
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(clock.has_tweens(&values[i]), tweened[i]) << "round " << round << " target " << i;
        clock.advance_frames(4);  // every call has fired; forever tweens still run
    }
    EXPECT_FALSE(clock.has_tweens(&calls_fired));  // never named
}

TEST(JugglerRemoval, AnEndedTweensTargetIsNoLongerTweened) {
    Juggler clock;
    double a = 0, b = 0;
    clock.tween(&a, 0.04).animate(a, 1);
    clock.tween(&b, 1.0).animate(b, 1);
    clock.advance_frames(3);
    EXPECT_FALSE(clock.has_tweens(&a));
    EXPECT_TRUE(clock.has_tweens(&b));
    clock.tween(&a, 0.04).animate(a, 2);
    EXPECT_TRUE(clock.has_tweens(&a));
    clock.remove_tweens(&a);
    clock.advance_frame();
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_FALSE(clock.has_tweens(&a));
}

TEST(JugglerRemoval, APurgeFromACallbackLeavesLaterRegistrationsRemovableByTarget) {
    Juggler clock;
    double a = 0, b = 0;
    clock.tween(&a, 1.0).animate(a, 1).repeat_count(0);
    clock.delayed_call(&b, 0.02, [] {});
    clock.delayed_call(0.02, [&] {
        clock.purge();  // inside the frame: the lists are erased only at its end
        clock.tween(&a, 1.0).animate(a, 5);
        clock.delayed_call(&b, 0.5, [&b] { b = 9; });
    });
    clock.advance_frame();
    EXPECT_TRUE(clock.has_tweens(&a));
    EXPECT_EQ(clock.num_tweens(), 1U);
    EXPECT_EQ(clock.num_delayed_calls(), 1U);
    clock.advance_frames(2);
    const double moved = a;
    EXPECT_GT(moved, 0);
    clock.remove_by_target(&a);
    clock.remove_by_target(&b);
    clock.advance_frames(40);
    EXPECT_EQ(a, moved);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(clock.idle());
}

TEST(JugglerCurves, TweensFollowTheRegisteredCurveBuiltInOrAddedLater) {
    Transitions::register_transition("test_half_then_full", [half = 0.5](double t) { return t < 1 ? t * half : 1.0; });
    for (const std::string& name : Transitions::names()) {
        Juggler clock;
        double v = 0;
        clock.tween(1.0, name).animate(v, 10);
        const auto curve = Transitions::get(name);
        for (int f = 1; f <= 50; ++f) {
            clock.advance_frame();
            ASSERT_DOUBLE_EQ(v, 10 * curve(static_cast<double>(f * 20000) / 1e6)) << name << " frame " << f;
        }
    }
}

}  // namespace
}  // namespace kolvex::platform
