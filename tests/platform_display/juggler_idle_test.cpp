// The animation clock's cheap frames and recycled tweens: a frame with nothing due only moves the
// time, yet every call and tween still fires on its own frame; the running-tween count stays
// exact through removals, orphaned targets and purges; a recycled tween or call carries nothing
// of its previous use; callbacks are kept in place or on the heap and let go of when the clock
// lets go of their tween; tween values are the plain formula bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Small_function.h"
#include "platform/clock/Transitions.h"
#include "platform/display/Quad.h"

namespace kolvex::platform {
namespace {

// The frame (1-based) a callback runs in, as the clock counts them.
long long this_frame(const Juggler& clock) { return clock.frame_count() + 1; }

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(JugglerIdle, CallsAfterLongIdleStretchesFireOnTheirOwnFrame) {
    Juggler clock;
    std::vector<std::pair<std::string, long long>> fired;
    // 0.3 s: frame 15; from inside it, 0.7 s more: due at 1.0 s, frame 50; a tween made there
    // with a 0.5 s delay starts at 1.5 s (frame 75) and ends 0.1 s later (frame 80).
    double x = 0;
    clock.delayed_call(0.3, [&] {
        fired.emplace_back("first", this_frame(clock));
        clock.delayed_call(0.7, [&] {
            fired.emplace_back("added-inside", this_frame(clock));
            clock.tween(0.1).delay(0.5).animate(x, 1).on_start([&] { fired.emplace_back("start", this_frame(clock)); }).on_complete([&] {
                fired.emplace_back("end", this_frame(clock));
            });
        });
    });
    clock.delayed_call(2.0, [&] { fired.emplace_back("last", this_frame(clock)); });
    std::vector<double> values;
    for (int f = 0; f < 120; ++f) {
        clock.advance_frame();
        values.push_back(x);
    }
    const std::vector<std::pair<std::string, long long>> expected{
        {"first", 15}, {"added-inside", 50}, {"start", 75}, {"end", 80}, {"last", 100}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.frame_count(), 120);
    EXPECT_EQ(clock.time_micros(), 120 * Juggler::frame_micros);
    // Frames 75..80 move x in five steps; the idle frames around leave it alone.
    EXPECT_EQ(values[73], 0);
    EXPECT_EQ(values[74], 0);  // the start frame: the run begins at its end
    for (int f = 76; f <= 79; ++f) EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>(f - 1)], (f - 75) * 0.2) << f;
    EXPECT_EQ(values[79], 1);
    EXPECT_EQ(values[119], 1);
    EXPECT_TRUE(clock.idle());
}

TEST(JugglerIdle, RunningTweensKeepMovingThroughRemovalsOrphansAndPurges) {
    // Each ending of a running tween (removed, target destroyed, purged, finished) must leave the
    // clock still setting the values of the tweens that run after it.
    Juggler clock;
    double a = 0, b = 0, c = 0, d = 0;
    auto removed = clock.tween(1.0).animate(a, 100).id();
    auto q = std::make_shared<Quad>(1, 1);
    clock.tween(q.get(), 1.0).animate(b, 100);
    clock.advance_frames(5);
    clock.remove(removed);
    q.reset();  // b's tween is orphaned while running
    clock.advance_frames(3);
    const double a_then = a, b_then = b;
    clock.tween(0.2).animate(c, 10);
    clock.advance_frames(2);  // starts at the first frame's start
    EXPECT_DOUBLE_EQ(c, 10 * (2 * Juggler::frame_seconds) / 0.2);
    clock.purge();
    clock.advance_frame();
    clock.tween(0.1).animate(d, 5);
    clock.advance_frames(3);
    EXPECT_DOUBLE_EQ(d, 5 * (3 * Juggler::frame_seconds) / 0.1);
    clock.advance_frames(3);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(a, a_then);
    EXPECT_EQ(b, b_then);
    EXPECT_TRUE(clock.idle());
    EXPECT_EQ(clock.num_tweens(), 0u);
}

