// The battle menu's taps, its surrender gate and the pages it draws from, and the emotion stamps:
// where a release picks a stamp, the cool-down and the mute switch.
#include <algorithm>

#include "battle/Emotion.h"
#include "battle/Emotion_button.h"
#include "core/G_d.h"
#include "own_turn_fixture.h"
#include "platform/display/AssetStore.h"
#include "scenes/Battle_menu.h"
#include "scenes/Battle_stamps.h"

namespace kolvex {
namespace {

class Menu : public test::Own_turn_fixture {
protected:
    // A missing button is reported by name and yields a default point, so the test goes on with a
    // failed check instead of dereferencing null.
    platform::Point button(const char* name) {
        platform::DisplayObject* b = named(name);
        EXPECT_NE(b, nullptr) << name;
        return b ? centre(*b) : platform::Point{};
    }
    // The 20 frames let the opening animation finish, since taps during it are ignored. State 0 is
    // the option window, 1 the sound window and -1 none. The assertion leaves only this helper,
    // not the test that called it.
    void open_option() {
        tap(430, 31);
        frames(20);
        ASSERT_EQ(battle->menu->gamen_state, 0);
    }
};

TEST_F(Menu, ATapThatMovesPastTheToleranceDoesNothing) {
    // 14 px is a tap (196 <= 200), 15 px is not (225).
    down(430, 31);
    move(445, 31);
    up(445, 31);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, -1);
    down(430, 31);
    move(444, 31);
    up(444, 31);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, 0);
}

// The preview must exist before the menu tap, or its closing would prove nothing. The tap helper
// runs 3 frames, so the second tap falls inside the animation; if it counted, the window would not
// be at state 0 afterwards.
TEST_F(Menu, TapsDuringAWindowAnimationAreIgnoredAndOpeningClosesThePreview) {
    // A still hold on a hand card opens its preview; the option window closes it.
    const platform::Point card = touch_point_of(*hand().front());
    down(card.x, card.y);
    frames(25);
    up(card.x, card.y);
    ASSERT_FALSE(battle->samune.empty());
    tap(430, 31);
    EXPECT_TRUE(battle->samune.empty());
    EXPECT_TRUE(S_d::option_exe());
    tap(430, 31);  // still opening: ignored
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, 0);
    EXPECT_FALSE(S_d::option_exe());
    // The dimmer takes the touches below the bar: a card cannot be picked up behind the window.
    const platform::Point again = touch_point_of(*hand().front());
    down(again.x, again.y);
    EXPECT_EQ(B_d::pick(), 0);
    up(again.x, again.y);
    const platform::Point close = button("close");
    tap(close.x, close.y);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, -1);
}

// Two cards go on the pile and the tap takes off the one added last, so the preview shows that
// card and one remains.
TEST_F(Menu, TappingTheUsedPileShowsItsNewestCard) {
    battle->add_history(recruit);
    battle->add_history(sellsword);
    tap(43, 359);
    EXPECT_EQ(battle->samune_number, sellsword);
    ASSERT_EQ(B_d::used_A.size(), 1u) << "the newest card comes off the pile";
    const platform::Point preview = centre(*battle->samune.front());
    tap(preview.x, preview.y);
    EXPECT_TRUE(battle->samune.empty()) << "a touch on the preview closes it";
}

// Closing the sound window leads to state -1, not back to the option window at 0.
TEST_F(Menu, TheSoundWindowSlidesInAndClosesToNone) {
    open_option();
    const platform::Point sound = button("sound");
    tap(sound.x, sound.y);
    frames(30);
    EXPECT_EQ(battle->menu->gamen_state, 1);
    EXPECT_EQ(named("close"), nullptr) << "only the current window stays";
    const platform::Point close = button("close_sound");
    tap(close.x, close.y);
    frames(20);
    EXPECT_EQ(battle->menu->gamen_state, -1);
}

