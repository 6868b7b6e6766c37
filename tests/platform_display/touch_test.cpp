// Touches through the stage: hit testing through scaled and rotated containers, the phases a
// listener sees, bubbling, touchable and visible, several fingers, and listeners that tear the
// tree down mid-event.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

namespace kolvex::platform {
namespace {

// stage > board (at 200, 300, turned a quarter clockwise, scale 2) > cell quad 50 x 50 at (10, 10).
struct Board : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Sprite> board = std::make_shared<Sprite>();
    std::shared_ptr<Quad> cell = std::make_shared<Quad>(50, 50);
    long long frame = 0;

    void SetUp() override {
        board->set_position(200, 300);
        board->rotation = std::numbers::pi / 2;
        board->set_scale(2);
        cell->set_position(10, 10);
        board->add_child(cell);
        stage->add_child(board);
    }
    // Where a point of the cell lands on the stage: the transform's arithmetic.
    Point on_stage(double cx, double cy) const {
        const double lx = (10 + cx) * 2, ly = (10 + cy) * 2;  // scaled
        return {200 - ly, 300 + lx};                          // a quarter turn clockwise, then moved
    }
    void touch(int id, TouchPhase phase, Point p) {
        stage->queue_touch(id, phase, p.x, p.y);
        stage->process_touches(++frame);
    }
};

TEST_F(Board, HitTestFollowsScaleAndRotation) {
    const Point centre = on_stage(25, 25);
    EXPECT_EQ(stage->hit_test_stage(centre.x, centre.y), cell.get());
    EXPECT_EQ(stage->hit_test_stage(on_stage(1, 49).x, on_stage(1, 49).y), cell.get());
    // Where the cell would be without the turn: nothing but the stage.
    EXPECT_EQ(stage->hit_test_stage(200 + 70, 300 + 70), stage.get());
    // The local point comes back through the inverse transform.
    const Point local = cell->global_to_local(centre);
    EXPECT_NEAR(local.x, 25, 1e-9);
    EXPECT_NEAR(local.y, 25, 1e-9);
}

TEST(Transform, HalfTurnOfVerticalSkewMirrorsAndPivotStaysPut) {
    // Cards flip by tweening skew_y between a half turn and 0.
    Quad card(188, 264);
    card.pivot_x = 94;
    card.pivot_y = 132;
    card.set_position(240, 400);
    card.skew_y = std::numbers::pi;
    const Point left_edge = card.transformation_matrix().apply(0, 132);
    EXPECT_NEAR(left_edge.x, 240 + 94, 1e-9);
    EXPECT_NEAR(left_edge.y, 400, 1e-9);
    const Point centre = card.transformation_matrix().apply(94, 132);
    EXPECT_NEAR(centre.x, 240, 1e-9);
    EXPECT_NEAR(centre.y, 400, 1e-9);
    EXPECT_NEAR(card.width(), 188, 1e-9);
}

TEST_F(Board, PhasesReachTheTargetAndBubbleToTheStage) {
    std::vector<std::string> seen;
    auto record = [&](const char* who) {
        return [&seen, who](TouchEvent& e) {
            const Touch& t = e.touches().front();
            static const char* names[] = {"began", "moved", "stationary", "ended"};
            seen.push_back(std::string(who) + " " + names[static_cast<int>(t.phase)]);
        };
    };
    cell->add_touch_listener(record("cell"));
    board->add_touch_listener(record("board"));
    stage->add_touch_listener(record("stage"));
    touch(1, TouchPhase::began, on_stage(25, 25));
    touch(1, TouchPhase::moved, {10, 10});  // far outside the cell: still its touch
    touch(1, TouchPhase::ended, {10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"cell began", "board began", "stage began", "cell moved", "board moved",
                                              "stage moved", "cell ended", "board ended", "stage ended"}));
    EXPECT_EQ(stage->num_touches(), 0);
}

TEST_F(Board, GetTouchFindsTouchesInsideAScopeAndGivesLocalPositions) {
    const Touch* began = nullptr;
    Point local;
    board->add_touch_listener([&](TouchEvent& e) {
        EXPECT_EQ(e.current_target(), board.get());
        EXPECT_EQ(e.target(), cell.get());
        began = e.get_touch(board.get(), TouchPhase::began);
        if (began) local = began->location_in(*cell);
        EXPECT_EQ(e.get_touch(board.get(), TouchPhase::ended), nullptr);
    });
    touch(1, TouchPhase::began, on_stage(5, 40));
    ASSERT_NE(began, nullptr);
    EXPECT_NEAR(local.x, 5, 1e-9);
    EXPECT_NEAR(local.y, 40, 1e-9);
}

