// The battle tab's screen from different save records, by taps: the automatic deck choice and its
// notes, the chooser's first page, the first-visit prompts, the check box and the online kinds'
// guards (no deck, barred accounts) with the one online hook.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/B_d.h"
#include "battling/battle_tab_fixture.h"
#include "core/S_d.h"
#include "scenes/Battling.h"
#include "scenes/Cpu_button.h"
#include "scenes/Deck_button.h"
#include "scenes/Title.h"
#include "utls/Menu_button.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Text_input.h"

namespace kolvex {
namespace {

// Runs the battle tab on a headless stage from save records that each test shapes to its own case.
// A test edits the fixture's record, opens the home screen, which writes that record to the store,
// then taps pieces and reads back what was saved, what is visible and whether the S_d::exe lock is
// free. Edits to the record made after the home screen starts do not reach the store. The S_d and
// B_d settings are static and shared between tests, so a test that depends on one sets it first.
class BattleTabScreen : public BattleTabFixture {
protected:
    // The -1 in front marks the deck as not complete, while its card counts stay those of slot 0.
    // Loops may overwrite slot 0 with this value and still call it for later slots, because the
    // counts are carried over.
    Value incomplete() { return Value::array({-1, record["deck"][0][1], "NOJEWEL"}); }
};

// Slot 10 is the only complete deck and already the current one, so the saved number stays 10, no
// change note shows and there is no other deck to offer a button for.
TEST_F(BattleTabScreen, OneCompleteDeckIsShownSelectedAndIsNoButton) {
    for (auto& deck : record["deck"]) deck = incomplete();
    record["deck"][10] = Value::array({1, record["deck"][0][1], "TEN"});
    record["deck"][10][1] = Save_record::starter_counts(static_cast<int>(S_d::card_data().size()));
    record["deck_number"] = 10;
    open_home();
    Battling& t = tab();
    EXPECT_EQ(t.deck_kosu, 1);
    EXPECT_FALSE(t.deck_changed());
    EXPECT_EQ(saved("deck_number"), Value(10));
    EXPECT_FALSE(t.s_sprite("deck_change_online"));
    EXPECT_FALSE(t.s_sprite("deck_change_cpu"));
    EXPECT_EQ(t.s_image("online_enable_deck")->alpha, 0);
}

TEST_F(BattleTabScreen, AnIncompleteCurrentDeckMovesToTheFirstCompleteAndBothNotesBlink) {
    // Copied before the loop, which overwrites slot 0 along with every other slot.
    const Value starter = record["deck"][0];
    for (auto& deck : record["deck"]) deck = incomplete();
    record["deck"][3] = starter;
    record["deck"][12] = starter;
    // Slot 7 is incomplete while 3 and 12 are complete, so the choice must move to 3, the lower of
    // the two. With two complete decks the change buttons exist as well.
    record["deck_number"] = 7;
    open_home();
    Battling& t = tab();
    EXPECT_TRUE(t.deck_changed());
    EXPECT_EQ(saved("deck_number"), Value(3));
    for (const char* n : {"deck_change_online", "deck_change_cpu"}) {
        auto tile = std::dynamic_pointer_cast<Deck_button>(t.s_sprite(n));
        ASSERT_TRUE(tile) << n;
        EXPECT_EQ(tile->number, 3);
        EXPECT_TRUE(tile->now);
    }
    // The notes blink twice from 0.6 s after the screen was built (0.4 s each way).
    double highest = 0;
    // The note's alpha rises and falls, so one sample could land near 0. The loop keeps the peak
    // over 100 frames instead.
    for (int f = 0; f < 100; ++f) {
        frames(1);
        highest = std::max(highest, t.s_image("cpu_enable_deck")->alpha);
    }
    EXPECT_GT(highest, 0.9);
    // By now the blinking is over and the note rests invisible.
    EXPECT_EQ(t.s_image("online_enable_deck")->alpha, 0);
    // In the chooser, a deck of 25 cards without a Jewel is dark and takes no touches.
    EXPECT_FALSE(t.deck_tiles.at(5)->complete);
    EXPECT_FALSE(t.deck_tiles.at(5)->touchable);
    // The chooser has to be open before the dark tile is tapped, otherwise the unchanged deck
    // number would prove nothing about the tile.
    tap(*t.s_sprite("deck_change_online"));
    tap(*t.deck_tiles.at(5));
    EXPECT_EQ(saved("deck_number"), Value(3));
    EXPECT_TRUE(t.s_window("deck")->parent()) << "the chooser stays open";
    EXPECT_TRUE(t.deck_tiles.at(3)->selected) << "the current deck carries the selected mark";
}

// Deck up leads from page 1 to page 2 and deck down leads back. Opening on page 2 therefore hides
// up, and one tap on down swaps which arrow is visible.
TEST_F(BattleTabScreen, ACurrentDeckOnPageTwoOpensTheChooserThereWithTheUpArrowHidden) {
    record["deck"][9] = record["deck"][0];
    record["deck_number"] = 9;
    open_home();
    Battling& t = tab();
    EXPECT_EQ(t.deck_page(), 2);
    EXPECT_EQ(t.s_button("deck_up")->alpha, 0);
    EXPECT_FALSE(t.s_button("deck_up")->touchable);
    EXPECT_EQ(t.s_button("deck_down")->alpha, 1);
    tap(*t.s_sprite("deck_change_online"));
    tap(*t.s_button("deck_down"));
    EXPECT_EQ(t.deck_page(), 1);
    EXPECT_EQ(t.s_button("deck_down")->alpha, 0);
    EXPECT_EQ(t.s_button("deck_up")->alpha, 1);
}

// Slot 3 of the archive at 0 brings the prompt up. The test uses start_home() because it must look
// at the lock after 30 frames, while it is still held; open_home() would first run 60 frames and
// expect it free.
TEST_F(BattleTabScreen, TheTutorialPromptHoldsTheLockUntilOpenAndNoNeedIsRemembered) {
    record["archive"][3] = 0;
    start_home();
    frames(30);
    EXPECT_TRUE(S_d::exe()) << "nothing can be touched before the prompt stands";
    frames(60);
    ASSERT_FALSE(S_d::exe());
    Battling& t = tab();
    ASSERT_TRUE(t.s_window("tutorial")->parent());
    tap(*t.s_button("tutorial_1"), 40);
    EXPECT_FALSE(t.s_window("tutorial")->parent());
    EXPECT_EQ(saved("archive")[3], Value(1));
    EXPECT_FALSE(S_d::exe());
}

TEST_F(BattleTabScreen, LaterClosesThePromptWithoutSavingAndStartStartsTheTutorial) {
    record["archive"][3] = 0;
    record["deck"][0][0] = -1;  // the tutorial needs no deck
    start_home();
    frames(90);
    tap(*tab().s_button("tutorial_2"), 40);
    EXPECT_FALSE(tab().s_window("tutorial")->parent());
    // The slot stays 0, which is why the prompt returns on the next visit.
    EXPECT_EQ(saved("archive")[3], Value(0));
    // Back on the tab later, the prompt comes again; its start runs the tutorial.
    tap(*title->s_menu_button("menu_deck"), 120);
    tap(*title->s_menu_button("menu_battle"), 120);
    // A tab change builds a new Battling, so tab() is called again here; a reference kept from the
    // first visit would point at the old one.
    ASSERT_TRUE(tab().s_window("tutorial")->parent());
    // Only two frames run, so the tutorial flags are read before the loop below waits for the hub
    // to build the battle.
    tap(*tab().s_button("tutorial_0"), 2);
    EXPECT_TRUE(S_d::tutorial());
    EXPECT_EQ(B_d::now_cpu(), 1);
    EXPECT_EQ(B_d::now_lv(), 1);
    for (int i = 0; i < 200 && !title->battle; ++i) frames(1);
    EXPECT_TRUE(title->battle) << "the hub built the tutorial battle";
}

TEST_F(BattleTabScreen, TheRatingPromptIsMarkedShownOnAPlatformWithoutOne) {
    record["archive"][9] = 0;
    record["win_cpu"][0] = 5;
    open_home();
    EXPECT_EQ(saved("archive")[9], Value(1));
    EXPECT_FALSE(S_d::exe());
}

TEST_F(BattleTabScreen, TheCheckBoxFlipsBothKindsForTheRun) {
    // SetUp does not reset this flag, so the test fixes its starting value.
    S_d::both_battle(false);
    open_home();
    tap(*tab().s_image("check_1"), 5);
    EXPECT_TRUE(S_d::both_battle());
    EXPECT_FALSE(S_d::exe()) << "the check box releases the lock at once";
    tap(*tab().s_image("check_1"), 5);
    EXPECT_FALSE(S_d::both_battle());
}

TEST_F(BattleTabScreen, ASolvedPuzzleIsGreyAndStillStartsWithoutADeck) {
    // A non-empty puzzle record makes the button visible, and archive slot 10 at 1 marks the
    // puzzle as solved.
    record["tumemasu"] = Value::array({1, "puzzle"});
    record["archive"][10] = 1;
    for (auto& deck : record["deck"]) deck[0] = -1;
    S_d::battling_battle_mode("cpu");
    open_home();
    auto puzzle = tab().cpu_A.back();
    ASSERT_EQ(puzzle->name, "tumemasu");
    EXPECT_EQ(puzzle->alpha, 1);
    // Stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_GT(puzzle->num_entries(), 0);
    EXPECT_EQ(puzzle->entries().front().corners[0].color, 0x999999u) << "solved: grey";
    tap(*puzzle, 2);
    EXPECT_TRUE(S_d::tumemasu());
    EXPECT_TRUE(S_d::ai());
    EXPECT_EQ(B_d::now_cpu(), 1);
    EXPECT_EQ(B_d::now_lv(), 1);
    for (int i = 0; i < 200 && !title->battle; ++i) frames(1);
    EXPECT_TRUE(title->battle) << "the hub built the puzzle battle";
}

struct Online_case {
    const char* name;
    // A null value means the record has no ban key at all, which is a different case from false.
    Value ban;
    bool complete_deck;
    std::vector<std::string> hook;  // what reached the online hook
    // The mode expected after the tap: -2 once the hook is reached, or the -5 set beforehand when
    // the tap is refused.
    int battle_mode;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Online_case& c, std::ostream* os) { *os << c.name; }
class OnlineKinds : public BattleTabFixture, public ::testing::WithParamInterface<Online_case> {};
TEST_P(OnlineKinds, ReachTheHookOnlyWithADeckAndWhenNotBarred) {
    const Online_case& c = GetParam();
    if (c.ban.is_null()) record.erase("ban");
    else record["ban"] = c.ban;
    if (!c.complete_deck)
        for (auto& deck : record["deck"]) deck[0] = -1;
    // A marker that differs from the -2 of an accepted tap, so a refused tap shows as an untouched
    // value.
    S_d::battle_mode(-5);
    open_home();
    std::vector<std::string> reached;
    tab().online_start = [&reached](const std::string& piece) {
        reached.push_back(piece);
        S_d::exe(false);
    };
    // The 80 frames let a refusal's blink finish and give the lock back before it is checked.
    tap(*tab().s_sprite("battle_rate"), 80);
    EXPECT_EQ(reached, c.hook);
    EXPECT_EQ(S_d::battle_mode(), c.battle_mode);
    EXPECT_FALSE(S_d::exe());
    // Put back because the static mode outlives this test.
    S_d::battle_mode(-2);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, OnlineKinds,
    ::testing::Values(Online_case{"allowed", false, true, {"battle_rate"}, -2},
                      Online_case{"barred_only_blinks", true, true, {}, -5},
                      Online_case{"ban_missing_counts_as_barred", Value(), true, {}, -5},
                      Online_case{"no_deck_only_blinks", false, false, {}, -5}),
    [](const auto& info) { return std::string(info.param.name); });

// The room window is the online matcher's; here the hook stands in for it and opens it with its OK.
TEST_F(BattleTabScreen, RoomPasswordsAreRefusedEraseTheLeagueOrStartTheSearch) {
    const Value first = Value::array({"match1", "AAAAAA"});
    const Value second = Value::array({"match2", "BBBBBB"});
    // The string between the two arrays is the stale entry that an accepted password must drop.
    record["league"] = Value::array({first, "stale", second});
    open_home();
    Battling& t = tab();
    std::vector<std::string> reached;
    t.online_start = [&](const std::string& piece) {
        reached.push_back(piece);
        if (piece == "battle_friend") {
            auto room = t.s_window("friend_battle");
            auto ok = t.s_button("friend_kettei");
            ok->set_position(room->width() / 2, 300);
            room->add_child(ok);
            t.s_sprite("back")->add_child(room);
        }
        S_d::exe(false);
    };
    int probes = 0;  // the search's first step; it never answers here
    // The callback is never called, so the search stays at its first step and the state right
    // after the OK can be examined.
    title->probe = [&](std::function<void(bool)>) { ++probes; };
    tap(*t.s_sprite("battle_friend"));
    ASSERT_EQ(reached, std::vector<std::string>{"battle_friend"});
    auto ok = t.s_button("friend_kettei");

    t.text_input->set_text("");
    // Five characters, one short of the six a password needs.
    t.text_input->type("abcde");
    tap(*ok, 5);
    // Unlike the blink for a missing deck, this one leaves the lock free while it is still
    // running.
    EXPECT_FALSE(S_d::exe());
    EXPECT_GT(t.s_image("friend_password")->alpha, 0) << "the rule blinks";
    EXPECT_EQ(saved("league").size(), 3u) << "a refused password changes nothing";
    EXPECT_EQ(t.text_input->text(), "abcde") << "the field keeps its text";

    // Typing appends to the kept text: five characters plus "0" make six, so the "zz" after it
    // finds no room.
    t.text_input->type("0");
    EXPECT_EQ(t.text_input->text(), "abcde0");
    t.text_input->type("zz");
    EXPECT_EQ(t.text_input->text(), "abcde0") << "the field holds 6 characters";
    tap(*ok, 5);
    EXPECT_EQ(saved("league"), Value::array({first, second})) << "stale entries go, lists keep their order";
    EXPECT_EQ(S_d::battle_password(), "abcde0");
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(probes, 1) << "the search starts on the next frame";
    EXPECT_FALSE(t.text_input->touchable);
    EXPECT_FALSE(t.s_button("net_cancel")->touchable);
    EXPECT_FALSE(ok->parent()) << "the OK leaves the room window";
    EXPECT_EQ(reached.back(), "friend_kettei");

    // The accepted password took the OK out of the room window, so it is put back before it can be
    // tapped again.
    t.s_window("friend_battle")->add_child(ok);
    t.text_input->set_text("");
    // The capitals and the hyphen are dropped, which leaves "delete", exactly six characters. That
    // word empties the whole league and clears the field instead of starting a search.
    t.text_input->type("DEL-delete");
    EXPECT_EQ(t.text_input->text(), "delete") << "only a-z and 0-9 are taken";
    // Counted before the tap, since an accepted password would add "friend_kettei" to the list.
    const std::size_t calls = reached.size();
    tap(*ok, 5);
    EXPECT_EQ(saved("league"), Value::array());
    EXPECT_EQ(t.text_input->text(), "");
    EXPECT_EQ(reached.size(), calls) << "no search starts";
    EXPECT_FALSE(S_d::exe());
}

}  // namespace
}  // namespace kolvex
