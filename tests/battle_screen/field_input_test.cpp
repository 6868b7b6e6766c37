// Field input edge cases: drags from units, the avatar and the Jewel, drags that return, the
// turn-end button, locked input, a second finger, and the hit rectangles.
#include "battle/Gem_sprite.h"
#include "own_turn_fixture.h"
#include "scenes/Battle_touch.h"

namespace kolvex {
namespace {

// Helpers here take side 0 as the local player and side 1 as the CPU. The tests note the log's
// length, make a gesture, then compare the length and the newest entry, so a gesture without
// effect shows as an unchanged length.
class Field_input : public test::Own_turn_fixture {
protected:
    // Two own units that may act (cells 0 and 1) facing the CPU's first unit.
    void two_units() {
        rich();
        summon_by_touch(0);
        rich();
        summon_by_touch(1);
        // Both units are summoned in one turn; their cells are required to be lit once the next
        // own turn has come.
        next_own_turn();
        rich();
        // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling
        // test carries on.
        ASSERT_TRUE(B_d::monster(0, 0) && B_d::monster(0, 1));
        ASSERT_TRUE(battle->e_A.at(0, 0) && battle->e_A.at(0, 1));
    }
    // Searches from cell 0 upwards and gives -1 when side 1 has no unit, so callers assert a
    // result of 0 or more before using it as a cell.
    int foe_cell() const {
        for (int c = 0; c < 3; ++c)
            if (B_d::monster(1, c)) return c;
        return -1;
    }
    // Needs a log with at least one entry. The tests call it after asserting that the log has just
    // grown by one, so it refers to the entry their gesture made.
    const Value& last() { return B_d::phase()[logged() - 1]; }
};

// The gestures share one board, so each later one depends on what the earlier attacks left
// standing. After an attack the test waits for local_ready() before it touches the board again.
TEST_F(Field_input, DragsLogAttacksOnAUnitAndTheAvatarAndAMove) {
    two_units();
    const int foe = foe_cell();
    ASSERT_GE(foe, 0);
    // The centre unit reaches every opposing cell and the avatar.
    std::size_t before = logged();
    platform::Point from = place_centre(0, 1), to = place_centre(1, foe);
    drag(from.x, from.y, to.x, to.y);
    ASSERT_EQ(logged(), before + 1);
    // An attack entry holds code 4, the attacker's side and cell, then the target's side and cell.
    // With the foe in cell 2 it reads {4, 0, 1, 1, 2}.
    EXPECT_EQ(last(), Value::array({4, 0, 1, 1, foe}));
    ASSERT_TRUE(run_until([&] { return local_ready(); }, 1500));

    rich();
    before = logged();
    from = place_centre(0, 0);
    // What cell 0 can reach depends on the units still there. Target 3 is the avatar; if it is not
    // in the list, this step is passed over without failing.
    const std::vector<int> reach = Battle::attack_targets(0, 0);
    if (std::find(reach.begin(), reach.end(), 3) != reach.end()) {
        drag(from.x, from.y, 240, 170);
        ASSERT_EQ(logged(), before + 1);
        EXPECT_EQ(last(), Value::array({4, 0, 0, 1, 3}));
        ASSERT_TRUE(run_until([&] { return local_ready(); }, 1500));
    }
    // Moving needs a free centre: the centre unit may be gone after its attack.
    if (!B_d::monster(0, 1) && B_d::monster(0, 0) && Battle::action_enable(0, 0).move) {
        rich();
        before = logged();
        from = place_centre(0, 0);
        to = place_centre(0, 1);
        drag(from.x, from.y, to.x, to.y);
        ASSERT_EQ(logged(), before + 1);
        // A move entry has the same shape under code 3: from side 0, cell 0 to side 0, cell 1.
        EXPECT_EQ(last(), Value::array({3, 0, 0, 0, 1}));
    }
}

// The three releases are the unit's own cell and two points off the places. The same unit starts
// each drag, so a pass also shows that the cancelled drag before it left the unit usable.
TEST_F(Field_input, ADragReleasedOnItsOwnPlaceOrNowhereLogsNothingAndRestoresTheActions) {
    two_units();
    const std::size_t before = logged();
    for (const platform::Point to : {place_centre(0, 1), platform::Point{240, 650}, platform::Point{20, 300}}) {
        const platform::Point from = place_centre(0, 1);
        drag(from.x, from.y, to.x, to.y);
        EXPECT_EQ(logged(), before);
        EXPECT_FALSE(B_d::action_flag());
        EXPECT_EQ(battle->select, (std::array<int, 2>{-1, -1}));
        EXPECT_TRUE(battle->e_A.at(0, 1)) << "the actions at rest are lit again";
    }
}

TEST_F(Field_input, AwakeningIsReachedOnlyByDraggingTheAvatarOntoTheOwnJewel) {
    B_d::soul_now()[0] = 2;
    rich();
    ASSERT_TRUE(battle->e_A.at(0, 5));
    const std::size_t before = logged();
    // The avatar may start a drag here, but a release at mid-board is not the Jewel and logs
    // nothing.
    drag(240, 550, 240, 300);
    EXPECT_EQ(logged(), before);
    const platform::Point jewel = place_centre(0, 4);
    drag(240, 550, jewel.x, jewel.y);
    ASSERT_EQ(logged(), before + 1);
    // The mask marks awakening at place 5, yet the entry records the gesture itself: from place 3,
    // the avatar, to place 4, the Jewel.
    EXPECT_EQ(last(), Value::array({10, 0, 3, 0, 4}));
}

TEST_F(Field_input, AJewelPowerWithoutTargetIsATapInsideTheJewel) {
    int gem = -1;
    // Each try writes its candidate into the board, and the loop stops at the first that passes
    // the check. If 2 is the first to pass, side 0 still holds Jewel 2 for the rest of the test.
    for (int g = 0; g < 5 && gem < 0; ++g) {
        B_d::gem()[0] = g;
        if (battle->jewel_check(0).check == 0) gem = g;
    }
    if (gem < 0) GTEST_SKIP() << "no Jewel power without a target";
    rich();
    ASSERT_TRUE(battle->e_A.at(0, 4));
    const platform::Point jewel = place_centre(0, 4);
    const std::size_t before = logged();
    // The press alone must not fire the power: it starts inside the Jewel, but the release 100
    // pixels right and up falls outside.
    down(jewel.x, jewel.y);
    move(jewel.x + 100, jewel.y - 100);
    up(jewel.x + 100, jewel.y - 100);
    EXPECT_EQ(logged(), before) << "released outside the Jewel";
    tap(jewel.x, jewel.y);
    ASSERT_EQ(logged(), before + 1);
    // With no target to name, the side and cell of the target are both -1.
    EXPECT_EQ(last(), Value::array({5, 0, 0, -1, -1}));
}

TEST_F(Field_input, TheTurnEndButtonLogsOneTurnEndAndWaitsForARunningAction) {
    rich();
    const std::size_t before = logged();
    // A summon is resolving (input locked) when the button is pressed twice.
    const auto card = first_card_of_type("monster");
    const platform::Point at = place_centre(0, 2);
    drop_card(*card, at.x, at.y);
    // Confirms that the input is locked, so the two presses below really fall within the running
    // summon.
    ASSERT_TRUE(S_d::exe());
    tap(435, 360);
    tap(435, 360);
    // The one new entry is the summon's own.
    EXPECT_EQ(logged(), before + 1) << "nothing is logged at the press";
    ASSERT_TRUE(run_until([&] { return B_d::mover() != B_d::player(); }, 2000));
    // Counts entries of code 2 instead of comparing lengths, because the range also contains the
    // summon. Two presses must give a single turn end.
    int turn_ends = 0;
    for (std::size_t i = before; i < logged(); ++i)
        if (B_d::phase()[i][0] == 2) ++turn_ends;
    EXPECT_EQ(turn_ends, 1);
}

// The board's place lights that show now (alpha above 0), by name.
std::vector<std::string> shown_place_lights(platform::DisplayObject* board) {
    std::vector<std::string> shown;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p <= 5; ++p)
            for (const char* kind : {"selectable_", "effecting_"}) {
                // Builds names such as "selectable_0_3" for side 0, place 3. A light the board
                // does not have is skipped, not reported.
                const std::string name = kind + std::to_string(s) + "_" + std::to_string(p);
                const platform::DisplayObject* light = test::find_named(board, name);
                if (light && light->alpha > 0) shown.push_back(name);
            }
    return shown;
}

TEST_F(Field_input, EveryLitPlaceGoesDarkWhenAnEntryRunsTurnAfterTurn) {
    // Two own turns, with the CPU's entries (which light nothing here) in between: each time the
    // own places are lit at the turn's start and all are dark once the turn end has run.
    for (int own_turn = 0; own_turn < 2; ++own_turn) {
        rich();
        // Without this check the darkness test below would also pass on a board that had lit
        // nothing.
        EXPECT_FALSE(shown_place_lights(B_d::total_sprite().get()).empty()) << "own turn " << own_turn;
        const int turn = B_d::now_turn();
        tap(435, 360);
        ASSERT_TRUE(run_until([&] { return B_d::now_turn() > turn; }, 2000));
        const std::vector<std::string> shown = shown_place_lights(B_d::total_sprite().get());
        EXPECT_TRUE(shown.empty()) << "own turn " << own_turn << ": " << shown.size() << " lit, first "
                                   << (shown.empty() ? "" : shown.front());
        // Turn + 1 is the CPU's and turn + 2 the next own one: starting from turn 4, the lights
        // are checked at 5 and the loop goes on at 6.
        ASSERT_TRUE(run_until([&] { return B_d::now_turn() >= turn + 2 && local_ready(); }, 4000));
    }
}

TEST_F(Field_input, ADragWhoseInputLocksOrASecondFingerLeavesNothingBehind) {
    two_units();
    const int foe = foe_cell();
    ASSERT_GE(foe, 0);
    const std::size_t before = logged();
    const platform::Point from = place_centre(0, 1), to = place_centre(1, foe);
    down(from.x, from.y);
    move(to.x, to.y);
    // The lock comes after the finger has reached a valid target, so without it the release would
    // have logged an attack.
    S_d::exe(true);  // the turn's time ran out
    up(to.x, to.y);
    S_d::exe(false);
    EXPECT_EQ(logged(), before);
    EXPECT_FALSE(B_d::action_flag());

    battle->field_selectable();
    down(from.x, from.y);
    // A second finger on the other unit is not a new drag.
    const platform::Point other = place_centre(0, 0);
    app->inject_touch(2, platform::TouchPhase::began, other.x, other.y);
    frames(1);
    // A drag released at this point is cancelled, so the action flag still being set shows that
    // the second finger's release did not count for the first finger's drag.
    app->inject_touch(2, platform::TouchPhase::ended, 240, 650);
    frames(1);
    EXPECT_TRUE(B_d::action_flag());
    move(to.x, to.y);
    up(to.x, to.y);
    ASSERT_EQ(logged(), before + 1);
    // The attacker is cell 1, where the first finger began, not cell 0, which the second finger
    // touched.
    EXPECT_EQ(last(), Value::array({4, 0, 1, 1, foe}));
}

TEST_F(Field_input, AfterTheBattleHasEndedTouchesDoNothing) {
    rich();
    B_d::surrender()[0] = true;
    battle->ability->surrender();
    ASSERT_TRUE(run_until([&] { return battle->ended(); }, 600));
    // The length is taken after the battle has ended, so entries made by the surrender itself do
    // not count.
    const std::size_t before = logged();
    const auto card = first_card_of_type("monster");
    if (card) {
        const platform::Point at = place_centre(0, 0);
        drop_card(*card, at.x, at.y);
    }
    tap(435, 360);
    drag(240, 550, 240, 170);
    EXPECT_EQ(logged(), before);
}

// ---- rectangles --------------------------------------------------------------------------------

struct Hit_case {
    const char* name;
    int side, place;  // place 5: a lane column (side unused); 6 the turn-end button; 7 the decks
    double x, y;
    bool hit;
};

// Failures name the row.
void PrintTo(const Hit_case& c, std::ostream* os) { *os << c.name; }


// These tests need the places but no battle. B_d's state is shared by the whole process, so the
// local side is set here and not inherited from an earlier test.
class Hit_rectangles : public ::testing::TestWithParam<Hit_case> {
protected:
    void SetUp() override {
        B_d::player(0);
        B_d::make_places();
    }
};

// Cell 0 begins at x 66: 65.9 is cut to 65 and misses, where rounding would have made it a hit. In
// the same way 185.7 becomes 185 and still hits cell 1.
TEST_P(Hit_rectangles, EdgesAreInsideAndThePointIsCutToWholePixels) {
    const Hit_case& c = GetParam();
    bool hit = false;
    if (c.place <= 4) hit = Battle_touch::area_hit(c.side, c.place, c.x, c.y);
    // For a lane, the row's side field carries the column number, 0 to 2.
    if (c.place == 5) hit = Battle_touch::line_area_hit(c.side, c.x, c.y);
    if (c.place == 6) hit = Battle_touch::turn_end_area_hit(c.x, c.y);
    if (c.place == 7) hit = Battle_touch::deck_area_hit(c.x, c.y);
    EXPECT_EQ(hit, c.hit);
}

// Rows on an edge are paired with rows just past it, such as y 488 and 489 under cell 0. The
// turn-end corners (385, 330) and (485, 390) have their centre at (435, 360), the point the other
// tests tap.
INSTANTIATE_TEST_SUITE_P(
    Board, Hit_rectangles,
    ::testing::Values(Hit_case{"Cell0LeftEdge", 0, 0, 66, 400, true}, Hit_case{"Cell0LeftOutside", 0, 0, 65.9, 400, false},
                      Hit_case{"Cell0RightEdgeOverlap", 0, 0, 186, 400, true},
                      Hit_case{"Cell1LeftEdgeOverlap", 0, 1, 185.7, 400, true},
                      Hit_case{"Cell0BottomEdge", 0, 0, 100, 488, true}, Hit_case{"Cell0BelowBottom", 0, 0, 100, 489, false},
                      Hit_case{"OpposingCell2Mirrored", 1, 2, 70, 240, true},
                      Hit_case{"OpposingAvatar", 1, 3, 240, 170, true}, Hit_case{"OwnJewel", 0, 4, 130, 610, true},
                      Hit_case{"LaneColumn0", 0, 5, 85, 240, true}, Hit_case{"LaneColumn0Gap", 0, 5, 186, 300, false},
                      Hit_case{"LaneColumn2Bottom", 2, 5, 395, 480, true}, Hit_case{"LaneBelow", 1, 5, 240, 481, false},
                      Hit_case{"TurnEndCorner", 0, 6, 385, 330, true}, Hit_case{"TurnEndFarCorner", 0, 6, 485, 390, true},
                      Hit_case{"TurnEndAbove", 0, 6, 400, 329, false}, Hit_case{"LocalDeck", 0, 7, 517, 580, true},
                      Hit_case{"OpponentDeckLeftOfStage", 0, 7, -33, 140, true}, Hit_case{"NoDeck", 0, 7, 240, 400, false}),
    [](const auto& info) { return std::string(info.param.name); });

// On side 1 the columns are mirrored, lane = 2 - column, so column 0 is lane 2 and column 2 is
// lane 0. The last step also puts the shared local side back to 0.
TEST(Lane_index, OnSideOnesDeviceTheLeftmostColumnIsLaneTwo) {
    B_d::player(1);
    EXPECT_EQ(Battle_touch::lane_of_column(0), 2);
    EXPECT_EQ(Battle_touch::lane_of_column(2), 0);
    B_d::player(0);
    EXPECT_EQ(Battle_touch::lane_of_column(0), 0);
}

}  // namespace
}  // namespace kolvex

