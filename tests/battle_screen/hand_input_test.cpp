// Hand input edge cases: where a held card may be dropped, drags that return to the hand, the
// hand's reordering, the card held on the opponent's turn, and the hand-card choice.
#include "own_turn_fixture.h"
#include "scenes/Battle_touch.h"

namespace kolvex {
namespace {

using Hand_input = test::Own_turn_fixture;

// One row of the drop table. With side 0 or 1 the target is the centre of that place and x, y go
// unread; with side -1 it is the stage point x, y where the card's centre should end. A code of 0
// means that the drop must leave no trace.
struct Drop_case {
    const char* name;
    int side;   // -1: a stage point instead of a place
    int place;
    double x, y;
    int code;   // the entry logged, 0 none
};

// Failures name the row.
void PrintTo(const Drop_case& c, std::ostream* os) { *os << c.name; }


class Monster_drop : public test::Own_turn_fixture, public ::testing::WithParamInterface<Drop_case> {};

// The log length and hand size are taken before the drag, so a refused drop shows as both
// unchanged and nothing held. An accepted drop must add exactly one entry, carrying the code, the
// card's id and the place.
TEST_P(Monster_drop, LogsOnlyOnAPlaceTheMaskAllows) {
    const Drop_case& c = GetParam();
    rich();
    const auto card = first_card_of_type("monster");
    ASSERT_NE(card, nullptr);
    const int id = card->total_card_number;
    const std::size_t before = logged(), cards = hand().size();
    const platform::Point at = c.side >= 0 ? place_centre(c.side, c.place) : platform::Point{c.x, c.y};
    // The finger is released 60 px below the given point because the card rides above it: the row
    // at y 700 lifts the finger at 760, inside the hand zone.
    drop_card(*card, at.x, at.y);
    if (c.code == 0) {
        EXPECT_EQ(logged(), before);
        EXPECT_EQ(hand().size(), cards);
        EXPECT_EQ(B_d::pick(), 0);
        return;
    }
    // This has to stop the test on failure, since the next line indexes the log at the old length.
    ASSERT_EQ(logged(), before + 1);
    EXPECT_EQ(B_d::phase()[before], Value::array({c.code, 0, id, 0, c.place}));
}

INSTANTIATE_TEST_SUITE_P(Places, Monster_drop,
                         ::testing::Values(Drop_case{"FreeLeftCell", 0, 0, 0, 0, 1}, Drop_case{"FreeCentreCell", 0, 1, 0, 0, 1},
                                           Drop_case{"OpposingCell", 1, 1, 0, 0, 0},
                                           Drop_case{"OwnAvatarWithoutBlessing", 0, 3, 0, 0, 0},
                                           Drop_case{"BetweenTheRows", -1, 0, 240, 230, 0},
                                           Drop_case{"BackIntoTheHand", -1, 0, 240, 700, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same spell is released twice, first 6 px above where it was picked up and then 350 px above.
// Only the second may log an entry, and the message changes from 9 to 8 once the card is over the
// board.
TEST_F(Hand_input, ASpellWithoutTargetIsCastOnlyOverTheBoard) {
    rich();
    std::shared_ptr<Card> spell;
    for (const auto& c : hand())
        if (c->card_number == hour_of_prayer) spell = c;
    if (!spell) GTEST_SKIP() << "no untargeted spell in the opening hand of this seed";
    const std::size_t before = logged();
    platform::Point from = touch_point_of(*spell);
    down(from.x, from.y);
    EXPECT_TRUE(battle->e_A.free);
    EXPECT_EQ(B_d::now_message, 9);  // release to cast
    for (int k = 0; k < 3; ++k) move(from.x, from.y - 3 * k);
    up(from.x, from.y - 6);
    // The pause gives a late entry time to show up, and the touch point is read afresh afterwards
    // because a release in the hand may have moved the card.
    frames(20);
    EXPECT_EQ(logged(), before) << "released in the hand zone: not cast";

    from = touch_point_of(*spell);
    down(from.x, from.y);
    for (int k = 1; k <= 10; ++k) move(from.x, from.y - 35 * k);
    EXPECT_EQ(B_d::now_message, 8);  // over the board: cast it
    up(from.x, from.y - 350);
    ASSERT_EQ(logged(), before + 1);
    EXPECT_EQ(B_d::phase()[before], Value::array({7, 0, spell->total_card_number, 0, 0}));
}

// The lock is set between pick-up and release, so the card is already in hand when input closes.
// The release must then log nothing and put the card at the front of the hand.
TEST_F(Hand_input, ACardDroppedOnALegalCellWhileLockedGoesToTheLeftmostPlace) {
    rich();
    const auto card = hand().back();
    const std::size_t before = logged();
    const platform::Point from = touch_point_of(*card), to = place_centre(0, 0);
    down(from.x, from.y);
    S_d::exe(true);  // an animation began meanwhile
    // Ten even steps take the finger to 60 px below the cell's centre, which puts the card itself
    // on the cell; at k = 5 it is halfway.
    for (int k = 1; k <= 10; ++k) move(from.x + (to.x - from.x) * k / 10, from.y + (to.y + 60 - from.y) * k / 10);
    up(to.x, to.y + 60);
    EXPECT_EQ(logged(), before);
    EXPECT_EQ(hand().front(), card);
    S_d::exe(false);
}

TEST_F(Hand_input, AReleaseInTheHandZoneReordersAndACardHeldByTheEngineIsDropped) {
    rich();
    // With several cards, front and back are different ones, so the checks on the order below
    // prove a real move.
    ASSERT_GE(hand().size(), 3u);
    const auto first = hand().front();
    const std::size_t before = logged();
    const platform::Point from = touch_point_of(*first);
    drag(from.x, from.y, 470, 760);
    EXPECT_EQ(logged(), before);
    EXPECT_EQ(hand().back(), first) << "dropped right of every card: it goes last";

    // The engine takes the held card back: it goes last in the mover's hand, the release is void.
    const auto held = hand().front();
    const platform::Point at = touch_point_of(*held);
    down(at.x, at.y);
    EXPECT_EQ(B_d::pick(), held->total_card_number);
    // The first call finds a held card and returns true; the second finds none and returns false,
    // so a repeated call does no harm to the order.
    EXPECT_TRUE(battle->touch->hand_touch_release());
    EXPECT_FALSE(battle->touch->hand_touch_release());
    EXPECT_EQ(B_d::pick(), 0);
    EXPECT_EQ(hand().back(), held);
    const platform::Point cell = place_centre(0, 1);
    // The finger is still down here. It goes on to a cell and lifts there, which must not play the
    // card that was already taken back.
    move(cell.x, cell.y + 60);
    up(cell.x, cell.y + 60);
    EXPECT_EQ(logged(), before);
}

// The turn is ended by the button, and the test waits until the other side is the mover and no
// animation locks input, so that a refusal below comes from the turn and not from the lock.
TEST_F(Hand_input, OnTheOpponentsTurnACardIsReorderedButNeverPlayed) {
    tap(435, 360);
    ASSERT_TRUE(run_until([] { return B_d::mover() != B_d::player() && !S_d::exe(); }, 1500));
    const auto card = first_card_of_type("monster");
    ASSERT_NE(card, nullptr);
    const platform::Point from = touch_point_of(*card);
    down(from.x, from.y);
    EXPECT_EQ(B_d::pick(), card->total_card_number) << "it may be picked up";
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 6; ++p) EXPECT_FALSE(battle->e_A.at(s, p)) << "no target on the opponent's turn";
    up(from.x, from.y);
    const std::size_t before = logged();
    const platform::Point cell = place_centre(0, 2);
    drop_card(*card, cell.x, cell.y);
    // The opponent may log entries of its own during the drag, so the log's length proves nothing.
    // Instead no new entry may hold 0 in its second slot, as the local player's plays in the tests
    // above do.
    for (std::size_t i = before; i < logged(); ++i) EXPECT_NE(B_d::phase()[i][1], Value(0)) << B_d::phase()[i].dump();
    EXPECT_EQ(B_d::pick(), 0);
}

// The lock stays on to the end of the test, so the entry with code 9 can only come from the
// choice; TearDown releases it.
TEST_F(Hand_input, AHandCardChoiceTakesOnlyAReleaseOverTheBoard) {
    // The engine asks for a discard: input stays locked, only the choice answers.
    S_d::exe(true);
    B_d::selecting_type(0);
    battle->card_select(0);
    const auto card = hand()[1];
    const std::size_t before = logged();
    platform::Point from = touch_point_of(*card);
    drag(from.x, from.y, from.x + 5, 760);
    EXPECT_EQ(logged(), before) << "a release in the hand zone reorders";
    EXPECT_FALSE(battle->hand_pulses.empty()) << "and the choice pulses again";
    // The first release may have reordered the hand, so the old touch point could now lie on
    // another card.
    from = touch_point_of(*card);
    drag(from.x, from.y, 240, 440);
    ASSERT_EQ(logged(), before + 1);
    EXPECT_EQ(B_d::phase()[before], Value::array({9, 0, card->total_card_number, 0, 0}));
}

// The helpers down, move and up all use touch id 1, so the second finger is injected directly as
// id 2. It is lifted where a drop by the holding finger would put a card on the cell, which makes
// the unchanged log meaningful.
TEST_F(Hand_input, ASecondFingerOnAnotherCardPicksNothingUp) {
    rich();
    const auto held = hand().front(), other = hand().back();
    const platform::Point a = touch_point_of(*held), b = touch_point_of(*other);
    down(a.x, a.y);
    app->inject_touch(2, platform::TouchPhase::began, b.x, b.y);
    frames(1);
    EXPECT_EQ(B_d::pick(), held->total_card_number);
    const std::size_t before = logged();
    const platform::Point cell = place_centre(0, 0);
    app->inject_touch(2, platform::TouchPhase::moved, cell.x, cell.y + 60);
    app->inject_touch(2, platform::TouchPhase::ended, cell.x, cell.y + 60);
    frames(2);
    EXPECT_EQ(logged(), before) << "the second finger's release plays nothing";
    EXPECT_EQ(B_d::pick(), held->total_card_number);
    up(a.x, a.y);
    EXPECT_EQ(B_d::pick(), 0);
}

TEST_F(Hand_input, WhileAnEffectTakesALocalCardNoNewPickUpStarts) {
    B_d::selecting(true);
    const platform::Point at = touch_point_of(*hand().front());
    down(at.x, at.y);
    EXPECT_EQ(B_d::pick(), 0);
    up(at.x, at.y);
    // The flag is static state that the fixture's TearDown does not name, so it is put back here.
    // The check above does not stop the test, so this runs even when it fails.
    B_d::selecting(false);
}

}  // namespace
}  // namespace kolvex
