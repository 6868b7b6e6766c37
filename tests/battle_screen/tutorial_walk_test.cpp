// The tutorial walked from its first row to its reward by the touches its rows ask for, and the
// touches a row does not allow, which change nothing.
#include <set>

#include "battle/Emotion_button.h"
#include "scenes/Battle_menu.h"
#include "scenes/Battle_tutorial.h"
#include "touch_fixture.h"
#include "tutorial_touches.h"

namespace kolvex {
namespace {

class Tutorial_walk : public test::Touch_fixture {
protected:
    void make_tutorial() {
        Battle_sim::reset_state(3);
        S_d::tutorial(true);
        S_d::connect_type("cpu");
        B_d::phase(Value::array());
        B_d::now_phase(0);
        show_battle();
        ASSERT_NE(battle->tutorial, nullptr);
    }
    void TearDown() override {
        touches_.reset();
        S_d::tutorial(false);
        Touch_fixture::TearDown();
    }

    test::Tutorial_touches& touches() {
        if (!touches_) touches_ = std::make_unique<test::Tutorial_touches>(*app, *battle);
        return *touches_;
    }
    Battle_tutorial& guide() { return touches().guide(); }
    std::shared_ptr<Card> card_with_id(int id) { return touches().card_with_id(id); }
    static bool input_open() { return test::Tutorial_touches::input_open(); }
    // The touch the shown row asks for; false when the row asks for none yet.
    bool do_row() { return touches().do_row(); }

    std::unique_ptr<test::Tutorial_touches> touches_;
};

TEST_F(Tutorial_walk, FromTheFirstRowToTheRewardByTheTouchesTheRowsAskFor) {
    make_tutorial();
    battle->load_ready_2();
    frames(220);
    EXPECT_EQ(guide().shown_row(), 0);
    std::set<int> rows_shown;
    int stuck = 0;
    for (int guard = 0; guard < 3000 && !battle->ended(); ++guard) {
        rows_shown.insert(guide().shown_row());
        if (do_row()) {
            stuck = 0;
        } else if (++stuck > 4000) {
            FAIL() << "the tutorial stopped at row " << guide().shown_row() << " turn " << B_d::now_turn();
        }
        frames(1);
    }
    ASSERT_TRUE(battle->ended()) << "row " << guide().shown_row();
    EXPECT_EQ(battle->result_loser(), 1);
    ASSERT_TRUE(run_until([&] { return battle->menu->result_shown(); }, 600));
    rows_shown.insert(guide().shown_row());
    // The closing words follow the win, and the reward is in the result.
    EXPECT_GT(guide().shown_row(), 50);
    // Every guide row of the player's turns was shown on the way (the scripted rows show nothing).
    int guide_rows = 0;
    for (std::size_t r = 0; r < S_d::tutorial_data().size(); ++r)
        if (S_d::tutorial_data()[r][12].size() != 5) ++guide_rows;
    std::string missing;
    for (std::size_t r = 0; r < S_d::tutorial_data().size(); ++r)
        if (S_d::tutorial_data()[r][12].size() != 5 && !rows_shown.count(static_cast<int>(r))) missing += " " + std::to_string(r);
    EXPECT_GE(static_cast<int>(rows_shown.size()), guide_rows - 1) << "missing:" << missing << " (row 53 follows no touch)";
    EXPECT_NE(battle->result_text.find("300G"), std::string::npos);
}

TEST_F(Tutorial_walk, TouchesARowDoesNotAllowChangeNothing) {
    make_tutorial();
    battle->load_ready_2();
    frames(220);
    // The tutorial has no top bar and no option button.
    EXPECT_EQ(B_d::total_sprite()->s_sprite("option")->num_children(), 0);
    // Before the hands are dealt only the next button answers; the decide button does nothing.
    tap(435, 360);
    EXPECT_TRUE(hand().empty());
    while (!(input_open() && guide().shown_row() == 8)) {
        ASSERT_LT(B_d::now_turn(), 1);
        if (!do_row()) frames(1);
    }
    const std::size_t before = logged();
    // Row 8 names card 1 and the centre cell: card 2, cell 0 and the turn end are refused.
    const auto other = card_with_id(2), named_card = card_with_id(1);
    ASSERT_TRUE(other && named_card);
    platform::Point from = touch_point_of(*other), to = place_centre(0, 1);
    drag(from.x, from.y, to.x, to.y + 60);
    from = touch_point_of(*named_card);
    to = place_centre(0, 0);
    drag(from.x, from.y, to.x, to.y + 60);
    tap(435, 360);
    frames(30);
    EXPECT_EQ(logged(), before);
    EXPECT_EQ(hand().size(), 4u);
    EXPECT_EQ(guide().shown_row(), 8);
    // The asked touch is taken.
    from = touch_point_of(*named_card);
    to = place_centre(0, 1);
    drag(from.x, from.y, to.x, to.y + 60);
    EXPECT_EQ(logged(), before + 1);
    EXPECT_EQ(B_d::phase()[before], Value::array({1, 0, 1, 0, 1}));
}

}  // namespace
}  // namespace kolvex
