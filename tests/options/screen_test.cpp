// The options screen's frame: the dispatch order of control names, the tap rule, the window moves
// and the sound switches.
#include "core/S_d.h"
#include "options_fixture.h"
#include "platform/clock/Juggler.h"
#include "core/WebServer.h"
#include "platform/display/TextField.h"
#include "scenes/Ranking.h"
#include "scenes/Replaying.h"
#include "scenes/Scroll_text.h"
#include "utls/New_button.h"
#include "utls/Text_input.h"

namespace kolvex::test {
namespace {

// The action table runs through Optioning::action_of alone, while the other tests open the options
// screen and drive it by touches. They read the outcome from the screen's own fields, such as mode
// and its windows, and from S_d, which holds the saved switches, the language and the exe flag. A
// tap that opens a window changes mode at once but leaves exe set while the window moves, so
// settle() stands wherever the next step needs that move finished. What a test changes through
// static calls, such as the language or the WebServer transport, outlives the screen, so those two
// are put back.
struct Dispatch_case {
    const char* label;
    const char* name;
    const char* action;
};
// GoogleTest picks this overload to print a row in failure messages, so they show the control name
// and not the raw bytes of the struct's pointers.
void PrintTo(const Dispatch_case& c, std::ostream* os) { *os << c.name; }
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Dispatch_case& c) { return os << c.label; }

class Dispatch_order : public ::testing::TestWithParam<Dispatch_case> {};

TEST_P(Dispatch_order, FirstMatchingRuleActs) {
    EXPECT_EQ(Optioning::action_of(GetParam().name), GetParam().action);
}

// Rows whose name fits two rules pin the order: "close_syosai" contains both "close" and "syosai"
// and must give "close". An exact name gives itself, but "replay_3" gives "replay_" without the
// number. The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, Dispatch_order,
    ::testing::Values(Dispatch_case{"exact_sound", "sound", "sound"}, Dispatch_case{"exact_se", "se", "se"},
                      Dispatch_case{"exact_name_before_contains", "name", "name"},
                      Dispatch_case{"name_kettei_exact", "name_kettei", "name_kettei"},
                      Dispatch_case{"replay_button_exact", "replay", "replay"},
                      Dispatch_case{"replay_entry_contains", "replay_3", "replay_"},
                      Dispatch_case{"close_wins_over_syosai", "close_syosai", "close"},
                      Dispatch_case{"close_wins_over_twitter", "close_twitter", "close"},
                      Dispatch_case{"close_wins_over_replay", "close_replay", "close"},
                      Dispatch_case{"close_name_is_close", "close_name", "close"},
                      Dispatch_case{"change_chara_before_close", "change_chara_12", "change_chara"},
                      Dispatch_case{"uketoru_row", "uketoru_4", "uketoru"},
                      Dispatch_case{"syosai_row", "syosai_0", "syosai"},
                      Dispatch_case{"twitter_menu", "twitter", "twitter"},
                      Dispatch_case{"tweet_share", "tweet", "tweet"}, Dispatch_case{"page_league", "other_league", "other_league"},
                      Dispatch_case{"unknown", "search", ""}),
    [](const auto& info) { return std::string(info.param.label); });

class Options_screen : public Options_fixture {};

TEST_F(Options_screen, OnlyQuickShortTouchesAreTaps) {
    Optioning& o = open_options();
    auto sound = o.s_o_button("sound");
    // Emptied first, so that the check below sees only what the refused tap adds.
    S_d::sound_stock("");
    // The count is frames of 0.02 s: 8 frames make 0.16 s and are refused, 7 make 0.14 s and are
    // accepted further down, so the limit lies between them.
    tap(*sound, 8);  // lifted 0.16 s after touch-down
    EXPECT_EQ(o.mode, "top");
    EXPECT_EQ(S_d::sound_stock(), "");
    EXPECT_FALSE(S_d::exe());
    // Two frames are well within the time limit, so only the distance can refuse this one.
    tap(*sound, 2, 15);  // ends 15 units away: squared distance 225
    EXPECT_EQ(o.mode, "top");
    EXPECT_FALSE(S_d::exe());
    tap(*sound, 7);  // 0.14 s
    EXPECT_EQ(o.mode, "sound");
    EXPECT_TRUE(S_d::exe());
}

TEST_F(Options_screen, MovesLeaveOnlyTheOpenWindowAndIgnoreTapsMeanwhile) {
    Optioning& o = open_options();
    tap(*o.s_o_button("chara"));
    EXPECT_TRUE(S_d::exe());
    // Both extra taps must fall before settle(), while exe is still set by the first one;
    // afterwards they would count as ordinary taps.
    tap_tab("battle");  // during the move: ignored by the hub too
    tap(*o.s_o_button("chara"));
    settle();
    EXPECT_EQ(scene_name(), "Optioning");
    EXPECT_TRUE(only_window("chara"));
    EXPECT_DOUBLE_EQ(o.s_window("chara")->alpha, 1);  // first opening: opaque
    tap_named("close_chara");
    EXPECT_TRUE(only_window("top"));
    EXPECT_EQ(o.mode, "top");
    // Opened again, the window starts from the opacity its close left.
    tap(*o.s_o_button("chara"));
    // Two frames catch the fade near its start. After settle() the opacity would no longer show
    // where it began.
    frames(2);
    EXPECT_LT(o.s_window("chara")->alpha, 0.5);
    settle();
    EXPECT_TRUE(only_window("chara"));
}

