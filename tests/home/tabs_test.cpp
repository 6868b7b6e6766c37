// The home screen and tab switching, driven by taps on the menu bar of a Title on the stage.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "home_fixture.h"
#include "platform/display/ParticleSystem.h"
#include "scenes/Battling.h"
#include "scenes/Shopping.h"
#include "utls/Card.h"
#include "utls/Menu_button.h"

namespace kolvex::test {
namespace {

// Gives the name a scene sprite carries for a tab mode; "battle" and any mode not listed fall
// through to "Battling".
const char* scene_of(const std::string& mode) {
    if (mode == "deck") return "Decking";
    if (mode == "shop") return "Shopping";
    if (mode == "option") return "Optioning";
    return "Battling";
}

using HomeScreen = Home_fixture;

TEST_F(HomeScreen, StartBuildsTheMenuBarAndOpensTheBattleTabUnlocked) {
    // Turned on beforehand so that the check below proves that the start clears it.
    S_d::ai(true);
    start_home();
    EXPECT_EQ(title->mode, "battle");
    EXPECT_EQ(scene_name(), "Battling");
    ASSERT_EQ(title->menu_button_A.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(title->menu_button_A[i]->name, Title::tabs[i].button);
    // "back" below "menu", the curtain not attached.
    EXPECT_LT(title->child_index(title->s_sprite("back").get()), title->child_index(title->s_sprite("menu").get()));
    EXPECT_FALSE(curtain_up());
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(S_d::ai());
    EXPECT_EQ(S_d::card_data_number().size(), S_d::card_data().size());
    frames(15);
    ASSERT_TRUE(title->s_menu_button("menu_battle")->highlight);
    EXPECT_DOUBLE_EQ(title->s_menu_button("menu_battle")->highlight->alpha, 1);
}

TEST_F(HomeScreen, AFirstRunKeepsInputLockedUntilTheBattleTabsPromptHasOpened) {
    // A 0 in archive slot 3 makes the battle tab count as not yet visited, so building it opens
    // the tutorial window.
    set_archive(3, 0);
    title->start();
    EXPECT_TRUE(S_d::exe());
    frames(68);  // 1.36 s
    EXPECT_TRUE(S_d::exe());
    // 68 frames of 0.02 s are 1.36 s, just short of 1.4 s; four more make 1.44 s. The two checks
    // bracket the release from both sides.
    frames(4);
    EXPECT_FALSE(S_d::exe()) << "the prompt has opened, 1.4 s after the tab was built";
    EXPECT_NE(title->mode_A[0]->s_window("tutorial"), nullptr);
}

TEST_F(HomeScreen, TheRootScenesEraceRunsOnceOnTheSecondFrameAfterStart) {
    int calls = 0;
    title->erace = [&] { ++calls; };
    title->start();
    frames(1);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(20);
    EXPECT_EQ(calls, 1);
}

// ---- every tab to every tab -----------------------------------------------------------------------

struct Switch_case {
    std::string from;
    std::string to;
};
void PrintTo(const Switch_case& c, std::ostream* os) { *os << c.from << " to " << c.to; }

class TabSwitch : public Home_fixture, public ::testing::WithParamInterface<Switch_case> {};

TEST_P(TabSwitch, ReplacesTheSceneBehindTheCurtainAndReleasesTheLock) {
    const auto& [from, to] = GetParam();
    start_home();
    // The start opens the battle tab by itself, and a tap on the open tab does nothing, so a first
    // switch is needed only for the others.
    if (from != "battle") {
        tap_tab(from);
        ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 100));
    }
    ASSERT_EQ(scene_name(), scene_of(from));
    // Holding the pointer keeps the old sprite in existence after the title drops it, so its
    // identity, disposed() and parent() can still be checked.
    const std::shared_ptr<New_Sprite> old_scene = title->mode_A[0];

