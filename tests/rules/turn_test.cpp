// Turn start and turn end: the order of the start-of-turn triggers, upkeep and turn draw, the
// turn-start cost marks of hand cards, the end-of-turn triggers of units and hand cards, and the
// end-of-turn settle. The golden orders are checked entry by entry.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"

namespace kolvex {
namespace {

using test::Scenario;

std::vector<std::string> stack_lines() {
    std::vector<std::string> lines;
    for (const Value& e : B_d::stock()) lines.push_back(e.dump());
    return lines;
}

// What turn_start or turn_end queued: the entry next_play already took, then the stack.
std::vector<std::string> queued(const Scenario& s) {
    std::vector<std::string> lines = s.trace_of("run");
    for (const std::string& l : stack_lines()) lines.push_back(l);
    return lines;
}

std::vector<std::string> dumps(const char* json) {
    std::vector<std::string> lines;
    for (const Value& e : Value::parse(json)) lines.push_back(e.dump());
    return lines;
}

// Skills: 30 own turn start (ability 800), 33 every turn start (803), 379 and 380 every turn start
// but only on side 0's / side 1's turns (810, 811), 17 brainwashed.
constexpr const char* turn_start_board = R"({
  "turn": 1, "seed": 7,
  "skills": {"30": [800, 60], "33": [803, 63], "379": [810, 63], "380": [811, 63]},
  "sides": [{"cells": [null, {"card": 0, "id": 2, "skills": [30, 33, 380]}, {"card": 0, "id": 3, "skills": [379]}],
             "poison": [1]},
            {"cells": [{"card": 1, "id": 4, "skills": [30, 17, 33]}, null, {"card": 0, "id": 5, "skills": [379, 380]}],
             "poison": [0]}]})";

TEST(TurnGolden, TurnStartQueuesSettleTriggersAndDrawInOrder) {
    Scenario s(turn_start_board);
    s.ability().turn_start();
    // Before anything ran: the settle, the mover's triggers (poison first), the other side's,
    // then the turn draw.
    EXPECT_EQ(queued(s), dumps(R"([
        [-1, 1, false, [1, 0, 0, -1], 0],
        [604, 1, false, [1, 0, null, null], 0, 4, -1],
        [800, 1, false, [1, 0, null, null, 30], 0, 4, 30],
        [13, 1, false, [1, 0, null, null, 17], 0, 4, 17],
        [803, 1, false, [1, 0, null, null, 33], 0, 4, 33],
        [811, 1, false, [1, 2, null, null, 380], 0, 5, 380],
        [803, 1, false, [0, 1, null, null, 33], 0, 2, 33],
        [811, 1, false, [0, 1, null, null, 380], 0, 2, 380],
        [9, 1, false, [1, 0, 0, 0], 0]])"));
    ASSERT_TRUE(s.settle_down());
    // Each ran in that order; triggers of side 0's units run as side 0; the brainwash strike and
    // the turn draw ran their own steps where they stood.
    EXPECT_EQ(s.trace_of("run"), dumps(R"([
        [-1, 1, false, [1, 0, 0, -1], 0],
        [604, 1, false, [1, 0, null, null], 0, 4, -1],
        [604, 1, false, [1, 0, null, null], 1],
        [-1, 1, false, [1, 0, null, null], 4],
        [800, 1, false, [1, 0, null, null, 30], 0, 4, 30],
        [13, 1, false, [1, 0, null, null, 17], 0, 4, 17],
        [13, 1, false, [1, 0, null, null, 17], 1],
        [13, 1, false, [1, 0, null, null, 17], 2],
        [-3, 0, false, null, 0],
        [803, 1, false, [1, 0, null, null, 33], 0, 4, 33],
        [811, 1, false, [1, 2, null, null, 380], 0, 5, 380],
        [803, 0, false, [0, 1, null, null, 33], 0, 2, 33],
        [811, 0, false, [0, 1, null, null, 380], 0, 2, 380],
        [9, 1, false, [1, 0, 0, 0], 0],
        [1, 1, false, [1, 1, 0, 0], 3]])"));
    EXPECT_TRUE(s.trace_of("drop").empty());
    const auto& own = B_d::monster(1, 0)->default_skill;  // the strike used up the brainwash
    EXPECT_EQ(std::count(own.begin(), own.end(), 17), 0);
    EXPECT_EQ(B_d::monster(1, 0)->attack_count, 1);
    EXPECT_FALSE(B_d::no_draw());
}

