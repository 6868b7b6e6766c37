// Target selection: every target type on one board, the camouflage rule, the target mark and its
// limits, the scan order by the side to move, and the counting and list types.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Scenario.h"
#include "support/test_names.h"

namespace kolvex {
namespace {

using test::Scenario;

// Side 0 to move. Side 0: #1 slime 1/2 on cell 0, cell 1 empty, #2 ogre 5/5 at 1 life on cell 2.
// Side 1: #3 doll 2/2 with only the excepted shout 254 on cell 0, #4 knight at 8 attack with two
// shouts on cell 1, #5 camouflaged slime on cell 2.
constexpr const char* board = R"({
  "skills": {"60": [900, 10], "61": [901, 10], "254": [902, 10]},
  "sides": [{"cells": [{"card": 0}, null, {"card": 4, "damage": 4}]},
            {"cells": [{"card": 2, "skills": [254]}, {"card": 1, "attack": 8, "skills": [2, 60, 61]},
                       {"card": 0, "skills": [6]}]}]})";

struct Target_case {
    int type;
    const char* self;      // JSON or null
    const char* selected;  // places in selection order (the first is the default)
    int count = -1;        // -1: the number of places selected
};
void PrintTo(const Target_case& c, std::ostream* os) { *os << "type " << c.type << " self " << (c.self ? c.self : "none"); }

std::vector<std::array<int, 2>> selected_places(const Target_answer& r, const std::vector<std::array<int, 2>>& order) {
    std::vector<std::array<int, 2>> out;
    for (const auto& at : order)
        if (r.mask[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(at[1])]) out.push_back(at);
    return out;
}

void expect_answer(const Target_answer& r, const Target_case& c) {
    const Value want = Value::parse(c.selected);
    std::vector<std::array<int, 2>> places;
    for (const Value& p : want) places.push_back({p[0].get<int>(), p[1].get<int>()});
    // The mask holds exactly the expected places...
    int flagged = 0;
    for (const auto& side : r.mask)
        for (const bool f : side) flagged += f;
    EXPECT_EQ(flagged, static_cast<int>(places.size())) << "type " << c.type;
    EXPECT_EQ(selected_places(r, places), places) << "type " << c.type;
    // ...the default is the first of them, and the count is theirs unless a count is expected.
    EXPECT_EQ(r.count, c.count >= 0 ? c.count : static_cast<int>(places.size())) << "type " << c.type;
    if (!places.empty()) {
        ASSERT_TRUE(r.single_target.has_value()) << "type " << c.type;
        EXPECT_EQ(*r.single_target, places.front()) << "type " << c.type;
    } else {
        EXPECT_FALSE(r.single_target.has_value()) << "type " << c.type;
    }
}

class TargetTypes : public ::testing::TestWithParam<Target_case> {};

TEST_P(TargetTypes, OfferTheirPlacesInScanOrder) {
    Scenario s(board);
    const Target_case& c = GetParam();
    expect_answer(Ability::check_target(false, c.type, Value::parse(c.self)), c);
}