TEST_F(Board, UntouchableOrHiddenContainersLetTouchesThrough) {
    const Point p = on_stage(25, 25);
    board->touchable = false;
    EXPECT_EQ(stage->hit_test_stage(p.x, p.y), stage.get());
    board->touchable = true;
    board->visible = false;
    EXPECT_EQ(stage->hit_test_stage(p.x, p.y), stage.get());
    board->visible = true;
    cell->touchable = false;
    EXPECT_EQ(stage->hit_test_stage(p.x, p.y), stage.get());
    // A transparent catcher on top still takes the touch.
    cell->touchable = true;
    auto catcher = std::make_shared<Quad>(480, 800);
    catcher->alpha = 0;
    stage->add_child(catcher);
    EXPECT_EQ(stage->hit_test_stage(p.x, p.y), catcher.get());
}

TEST_F(Board, StopPropagationKeepsTheEventFromParents) {
    int board_calls = 0;
    cell->add_touch_listener([](TouchEvent& e) { e.stop_propagation(); });
    board->add_touch_listener([&](TouchEvent&) { ++board_calls; });
    touch(1, TouchPhase::began, on_stage(25, 25));
    EXPECT_EQ(board_calls, 0);
}

TEST_F(Board, SecondFingerSeesTheFirstAsStationary) {
    auto other = std::make_shared<Quad>(40, 40);
    other->set_position(400, 700);
    stage->add_child(other);
    std::vector<TouchPhase> phases;
    other->add_touch_listener([&](TouchEvent& e) {
        for (const Touch& t : e.touches()) phases.push_back(t.phase);
    });
    touch(1, TouchPhase::began, on_stage(25, 25));
    touch(2, TouchPhase::began, {410, 710});
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::began, TouchPhase::stationary}));
}

TEST_F(Board, InputWithoutABeganIsIgnored) {
    int calls = 0;
    stage->add_touch_listener([&](TouchEvent&) { ++calls; });
    touch(7, TouchPhase::moved, {1, 1});
    touch(7, TouchPhase::ended, {1, 1});
    EXPECT_EQ(calls, 0);
}

TEST_F(Board, ListenerThatDisposesTheBoardMidEventIsSafe) {
    int stage_calls = 0;
    cell->add_touch_listener([&](TouchEvent&) {
        board->remove_from_parent(true);
        board.reset();
        cell.reset();  // the cell's last owners are gone while its own listener runs
    });
    stage->add_touch_listener([&](TouchEvent&) { ++stage_calls; });
    touch(1, TouchPhase::began, on_stage(25, 25));
    touch(1, TouchPhase::ended, {0, 0});  // its target is gone: the stage still hears it end
    EXPECT_EQ(stage_calls, 2);
    EXPECT_EQ(stage->num_touches(), 0);
}

TEST(EnterFrame, RunsOncePerFrameOnlyWhileOnTheStage) {
    Stage stage;
    auto q = std::make_shared<Quad>(1, 1);
    int ticks = 0;
    const ListenerId id = q->add_enter_frame([&](double seconds) {
        EXPECT_DOUBLE_EQ(seconds, 0.02);
        ++ticks;
    });
    stage.advance_enter_frame(0.02);
    EXPECT_EQ(ticks, 0);  // not on the stage yet
    stage.add_child(q);
    stage.advance_enter_frame(0.02);
    stage.advance_enter_frame(0.02);
    EXPECT_EQ(ticks, 2);
    q->remove_listener(id);
    stage.advance_enter_frame(0.02);
    EXPECT_EQ(ticks, 2);
}

TEST(EnterFrame, ListenerRemovingItselfAndAddedToStageHooks) {
    Stage stage;
    auto holder = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(1, 1);
    holder->add_child(child);
    int added = 0, removed = 0, ticks = 0;
    child->add_added_to_stage([&] { ++added; });
    child->add_removed_from_stage([&] { ++removed; });
    ListenerId self = 0;
    self = child->add_enter_frame([&](double) {
        ++ticks;
        child->remove_listener(self);
    });
    stage.add_child(holder);  // the child arrives with its parent
    stage.advance_enter_frame(0.02);
    stage.advance_enter_frame(0.02);
    holder->remove_from_parent();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace kolvex::platform