TEST(Turn, SkillsOfTheOtherSideTurnOnlyFireOnTheirSideTurn) {
    // Side 0 to move now: 379 fires, 380 does not, and own-turn skills of side 1 stay quiet.
    Scenario s(turn_start_board);
    B_d::now_turn(2);
    s.ability().turn_start();
    std::vector<int> numbers;
    for (const std::string& line : queued(s)) numbers.push_back(Value::parse(line)[0].get<int>());
    EXPECT_EQ(numbers, (std::vector<int>{-1, 604, 800, 803, 810, 803, 810, 9}));
}

TEST(Turn, FirstTurnHasNoDrawAndTheDrawCountsSkill92) {
    Scenario s(R"({"no_draw": true, "sides": [{"skills": [92, 5, 92]}]})");
    s.ability().turn_start();
    EXPECT_EQ(queued(s), dumps(R"([[-1, 0, false, [0, 0, 0, -1], 0]])"));
    ASSERT_TRUE(s.settle_down());
    EXPECT_FALSE(B_d::no_draw());
    s.clear_trace();
    ASSERT_TRUE(s.run([&] { s.ability().turn_start(); }));
    const auto runs = s.trace_of("run");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2], Value::parse("[1, 0, false, [0, 3, 0, 0], 3]").dump());  // 1 + two 92s
}

TEST(Turn, HandCardsGetTheirTurnStartCostMarks) {
    // Skill 161 makes its card 1 cheaper each turn start; 88 makes another card 2 dearer, drawn
    // among the other cards' ids sorted ascending.
    Scenario s(R"({"seed": 3, "no_draw": true,
                   "cards": {"7": ["cheap", "monster", 4, [161], 1, 1], "8": ["tax", "monster", 2, [88], 1, 1]},
                   "sides": [{"hand": [[8, 40], [0, 31], [7, 35], [0, 33]]}]})");
    Sfmt expected(3);
    const std::vector<int> others{31, 33, 35};
    const int pick = others[static_cast<std::size_t>(expected.nextInt(3))];
    s.ability().turn_start();
    EXPECT_EQ(s.trace_of("draw").size(), 1u);
    for (const auto& card : B_d::hand_A[0]) {
        std::vector<int> marks;
        if (card->card_number == 7) marks.push_back(51);
        if (card->total_card_number == pick) marks.insert(marks.end(), {50, 50});
        EXPECT_EQ(card->cost_change_default, marks) << card->total_card_number;
    }

    // Alone in the hand, the 88 card draws nothing.
    Scenario alone(R"({"no_draw": true, "cards": {"8": ["tax", "monster", 2, [88], 1, 1]},
                       "sides": [{"hand": [[8, 40]]}]})");
    alone.ability().turn_start();
    EXPECT_TRUE(alone.trace_of("draw").empty());
}