// Three attempts on one battle: the first while the opponent is disconnected, which only closes
// the window; the second after the flag is cleared, which ends the battle; the third after the
// end, which must change neither the log nor the loser.
TEST_F(Menu, ASurrenderDuringADisconnectionOnlyClosesTheWindowAndASecondIsIgnored) {
    B_d::net_disconnect_enemy(true);
    open_option();
    platform::Point give_up = button("surrender");
    tap(give_up.x, give_up.y);
    frames(60);
    EXPECT_FALSE(battle->ended());
    EXPECT_EQ(battle->menu->gamen_state, -1);
    B_d::net_disconnect_enemy(false);

    open_option();
    give_up = button("surrender");
    tap(give_up.x, give_up.y);
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 600));
    // The length is taken once the battle has ended, so any entry added from here on, by the
    // repeated surrender or otherwise, fails the test.
    const std::size_t entries = logged();
    frames(60);
    open_option();
    give_up = button("surrender");
    tap(give_up.x, give_up.y);
    frames(60);
    EXPECT_EQ(logged(), entries) << "a second surrender after the end is ignored";
    EXPECT_EQ(battle->result_loser(), B_d::player());
}

TEST_F(Menu, AnOnlineSurrenderTellsTheOpponentOnceAndNotDuringADisconnection) {
    std::vector<std::string> sent;
    battle->send_online = [&](const std::string& m) { sent.push_back(m); };
    // Only the surrender message is counted, so other messages sent during the battle do not
    // disturb the checks.
    const auto surrenders = [&] { return std::count(sent.begin(), sent.end(), "surrender"); };
    B_d::net_disconnect(true);
    open_option();
    platform::Point give_up = button("surrender");
    tap(give_up.x, give_up.y);
    frames(60);
    EXPECT_EQ(surrenders(), 0) << "not while the own link is down";
    B_d::net_disconnect(false);

    open_option();
    give_up = button("surrender");
    tap(give_up.x, give_up.y);
    // Only the tap's 3 frames have passed, so the message must leave at the tap and not wait for
    // the battle's end.
    EXPECT_EQ(surrenders(), 1) << "the opponent hears of it at once";
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 600));
    open_option();
    give_up = button("surrender");
    tap(give_up.x, give_up.y);
    frames(60);
    EXPECT_EQ(surrenders(), 1);
    EXPECT_EQ(battle->result_loser(), B_d::player());
}

// Each capture renders the stage in a different state, so a picture taken from the menu page in
// any of them would make that page resident. A new window or panel needs its own capture here to
// be covered.
TEST_F(Menu, TheMenuDrawsFromTheBoardsPagesAndNeverDecodesTheMenuPage) {
    // The menu's pictures stand on the board's pages too: a battle that shows its bar, both
    // windows, a switch turned and the result panel leaves the large menu page undecoded.
    const auto menu_page = G_d::asset_manager_1()->atlas("tex_1");
    ASSERT_TRUE(menu_page && menu_page->texture("button"));
    const auto& page = menu_page->texture("button")->source();
    app->capture();
    open_option();
    app->capture();
    const platform::Point sound = button("sound");
    tap(sound.x, sound.y);
    frames(30);
    const platform::Point music = button("bgm");
    tap(music.x, music.y);
    frames(5);
    app->capture();
    const platform::Point close = button("close_sound");
    tap(close.x, close.y);
    frames(20);
    open_option();
    const platform::Point give_up = button("surrender");
    tap(give_up.x, give_up.y);
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 600));
    // The result panel gets time to appear after the end, so that the last capture includes it.
    frames(120);
    app->capture();
    EXPECT_FALSE(page->resident()) << "the menu page was decoded for a battle";
}

// ---- stamps --------------------------------------------------------------------------------------

struct Stamp_case {
    const char* name;
    double x, y;
    // The expected pick: 0 to 2 are the stamps from left to right, 3 the opener, 4 the mute switch
    // and -1 nothing.
    int stamp;
};

// Failures name the row.
void PrintTo(const Stamp_case& c, std::ostream* os) { *os << c.name; }


// The lookup is a static function of the point alone, so the rows need no battle or stage.
class Stamp_release : public ::testing::TestWithParam<Stamp_case> {};

TEST_P(Stamp_release, PicksTheStampUnderTheReleasePoint) {
    EXPECT_EQ(Battle_stamps::stamp_at(GetParam().x, GetParam().y), GetParam().stamp);
}

