// The editor's commands and pane touches driven by taps on the stage: what each one stores.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "utls/Slash_number.h"

namespace kolvex::test {
namespace {

// The base fixture prepares the stored data and slot 1 is filled before the editor opens, so each
// test starts with the editor already open on slot 0. A test that needs other stored decks at
// opening has to use Editor_fixture directly, as EditorOpening does below.
class EditorCommands : public Editor_fixture {
protected:
    // The base SetUp has to come first because it supplies the stored deck list that is changed
    // here. The changed list is then saved before open_editor(), so the editor starts from it.
    void SetUp() override {
        Editor_fixture::SetUp();
        // Slot 1 holds a copy of the starter deck (ruby, 25 red cards, one of them a soul card).
        Value decks = S_d::load_data("deck");
        decks[1] = decks[0];
        decks[1][2] = "";
        S_d::save_data({{"deck", decks}});
        open_editor();
    }
    // Reads the store afresh at each call, so it does not see unsaved edits. Comparing it with
    // model.deck_maisu is how the tests tell the stored deck from the working copy. Element 1 of a
    // record is the list of copies by card id.
    static int stored_total(int slot) {
        int total = 0;
        const Value decks = S_d::load_data("deck");
        for (const Value& n : decks[static_cast<std::size_t>(slot)][1]) total += n.get<int>();
        return total;
    }
    // Gives the name of the toast's second child, or an empty string when there is no toast, it is
    // off the stage or it has fewer than two children. An empty result therefore means that no
    // message is showing.
    std::string toast_text() const {
        const auto& toast = editor().toast;
        if (!toast || !toast->parent() || toast->num_children() < 2) return "";
        return toast->child_at(1)->name;
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the first failure
    // reported is the one to read. The settle between the taps lets the deck list finish opening
    // before its tile is aimed at.
    void choose_slot(int slot) {
        tap_control("button_deck");
        ASSERT_TRUE(settle());
        tap_control("deck_button_" + std::to_string(slot));
        ASSERT_TRUE(settle());
        ASSERT_EQ(editor().model.now_deck, slot);
    }
    // The word is the Jewel's name in the control, while the model holds a number: ruby is 2 and
    // sapphire is 1.
    void choose_gem(const std::string& word) {
        tap_control("button_gem");
        ASSERT_TRUE(settle());
        tap_control("gem_detail_" + word);
        ASSERT_TRUE(settle());
    }
    // Removes one copy of the first card of the deck.
    void remove_first() {
        // Settling matters here: a tap made while a copy is still falling is ignored, so two
        // removals in a row would count as one.
        tap(*editor().card_A[0]);
        ASSERT_TRUE(settle());
    }
};

TEST_F(EditorCommands, SaveStoresTheDeckButTheNumberOnlyOfACompleteDeck) {
    choose_slot(1);
    EXPECT_EQ(S_d::load_data("deck_number"), 0) << "choosing a deck stores nothing";
    // Taken before the removal, since the first cell may show another card afterwards.
    const int card = editor().card_A[0]->card_number;
    remove_first();
    ASSERT_EQ(editor().model.deck_maisu, 24);
    EXPECT_EQ(stored_total(1), 25) << "a removal is never saved by itself";
    tap_control("button_save");
    // No settle is needed before reading the store: the save is done within the frames of the tap
    // itself.
    EXPECT_EQ(stored_total(1), 24);
    EXPECT_EQ(S_d::load_data("deck")[1][0], 2);
    EXPECT_EQ(S_d::load_data("deck_number"), 0);
    EXPECT_EQ(toast_text(), "t_saved");
    ASSERT_TRUE(settle());

    // The copy goes back in: the automatic save of a complete deck stores the number too.
    deck_editor::Card_each* cell = nullptr;
    // With 24 cards in the deck the collection may show its white cell on a later page, so the
    // loop swipes left until one appears. The limit of 60 pages ends the search if there is none,
    // and the assertion after it reports that.
    for (int page = 0; !(cell = white_cell()) && page < 60; ++page) {
        touch(0, {400, 500}, {200, 500});
        ASSERT_TRUE(settle());
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->card_number, card) << "the only card with a copy left";
    ASSERT_FALSE(cell->cant_add);
    tap(*cell);
    // Nobody touches button_save this time. The 25th card completes a deck that has a Jewel, and
    // that alone writes the counts and moves deck_number from 0 to 1.
    EXPECT_EQ(stored_total(1), 25);
    EXPECT_EQ(S_d::load_data("deck_number"), 1);
    ASSERT_TRUE(settle());
    for (const auto& c : editor().book_A) {
        if (c->card_number != Decking_model::empty_cell) {
            EXPECT_TRUE(c->cant_add) << "a full deck takes nothing";
        }
    }
}

// Slot 0 is open with ruby and 25 cards. Choosing ruby again shows no message. Sapphire sends back
// the one red soul card, 25 - 1 = 24, so the deck is no longer complete and the new Jewel stays in
// the working copy alone.
TEST_F(EditorCommands, TheSameJewelStoresNothingAnotherOneSendsTheSoulCardBackUnstored) {
    const Value before = S_d::load_data("deck");
    choose_gem("ruby");
    EXPECT_EQ(S_d::load_data("deck"), before);
    EXPECT_EQ(toast_text(), "");
    choose_gem("sapphire");
    EXPECT_EQ(editor().model.now_gem, 1);
    EXPECT_EQ(editor().model.deck_maisu, 24) << "the red soul card went back";
    EXPECT_EQ(toast_text(), "t_exclude");
    EXPECT_EQ(S_d::load_data("deck"), before) << "24 cards: nothing stored";
}

TEST_F(EditorCommands, ALongPressOnSaveAsksForTheResetWhichIsNeverStored) {
    const Value before = S_d::load_data("deck");
    // touch() runs one frame after the press and then the 12 held ones, 13 in all, which makes
    // 0.26 s at 0.02 s a frame.
    hold(*control("button_save"), 12);  // lifted at 0.26 s: the timer still runs
    EXPECT_EQ(editor().gamen_state, -1);
    // The finger is already up, yet the timer runs out during these frames and opens the question.
    frames(10);
    ASSERT_TRUE(settle());
    EXPECT_EQ(editor().gamen_state, 5);
    EXPECT_EQ(S_d::load_data("deck"), before) << "a long press saves nothing";

    // A second long press closes it again; a third opens it for the answer.
    hold(*control("button_save"), 25);
    ASSERT_TRUE(settle());
    EXPECT_EQ(editor().gamen_state, -1);
    hold(*control("button_save"), 25);
    ASSERT_TRUE(settle());
    ASSERT_EQ(editor().gamen_state, 5);
    tap_control("button_confirm_ok");
    ASSERT_TRUE(settle());
    EXPECT_EQ(editor().model.deck_maisu, 0);
    EXPECT_EQ(editor().model.now_gem, -1);
    EXPECT_EQ(S_d::load_data("deck"), before);

    // Leaving the tab and coming back makes the editor load the stored deck again. editor() looks
    // up title->mode_A[0] at each call, so a reference taken before the tab change must not be
    // used after it.
    tap_tab("shop");
    ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 300));
    tap_tab("deck");
    ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 300));
    EXPECT_EQ(editor().model.deck_maisu, 25) << "the next visit shows the deck as stored";
}