    tap_tab(to);
    if (from == to) {
        EXPECT_FALSE(S_d::exe()) << "a tap on the open tab locks nothing";
        EXPECT_FALSE(curtain_up());
        EXPECT_EQ(title->mode_A[0], old_scene) << "nothing rebuilt";
        EXPECT_DOUBLE_EQ(title->s_menu_button("menu_" + from)->scale_x, 0.8)
            << "no press animation";
        return;
    }
    EXPECT_TRUE(S_d::exe());
    EXPECT_EQ(title->mode, to);
    EXPECT_TRUE(curtain_up());
    EXPECT_EQ(title->mode_A[0], old_scene) << "the old scene stays until 0.5 s";
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(curtain_up());
    EXPECT_EQ(scene_name(), scene_of(to));
    EXPECT_TRUE(old_scene->disposed());
    EXPECT_EQ(old_scene->parent(), nullptr);
    EXPECT_EQ(title->mode_A[0]->parent(), title->s_sprite("back").get());
    EXPECT_FALSE(S_d::option_exe());
    frames(15);
    for (const auto& tab : title->menu_button_A) {
        // A tab with no highlight, or with one that is off the display, counts as unlit, so its
        // alpha is not read.
        const double lit = tab->highlight && tab->highlight->parent() ? tab->highlight->alpha : 0;
        EXPECT_DOUBLE_EQ(lit, tab->name == "menu_" + to ? 1 : 0) << tab->name;
    }
}

// Pairs each tab with each, itself included: four tabs give 16 cases, 4 of which take the early
// return for a tap on the open tab.
std::vector<Switch_case> every_pair() {
    std::vector<Switch_case> pairs;
    for (const auto& a : Title::tabs)
        for (const auto& b : Title::tabs) pairs.push_back({a.mode, b.mode});
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, TabSwitch, ::testing::ValuesIn(every_pair()),
                         [](const ::testing::TestParamInfo<Switch_case>& info) {
                             return info.param.from + "_to_" + info.param.to;
                         });

// ---- the timeline of one switch and first visits ----------------------------------------------

using TabTimeline = Home_fixture;

TEST_F(TabTimeline, BuildAtHalfASecondUnlockWhenTheCurtainHasGone) {
    start_home();
    const std::shared_ptr<New_Sprite> old_scene = title->mode_A[0];
    tap_tab("shop");  // the touch-up was taken in the last frame: 0.02 s on the clock since
    // The tap already used 0.02 s, so 23 frames reach 0.48 s with the old scene still there, and
    // the 24th reaches 0.5 s, the build.
    frames(23);
    EXPECT_EQ(title->mode_A[0], old_scene);
    frames(1);  // 0.5 s
    EXPECT_EQ(scene_name(), "Shopping");
    EXPECT_DOUBLE_EQ(title->s_sprite("front")->alpha, 1);
    frames(1);
    EXPECT_DOUBLE_EQ(title->s_sprite("front")->alpha, 1) << "the fade-out waits for the second frame";
    frames(1);
    EXPECT_LT(title->s_sprite("front")->alpha, 1);
    // These 13 bring the count to 39 frames, 0.80 s with the tap's own frame, and the lock is
    // still held; three more reach 0.86 s, by which time the curtain must be gone.
    frames(13);
    EXPECT_TRUE(S_d::exe()) << "the curtain is still fading out";
    frames(3);
    EXPECT_FALSE(S_d::exe());
    EXPECT_FALSE(curtain_up());
}

struct First_visit_case {
    const char* name;
    // Index into the archive, whose 0 or 1 says whether the tab was visited; it differs per tab, 3
    // for battle and 4 for deck.
    std::size_t slot;
    std::string from;
    std::string to;
    const char* window;  // the window the tab opens on a first visit
};
void PrintTo(const First_visit_case& c, std::ostream* os) { *os << c.name; }

class FirstVisit : public Home_fixture, public ::testing::WithParamInterface<First_visit_case> {};

TEST_P(FirstVisit, KeepsTheLockUntilTheWindowHasOpenedAndNeverLonger) {
    const First_visit_case& c = GetParam();
    start_home();
    if (c.from != "battle") {
        tap_tab(c.from);
        ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 100));
    }
    // Cleared after the start and the move to the first tab, because the start builds the battle
    // tab and with slot 3 at 0 would open the prompt already there.
    set_archive(c.slot, 0);
    tap_tab(c.to);
    ASSERT_TRUE(run_until([&] { return title->mode_A[0]->name == scene_of(c.to); }, 100));
    // Taken when the new scene first shows, so the difference below counts from the build: 1.4 s /
    // 0.02 s = 70 frames, with 2 of tolerance.
    const long long built = app->frame_count();
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    EXPECT_TRUE(S_d::exe()) << "the first-visit window is still opening";
    ASSERT_TRUE(run_until([&] { return !S_d::exe(); }, 200)) << "left locked";
    EXPECT_NEAR(static_cast<double>(app->frame_count() - built), 70, 2) << "released 1.4 s after the build";
    EXPECT_NE(title->mode_A[0]->s_window(c.window), nullptr);

    // A later visit unlocks when the curtain has gone.
    set_archive(c.slot, 1);
    tap_tab(c.from);
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    tap_tab(c.to);
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    EXPECT_FALSE(S_d::exe());
}

