// Jewel powers and upkeep beyond the main table: the targets each power offers, the user's own
// units under the awakened topaz, targets that changed before the power resolved, the side that
// pays, and the changes that outlive the turn. Every run must hand back to the battle screen once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Board_probe.h"
#include "support/scenario/Scenario.h"

namespace kolvex {
namespace {

using test::Scenario;

// Cards 14, 15 and 16 are the sapphire's monsters; skill 6 is camouflage.
std::string board(const std::string& sides, const std::string& extra = "") {
    return std::string(R"({"cards": {"14": ["imp", "monster", 1, [], 1, 1], "15": ["imp2", "monster", 2, [], 2, 2],)"
                       R"( "16": ["imp3", "monster", 3, [], 3, 3]}, )") +
           (extra.empty() ? "" : extra + ", ") + "\"sides\": " + sides + "}";
}

// -1 for an empty cell.
int card_at(int side, int cell) {
    const Monster_sprite* m = B_d::monster(side, cell);
    return m ? m->card_number : -1;
}

struct Check_case {
    int num;
    int turn;   // the side to move, who uses the power
    int check;
    const char* mask;  // null when the answer carries no selection table
};

// Side 0: a monster on cell 0 and a deck. Side 1: a monster on cell 0, a camouflaged one on cell 1,
// no deck.
TEST(JewelChecks, EachPowerOffersItsOwnTargets) {
    const Check_case cases[] = {
        {500, 0, 1, "[[true,false,false,true],[false,false,false,false],[false]]"},
        {530, 0, 1, "[[true,false,false,true],[false,false,false,false],[false]]"},
        {532, 0, 1, "[[true,false,false,true],[false,false,false,false],[false]]"},
        // The awakened topaz reaches enemy monsters, never the enemy avatar.
        {501, 0, 1, "[[true,false,false,true],[true,false,false,false],[false]]"},
        {502, 0, 1, "[[true,false,false,true],[true,false,false,false],[false]]"},
        {501, 1, 1, "[[true,false,false,false],[true,false,false,true],[false]]"},
        {511, 0, 1, "[[false,true,true,true],[false,false,false,false],[false]]"},
        {512, 1, 1, "[[false,false,false,false],[false,false,true,true],[false]]"},
        {520, 0, 1, "[[true,false,false,true],[true,false,false,true],[false]]"},
        {522, 1, 1, "[[true,false,false,true],[true,false,false,true],[false]]"},
        {500, 1, 1, "[[false,false,false,false],[true,false,false,true],[false]]"},
        {540, 0, 0, nullptr},
        {541, 0, 0, nullptr},
        {542, 1, 2, nullptr},  // the user's deck is empty
        {541, 1, 2, nullptr},
    };
    for (const Check_case& c : cases) {
        Scenario s(board(R"([{"deck": [0], "cells": [{"card": 0}]}, {"cells": [{"card": 4}, {"card": 4, "skills": [6]}]}])",
                         "\"turn\": " + std::to_string(c.turn)));
        s.clear_trace();
        const std::string before = Scenario::digest();
        const Play_answer r = s.ability().play(c.num, c.turn, true);
        EXPECT_EQ(r.check, c.check) << c.num << " turn " << c.turn;
        if (c.mask) {
            EXPECT_EQ(r.select_array, Value::parse(c.mask)) << c.num << " turn " << c.turn;
        }
        EXPECT_EQ(Scenario::digest(), before) << c.num;
        EXPECT_TRUE(s.trace().empty()) << c.num;
    }
}

TEST(JewelChecks, NoCandidateMeansNotOffered) {
    // Every own cell filled and the avatar camouflaged: the sapphire still offers the avatar.
    Scenario full(board(R"([{"skills": [6], "cells": [{"card": 0}, {"card": 0}, {"card": 0, "skills": [6]}]}, {}])"));
    EXPECT_EQ(full.ability().play(510, 0, true).select_array,
              Value::parse("[[false,false,false,true],[false,false,false,false],[false]]"));
    // Nothing of the mover's can be aimed at: the topaz and the emerald are not offered.
    Scenario hidden(board(R"([{"skills": [6], "cells": [{"card": 0, "skills": [6]}]}, {"cells": [{"card": 4}]}])"));
    EXPECT_EQ(hidden.ability().play(500, 0, true).check, 2);
    EXPECT_EQ(hidden.ability().play(531, 0, true).check, 2);
    EXPECT_EQ(hidden.ability().play(501, 0, true).check, 1);  // the enemy monster is still a target
    const std::string before = Scenario::digest();
    for (int i = 0; i < 50; ++i) hidden.ability().play(520, 0, true);
    EXPECT_EQ(Scenario::digest(), before);
}

struct Run_case {
    const char* name;
    int num;
    int P;
    std::string sides;
    std::string A;
    std::function<void()> expect;
};

void PrintTo(const Run_case& c, std::ostream* os) { *os << c.name; }

class JewelRuns : public ::testing::TestWithParam<Run_case> {};

// A settle first, as the Jewel use makes one before its power runs; then the power alone.
TEST_P(JewelRuns, ResolvesAndHandsBackOnce) {
    const Run_case& c = GetParam();
    Scenario s(board(c.sides, "\"turn\": " + std::to_string(c.P)));
    const Value settle = Value::array({-1, c.P, false, Value::array({0, 1, 0, 0}), 0});
    ASSERT_TRUE(s.run_entries(Value::array({settle, Value::array({c.num, c.P, false, Value::parse(c.A), 0})})))
        << Scenario::digest();
    c.expect();
    EXPECT_EQ(B_d::stock(), Value::array()) << Scenario::digest();
    EXPECT_EQ(s.handed_back, 1) << Scenario::digest();
}

const Run_case run_cases[] = {
    {"Awakened_topaz_heals_an_own_monster", 501, 0, R"([{"cells": [{"card": 4, "damage": 3}]}, {}])", "[0, 3, 0, 0]",
     [] {
         EXPECT_EQ(test::at(0, 0).damage, 1);
         EXPECT_EQ(test::at(0, 0).health, 5);  // healed, not weakened
     }},
    {"Third_topaz_heals_the_own_avatar", 502, 0, R"([{"damage": 5}, {}])", "[0, 3, 0, 3]",
     [] { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 5 + 2); }},
    {"Awakened_topaz_for_side_1_weakens_side_0", 501, 1, R"([{"cells": [{"card": 4}]}, {"cells": [{"card": 4}]}])", "[1, 3, 0, 0]",
     [] { EXPECT_EQ(test::at(0, 0).health, 5 - 2); }},
    // The target left before the power resolved: nothing happens and the chain goes on.
    {"Awakened_topaz_target_gone", 501, 0, "[{}, {}]", "[0, 3, 1, 0]", [] { EXPECT_EQ(B_d::avatar(1)->life(), 25); }},
    {"Ruby_target_gone", 521, 0, "[{}, {}]", "[0, 3, 1, 1]", [] { EXPECT_EQ(B_d::avatar(1)->life(), 25); }},
    {"Emerald_target_gone", 531, 0, "[{}, {}]", "[0, 3, 0, 2]", [] { EXPECT_EQ(B_d::avatar(0)->attack, 0); }},
    // A summon never lands on a cell that filled meanwhile, nor on the other side.
    {"Sapphire_cell_filled_meanwhile", 511, 0, R"([{"cells": [null, {"card": 4}]}, {}])", "[0, 3, 0, 1]",
     [] {
         EXPECT_EQ(card_at(0, 1), 4);
         EXPECT_TRUE(test::hand_cards(0).empty());
     }},
    {"Sapphire_never_summons_for_the_enemy", 510, 0, "[{}, {}]", "[0, 3, 1, 0]", [] { EXPECT_EQ(card_at(1, 0), -1); }},
    {"Third_sapphire_summons_its_monster", 512, 1, "[{}, {}]", "[1, 3, 1, 2]", [] { EXPECT_EQ(card_at(1, 2), 16); }},
    {"Awakened_sapphire_hand_card_for_side_1", 511, 1, "[{}, {}]", "[1, 3, 1, 3]",
     [] {
         EXPECT_EQ(test::hand_cards(1), std::vector<int>{15});
         EXPECT_TRUE(test::hand_cards(0).empty());
     }},
    // The amethyst's price is taken from its user.
    {"Amethyst_for_side_1", 540, 1, R"([{"deck": [0]}, {"deck": [0, 0], "damage": 14}])", "[1, 0, -1, -1]",
     [] {
         EXPECT_EQ(test::hand_cards(1).size(), 1u);
         EXPECT_EQ(B_d::avatar(1)->life(), 11 - 2);  // a tenth of 11, rounded up
         EXPECT_EQ(B_d::avatar(0)->life(), 25);
         EXPECT_TRUE(test::hand_cards(0).empty());
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, JewelRuns, ::testing::ValuesIn(run_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The emerald's gains and the illness last beyond the turn's end.
TEST(JewelEdges, LastingChangesOutliveTheTurnEnd) {
    Scenario s(board(R"([{"cells": [{"card": 4}, {"card": 4}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[531, 0, false, [0, 3, 0, 0], 0], [530, 0, false, [0, 3, 0, 3], 0],"
                                           " [605, 0, false, [0, 1], 0, 2, -1], [-2, 0, false, [0, 1, 0, 0], 0]]")))
        << Scenario::digest();
    EXPECT_EQ(test::at(0, 0).attack, 5 + 2);
    EXPECT_EQ(B_d::avatar(0)->attack, 1);
    EXPECT_EQ(test::at(0, 1).attack, 5 - 2);
    EXPECT_EQ(test::at(0, 1).health, 5 - 2);
}

// The upkeep charges the monster's owner, whichever side it is.
TEST(Upkeep, TheOwnerPays) {
    Scenario s(board(R"([{"mana": 3, "soul": 2}, {"mana": 3, "soul": 2, "cells": [{"card": 4, "id": 4}, {"card": 4, "id": 5}]}])",
                     "\"turn\": 1"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[602, 1, false, [1, 0], 0, 4, -1], [603, 1, false, [1, 1], 0, 5, -1]]")))
        << Scenario::digest();
    EXPECT_EQ(B_d::mana_now()[1], 0);
    EXPECT_EQ(B_d::soul_now()[1], 1);
    EXPECT_EQ(B_d::mana_now()[0], 3);
    EXPECT_EQ(B_d::soul_now()[0], 2);
    EXPECT_EQ(B_d::stock(), Value::array());
    EXPECT_EQ(s.handed_back, 1);
}

}  // namespace
}  // namespace kolvex