// The rows pin the edges. At x 160.9 nothing is picked and at 161 stamp 0 is, so a fraction above
// 160 does not count. The stamp row begins below y 725, and 726 already hits. At x 475 the mute
// switch answers at y 700, but at 731 the stamp row wins and gives 3.
INSTANTIATE_TEST_SUITE_P(
    Points, Stamp_release,
    ::testing::Values(Stamp_case{"Bikkuri", 235, 795, 0}, Stamp_case{"Hatena", 315, 795, 1}, Stamp_case{"Sad", 395, 795, 2},
                      Stamp_case{"OnTheOpener", 475, 795, 3}, Stamp_case{"OpenerLeftEdge", 400, 726, 3},
                      Stamp_case{"JustRightOf160", 161, 790, 0}, Stamp_case{"AtMost160", 160.9, 790, -1},
                      Stamp_case{"RowTopExcluded", 300, 725, -1}, Stamp_case{"Mute", 475, 700, 4}, Stamp_case{"MuteButtonsLowerHalf", 475, 731, 3},
                      Stamp_case{"MuteLeftEdgeExcluded", 390, 700, -1}, Stamp_case{"MuteTopExcluded", 450, 665, -1},
                      Stamp_case{"AboveEverything", 300, 600, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class Stamps : public test::Own_turn_fixture {
protected:
    // The press lands on the opener and the finger slides to the stamp before lifting, as the
    // release point decides the pick. It takes three frames, one for each touch.
    void send(double x, double y) {
        down(475, 795);
        move(x, y);
        up(x, y);
    }
    bool opener_on_stage() { return B_d::emotion_button_A.front()->parent() != nullptr; }
    // Bubbles are shown on the layer of used cards.
    static int bubbles_shown() {
        // A bubble counts only while its parent is this layer, so those kept in the list but not
        // shown add 0.
        const auto used = B_d::total_sprite()->s_sprite("used");
        int n = 0;
        for (const auto& bubble : B_d::emotion_A) n += bubble->parent() == used.get();
        return n;
    }
};

TEST_F(Stamps, ASentStampCoolsDownForTenSecondsAndThenTheOpenerReturns) {
    ASSERT_NE(battle->stamps, nullptr);
    int sent = 0;
    battle->stamps->send_emotion = [&](int) { ++sent; };
    frames(5);
    send(235, 795);
    // The frame that delivered the release has already taken one off the counter.
    EXPECT_EQ(B_d::emotion_time(), Battle_stamps::cool_down_frames - 1);
    EXPECT_FALSE(opener_on_stage()) << "the menu closes with the opener";
    EXPECT_EQ(sent, 0) << "a CPU battle sends nothing";
    // From one below the full cool-down this leaves 9 frames, so the opener must still be away;
    // the 20 frames after that carry the counter past zero and bring it back.
    frames(Battle_stamps::cool_down_frames - 10);
    EXPECT_FALSE(opener_on_stage());
    frames(20);
    EXPECT_TRUE(opener_on_stage());
    EXPECT_LT(B_d::emotion_time(), 0);
}

// The switch toggles the setting and starts the cool-down like a stamp. A second release on it
// within that time must not toggle again, or the setting would read true.
TEST_F(Stamps, TheMuteSwitchCountsAsAStampAndAMutedStampIsDropped) {
    frames(5);
    EXPECT_TRUE(B_d::emotion());
    send(475, 700);
    EXPECT_FALSE(B_d::emotion());
    EXPECT_GT(B_d::emotion_time(), 0);
    // A release during the cool-down only closes the menu; the mute stays.
    down(475, 795);
    up(475, 700);
    EXPECT_FALSE(B_d::emotion());
    battle->stamps->got_emotion(1);
    EXPECT_EQ(bubbles_shown(), 0) << "muted: nothing shown";
    // The setting is restored directly, because the cool-down still blocks the switch.
    B_d::emotion(true);
    battle->stamps->got_emotion(4);
    battle->stamps->got_emotion(7);
    EXPECT_EQ(bubbles_shown(), 0) << "4 and unknown numbers show nothing";
    EXPECT_TRUE(B_d::emotion()) << "the peer's mute changes nothing here";
    // A valid stamp does show one bubble, which proves that the zero counts above come from the
    // rules and not from a counter that sees nothing.
    battle->stamps->got_emotion(2);
    EXPECT_EQ(bubbles_shown(), 1);
}

}  // namespace
}  // namespace kolvex