TEST(JugglerIdle, RecycledTweenCarriesNothingOfItsLastUse) {
    Juggler clock;
    double first = 0, second = 0;
    int first_updates = 0, first_repeats = 0;
    auto held = std::make_shared<int>(0);
    clock.tween(0.04, "easeIn")
        .animate(first, 1)
        .animate(first, 2)
        .repeat_count(2)
        .reverse()
        .repeat_delay(0.02)
        .on_start([held] {})
        .on_update([&first_updates] { ++first_updates; })
        .on_repeat([&first_repeats] { ++first_repeats; });
    clock.advance_frames(10);
    ASSERT_TRUE(clock.idle());
    EXPECT_EQ(first_repeats, 1);
    EXPECT_EQ(held.use_count(), 1) << "the ended tween's callbacks are let go of";
    const int updates_then = first_updates;
    const double first_then = first;
    // The next tween takes the spare: one linear cycle of one property, no callbacks of the last.
    clock.tween(0.1).animate(second, 10);
    clock.advance_frames(3);
    EXPECT_DOUBLE_EQ(second, 10 * (3 * Juggler::frame_seconds) / 0.1);
    clock.advance_frames(10);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(first_updates, updates_then);
    EXPECT_EQ(first, first_then);
    EXPECT_EQ(first_repeats, 1);
    EXPECT_TRUE(clock.idle());
}

TEST(JugglerIdle, RecycledCallReleasesItsCapturesAndNeverFiresAgain) {
    Juggler clock;
    auto held = std::make_shared<int>(0);
    int fired = 0;
    clock.delayed_call(0.01, [held, &fired] { ++fired; });
    const Juggler::Id removed = clock.delayed_call(0.5, [held, &fired] { fired += 100; });
    clock.remove(removed);
    clock.advance_frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(held.use_count(), 1);
    int later = 0;
    clock.delayed_call(0.03, [&later] { ++later; });
    clock.advance_frames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(later, 1);
}

TEST(JugglerIdle, CallbacksThatReplaceOrRemoveTheirOwnTween) {
    Juggler clock;
    double x = 0;
    std::vector<std::string> seen;
    Tween& t = clock.tween(0.02).animate(x, 1).repeat_count(4);
    const std::uint64_t id = t.id();
    t.on_repeat([&clock, &seen, &t, id] {
        seen.push_back("first");
        t.on_repeat([&clock, &seen, id] {
            seen.push_back("second");
            clock.remove(id);
        });
    });
    t.on_complete([&seen] { seen.push_back("never"); });
    clock.advance_frames(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(clock.idle());
}

// An animatable that notes its steps and whether it still exists.
class Counter : public Animatable {
public:
    Counter(std::vector<std::string>& log, std::string name, bool& alive) : log_(log), name_(std::move(name)), alive_(alive) {
        alive_ = true;
    }
    ~Counter() override { alive_ = false; }
    void advance_time(double) override {
        log_.push_back(name_);
        if (on_step) on_step();
        log_.push_back(alive_ ? name_ + "-alive" : name_ + "-gone");
    }
    std::function<void()> on_step;

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool& alive_;
};

TEST(JugglerIdle, AnimatablesRemovedWhileIdleOrDuringTheirOwnStep) {
    Juggler clock;
    std::vector<std::string> log;
    bool a_alive = false, b_alive = false;
    {
        auto a = std::make_shared<Counter>(log, "a", a_alive);
        auto b = std::make_shared<Counter>(log, "b", b_alive);
        clock.add(a);
        clock.add(b);
        // b removes itself while it steps: it lives to the frame's end, then goes.
        b->on_step = [&clock, raw = b.get()] { clock.remove(raw); };
    }
    clock.advance_frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-alive", "b", "b-alive"}));
    EXPECT_FALSE(b_alive);
    EXPECT_EQ(clock.num_animatables(), 1u);
    // Removed between frames (while idle): gone at once, never stepped again; removing one the
    // clock does not hold changes nothing.
    log.clear();
    bool stranger_alive = false, c_alive = false;
    Counter stranger(log, "stranger", stranger_alive);
    clock.remove(&stranger);
    clock.advance_frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-alive"}));
    auto c = std::make_shared<Counter>(log, "c", c_alive);
    clock.add(c);
    clock.remove(c.get());
    c.reset();
    EXPECT_FALSE(c_alive);
    log.clear();
    clock.advance_frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-alive", "a", "a-alive"}));
    clock.purge();
    EXPECT_FALSE(a_alive);
    EXPECT_EQ(clock.num_animatables(), 0u);
}

TEST(JugglerIdle, TweenValuesAreTheStartPlusTheChangeTimesTheCurveBitForBit) {
    // Eight properties (past the tween's in-place room), fields and accessors mixed: every frame
    // each value is start + (end - start) * curve(t), in property order.
    Juggler clock;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-1e3, 1e3);
    std::array<double, 8> value{}, start{}, end{};
    std::vector<int> set_order;
    std::array<double, 8> via_accessor{};
    Tween& t = clock.tween(0.3, "easeOutBack");
    for (std::size_t i = 0; i < value.size(); ++i) {
        start[i] = value[i] = spread(random);
        end[i] = spread(random);
        if (i % 3 == 1) {
            t.animate([&value, i] { return value[i]; },
                      [&value, &via_accessor, &set_order, i](double v) {
                          value[i] = via_accessor[i] = v;
                          set_order.push_back(static_cast<int>(i));
                      },
                      end[i]);
        } else {
            t.animate(value[i], end[i]);
        }
    }
    const auto curve = Transitions::get("easeOutBack");
    for (int f = 1; f <= 15; ++f) {  // it starts at the first frame's start, ends with the 15th
        set_order.clear();
        clock.advance_frame();
        const double k = curve(static_cast<double>(f * Juggler::frame_micros) / 300000.0);
        for (std::size_t i = 0; i < value.size(); ++i)
            EXPECT_TRUE(same_bits(value[i], start[i] + (end[i] - start[i]) * k)) << "frame " << f << " property " << i;
        EXPECT_EQ(set_order, (std::vector<int>{1, 4, 7})) << "frame " << f;
    }
    EXPECT_TRUE(clock.idle());
}