INSTANTIATE_TEST_SUITE_P(
    Board, TargetTypes,
    ::testing::Values(
        Target_case{0, "null", "[[0,0],[0,2],[0,3],[1,0],[1,1],[1,3]]"},
        Target_case{1, "[0,0]", "[[0,2],[0,3],[1,0],[1,1],[1,3]]"},
        Target_case{1, "null", "[[0,0],[0,2],[0,3],[1,0],[1,1],[1,3]]"},
        Target_case{2, "[0,0]", "[[0,2],[1,0],[1,1]]"}, Target_case{8, "[0,2]", "[[0,0],[1,0],[1,1]]"},
        Target_case{3, "[0,0]", "[[1,0],[1,1]]"}, Target_case{3, "[1]", "[[0,0],[0,2]]"},
        Target_case{4, "null", "[[1,1]]"}, Target_case{5, "[0,0]", "[[0,2],[1,1]]"},
        Target_case{9, "[0,0]", "[[0,1]]"}, Target_case{9, "[1,3]", "[]"},
        Target_case{10, "[0,0]", "[[0,1]]"}, Target_case{10, "[0,1]", "[]"}, Target_case{10, "[0,3]", "[]"},
        Target_case{12, "[0,0]", "[[1,1]]"}, Target_case{13, "[0,0]", "[[0,2]]"},
        Target_case{17, "null", "[[0,0],[0,2]]"}, Target_case{19, "[0,3]", "[[0,0],[0,2]]"},
        Target_case{19, "[1,3]", "[]"}, Target_case{20, "null", "[[0,0],[0,2],[0,3]]"},
        Target_case{21, "null", "[[0,0],[0,2],[0,3],[1,0],[1,1]]"}, Target_case{22, "[0,0]", "[[1,1]]"},
        Target_case{23, "[0,0]", "[[0,0],[1,0]]"}, Target_case{24, "null", "[[0,1]]"},
        Target_case{25, "null", "[[0,3],[1,3]]"}, Target_case{26, "null", "[[1,0],[1,1],[0,0],[0,2]]"},
        Target_case{27, "null", "[[1,0],[1,1]]"}, Target_case{28, "null", "[[0,0],[0,2],[1,0],[1,1],[0,3]]"},
        Target_case{31, "null", "[]", 5}, Target_case{32, "null", "[]", 1},
        Target_case{34, "[1,2]", "[[0,0]]"}, Target_case{37, "null", "[[0,1]]"},
        Target_case{39, "null", "[[1,0]]"}, Target_case{40, "[0,0]", "[[0,2],[1,1]]"},
        Target_case{41, "[0]", "[[0,1],[0,3]]"}, Target_case{43, "[0,0]", "[[0,2]]"},
        Target_case{43, "[0,2]", "[]"}, Target_case{44, "[0,0]", "[[1,1]]"}, Target_case{44, "[1,0]", "[]"},
        Target_case{6, "null", "[]"}, Target_case{99, "null", "[]"}),
    [](const auto& info) {
        const std::string self = info.param.self ? info.param.self : "none";
        return test::test_name("type " + std::to_string(info.param.type) + " self " + (self == "null" ? "none" : self));
    });

struct Line_case {
    int type;
    const char* self;   // JSON or null
    const char* lanes;  // the offered lanes, ascending
    int first;          // the default lane, -1 none
};
void PrintTo(const Line_case& c, std::ostream* os) { *os << "type " << c.type << " self " << (c.self ? c.self : "none"); }

// The lane table: lane k flags side 0's cell k and side 1's cell 2 - k, and the lane flag.
void expect_lanes(const Target_answer& r, const Line_case& c) {
    std::array<std::array<bool, 4>, 2> mask{};
    int n = 0;
    for (const Value& k : Value::parse(c.lanes)) {
        mask[0][k.get<std::size_t>()] = true;
        mask[1][2 - k.get<std::size_t>()] = true;
        ++n;
    }
    EXPECT_EQ(r.mask, mask) << "type " << c.type;
    EXPECT_TRUE(r.lane) << "type " << c.type;
    EXPECT_EQ(r.count, n) << "type " << c.type;
    if (c.first < 0) {
        EXPECT_FALSE(r.single_target.has_value()) << "type " << c.type;
    } else {
        ASSERT_TRUE(r.single_target.has_value()) << "type " << c.type;
        EXPECT_EQ(*r.single_target, (std::array<int, 2>{0, c.first})) << "type " << c.type;
    }
    EXPECT_EQ(r.select_array()[2], Value::parse("[true]"));
}

class TargetLanes : public ::testing::TestWithParam<Line_case> {};

TEST_P(TargetLanes, OfferTheLanesOfTheirCells) {
    Scenario s(board);
    const Line_case& c = GetParam();
    expect_lanes(Ability::check_target_line(false, c.type, Value::parse(c.self)), c);
}

INSTANTIATE_TEST_SUITE_P(
    Board, TargetLanes,
    ::testing::Values(Line_case{0, "null", "[0,1,2]", 0},
                      // The default is the lane of the first cell in scan order, not the lowest lane.
                      Line_case{2, "[0,0]", "[1,2]", 2}, Line_case{27, "null", "[1,2]", 2},
                      Line_case{39, "null", "[2]", 2}, Line_case{24, "null", "[1]", 1},
                      Line_case{41, "[0]", "[1]", 1},
                      // Avatars stand in no lane; counted and listed places are no candidates.
                      Line_case{25, "null", "[]", -1}, Line_case{31, "null", "[]", -1},
                      Line_case{35, "null", "[]", -1}, Line_case{10, "[0,1]", "[]", -1}),
    [](const auto& info) {
        const std::string self = info.param.self ? info.param.self : "none";
        return test::test_name("type " + std::to_string(info.param.type) + " self " + (self == "null" ? "none" : self));
    });

