// Animation plans (mana slots, damage pop-up, re-stacking, timer) and the effect clip rules.
#include <gtest/gtest.h>

#include "battle/Board_plans.h"
#include "battle/Effect_clips.h"

namespace kolvex {
namespace {

using namespace board_plans;

// The first four arguments describe the mana already drawn, the last three the new capacity,
// filled gems and static gems. The plan comes from the difference between the two, so an equal
// before and after gives empty lists.
TEST(ManaPlan, LossShrinksGemsFromTheTopSpreadOverHalfASecond) {
    // Gems 6 -> 2 (no static): step 0.5 / 4.
    const Mana_redraw r = plan_mana(6, 0, 6, 0, 6, 2, 0);
    EXPECT_TRUE(r.frames.empty());
    const double step = 0.5 / 4;
    // A step holds slot, delay, duration and whether the slot appears. With a step of 0.125 s, gem
    // 6 starts at 0 and gem 3 at 0.375, so the last one is gone at 0.575 s. Multiples of 0.125 are
    // exact in binary, so the delays can be compared with plain equality.
    EXPECT_EQ(r.gems, (std::vector<Slot_step>{{6, 0 * step, 0.2, false},
                                               {5, 1 * step, 0.2, false},
                                               {4, 2 * step, 0.2, false},
                                               {3, 3 * step, 0.2, false}}));
    // Nothing changed: nothing animates, no texture is touched.
    const Mana_redraw same = plan_mana(6, 0, 2, 0, 6, 2, 0);
    EXPECT_TRUE(same.frames.empty());
    EXPECT_TRUE(same.gems.empty());
    EXPECT_EQ(same.textured, 0);
}

TEST(ManaPlan, GrowthShowsFramesOneAfterAnotherAndStaticGemsFirst) {
    // From nothing to capacity 2 plus 1 static, all filled.
    const Mana_redraw r = plan_mana(0, 0, 0, 0, 2, 2, 1);
    // All frames start at delay 0 and differ in duration, 0.15, 0.30 and 0.45 s, which makes them
    // finish one after another. The products stay written out because 0.15 * 3 need not be the
    // same double as 0.45.
    EXPECT_EQ(r.frames, (std::vector<Slot_step>{{1, 0, 0.15 * 1, true},
                                                 {2, 0, 0.15 * 2, true},
                                                 {3, 0, 0.15 * 3, true}}));
    const double step = 0.5 / 3;
    ASSERT_EQ(r.gems.size(), 3u);
    // Growing gems wait one step before the first appears, so the delays run 1/6, 2/6 and 3/6 s,
    // while a loss starts at delay 0.
    EXPECT_DOUBLE_EQ(r.gems[0].delay, step * 1);
    EXPECT_DOUBLE_EQ(r.gems[2].delay, step * 3);
    EXPECT_EQ(r.textured, 3);
    EXPECT_EQ(r.static_gems, 1);

    // Capacity falling from 5 to 3: the frame at 5 goes at once, 4 over 0.15 s.
    const Mana_redraw fall = plan_mana(5, 0, 0, 0, 3, 0, 0);
    // Both frames start together and the duration grows downward from the old top: slot 5 takes 0
    // s and slot 4 takes 0.15 s. Slot 3 is within the new capacity and gets no step.
    EXPECT_EQ(fall.frames, (std::vector<Slot_step>{{5, 0, 0, false}, {4, 0, 0.15, false}}));
}

TEST(ManaPlan, SplitChangeRetexturesWithoutAnimating) {
    // Two refilling + two static became three refilling + one static: same four gems.
    const Mana_redraw r = plan_mana(4, 2, 2, 2, 4, 3, 1);
    // Only the total decides whether gems change size, and 2 + 2 equals 3 + 1. The static texture
    // now belongs to one gem instead of two, so all four slots are textured again.
    EXPECT_TRUE(r.gems.empty());
    EXPECT_EQ(r.textured, 4);
    EXPECT_EQ(r.static_gems, 1);
}

TEST(DamagePopup, GlyphPlaces) {
    // Width of the sign picture in pixels; the digits are placed relative to it.
    const double sign = 20;
    struct Case {
        int amount;
        bool heal;
        std::vector<int> digits;
    };
    // The rows cover a negative amount, whose minus is not among the digits, and zero, which still
    // needs one digit.
    for (const Case& c : std::vector<Case>{{3, false, {3}}, {-2, true, {2}}, {12, false, {1, 2}}, {0, true, {0}}}) {
        const Damage_layout d = damage_layout(c.amount, c.heal, sign);
        const int n = static_cast<int>(c.digits.size());
        // Digits are 34 wide and overlap by 10, and the sign overlaps the first digit by 2. For 12
        // this gives 68 - 10 + 20 - 2 = 76, so the sign stands at -38 and the digits at -20 and 4.
        const int width = static_cast<int>(34 * n - 10 * (n - 1) + sign - 2);
        EXPECT_EQ(d.sign_x, -(width / 2));
        // The loop below indexes d.digits by the expected count, so a wrong size has to stop the
        // test here.
        ASSERT_EQ(d.digits.size(), c.digits.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(d.digits[static_cast<std::size_t>(i)].first, c.digits[static_cast<std::size_t>(i)]);
            EXPECT_EQ(d.digits[static_cast<std::size_t>(i)].second, d.sign_x + (sign - 2) + 24 * i);
        }
        EXPECT_EQ(d.heal, c.heal);
    }
    // An odd width is cut toward zero: W = 34 + 19 - 2 = 51 -> sign at -25.
    EXPECT_EQ(damage_layout(5, false, 19).sign_x, -25);
}

TEST(Depth, AttackerOnTopOfTargetOnTopOfTheRest) {
    std::array<std::array<int, 4>, 2> marks{{{0, 1, -1, 0}, {2, 0, 0, 0}}};  // target side 0 cell 1, attacker side 1 cell 0
    const auto order = depth_order(marks);
    ASSERT_EQ(order.size(), 7u);  // every unit, the empty cell skipped
    // The order runs from bottom to top, so the unit marked 2 comes last and the one marked 1 just
    // before it.
    EXPECT_EQ(order[order.size() - 1], (std::pair<int, int>{1, 0}));
    EXPECT_EQ(order[order.size() - 2], (std::pair<int, int>{0, 1}));
    EXPECT_EQ(order.front(), (std::pair<int, int>{0, 0}));
    // Without a mark of 1 or 2 the result is empty, which tells the caller to leave the layer as
    // it is, even though units are present.
    EXPECT_TRUE(depth_order({{{0, 0, 0, 0}, {0, -1, -1, 0}}}).empty());
}

TEST(Timer, SecondsAndWarning) {
    // Time is counted in fiftieths of a second and cut down to whole seconds: 449 / 50 = 8.98
    // shows 8. The warning is on at 449 and already off at 500.
    EXPECT_EQ(timer_show(449).seconds, 8);
    EXPECT_TRUE(timer_show(449).warn);
    EXPECT_EQ(timer_show(500).seconds, 10);
    EXPECT_FALSE(timer_show(500).warn);
    EXPECT_EQ(timer_show(2500).seconds, 50);
}

TEST(EffectClips, NamesAndHues) {
    using namespace effect_clips;
    struct Case {
        const char* name;
        double hue;
        const char *frames, *sound;
        double px, py;
        bool pulse;
    };
    for (const Case& c : std::vector<Case>{
             {"card_break", 0, "bakuha", "yaburu", 100, 100, false},
             {"wlight", 1.2, "cip", "cip", 60, 60, false},
             {"wlight", 0.5, "cip", "cip", 60, 60, false},  // played as cip: no Jewel pulse
             {"wlight", 0, "wlight", "kira", 60, 30, false},
             {"cip", 0.5, "cip", "cip", 60, 60, true},
             {"cip", 0, "cip", "cip", 60, 60, false},
             {"deathrattle", 0.7, "deathrattle", "deathrattle", 80, 137, false},
             {"blood", 0, "blood", "", 0, 0, false},
         }) {
        // A wlight with a hue borrows the frames, sound and pivot of cip, but the pulse goes by
        // the requested name, so only a cip with a hue sets it. Hue 1.2 becomes 1.2 * 180 = 216
        // degrees.
        const Clip_plan p = plan(c.name, c.hue);
        EXPECT_EQ(p.frames, c.frames) << c.name << c.hue;
        EXPECT_EQ(p.sound, c.sound) << c.name;
        EXPECT_EQ(p.pivot_x, c.px);
        EXPECT_EQ(p.pivot_y, c.py);
        EXPECT_EQ(p.pulse_mover_gem, c.pulse);
        EXPECT_DOUBLE_EQ(p.hue_degrees, c.hue * 180);
    }
}

TEST(EffectClips, ChainRule) {
    using namespace effect_clips;
    // The first entry of a stock row decides here: a stock of one row starting with -1 is what
    // lets a buff or debuff take the quick chain.
    const Value settle_only = Value::parse(R"([[-1, 0, false, null, 0]])");
    const Value two = Value::parse(R"([[-1, 0, false, null, 0], [30, 0, false, [0,0,0,0], 0]])");
    const Value other_only = Value::parse(R"([[-3, 0, false, null, 0]])");
    struct Case {
        const char* name;
        bool chained, taken;
        Value stock;
        Chain expected;
    };
    // A clip that is not chained, or whose chain is already taken, gives none whatever the stock
    // holds. Otherwise buff and debuff go quick when the -1 row stands alone, and the remaining
    // cases, an empty stock included, wait for the last frame.
    for (const Case& c : std::vector<Case>{
             {"buff", true, false, settle_only, Chain::quick},
             {"debuff", true, false, settle_only, Chain::quick},
             {"buff", true, false, two, Chain::at_last_frame},
             {"buff", true, false, other_only, Chain::at_last_frame},
             {"cip", true, false, settle_only, Chain::at_last_frame},
             {"buff", true, true, settle_only, Chain::none},  // a clip of this step took it
             {"buff", false, false, settle_only, Chain::none},
             {"explosion", true, false, Value::array(), Chain::at_last_frame},
         })
        EXPECT_EQ(chain_rule(c.name, c.chained, c.taken, c.stock), c.expected) << c.name << c.stock.dump();
}

}  // namespace
}  // namespace kolvex