namespace kolvex {
namespace {

// An effect's target pick on the highlight layer: the archer's shout deals 1 damage to a unit.
class Effect_target : public test::Touch_fixture {};

TEST_F(Effect_target, APickIsLoggedOnlyOnAFlaggedPlaceAndTheFieldAnswersAgainAfterwards) {
    constexpr int archer = 9, recruit = 0;
    // A deck of a single card makes the front card of the hand an archer whatever the shuffle.
    make_cpu_battle(8, deck({{archer, 25}}), deck({{recruit, 25}}));
    battle->cpu_policy = summoning_cpu();
    mulligan(0);
    // Past the CPU's first summon, with mana for the archer.
    ASSERT_TRUE(run_until([&] { return local_ready(); }, 1500));
    tap(435, 360);
    ASSERT_TRUE(run_until([&] { return B_d::now_turn() >= 2 && local_ready(); }, 4000));
    int foe = -1;
    for (int c = 0; c < 3 && foe < 0; ++c)
        if (B_d::monster(1, c)) foe = c;
    ASSERT_GE(foe, 0);
    B_d::mana_now()[0] = 5;
    // The mana was written straight into the board state, so the lit choices are refreshed by hand
    // before the card is dragged.
    battle->field_selectable();
    const platform::Point from = touch_point_of(*hand().front()), cell = place_centre(0, 0);
    drag(from.x, from.y, cell.x, cell.y + 60);
    ASSERT_TRUE(run_until([] { return B_d::effect_exe(); }, 1500));
    EXPECT_EQ(B_d::now_message, 14);
    const std::size_t before = logged();

    // A release with nothing selected, or off every flagged place, leaves the pick open.
    tap(240, 650);
    tap(20, 300);
    EXPECT_EQ(logged(), before);
    EXPECT_TRUE(B_d::effect_exe());
    // Sliding from a flagged place off it deselects; the release then logs nothing.
    const platform::Point target = place_centre(1, foe);
    down(target.x, target.y);
    // The selection follows the finger: the press already selects the flagged place, and the
    // release is what logs it.
    EXPECT_EQ(battle->select, (std::array<int, 2>{1, foe}));
    move(240, 650);
    EXPECT_EQ(battle->select, (std::array<int, 2>{-1, -1}));
    up(240, 650);
    EXPECT_EQ(logged(), before);

    tap(target.x, target.y);
    ASSERT_EQ(logged(), before + 1);
    // The last two numbers are the picked side and cell, so a foe in cell 1 gives {6, 0, 0, 1, 1}.
    EXPECT_EQ(B_d::phase()[before], Value::array({6, 0, 0, 1, foe}));
    EXPECT_TRUE(B_d::total_sprite()->s_sprite("field")->touchable) << "units take touches again";
}

}  // namespace
}  // namespace kolvex
