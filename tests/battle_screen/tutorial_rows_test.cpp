// The tutorial driver's rows: the guide's line, the finger, the next button's timing, and the
// shipped table's scripted turns.
#include "battle/Emotion_button.h"
#include "platform/display/Image.h"
#include "scenes/Battle_tutorial.h"
#include "touch_fixture.h"

namespace kolvex {
namespace {

struct Line_case {
    const char* name;
    const char* raw;
    const char* shown;
};

// Failures name the row.
void PrintTo(const Line_case& c, std::ostream* os) { *os << c.name; }


class Guide_line : public ::testing::TestWithParam<Line_case> {};

TEST_P(Guide_line, TurnsTheFirstFourMarksIntoBreaksAndCommas) {
    const Value row = Value::array({GetParam().raw});
    EXPECT_EQ(Battle_tutorial::line_text(row, false), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Lines, Guide_line,
                         ::testing::Values(Line_case{"Plain", "abc", "abc"}, Line_case{"TwoBreaks", "a_b_c", "a\nb\nc"},
                                           Line_case{"FifthBreakStays", "a_b_c_d_e_f", "a\nb\nc\nd\ne_f"},
                                           Line_case{"CommaMarks", "a@b", "a,b"},
                                           Line_case{"FifthCommaStays", "1@2@3@4@5@6", "1,2,3,4,5@6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of the parsed table form: line, smile, next, finger, wait, turn end, action mask, card,
// finger destination, only card, hand mask, rest mask, scripted entry, English line.
Value guide_row(int next, Value finger, int wait, Value to = Value::array({0})) {
    const Value none = Value::parse("[[false],[false],[false]]");
    return Value::array({"line", 0, next, std::move(finger), wait, 0, none, 0, std::move(to), 99, none, none,
                         Value::array({0}), "line"});
}

class Tutorial_rows : public test::Touch_fixture {
protected:
    void SetUp() override {
        Touch_fixture::SetUp();
        Battle_sim::reset_state(3);
        S_d::tutorial(true);
        saved = S_d::tutorial_data();
    }
    void TearDown() override {
        S_d::tutorial_data(saved);
        S_d::tutorial(false);
        Touch_fixture::TearDown();
    }
    void build(Value rows) {
        S_d::tutorial_data(std::move(rows));
        show_battle();
    }
    // Frames until the next button takes taps, after row r is shown.
    int frames_to_ready(int r) {
        battle->tutorial->tutorial_number = r;
        battle->tutorial->tutorial_move(true);
        int n = 0;
        while (!battle->tutorial->next_ready() && n < 500) frames(1), ++n;
        return n;
    }
    std::shared_ptr<platform::Image> finger() { return B_d::total_sprite()->s_image("yubi"); }

    Value saved;
};

TEST_F(Tutorial_rows, TheNextButtonWaitsForItsRowsTimeAndItsFadeIn) {
    const Value point = Value::array({240, 400});
    build(Value::array({guide_row(1, point, 0), guide_row(1, point, 0), guide_row(0, point, 0),
                        guide_row(1, point, 1000), guide_row(1, point, 1000)}));
    // A second wait plus the half-second fade in; 0.1 s more after a row that had the button.
    EXPECT_EQ(frames_to_ready(3), 75);
    EXPECT_EQ(frames_to_ready(4), 80);
    EXPECT_EQ(frames_to_ready(1), 25) << "the early rows fade in at once";
}

TEST_F(Tutorial_rows, TheFingerBobsHidesOrGlides) {
    build(Value::array({guide_row(0, Value::array({100, 300}), 0), guide_row(0, Value::array({100, 300, 0}), 0),
                        guide_row(0, Value::array({0}), 0), guide_row(0, Value::array({100, 100}), 0, Value::array({100, 700}))}));
    auto f = finger();
    ASSERT_NE(f, nullptr);
    battle->tutorial->tutorial_move(true);
    frames(15);  // 0.3 s: at the bottom of a 20 px bob
    EXPECT_NEAR(f->y, 320, 0.5);
    battle->tutorial->tutorial_number = 1;
    battle->tutorial->tutorial_move(true);
    frames(30);  // 0.6 s: at the bottom of a 10 px bob
    EXPECT_NEAR(f->y, 310, 0.5);
    battle->tutorial->tutorial_number = 2;
    battle->tutorial->tutorial_move(true);
    frames(30);
    EXPECT_EQ(f->alpha, 0) << "no point: the finger fades out";
    // 600 px take 1.5 s after 0.4 s at the start point.
    battle->tutorial->tutorial_number = 3;
    battle->tutorial->tutorial_move(true);
    frames(20 + 75);
    EXPECT_NEAR(f->y, 700, 0.5);
}

TEST(Tutorial_table, EveryScriptedTurnIsWholeEntriesEndingInATurnEnd) {
    Battle_sim::ensure_tables();
    const Value& rows = S_d::tutorial_data();
    ASSERT_GT(rows.size(), 40u);
    bool in_turn = false;
    Value last;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Value& entry = rows[r][12];
        const bool scripted = entry.is_array() && entry.size() > 1;
        if (scripted) {
            EXPECT_EQ(entry.size(), 5u) << "row " << r;
            last = entry;
        }
        if (in_turn && !scripted) {
            EXPECT_EQ(last, Value::array({2, 0, 0, 0, 0})) << "the scripted turn before row " << r;
        }
        in_turn = scripted;
    }
}

}  // namespace
}  // namespace kolvex