TEST(TurnGolden, TriggersFollowTheirUnitsAndDropWhenTheUnitOrSkillHasGone) {
    // Three own-turn-start triggers (skill 30, ability 800) on side 0 and an every-turn trigger
    // (skill 33, ability 803) on side 1. The first to run moves #2 over to side 1 cell 1, takes #3
    // off the board and strips skill 33 from #4, then settles.
    Scenario s(R"({"no_draw": true, "skills": {"30": [800, 60], "33": [803, 63]},
                   "sides": [{"cells": [{"card": 0, "id": 1, "skills": [30]}, {"card": 0, "id": 2, "skills": [30]},
                                        {"card": 0, "id": 3, "skills": [30]}]},
                             {"cells": [{"card": 0, "id": 4, "skills": [33]}]}]})");
    s.stand_in(800, [](Ability& a, Ability_step& st) {
        if (st.a(0) == 0 && st.a(1) == 0) {
            auto& f = B_d::field_A;
            f[1][1] = f[0][1];
            f[0][1] = nullptr;
            B_d::monster(1, 1)->player = 1;
            f[0][2] = nullptr;
            B_d::monster(1, 0)->default_skill.clear();
            a.push_front(Ability::entry(-1, st.P, st.A));
        }
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run([&] { s.ability().turn_start(); }));
    std::vector<std::string> order;
    for (const std::string& line : s.trace())
        if (line.rfind("run ", 0) == 0 || line.rfind("drop ", 0) == 0) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "run [-1,0,false,[0,0,0,-1],0]",
                         "run [800,0,false,[0,0,null,null,30],0,1,30]",
                         "run [-1,0,false,[0,0,null,null,30],0]",
                         "run [800,1,false,[1,1,null,null,30],0,2,30]",
                         "drop [800,0,false,[0,2,null,null,30],0,3,30]",
                         "drop [803,0,false,[1,0,null,null,33],0,4,33]",
                     }));
    EXPECT_EQ(s.handed_back, 1);
}

// Skills: 61 own turn end (ability 861), 62 every turn end (862), 65 turn end in the hand (865).
constexpr const char* turn_end_board = R"({
  "skills": {"61": [861, 61], "62": [862, 62], "65": [865, 65]},
  "cards": {"9": ["waiter", "monster", 1, [65], 1, 1]},
  "sides": [{"cells": [{"card": 0, "id": 1, "skills": [62, 61]}], "hand": [[9, 12], [9, 11], [0, 13]]},
            {"cells": [{"card": 0, "id": 2, "skills": [61, 62]}], "hand": [[9, 14]]}]})";

TEST(TurnGolden, TurnEndRunsUnitTriggersThenHandTriggersThenTheSettle) {
    Scenario s(turn_end_board);
    // The first own-turn-end trigger discards hand card 12: its hand trigger is dropped.
    s.stand_in(861, [](Ability& a, Ability_step&) {
        auto& hand = B_d::hand_A[0];
        std::erase_if(hand, [](const auto& c) { return c->total_card_number == 12; });
        a.next_play();
        return true;
    });
    s.ability().turn_end();
    EXPECT_EQ(queued(s), dumps(R"([
        [862, 0, false, [0, 0, null, null, 62], 0, 1, 62],
        [861, 0, false, [0, 0, null, null, 61], 0, 1, 61],
        [862, 1, false, [1, 0, null, null, 62], 0, 2, 62],
        [865, 0, false, [0, 11, null, null], 0, null, null, null, 11],
        [865, 0, false, [0, 12, null, null], 0, null, null, null, 12]])"));
    ASSERT_TRUE(s.settle_down());
    EXPECT_EQ(s.trace_of("run"), dumps(R"([
        [862, 0, false, [0, 0, null, null, 62], 0, 1, 62],
        [861, 0, false, [0, 0, null, null, 61], 0, 1, 61],
        [862, 1, false, [1, 0, null, null, 62], 0, 2, 62],
        [865, 0, false, [0, 11, null, null], 0, null, null, null, 11]])"));
    EXPECT_EQ(s.trace_of("drop"), dumps(R"([[865, 0, false, [0, 12, null, null], 0, null, null, null, 12]])"));

    s.clear_trace();
    ASSERT_TRUE(s.run([&] { s.ability().turn_end_2(); }));
    EXPECT_EQ(s.trace_of("run"), dumps(R"([[-2, 0, false, [0, 0, 0, 0], 0]])"));
    EXPECT_EQ(s.trace_of("settle"), (std::vector<std::string>{"end=true none=false"}));
}

}  // namespace
}  // namespace kolvex
