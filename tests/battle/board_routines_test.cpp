// Board routines with hand cards and the prompt-side views: hand lookups and renumbering, the
// opponent-hand reorder, the used pile, replay names, the shout line, counters and highlights.
#include "battle/Board_layout.h"
#include "battle/Player_sprite.h"
#include "board_fixture.h"
#include "platform/display/ScreenRandom.h"
#include "utls/Card.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/Right_number.h"

namespace kolvex {
namespace {

// The helpers ask B_d for the current root at each call, so they follow a rebuilt board. A test
// has to run B_d::init before deal, root or image, since there is no root to search without a
// board.
class Routines : public test::Board_fixture {
protected:
    std::shared_ptr<New_Sprite> root() { return B_d::total_sprite(); }
    std::shared_ptr<platform::Image> image(const std::string& name) { return root()->s_image(name); }

    // Deals cards of these numbers into a side's hand, each at its own place.
    void deal(int side, const std::vector<int>& numbers, int first_id = 1) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // The third argument is true for the side that is not the local one, so it depends on
            // B_d::player at the time of the deal.
            auto card = std::make_shared<Card>(numbers[i], 1, side != B_d::player(), side);
            card->total_card_number = first_id + static_cast<int>(i);
            // Places are 60 px apart and each card gets its own rotation, so a test can tell which
            // place a card has moved to.
            card->set_position(100 + 60.0 * static_cast<double>(i), side == B_d::player() ? 700 : 60);
            card->rotation = 0.1 * static_cast<double>(i);
            root()->s_sprite("hand")->add_child(card);
            // A card has to be both in the hand layer and in hand_A: the lookups answer with
            // positions in the list, while what lies on top is decided by the layer.
            B_d::hand_A[static_cast<std::size_t>(side)].push_back(card);
        }
    }
};

TEST_F(Routines, HandLookupsAndMulliganRenumbering) {
    B_d::init();
    deal(0, {2, 0, 2, 1}, 11);
    deal(1, {3, 1}, 21);
    // The ids dealt are 11 to 14, so id 13 is at index 2. The answer is an index into the hand,
    // and -1 means not found.
    EXPECT_EQ(B_d::detect_hand_card(13, 0), 2);
    EXPECT_EQ(B_d::detect_hand_card(7, 0), -1);
    EXPECT_EQ(B_d::detect_hand_card(21, 0), -1);  // in the other hand
    // Card number 2 is held at indexes 0 and 2; the first match wins.
    EXPECT_EQ(B_d::detect_hand_card_from_card_number(2, 0), 0);
    EXPECT_EQ(B_d::detect_hand_card_from_card_number(3, 0), -1);

    B_d::renumber_hand_cards();
    std::vector<int> ids;
    for (const auto& card : B_d::hand_A[0]) ids.push_back(card->total_card_number);
    // Ids follow ascending card numbers, and equal numbers keep their hand order: the 0 gets 1,
    // the 1 gets 2, and the two 2s get 3 and 4. The cards themselves stay where they are in the
    // list.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 4, 2}));
    // Side 1 continues after side 0's four ids: its card 1 gets 5 and its card 3 gets 6, which
    // leaves 7 as the next free id.
    EXPECT_EQ(B_d::hand_A[1][0]->total_card_number, 6);
    EXPECT_EQ(B_d::hand_A[1][1]->total_card_number, 5);
    EXPECT_EQ(B_d::total_card_number(), 7);
}

TEST_F(Routines, OpponentHandReorderKeepsThePlaces) {
    B_d::init();
    deal(1, {0});
    const double alone_x = B_d::hand_A[1][0]->x;
    B_d::enemy_hand_shuffle();
    EXPECT_EQ(B_d::hand_A[1][0]->x, alone_x);

    // This empties only the list. The first card stays a child of the hand layer, so the layer may
    // hold more sprites than the hand has cards.
    B_d::hand_A[1].clear();
    deal(1, {0, 1, 2, 3, 0}, 1);
    std::vector<double> places;
    for (const auto& card : B_d::hand_A[1]) places.push_back(card->x);
    // The reorder draws from the shared screen generator, so a fixed seed makes the run
    // repeatable.
    platform::ScreenRandom::shared().seed(7);
    for (int round = 0; round < 4; ++round) B_d::enemy_hand_shuffle();
    std::vector<int> ids;
    for (std::size_t slot = 0; slot < B_d::hand_A[1].size(); ++slot) {
        EXPECT_EQ(B_d::hand_A[1][slot]->x, places[slot]);  // the slots keep their places
        ids.push_back(B_d::hand_A[1][slot]->total_card_number);
    }
    // The order after four rounds depends on the random draws, so the ids are sorted before
    // comparing; this still catches a lost or doubled card.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));  // the same cards
    EXPECT_EQ(B_d::total_card_number(), 1);             // no rule counter moved
    // Slot 0 ends on top of the layer.
    auto hand_layer = root()->s_sprite("hand");
    EXPECT_EQ(hand_layer->child_at(hand_layer->num_children() - 1), B_d::hand_A[1][0]);
}