TEST_F(EditorCommands, CopyTakesTheStoredRecordNotTheWorkingCopy) {
    remove_first();  // unsaved
    tap_control("button_deck");
    ASSERT_TRUE(settle());
    const Value before = S_d::load_data("deck");
    // After button_copy the first tile tapped is the source and the second the target. Tapping the
    // same tile twice ends the copy mode (copying is -1 again), so the button has to be tapped
    // once more for the real copy.
    tap_control("button_copy");
    tap_control("deck_button_0");
    tap_control("deck_button_0");
    EXPECT_EQ(S_d::load_data("deck"), before) << "a copy onto its own slot copies nothing";
    EXPECT_EQ(editor().copying, -1);
    tap_control("button_copy");
    tap_control("deck_button_0");
    tap_control("deck_button_3");
    const Value after = S_d::load_data("deck");
    // The whole record is compared, so the name and the Jewel travel with the counts.
    EXPECT_EQ(after[3], before[0]);
    EXPECT_EQ(stored_total(3), 25);
    EXPECT_EQ(editor().deck_button_A[3]->number->before_number_1, 25) << "the tile shows it";
    EXPECT_EQ(editor().model.deck_maisu, 24) << "the panes keep the working copy";
}

TEST_F(EditorCommands, ShowAllIsStoredAtOnceAndTheHeaderButtonAppliesNoFlags) {
    tap_control("button_siborikomi");
    ASSERT_TRUE(settle());
    // Home opened on the battle tab, which stores the switch off: the first tap turns it on.
    ASSERT_EQ(S_d::load_data("show_all"), false);
    tap_control("show_all");
    EXPECT_EQ(S_d::load_data("show_all"), true);
    tap_control("show_all");
    EXPECT_EQ(S_d::load_data("show_all"), false);
    // A painted chip that is never confirmed.
    touch(0, {82, 330}, {82, 330});
    // The tap changes the pending choice in selecting_check, while the filter the model uses is
    // limit_A. Closing the window with the button that opened it must leave limit_A all true.
    EXPECT_FALSE(editor().selecting_check[0]);
    tap_control("button_siborikomi");
    ASSERT_TRUE(settle());
    EXPECT_EQ(editor().gamen_state, -1);
    for (bool flag : editor().model.limit_A) EXPECT_TRUE(flag);
}