INSTANTIATE_TEST_SUITE_P(Tabs, FirstVisit,
                         ::testing::Values(First_visit_case{"battle_tab_prompt", 3, "shop", "battle", "tutorial"},
                                           First_visit_case{"deck_editor_tutorial", 4, "battle", "deck", "tutorial"}),
                         [](const ::testing::TestParamInfo<First_visit_case>& info) { return std::string(info.param.name); });

// ---- taps that are not taken --------------------------------------------------------------------

using TabTap = Home_fixture;

TEST_F(TabTap, ADragIsIgnoredASquaredDistanceOf200IsATap) {
    start_home();
    tap_tab("deck", 15, 0);  // 225
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(title->mode, "battle");
    tap_tab("deck", 10, 10);  // 200
    EXPECT_TRUE(S_d::exe());
    EXPECT_EQ(title->mode, "deck");
}

TEST_F(TabTap, IgnoredWhileAnOnlineSearchOrBattleRuns) {
    start_home();
    S_d::battle_mode(-1);
    tap_tab("shop");
    EXPECT_EQ(title->mode, "battle");
    EXPECT_FALSE(S_d::exe());
    // battle_mode is static and a value of -1 blocks the tabs, so it is set back for the tests
    // that follow.
    S_d::battle_mode(-2);
}

TEST_F(TabTap, IgnoredDuringASwitchAndWhileAnythingHoldsTheLock) {
    start_home();
    tap_tab("deck");
    // 0.1 s into the switch the old scene is still there and the lock is held; the second tap must
    // be dropped, not queued, so the tab in the end is deck.
    frames(5);
    tap_tab("shop");
    EXPECT_EQ(title->mode, "deck");
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    EXPECT_EQ(scene_name(), "Decking");

    // Also the touch-down: it does not move the stored touch point.
    S_d::exe(true);
    // A marker value: a touch-down that got past the lock would overwrite it, and x would no
    // longer be 1.
    S_d::touch_point({1, 2});
    tap_tab("option");
    EXPECT_EQ(S_d::touch_point().x, 1);
    EXPECT_EQ(title->mode, "deck");
    S_d::exe(false);
}

TEST_F(TabTap, LeavingTheShopStopsThePackCardsParticles) {
    start_home();
    tap_tab("shop");
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    auto* shop = dynamic_cast<Shopping*>(title->mode_A[0].get());
    ASSERT_NE(shop, nullptr);
    // The test puts the card into the open shop by hand and keeps its own pointer, so the emitting
    // state can be read after the shop scene is gone.
    auto card = std::make_shared<Card>(0, 1, false, 0);
    card->ps = std::make_shared<platform::ParticleSystem>(platform::ParticleConfig{}, nullptr);
    card->ps->start();
    app->juggler().add(card->ps);
    shop->card_A.push_back(card);
    shop->card_A.push_back(std::make_shared<Card>(0, 1, false, 0));  // a card without particles
    ASSERT_TRUE(card->ps->is_emitting());
    tap_tab("battle");
    ASSERT_TRUE(run_until([&] { return !title->switching(); }, 100));
    EXPECT_FALSE(card->ps->is_emitting());
}

}  // namespace
}  // namespace kolvex::test