TEST_F(Routines, PlayedCardShowsWhereTheLiftedOneWas) {
    B_d::init();
    deal(1, {0, 1, 2}, 1);
    const double lifted_x = B_d::hand_A[1][2]->x, played_x = B_d::hand_A[1][0]->x;
    // The first argument is an index in the opponent's hand, the second a card id. Index 2 holds
    // id 3, so both name the same card.
    B_d::enemy_hand_change(2, 3);  // the lifted card is the played one: nothing
    EXPECT_EQ(B_d::hand_A[1][2]->x, lifted_x);
    B_d::enemy_hand_change(2, 1);
    // Id 1 sits at index 0, so the two cards trade places: 100 and 220 become 220 and 100.
    EXPECT_EQ(B_d::hand_A[1][0]->x, lifted_x);
    EXPECT_EQ(B_d::hand_A[1][2]->x, played_x);
    EXPECT_EQ(B_d::hand_A[1][0]->total_card_number, 1);  // the list order stays
}

TEST_F(Routines, UsedPileDropsItsNewest) {
    B_d::init();
    B_d::samune_erace();  // an empty pile: nothing
    for (int i = 0; i < 3; ++i) {
        auto card = std::make_shared<Card>(i, 0);
        // The cards start transparent so that the reveal of the new top card shows up as a change
        // of alpha.
        card->alpha = 0;
        root()->s_sprite("used")->s_sprite("used_cards")->add_child(card);
        B_d::used_A.push_back(card);
    }
    B_d::samune_erace();
    ASSERT_EQ(B_d::used_A.size(), 2u);
    EXPECT_EQ(B_d::used_A.back()->alpha, 1);
    EXPECT_EQ(root()->s_sprite("used")->s_sprite("used_cards")->num_children(), 2);
}

TEST_F(Routines, ReplayPromptNamesTheMover) {
    S_d::replay(true);
    B_d::name({"ALICE", "BOB"});
    B_d::init();
    B_d::now_turn(1);
    B_d::message_change(101);
    auto stage = root()->s_sprite("battle_message");
    // The prompt picture is child 0 and the mover's name child 1; the index below relies on both
    // being there.
    ASSERT_EQ(stage->num_children(), 2);
    auto line = std::dynamic_pointer_cast<Mozi>(stage->child_at(1));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "BOB");
    // Each character fewer than seven moves the name 9 px to the right: three letters give 177 +
    // 36 = 213.
    EXPECT_EQ(line->x, 177 + 9 * (7 - 3));
    B_d::message_change(14);  // not a replay prompt
    EXPECT_EQ(B_d::now_message, 101);
}

TEST_F(Routines, ShoutLettersFlyToTheirPlaces) {
    B_d::init();
    S_d::card_data(Value::parse(R"([["ABCD", "", "spell", 2, "ABCD", 0, [], 0, 0, false, 1]])"));
    B_d::using_voice(0, 0);
    // The clock runs at 50 frames a second, so 40 frames are 0.8 s. The fifth letter is the
    // exclamation mark added to the four of the name.
    frames(40);  // the last of the five letters lands after 0.8 s
    for (int i = 0; i < 5; ++i) {
        auto letter = image("voice_" + std::to_string(i));
        EXPECT_NEAR(letter->x, 187 + 34 * i, 1e-9) << i;
        EXPECT_NEAR(letter->y, board_layout::voice_y(true), 1e-9);
    }
    // Slot 5 is past the end of the line and has to stay hidden.
    EXPECT_EQ(image("voice_5")->alpha, 0);
    frames(30);
    EXPECT_NEAR(image("voice_0")->alpha, 0, 1e-9);  // the whole line fades after the last lands
}

// A shout's letters are kept per line: a new card table or the other language gives the new line.
TEST_F(Routines, ShoutLineFollowsTheTablesAndTheLanguage) {
    // These are the textures of the letters themselves, while the board's own pictures voice_0,
    // voice_1 and so on are the slots that show them.
    for (const char* letter : {"A", "B", "X", "Y", "P", "Q", "!", " "}) picture(std::string("voice_") + letter, 20, 20);
    B_d::init();
    // Compares slot i with the texture of letter i. Slots past the given letters are not looked
    // at.
    const auto shows = [&](const std::string& letters) {
        for (std::size_t i = 0; i < letters.size(); ++i)
            EXPECT_EQ(image("voice_" + std::to_string(i))->texture(),
                      cards->find_texture("voice_" + letters.substr(i, 1)))
                << letters << " letter " << i;
    };
    S_d::card_data(Value::parse(R"([["AB", "", "spell", 2, "PQ", 0, [], 0, 0, false, 1]])"));
    B_d::using_voice(0, 0);
    shows("AB");
    B_d::using_voice(0, 0);  // the same line again
    shows("AB");
    // The card index is the same as before and only the table behind it is new, so a line kept by
    // index alone would still show AB.
    S_d::card_data(Value::parse(R"([["XY", "", "spell", 2, "PQ", 0, [], 0, 0, false, 1]])"));
    B_d::using_voice(0, 0);
    shows("XY");
    S_d::english(true);
    B_d::using_voice(0, 0);
    // English takes the name from entry 4 of the row and puts a space before the mark, giving four
    // letters.
    shows("PQ !");
    // The language is held in S_d and not in the board, so it is put back by hand.
    S_d::english(false);
}