// ---- pane touches ------------------------------------------------------------------------------

TEST_F(EditorCommands, ABorderSwipeMovesWholeRowsAndAClosedPaneDoesNotPage) {
    Decking& ed = editor();
    // The border starts at row 2, so two rows down make 4. This swipe and the 189 px one below pin
    // the threshold: 190 px is just enough for two rows, one pixel less moves a single row, 4 - 1
    // = 3.
    touch(0, {240, 200}, {240, 390});  // 190 px down: two rows
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.border_position, 4);
    EXPECT_EQ(ed.down_A[1], 0) << "the closed collection counts its cards over 0";
    EXPECT_GT(ed.down_A[0], 0);
    const int first = ed.down_first;
    // A 300 px swipe over the closed collection, which would turn pages if the pane were open.
    touch(0, {400, 690}, {100, 690});
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.down_first, first);
    touch(0, {240, 300}, {240, 111});  // 189 px up: one row
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.border_position, 3);
}

TEST_F(EditorCommands, AHeldCardOpensThePreviewUntilTheLiftAndAddsNothing) {
    Decking& ed = editor();
    deck_editor::Card_each& cell = *ed.card_A[1];
    const platform::Point p = centre_of(cell);
    // The touch is injected phase by phase because the preview has to be checked between press,
    // move and lift, which touch() and hold() do not allow.
    app->inject_touch(1, platform::TouchPhase::began, p.x, p.y);
    frames(12);
    EXPECT_TRUE(ed.samune_flag);
    app->inject_touch(1, platform::TouchPhase::moved, p.x + 40, p.y);
    frames(2);
    EXPECT_TRUE(ed.samune_flag) << "moving afterwards keeps it open";
    app->inject_touch(1, platform::TouchPhase::ended, p.x + 40, p.y);
    frames(1);
    EXPECT_FALSE(ed.samune_flag);
    // Checked without settling: a card on its way to the other pane would still be running here.
    EXPECT_FALSE(S_d::exe());
    EXPECT_EQ(ed.model.deck_maisu, 25);
}

}  // namespace
}  // namespace kolvex::test

