// The animation clock's callback order when callbacks change the clock during a frame: adding,
// removing, re-timing and purging from inside a callback, tweens and calls due at the same time,
// targets destroyed mid-frame and animatables added or removed while the frame runs. Each row
// plays a few frames and compares the fired callbacks (name@frame) with the order the clock keeps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock/Juggler.h"
#include "platform/display/Quad.h"

namespace kolvex::platform {
namespace {

// One row's clock, its log of fired callbacks and three plain fields for tweens to write to.
// Callbacks from mark() keep a pointer to the Trace, so it must stay in place for as long as the
// clock may call them.
struct Trace {
    Juggler clock;
    std::vector<std::string> fired;
    double x = 0, y = 0, z = 0;
    // A callback that records its name with the (1-based) frame it fired in.
    std::function<void()> mark(const std::string& name) {
        return [this, name] { note(name); };
    }
    // Inside a frame frame_count() still holds the number of finished frames, 0 during the first,
    // so adding 1 gives "name@1" there.
    void note(const std::string& name) { fired.push_back(name + "@" + std::to_string(clock.frame_count() + 1)); }
};

// Records every step it is advanced; removes itself, or a partner, when told to.
class Stepper : public Animatable {
public:
    Stepper(Trace& t, std::string name) : t_(t), name_(std::move(name)) {}
    void advance_time(double) override {
        t_.note(name_);
        // Runs after the name is noted, so a step is on record even when the hook then changes the
        // clock.
        if (on_step) on_step();
    }
    std::function<void()> on_step;

private:
    Trace& t_;
    std::string name_;
};

// One row: play gets a fresh Trace and must advance the clock itself, and expected lists the whole
// log, so an extra callback fails the row just as a lacking one does.
struct OrderCase {
    const char* name;
    std::function<void(Trace&)> play;  // sets up and advances the clock
    std::vector<std::string> expected;
};
// GoogleTest finds this by argument type and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class JugglerOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(JugglerOrder, CallbacksFireInTheClocksOrder) {
    Trace t;
    GetParam().play(t);
    EXPECT_EQ(t.fired, GetParam().expected);
    // Drops whatever still waits while the whole Trace is alive. Members are destroyed in reverse
    // order, so the log would otherwise go before the clock and the callbacks it holds.
    t.clock.purge();
}

// Frames last 20 ms, so times up to 0.02 fall in frame 1 and those up to 0.04 in frame 2. Within a
// frame callbacks go by due time, then by registration, and a tween's start and end both rank by
// when the tween was made.
const OrderCase order_cases[] = {
    {"same_time_starts_ends_and_calls_by_registration",
     [](Trace& t) {
         t.clock.delayed_call(0.01, t.mark("call-a"));
         // Starts and ends at 10 ms. Both callbacks fire together at this tween's place, ahead of
         // ten-end, which is due at the same time but belongs to a later tween.
         t.clock.tween(0.0).animate(t.x, 1).delay(0.01).on_start(t.mark("zero-start")).on_complete(t.mark("zero-end"));
         t.clock.tween(0.01).animate(t.y, 1).on_start(t.mark("ten-start")).on_complete(t.mark("ten-end"));
         t.clock.delayed_call(0.01, t.mark("call-b"));
         // Starts at 5 ms, before call-a, but ends at 10 ms with the others and comes last there,
         // being registered last.
         t.clock.tween(0.005).animate(t.z, 1).delay(0.005).on_start(t.mark("half-start")).on_complete(t.mark("half-end"));
         t.clock.advance_frame();
     },
     {"ten-start@1", "half-start@1", "call-a@1", "zero-start@1", "zero-end@1", "ten-end@1", "call-b@1", "half-end@1"}},
    {"call_added_in_a_callback_fires_after_earlier_registered_same_time_ones",
     [](Trace& t) {
         t.clock.delayed_call(0.01, [&t] {
             t.note("first");
             // Delays given inside a callback count from that callback's due time, not from the
             // frame's end: these two fall due at 10 and 15 ms. Each then follows the earlier
             // registered call of the same time.
             t.clock.delayed_call(0.0, t.mark("added-zero"));
             t.clock.delayed_call(0.005, t.mark("added-later"));
         });
         t.clock.delayed_call(0.01, t.mark("second"));
         t.clock.delayed_call(0.015, t.mark("registered-same-due"));
         t.clock.delayed_call(0.012, t.mark("between"));
         t.clock.advance_frame();
     },
     {"first@1", "second@1", "added-zero@1", "between@1", "registered-same-due@1", "added-later@1"}},
    {"callback_removes_a_same_time_call_and_a_running_tween",
     [](Trace& t) {
         Juggler::Id victim = 0;
         std::uint64_t tween_id = 0;
         // The remover has to be registered first to fire first at 10 ms, so it takes the ids by
         // reference and they are filled in below, before the clock moves.
         t.clock.delayed_call(0.01, [&t, &victim, &tween_id] {
             t.note("remover");
             t.clock.remove(victim);
             t.clock.remove(tween_id);
         });
         victim = t.clock.delayed_call(0.01, t.mark("victim"));
         // Runs from 0 to 15 ms and is removed at 10, before any update has been noted, so it
         // leaves nothing in the log.
         tween_id = t.clock.tween(0.015).animate(t.x, 1).on_update(t.mark("update")).on_complete(t.mark("never")).id();
         t.clock.delayed_call(0.01, t.mark("survivor"));
         t.clock.advance_frames(2);
     },
     {"remover@1", "survivor@1"}},
    {"waiting_tween_re_timed_earlier_and_later_from_callbacks",
     [](Trace& t) {
         Tween& sooner = t.clock.tween(0.01).animate(t.x, 1).delay(0.05).on_start(t.mark("sooner-start")).on_complete(t.mark("sooner-end"));
         Tween& later = t.clock.tween(0.0).animate(t.y, 1).delay(0.004).on_start(t.mark("later-start"));
         t.clock.delayed_call(0.002, [&t, &sooner, &later] {
             t.note("re-time");
             sooner.delay(0.006);  // counted from the tween's making: due at 0.006
             later.delay(0.03);    // due at 0.03, next frame
         });
         // Due at the same 6 ms as the re-timed tween but registered after it: sooner-start still
         // comes first, so a new delay does not cost a tween its place.
         t.clock.delayed_call(0.006, t.mark("call-at-6"));
         t.clock.advance_frames(2);
     },
     {"re-time@1", "sooner-start@1", "call-at-6@1", "sooner-end@1", "later-start@2"}},
    {"purge_inside_a_frame_then_new_work_in_the_same_callback",
     [](Trace& t) {
         t.clock.tween(0.01).animate(t.x, 1).on_complete(t.mark("tween-purged"));
         t.clock.delayed_call(0.005, [&t] {
             t.note("purger");
             // Takes away the running tween, the other call due at 5 ms and the one at 30 ms. The
             // work added next counts from 5 ms, so the new tween ends at 15 ms, still in frame 1.
             t.clock.purge();
             t.clock.delayed_call(0.0, t.mark("after-purge-zero"));
             t.clock.tween(0.01).animate(t.y, 1).on_start(t.mark("after-purge-start")).on_complete(t.mark("after-purge-end"));
         });
         t.clock.delayed_call(0.005, t.mark("purged-same-time"));
         t.clock.delayed_call(0.03, t.mark("purged-next-frame"));
         // Runs to 60 ms, well past the purged call's 30 ms, so a survivor would show.
         t.clock.advance_frames(3);
     },
     {"purger@1", "after-purge-zero@1", "after-purge-start@1", "after-purge-end@1"}},
    {"repeat_with_delay_removes_itself_on_its_second_repeat",
     [](Trace& t) {
         auto cycles = std::make_shared<int>(0);
         // The first cycle ends at 10 ms, and after the 5 ms pause the second runs from 15 to 25
         // ms. on_repeat fires at each cycle's end, which puts the second repeat level with
         // call-at-25 and ahead of it by registration.
         Tween& r = t.clock.tween(0.01).animate(t.x, 1).repeat_count(0).repeat_delay(0.005);
         const std::uint64_t id = r.id();
         r.on_repeat([&t, cycles, id] {
             t.note("repeat");
             if (++*cycles == 2) t.clock.remove(id);
         });
         r.on_complete(t.mark("never"));
         t.clock.delayed_call(0.025, t.mark("call-at-25"));
         t.clock.advance_frames(3);
     },
     {"repeat@1", "repeat@2", "call-at-25@2"}},
    {"completion_chains_a_tween_that_starts_at_once",
     [](Trace& t) {
         t.clock.tween(0.01).animate(t.x, 1).on_complete([&t] {
             t.note("first-end");
             // Made at 10 ms with no length, so it starts and ends at 10 ms in the same frame, but
             // after call-same-time, which was registered earlier.
             t.clock.tween(0.0).animate(t.y, 1).on_start(t.mark("chained-start")).on_complete(t.mark("chained-end"));
         });
         t.clock.delayed_call(0.01, t.mark("call-same-time"));
         t.clock.advance_frame();
     },
     {"first-end@1", "call-same-time@1", "chained-start@1", "chained-end@1"}},
    {"target_destroyed_by_an_earlier_callback_fires_nothing",
     [](Trace& t) {
         auto q = std::make_shared<Quad>(4, 4);
         // q is captured by reference, so the reset drops the only owner. A copy in the lambda
         // would keep the quad alive and the row would prove nothing.
         t.clock.delayed_call(0.004, [&t, &q] {
             t.note("destroyer");
             q.reset();
         });
         // Starts at 0, before the quad goes at 4 ms, so only its start is logged. Its end at 10
         // ms must not come, as alpha lies inside the destroyed quad.
         t.clock.tween(q.get(), 0.01).animate(q->alpha, 0).on_start(t.mark("start-before-destroyed")).on_complete(t.mark("never-end"));
         t.clock.delayed_call(q.get(), 0.008, t.mark("never-call"));
         t.clock.delayed_call(0.008, t.mark("untargeted"));
         t.clock.advance_frames(2);
     },
     {"start-before-destroyed@1", "destroyer@1", "untargeted@1"}},
    {"waiting_tween_re_timed_many_times_starts_once_at_its_last_time",
     [](Trace& t) {
         Tween& w = t.clock.tween(0.01).animate(t.x, 1).on_start(t.mark("start")).on_complete(t.mark("end"));
         // These delays run from 0 to 6 ms, all in frame 1, so a leftover from any of them would
         // show as a start@1.
         for (int i = 0; i < 500; ++i) w.delay(0.001 * (i % 7));
         w.delay(0.025);  // the last delay holds: starts in frame 2, ends in frame 2
         t.clock.delayed_call(0.03, t.mark("call-at-30"));
         t.clock.advance_frames(3);
     },
     {"start@2", "call-at-30@2", "end@2"}},
    {"animatables_added_removed_and_re_added_during_a_frame",
     [](Trace& t) {
         auto a = std::make_shared<Stepper>(t, "a");
         auto b = std::make_shared<Stepper>(t, "b");
         auto c = std::make_shared<Stepper>(t, "c");
         auto d = std::make_shared<Stepper>(t, "d");
         t.clock.add(a);
         t.clock.add(b);
         t.clock.add(c);
         // The hook holds b, c and d itself, so they stay alive when the clock lets go of them.
         a->on_step = [&t, b, c, d] {
             // The count is 0 only during the first frame; without this the changes would be made
             // again in frame 2.
             if (t.clock.frame_count() != 0) return;
             t.clock.remove(c.get());  // removed before its step: skipped this frame
             t.clock.remove(b.get());
             t.clock.add(b);           // re-added: steps at its old place this frame
             t.clock.add(d);           // new: starts next frame
         };
         // Registered after the animatables were added yet logged first: a frame fires its due
         // calls before it steps the animatables.
         t.clock.delayed_call(0.01, t.mark("call"));
         t.clock.advance_frames(2);
     },
     {"call@1", "a@1", "b@1", "a@2", "b@2", "d@2"}},
};

// idle() says what counting the live tweens and calls says: a fired, removed or orphaned one
// (its target destroyed) no longer counts.
TEST(JugglerIdle, MatchesTheCountsOfLiveTweensAndCalls) {
    Juggler clock;
    // Compares idle() with the two counts at the moment it is called, so it can be asked again
    // after each change.
    const auto agrees = [&clock] { return clock.idle() == (clock.num_tweens() == 0 && clock.num_delayed_calls() == 0); };
    EXPECT_TRUE(clock.idle());
    clock.delayed_call(0.01, [] {});
    EXPECT_FALSE(clock.idle());
    clock.advance_frame();
    EXPECT_TRUE(clock.idle());
    auto q = std::make_shared<Quad>(4, 4);
    clock.tween(q.get(), 1.0).animate(q->alpha, 0);
    const Juggler::Id id = clock.delayed_call(5.0, [] {});
    EXPECT_FALSE(clock.idle());
    EXPECT_TRUE(agrees());
    q.reset();  // the tween's target is gone: only the call is left
    EXPECT_FALSE(clock.idle());
    EXPECT_TRUE(agrees());
    clock.remove(id);
    // No frame has run since the quad was destroyed, so idle() has to leave out the orphaned tween
    // without the clock being advanced.
    EXPECT_TRUE(clock.idle());
    EXPECT_TRUE(agrees());
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JugglerOrder, ::testing::ValuesIn(order_cases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kolvex::platform