// The ranking and replay buttons open their windows over the top menu; each closes by its button,
// and the replay window keeps its id input while the screen lives.
TEST_F(Options_screen, RankingAndReplayOpenTheirWindowsOverTheTopMenu) {
    // Only ranking.php is counted, so a request for another page cannot upset the totals checked
    // below.
    int ranking_requests = 0;
    WebServer::set_transport([&](const std::string& page, const platform::HttpClient::Fields&, WebServer::Done done,
                                 WebServer::Failed) {
        if (page == "ranking.php") ++ranking_requests;
        // The text decodes to a list of one row with rate 1500 and name A, hence the single line
        // in the rank column. The answer is given inside the request itself, so the window is
        // filled without waiting for frames.
        if (done) done(platform::UrlVariables::decode("ranking=%5B%7B%22rate%22%3A1500%2C%22name%22%3A%22A%22%7D%5D"));
    });
    // A failed ASSERT returns early, and the transport holds a reference to ranking_requests.
    // Declared after the counter, this object is destroyed before it and removes the transport in
    // time.
    struct Reset {
        ~Reset() { WebServer::set_transport({}); }
    } reset;
    Optioning& o = open_options();
    tap_named("ranking");
    ASSERT_TRUE(o.ranking_window);
    EXPECT_EQ(o.ranking_window->parent(), &o);
    EXPECT_EQ(ranking_requests, 1);
    EXPECT_EQ(o.ranking_window->rank_column->text(), "1位\n");
    // The ranking window is a child laid over the screen, so neither mode nor the window beneath
    // changes.
    EXPECT_EQ(o.mode, "top");
    EXPECT_TRUE(only_window("top"));
    tap(*o.ranking_window->s_button("close"));
    settle();
    // Closing only detaches the window: the screen still holds the object, which is why its parent
    // can be asked for here.
    EXPECT_EQ(o.ranking_window->parent(), nullptr);
    tap_named("ranking");
    EXPECT_EQ(ranking_requests, 2) << "every opening fetches the table anew";
    tap(*o.ranking_window->s_button("close"));
    settle();

    tap_named("replay");
    ASSERT_TRUE(o.replay_window);
    EXPECT_EQ(o.replay_window->parent(), &o);
    o.replay_window->text_input_id->set_text("rAB12");
    tap(*o.replay_window->s_button("close_replay"));
    settle();
    EXPECT_EQ(o.replay_window->parent(), nullptr);
    tap_named("replay");
    EXPECT_EQ(o.replay_window->text_input_id->text(), "rAB12");
    EXPECT_EQ(o.mode, "top");
}

TEST_F(Options_screen, SoundSwitchesAreSavedShownAndHeldFor0_4s) {
    Optioning& o = open_options();
    tap_named("sound");
    EXPECT_TRUE(shows(*o.s_image("bgm"), "t_ari"));
    tap(*o.s_button("bgm"));
    EXPECT_EQ(S_d::load_data("bgm_on"), false);
    EXPECT_TRUE(shows(*o.s_image("bgm"), "t_nasi"));
    // With the music off the picture is t_nasi while the button becomes w_change_ari: the button
    // names the state that a press leads to.
    EXPECT_EQ(o.s_button("bgm")->b_name, "w_change_ari");
    // Had this tap counted, the saved value would have flipped back to true.
    tap(*o.s_button("bgm"));  // within 0.4 s: ignored
    EXPECT_EQ(S_d::load_data("bgm_on"), false);
    settle();
    tap_named("se");
    EXPECT_EQ(S_d::load_data("se_on"), false);
    EXPECT_EQ(S_d::load_data("bgm_on"), false);
    tap_named("bgm");
    EXPECT_EQ(S_d::load_data("bgm_on"), true);
    EXPECT_TRUE(shows(*o.s_image("bgm"), "t_ari"));
}

TEST_F(Options_screen, LeavingTheTabWhileTheGlossaryIsOpenTakesItsTextOff) {
    Optioning& o = open_options();
    tap_named("yougosyu");
    // Taken before the tab change, so that the last check goes through this copy and not through
    // the screen being left.
    auto view = o.scroll_text;
    ASSERT_NE(view->parent(), nullptr);
    tap_tab("battle");
    EXPECT_EQ(view->parent(), nullptr);
}

TEST_F(Options_screen, NoPresentsDimsThePresentButton) {
    // Saved before the screen opens, so that the empty list is already there when the button is
    // set up.
    S_d::save_data({{"present", Value::array()}});
    Optioning& o = open_options();
    auto button = o.s_o_button("present");
    EXPECT_FALSE(button->touchable);
    EXPECT_EQ(button->dark->parent(), button.get());
}

TEST_F(Options_screen, EnglishIdLine) {
    S_d::english(true);
    Optioning& o = open_options();
    EXPECT_EQ(o.player_id->text(), "YourID: H0ME01");
    // The check above is an EXPECT, so this line runs even when it fails and later tests do not
    // start in English.
    S_d::english(false);
}

}  // namespace
}  // namespace kolvex::test