namespace kolvex::test {
namespace {

TEST_F(EditorCommands, RemovingTheOnlyCardOfTheLastPageTurnsBackAPage) {
    Decking& ed = editor();
    touch(0, {240, 300}, {240, 111});  // one row up: 4 cells a page, 13 kinds on 4 pages
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.border_position, 1);
    EXPECT_EQ(ed.up_A[1], 4);
    // up_A holds the current page, counted from 1, and the number of pages. Thirteen kinds at four
    // a page give 4 + 4 + 4 + 1, so the last page has one card and its second cell is empty.
    touch(0, {420, 180}, {60, 180});  // 360 px: to the last page
    ASSERT_TRUE(settle());
    ASSERT_EQ(ed.up_A[0], 4);
    const int last = ed.card_A[0]->card_number;
    ASSERT_EQ(ed.card_A[1]->card_number, Decking_model::empty_cell);
    const int copies = ed.model.deck_maisu_A[static_cast<std::size_t>(last)];

    // A second tap while the copy is still falling does nothing.
    tap(*ed.card_A[0]);
    tap(*ed.card_A[0]);
    ASSERT_TRUE(settle());
    EXPECT_EQ(ed.model.deck_maisu_A[static_cast<std::size_t>(last)], copies - 1);
    // Starts at 1 because the double tap above already took one copy. With a single copy the loop
    // does not run at all.
    for (int i = 1; i < copies; ++i) {
        tap(*ed.card_A[0]);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(ed.model.deck_maisu_A[static_cast<std::size_t>(last)], 0);
    // Twelve kinds are left, which fill three pages exactly, so the view has to fall back from
    // page 4 to page 3.
    EXPECT_EQ(ed.up_A[0], 3);
    EXPECT_EQ(ed.up_A[1], 3);
    EXPECT_NE(ed.card_A[3]->card_number, Decking_model::empty_cell) << "page 3 is full";
}

}  // namespace
}  // namespace kolvex::test

namespace kolvex::test {
namespace {

using EditorOpening = Editor_fixture;

// The deck number is stored before the editor opens, which is why this test does not use
// EditorCommands. deck_page counts from 0, so slot 9 lies on page 1.
TEST_F(EditorOpening, ADeckNumberOfTheSecondPageOpensTheListThereAndTilesShowTheStoredState) {
    Value decks = S_d::load_data("deck");
    decks[9] = decks[0];
    S_d::save_data({{"deck", decks}, {"deck_number", 9}});
    open_editor();
    Decking& ed = editor();
    EXPECT_EQ(ed.model.now_deck, 9);
    EXPECT_EQ(ed.deck_page, 1);
    EXPECT_DOUBLE_EQ(ed.s_button("deck_up")->alpha, 0);
    EXPECT_FALSE(ed.s_button("deck_up")->touchable);
    EXPECT_TRUE(ed.s_button("deck_down")->touchable);

    tap(*ed.card_A[0]);  // unsaved: the tile keeps the stored count
    ASSERT_TRUE(settle());
    tap_control("button_deck");
    ASSERT_TRUE(settle());
    const Deck_tile& own = *ed.deck_button_A[9];
    EXPECT_TRUE(own.selected);
    EXPECT_EQ(own.number->before_number_1, 25);
    EXPECT_EQ(own.band, "deck_back_color_2") << "one colour";
    // An empty deck has the same band as a deck of one colour, so the band alone does not tell
    // them apart; the count does.
    const Deck_tile& empty = *ed.deck_button_A[3];
    EXPECT_EQ(empty.number->before_number_1, 0);
    EXPECT_EQ(empty.band, "deck_back_color_2");
    EXPECT_FALSE(empty.selected);
}

}  // namespace
}  // namespace kolvex::test