TEST(Target, LaneIndicesAreSideZerosCellsWhoeverMoves) {
    Scenario s(board);
    B_d::now_turn(1);
    // The other side is now side 0: its cells 0 and 2 are lanes 0 and 2.
    expect_lanes(Ability::check_target_line(false, 27), {27, "", "[0,2]", 0});
    // An avatar first in scan order leaves the default to the first lane.
    Scenario far(R"({"sides": [{}, {"cells": [{"card": 0}, null, {"card": 0}]}]})");
    expect_lanes(Ability::check_target_line(false, 0), {0, "", "[0,2]", 0});
}

TEST(Target, ListTypesFillTheListOnly) {
    Scenario s(board);
    const Target_answer dolls = Ability::check_target(false, 35);
    EXPECT_EQ(dolls.effect_array, (std::vector<std::array<int, 2>>{{1, 0}}));
    EXPECT_EQ(dolls.count, 0);
    B_d::avatar(0)->damage = 3;
    const Target_answer hurt = Ability::check_target(false, 36);
    EXPECT_EQ(hurt.effect_array, (std::vector<std::array<int, 2>>{{0, 2}, {0, 3}}));
    EXPECT_EQ(hurt.count, 0);
}

TEST(Target, TheSideToMoveIsScannedFirstExceptForEveryEmptyCell) {
    Scenario s(board);
    B_d::now_turn(1);
    expect_answer(Ability::check_target(false, 0), {0, "", "[[1,0],[1,1],[1,3],[0,0],[0,2],[0,3]]"});
    expect_answer(Ability::check_target(false, 37), {37, "", "[[0,1]]"});
    B_d::field_A[1][1] = nullptr;
    expect_answer(Ability::check_target(false, 37), {37, "", "[[0,1],[1,1]]"});
    expect_answer(Ability::check_target(false, 26), {26, "", "[[0,0],[0,2],[1,0]]"});
}

TEST(Target, CamouflagedAvatarsAreSkippedButType28TakesTheMoversAvatar) {
    Scenario s(R"({"sides": [{"skills": [6]}, {"skills": [6]}]})");
    expect_answer(Ability::check_target(false, 0), {0, "", "[]"});
    expect_answer(Ability::check_target(false, 28), {28, "", "[[0,3]]"});
    expect_answer(Ability::check_target(false, 41), {41, "", "[[0,0],[0,1],[0,2],[0,3]]"});
    Scenario plain("{}");
    expect_answer(Ability::check_target(false, 0), {0, "", "[[0,3],[1,3]]"});
    expect_answer(Ability::check_target(false, 2), {2, "", "[]"});
}

TEST(Target, TheTargetMarkDrawsEveryUnitChoice) {
    Scenario s(board);
    B_d::monster(1, 2)->skill.push_back(7);  // the camouflaged slime is marked
    for (const int type : {0, 2, 3, 4, 12, 17, 19, 20, 23, 25, 27, 34, 39, 43, 44})
        expect_answer(Ability::check_target(false, type, Value::parse("[0,0]")), {type, "", "[[1,2]]"});
    // Even as the source of a type that leaves out the source.
    expect_answer(Ability::check_target(false, 2, Value::parse("[1,2]")), {2, "", "[[1,2]]"});
    // Cell, counting and list types are not drawn.
    expect_answer(Ability::check_target(false, 9, Value::parse("[0,0]")), {9, "", "[[0,1]]"});
    expect_answer(Ability::check_target(false, 41, Value::parse("[0]")), {41, "", "[[0,1],[0,3]]"});
    expect_answer(Ability::check_target(false, 31), {31, "", "[]", 5});
    EXPECT_EQ(Ability::check_target(false, 35).effect_array.size(), 1u);

    B_d::monster(0, 0)->skill.push_back(7);  // two marks: a choice, the mover's first
    expect_answer(Ability::check_target(false, 25), {25, "", "[[0,0],[1,2]]"});
}

}  // namespace
}  // namespace kolvex