// ---- Small_function ------------------------------------------------------------------------------

// Starts without a delay and calls of delay 0 go on a list of their own beside the heap, and a new
// tween's start is filed only when the clock next looks: the order stays time, then registration,
// across both, and a delay set after filing still moves the start.
TEST(JugglerIdle, DueNowEntriesKeepTimeThenRegistrationOrderWithTheHeap) {
    Juggler clock;
    std::vector<std::pair<std::string, long long>> fired;
    const auto note = [&](std::string what) {
        return [&fired, &clock, what] { fired.emplace_back(what, this_frame(clock)); };
    };
    double x = 0;
    Tween* late = nullptr;
    clock.delayed_call(0.02, [&] {
        fired.emplace_back("A", this_frame(clock));
        clock.tween(0.02).animate(x, 1).on_start(note("T2"));
        clock.delayed_call(0, note("B"));
        clock.tween(0.02).delay(0).animate(x, 2).on_start(note("T3"));
        late = &clock.tween(0.02).animate(x, 3).on_start(note("T4"));
        clock.delayed_call(0, note("D"));  // files T4's start as it stands: no delay yet
        late->delay(0.02);                 // which moves it to the next frame
    });
    clock.delayed_call(0.02, note("E"));  // the same time as A, registered after it
    clock.advance_frames(3);
    const std::vector<std::pair<std::string, long long>> expected{
        {"A", 1}, {"E", 1}, {"T2", 1}, {"B", 1}, {"T3", 1}, {"D", 1}, {"T4", 2}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(x, 3) << "the latest tween on the field wins";
    clock.advance_frames(2);
    EXPECT_TRUE(clock.idle());
}

// A run-away chain of zero-delay calls is cut at 100000 callbacks a frame and goes on in the next
// frames, in order, however long it runs.
TEST(JugglerIdle, ZeroDelayChainCutAtTheFrameLimitGoesOnNextFrame) {
    testing::LogCapture log;
    Juggler clock;
    constexpr int chain = 250000;
    std::vector<long long> frame_of;
    frame_of.reserve(chain);
    std::function<void()> link = [&] {
        frame_of.push_back(this_frame(clock));
        if (static_cast<int>(frame_of.size()) < chain) clock.delayed_call(0, link);
    };
    clock.delayed_call(0, link);
    clock.advance_frames(4);
    ASSERT_EQ(frame_of.size(), static_cast<std::size_t>(chain));
    EXPECT_EQ(std::count(frame_of.begin(), frame_of.end(), 1), 100000);
    EXPECT_EQ(std::count(frame_of.begin(), frame_of.end(), 2), 100000);
    EXPECT_EQ(std::count(frame_of.begin(), frame_of.end(), 3), 50000);
    EXPECT_TRUE(std::is_sorted(frame_of.begin(), frame_of.end()));
    EXPECT_EQ(log.count("callbacks in one frame"), 2);
    EXPECT_TRUE(clock.idle());
}

// keep(): a tween holding its own target skips the life check, so it must hold the target to the
// end; one holding something else still stops when its target goes.
TEST(JugglerIdle, KeptTargetLivesUntilTheClockLetsGoOfItsTween) {
    Juggler clock;
    auto kept = std::make_shared<Quad>(1, 1);
    const std::weak_ptr<Quad> watch = kept;
    bool kept_done = false;
    clock.tween(kept.get(), 0.1).animate(kept->x, 10).keep(kept).on_complete([&] { kept_done = true; });
    Quad* seen = kept.get();
    kept.reset();
    clock.advance_frames(2);
    ASSERT_FALSE(watch.expired());
    EXPECT_DOUBLE_EQ(seen->x, 10 * (2 * Juggler::frame_seconds) / 0.1);
    EXPECT_TRUE(clock.has_tweens(static_cast<const DisplayObject*>(seen)));
    clock.advance_frames(3);
    EXPECT_TRUE(kept_done);
    EXPECT_TRUE(watch.expired()) << "let go of with its ended tween";

    auto target = std::make_shared<Quad>(1, 1);
    auto other = std::make_shared<int>(0);
    bool other_done = false;
    clock.tween(target.get(), 0.1).animate(target->x, 10).keep(other).on_complete([&] { other_done = true; });
    clock.advance_frames(1);
    target.reset();  // its target gone: the tween stops, writes nothing and lets go of what it kept
    clock.advance_frames(6);
    EXPECT_FALSE(other_done);
    EXPECT_EQ(other.use_count(), 1);
    EXPECT_TRUE(clock.idle());

    // Removal by target still reaches a kept tween.
    auto removed = std::make_shared<Quad>(1, 1);
    const std::weak_ptr<Quad> removed_watch = removed;
    clock.tween(removed.get(), 0.1).animate(removed->y, 5).keep(removed);
    Quad* removed_at = removed.get();
    removed.reset();
    clock.advance_frames(1);
    clock.remove_by_target(static_cast<const DisplayObject*>(removed_at));
    clock.advance_frames(1);
    EXPECT_TRUE(removed_watch.expired());
    EXPECT_TRUE(clock.idle());
}

TEST(SmallFunction, KeepsSmallAndLargeCallablesAndReleasesWhatTheyHold) {
    auto held = std::make_shared<int>(0);
    int calls = 0;
    {
        Small_function small([held, &calls] { ++calls; });
        std::array<char, 200> bulk{};
        bulk[0] = 1;
        Small_function large([held, bulk, &calls] { calls += bulk[0]; });
        EXPECT_EQ(held.use_count(), 3);
        Small_function moved(std::move(large));
        EXPECT_FALSE(static_cast<bool>(large));  // NOLINT: moved-from is empty by contract
        small();
        moved();
        Small_function other;
        other = std::move(small);
        other();
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(held.use_count(), 3);
        other.reset();
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(SmallFunction, EmptyFromNothingNullOrAnEmptyStdFunction) {
    EXPECT_FALSE(static_cast<bool>(Small_function()));
    EXPECT_FALSE(static_cast<bool>(Small_function(nullptr)));
    EXPECT_FALSE(static_cast<bool>(Small_function(std::function<void()>())));
    void (*none)() = nullptr;
    EXPECT_FALSE(static_cast<bool>(Small_function(none)));
    Small_function empty;
    empty();  // does nothing
    // An empty std::function as a tween's completion or a delayed call is simply no callback.
    Juggler clock;
    double x = 0;
    clock.tween(0.02).animate(x, 1).on_complete(std::function<void()>());
    clock.delayed_call(0.01, std::function<void()>());
    clock.advance_frames(2);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(clock.idle());
}

}  // namespace
}  // namespace kolvex::platform