TEST_F(Routines, MulliganCounterIsBuiltOnce) {
    B_d::init();
    B_d::marigan_message(3);
    EXPECT_EQ(B_d::marigan_number, 3);
    const int built = root()->s_sprite("back_ground")->num_children();
    B_d::marigan_message(2);
    // While the counter stands, a second call with a count neither adds sprites nor changes
    // marigan_number. A call with -1 removes the three sprites that building it added.
    EXPECT_EQ(B_d::marigan_number, 3);
    EXPECT_EQ(root()->s_sprite("back_ground")->num_children(), built);
    B_d::marigan_message(-1);
    EXPECT_EQ(root()->s_sprite("back_ground")->num_children(), built - 3);
}

TEST_F(Routines, HighlightsAndTheTurnEndColour) {
    B_d::init();
    B_d::field_selectable_start(1, 2, 0x00FF00, 0.5, 2);  // awakening: the avatar's marker
    // The marker is lit at once, before any frame has run, and the place 2 that was passed in
    // stays dark.
    EXPECT_NEAR(image("selectable_1_5")->alpha, 0.99, 1e-9);
    EXPECT_EQ(image("selectable_1_2")->alpha, 0);
    B_d::field_selectable_start(0, 1, 0x88FF00);
    EXPECT_EQ(image("selectable_0_1")->color, 0x88FF00u);
    B_d::field_selectable_end();
    // The frames show that no leftover tween lights a picture again after the end.
    frames(5);
    EXPECT_EQ(image("selectable_1_5")->alpha, 0);
    EXPECT_EQ(image("selectable_0_1")->alpha, 0);

    B_d::end_button_type(1);
    B_d::turn_end_change(0);
    EXPECT_EQ(image("turnend_selectable")->color, 0xFFFF00u);
    B_d::already_turn_end(true);
    B_d::turn_end_change(1);
    EXPECT_EQ(image("turnend_selectable")->color, 0xFFFF00u);  // pressed: unchanged

    B_d::add_arrow(1, 4);
    // The arrow stands 90 px above the place it points at.
    EXPECT_EQ(image("arrow")->y, B_d::field_card_place_A[1][4].y - 90);
    B_d::remove_arrow();
    EXPECT_EQ(image("arrow")->alpha, 0);
}

TEST_F(Routines, TimerShowsSecondsOnlyWhenAsked) {
    B_d::init();
    auto digits = root()->s_right_number("rest_time");
    B_d::rest_time(449);
    B_d::rest_time_change(false);
    B_d::time_change();
    // With the request off, time_change must not write 449 / 50 = 8 into the digits.
    EXPECT_NE(digits->before_number, 8);
    B_d::rest_time_change(true);
    B_d::time_change();
    EXPECT_EQ(digits->before_number, 8);
    // time_change uses the request up, so it has to be set again for each update of the digits.
    EXPECT_FALSE(B_d::rest_time_change());
    frames(8);
    EXPECT_GT(digits->scale_x, 0.5);  // the last seconds jump
    frames(30);
    EXPECT_NEAR(digits->scale_x, 0.5, 1e-9);
}

TEST_F(Routines, DeckCounterShowsTheCardsLeftForAMoment) {
    B_d::init();
    // Only the length of the list matters to the counter, so the cards are plain zeros.
    B_d::deck({std::vector<int>{}, std::vector<int>(17, 0)});
    B_d::deck_check(1);
    EXPECT_EQ(root()->s_right_number("deck_maisu_1")->before_number, 17);
    auto counter = root()->s_sprite("deck_nokori_1");
    frames(15);
    EXPECT_NEAR(counter->alpha, 1, 1e-9);
    // By now 95 frames, or 1.9 s, have passed since the call, and the counter has faded out by
    // itself.
    frames(80);
    EXPECT_NEAR(counter->alpha, 0, 1e-9);
}

TEST_F(Routines, BadLocalSideBuildsForSideZero) {
    B_d::player(5);
    B_d::init();
    // init replaces the bad side before placing anything, so avatar 0 stands at 550, the local
    // side's height.
    EXPECT_EQ(B_d::player(), 0);
    EXPECT_EQ(B_d::avatar(0)->y, 550);
}

}  // namespace
}  // namespace kolvex
