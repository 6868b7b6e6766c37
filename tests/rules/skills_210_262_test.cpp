// Skill abilities 210 to 262 through the scenario harness: one row per number (board, entries, what
// must hold afterwards), expected values written as each rule's arithmetic on the board's values,
// then the edge cases that need a prepared battle state or several runs.
// The harness's card 0 is a 1/2 of cost 1, card 1 a 3/4 taunt of cost 3, card 2 a 2/2 doll of
// cost 2, card 3 a spell of cost 2, card 4 a 5/5 of cost 5; avatars have 25 life.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Board_probe.h"
#include "support/scenario/Scenario.h"
#include "support/scenario/Skill_case.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;
using test::Skill_case;
using test::at;
using test::draws;
using test::hand_cards;

// Cards the abilities put into play; cost 0 keeps them out of the random picks by cost.
constexpr const char* cards = R"("cards": {"6": ["c6", "monster", 3, [], 6, 6, false, 0],
    "187": ["c187", "monster", 0, [], 1, 1, false, 0], "213": ["c213", "monster", 0, [], 1, 1, false, 0],
    "259": ["c259", "monster", 0, [], 1, 1, false, 0], "7": ["c7", "skill", 1, [], 0, 0, false, -1]})";

constexpr const char* lone = R"([{"cells": [{"card": 0}]}, {}])";
constexpr const char* lone_ogre = R"([{"cells": [{"card": 4}]}, {}])";
// Both avatars camouflaged: the ogre on side 1 is the only other unit a choice can offer.
constexpr const char* one_enemy = R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [null, {"card": 4}]}])";

int discards(const Scenario& s) {
    int n = 0;
    for (const std::string& e : s.trace_of("run"))
        if (e.rfind("[7,", 0) == 0) ++n;
    return n;
}

int draw_result(const Scenario& s, std::size_t k) {
    const std::string line = s.trace_of("draw").at(k);
    return std::stoi(line.substr(line.rfind(' ') + 1));
}

const std::vector<Skill_case>& cases() {
    static const std::vector<Skill_case> table = {
        // On side 0's turn a unit of side 1 makes side 0 (the side to move) discard; the CPU picks.
        {"n210_side_to_move_discards_down_to_four",
         R"([{"hand": [4, 4, 4, 4, 1, 0, 1]}, {"cells": [{"card": 0}]}])", "[[210, 1, false, [1, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 4, 4, 4}));
             EXPECT_EQ(discards(s), 7 - 4);
         },
         R"("player": 1,)"},
        {"n210_one_over_asks_once", R"([{"hand": [4, 4, 4, 4, 0]}, {"cells": [{"card": 0}]}])",
         "[[210, 1, false, [1, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 4, 4, 4}));
             EXPECT_EQ(discards(s), 1);
         },
         R"("player": 1,)"},
        {"n210_four_cards_keep", R"([{"hand": [4, 4, 4, 0]}, {"cells": [{"card": 0}]}])", "[[210, 1, false, [1, 0], 0]]",
         [](Scenario& s) { EXPECT_EQ(discards(s), 0); }, R"("player": 1,)"},
        // The owner on side 1: its lane's side-0 cell is 2 - 0, its own is 0.
        {"n211_and_212_bring_it_back_on_both_sides_of_its_lane", R"([{}, {}])",
         "[[211, 1, false, [1, 0, null, 4], 0], [212, 1, false, [1, 0, null, 4], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 2).card_number, 4);
             EXPECT_EQ(at(1, 0).card_number, 4);
         }},
        {"n211_checks_only_its_own_side", R"([{"cells": [{"card": 0}]}, {}])",
         "[[211, 0, false, [0, 0, null, 4], 0], [212, 0, false, [0, 0, null, 4], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).card_number, 0);
             EXPECT_EQ(at(1, 2).card_number, 4);
         }},
        {"n213_others_facing_empty_cells_change_sides",
         R"([{"cells": [{"card": 0}, {"card": 1}, {"card": 4}]}, {"cells": [null, null, {"card": 0}]}])",
         "[[213, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(B_d::monster(0, 2), nullptr);
             EXPECT_EQ(at(1, 1).card_number, 1);
             EXPECT_EQ(at(1, 0).card_number, 4);
             EXPECT_EQ(at(1, 0).player, 1);
             EXPECT_EQ(at(0, 0).card_number, 0);  // the source stays
             int settles = 0;
             for (const std::string& e : s.trace_of("push"))
                 if (e.rfind("[-1,", 0) == 0) ++settles;
             EXPECT_GE(settles, 2);
         }},
        {"n214_copy_of_the_used_card_costs_three_more", lone, "[[214, 0, false, [0, 0, 1, 3], 0]]",
         [](Scenario&) {
             ASSERT_EQ(hand_cards(0), (std::vector<int>{3}));
             EXPECT_EQ(B_d::hand_A[0][0]->cost_change_default, (std::vector<int>{50, 50, 50}));
         }},
        {"n215_draws_three", R"([{"cells": [{"card": 0}], "deck": [4, 1, 3, 0]}, {}])", "[[215, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(hand_cards(0).size(), 3u);
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0}));
         }},
        {"n216_five_to_its_own_avatar", R"([{}, {}])", "[[216, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 5); }},
        {"n217_a_cost_five_monster_on_the_empty_cell", R"([{}, {}])", "[[217, 1, false, [1, 2, null, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(1, 2).card_number, 4);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n218_a_doll_card_for_each_player", lone, "[[218, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{2}));
             EXPECT_EQ(hand_cards(1), (std::vector<int>{2}));
             EXPECT_EQ(draws(s), 2);
         }},
        {"n219_a_cost_one_monster_on_the_only_empty_cell", R"([{"cells": [{"card": 4}, {"card": 4}]}, {}])",
         "[[219, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 2).card_number, 0); }},
        {"n220_becomes_another_monster_of_its_cost", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 1}]}])",
         "[[220, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(1, 0).card_number, 6);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n220_without_a_cost_mate_keeps_its_card_but_draws", R"([{"cells": [{"card": 4}]}, {"cells": [{"card": 0}]}])",
         "[[220, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(1, 0).card_number, 0);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n221_cheap_monster_cards_of_deck_and_hand_turn_small",
         R"([{"cells": [{"card": 0}], "deck": [0, 4, 3, 1], "hand": [[0, 30], [4, 31], [3, 32]]}, {"hand": [[0, 33]]}])",
         "[[221, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{187, 4, 3, 187}));
             EXPECT_EQ(hand_cards(0), (std::vector<int>{187, 4, 3}));
             EXPECT_EQ(hand_cards(1), (std::vector<int>{0}));
         }},
        {"n224_one_mana_slot_less", R"([{"mana": 3, "mana_max": 3, "cells": [{"card": 0}]}, {}])",
         "[[224, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::mana_max()[0], 3 - 1);
             EXPECT_EQ(B_d::mana_now()[0], 3 - 1);
         }},
        {"n224_never_below_zero", R"([{"mana": 0, "mana_max": 0, "cells": [{"card": 0}]}, {}])",
         "[[224, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::mana_max()[0], 0);
             EXPECT_EQ(B_d::mana_now()[0], 0);
         }},
        {"n225_grows_by_the_enemy_hand", R"([{"cells": [{"card": 0}]}, {"hand": [0, 4, 3]}])",
         "[[225, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 2);
             EXPECT_EQ(at(0, 0).health, 2 + 1);
         }},
        // After the summon the others are the 5/5, the new 1/1 and the 3/4 with 1 damage.
        {"n226_summons_then_averages_the_others",
         R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 1, "damage": 1, "status": [[1, 0, 100]]}]}])",
         "[[226, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             const int attack = (5 + 1 + 4) / 3;
             const int health = (5 + 1 + 3) / 3;
             for (const auto& p : {std::array<int, 2>{0, 1}, {0, 2}, {1, 0}}) {
                 SCOPED_TRACE(p[1]);
                 EXPECT_EQ(at(p[0], p[1]).attack, attack);
                 EXPECT_EQ(at(p[0], p[1]).health, health);
                 EXPECT_EQ(at(p[0], p[1]).damage, 0);
             }
             EXPECT_EQ(at(0, 2).card_number, 259);
             EXPECT_EQ(at(0, 0).attack, 1);  // the source keeps its values
         }},
        // No empty cell on its side: nothing is summoned and the two others are averaged.
        {"n226_full_side_skips_the_summon",
         R"([{}, {"cells": [{"card": 4}, {"card": 0}, {"card": 1}]}])", "[[226, 1, false, [1, 1], 0]]",
         [](Scenario&) {
             for (const int c : {0, 2}) {
                 EXPECT_EQ(at(1, c).attack, (5 + 3) / 2);
                 EXPECT_EQ(at(1, c).health, (5 + 4) / 2);
             }
             EXPECT_EQ(at(1, 1).card_number, 0);
             EXPECT_EQ(at(1, 1).attack, 1);
         },
         R"("turn": 1,)"},
        {"n227_strong_target_minus_three", one_enemy, "[[227, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(1, 1).attack, 5 - 3);
             EXPECT_EQ(at(1, 1).health, 5 - 3);
         }},
        // From cell 0 of side 0 the neighbours are (0, 1), (1, 1) and (1, 2).
        {"n229_neighbours_lose_two_health",
         R"([{"cells": [null, {"card": 4}]}, {"cells": [{"card": 4}, null, {"card": 4}]}])",
         "[[229, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 1).health, 5 - 2);
             EXPECT_EQ(at(1, 2).health, 5 - 2);
             EXPECT_EQ(at(1, 0).health, 5);
         }},
        {"n230_plus_one_plus_one", lone, "[[230, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 1);
             EXPECT_EQ(at(0, 0).health, 2 + 1);
         }},
        {"n231_with_only_its_own_entry_two_copies", R"([{}, {}])", "[[231, 0, false, [0, 0, null, 4], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 4}));
             EXPECT_EQ(draws(s), 2);
         },
         "", [] { B_d::destroyed_monster({{4, 0, 0, false}}); }},
        {"n232_plus_two_attack", lone, "[[232, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 2); }},
        {"n233_heals_four", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 4, "damage": 4}]}])",
         "[[233, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 0).damage, 0); }},
        {"n235_one_damage_to_the_only_other_monster", R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])",
         "[[235, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 1).damage, 1); }},
        {"n236_bounces_the_weak_monster_of_the_side_not_to_move",
         R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 0}, {"card": 4}]}])", "[[236, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
             EXPECT_EQ(hand_cards(1), (std::vector<int>{0}));
             EXPECT_TRUE(B_d::hand_A[1][0]->cost_change_default.empty());
         }},
        {"n238_health_by_spells_in_hand", R"([{"cells": [{"card": 0}], "hand": [3, 3, 0]}, {}])",
         "[[238, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).health, 2 + 2); }},
        // Only spell cards count: a monster and a card of the third type add nothing.
        {"n238_counts_spell_cards_only", R"([{"cells": [{"card": 0}], "hand": [7, 3, 0, 7]}, {}])",
         "[[238, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).health, 2 + 1); }},
        {"n240_two_to_itself_and_two_to_the_target", R"([{"skills": [6], "cells": [{"card": 4}]}, {"skills": [6], "cells": [{"card": 4}]}])",
         "[[240, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).damage, 2);
             EXPECT_EQ(at(1, 0).damage, 2);
         }},
        {"n241_static_spells_cheaper", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(B_d::avatar(0)->has_skill(298));
             EXPECT_FALSE(B_d::avatar(1)->has_skill(298));
         },
         R"("skills": {"30": [241, 4]},)"},
        {"n242_one_to_every_enemy_unit", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4}, null, {"card": 1}]}])",
         "[[242, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(1, 0).damage, 1);
             EXPECT_EQ(at(1, 2).damage, 1);
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 1);
             EXPECT_EQ(B_d::avatar(0)->life(), 25);
         }},
        {"n243_palsies_and_hits_the_non_doll", R"([{}, {"cells": [{"card": 2}, {"card": 4}]}])",
         "[[243, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario& s) {
             EXPECT_TRUE(at(1, 1).has_skill(5));
             EXPECT_EQ(at(1, 1).damage, 1);
             EXPECT_EQ(at(1, 0).damage, 0);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n245_lays_lava", lone, "[[245, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::field_type()[0][0], 1); }},
        {"n246_both_players_cards_cheaper_until_next_turn_ends", lone, "[[246, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             for (int sd = 0; sd < 2; ++sd) {
                 ASSERT_EQ(B_d::avatar(sd)->enchant_skill.size(), 1u);
                 EXPECT_EQ(B_d::avatar(sd)->enchant_skill[0], (Enchant_skill{306, 1}));
             }
         }},
        {"n247_loses_one_health", lone_ogre, "[[247, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).health, 5 - 1); }},
        {"n248_weak_dolls_die", R"([{"cells": [{"card": 0}, {"card": 2}]}, {"cells": [{"card": 2, "attack": 4}, {"card": 2}]}])",
         "[[248, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_NE(B_d::monster(1, 0), nullptr);
             EXPECT_NE(B_d::monster(0, 0), nullptr);
         }},
        {"n249_static_hurt_it_hits_harder_and_only_ahead",
         R"([{"cells": [{"card": 4, "skills": [30], "damage": 1}, {"card": 4, "skills": [30]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 5 + 5);
             EXPECT_TRUE(at(0, 0).has_skill(4));
             EXPECT_EQ(at(0, 1).attack, 5);
             EXPECT_FALSE(at(0, 1).has_skill(4));
         },
         R"("skills": {"30": [249, 4]},)"},
        {"n250_heals_the_enemy_avatar", R"([{}, {"damage": 6}])", "[[250, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(1)->damage, 6 - 4); }},
        {"n251_avatar_attack_plus_three", R"([{}, {}])", "[[251, 0, false, [0, 3], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->attack, 3); }},
        // Only the ogre on (1, 1) has an empty cell beside it that it can be offered (the left one is
        // camouflaged), and its only empty neighbour is (1, 2).
        {"n252_moves_it_beside_and_hits_it",
         R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4, "skills": [6]}, {"card": 4}]}])",
         "[[252, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_EQ(at(1, 2).damage, 1);
             EXPECT_EQ(at(1, 0).damage, 0);
         }},
        {"n253_named_unit_plus_two", R"([{"cells": [{"card": 0}, {"card": 4}]}, {}])", "[[253, 0, false, [0, 0, 0, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 1).attack, 5 + 2); }},
        {"n254_and_256_draw_one_each", R"([{"cells": [{"card": 0}], "deck": [4, 1]}, {}])",
         "[[254, 0, false, [0, 0], 0], [256, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 1})); }},
        {"n255_summons_213", R"([{}, {}])", "[[255, 1, false, [1, 1, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 1).card_number, 213); }},
        {"n257_a_doll_dies", R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 2}]}])", "[[257, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_EQ(draws(s), 1);
         }},
        // Attack from the 3/4, health from the hurt ogre: two different monsters.
        {"n258_takes_the_lowest_attack_and_health",
         R"([{"cells": [{"card": 4, "status": [[2, 2, 100]], "damage": 1}, {"card": 4, "damage": 3}]}, {"cells": [{"card": 1}]}])",
         "[[258, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 3);
             EXPECT_EQ(at(0, 0).health, 5 - 3);
             EXPECT_EQ(at(0, 0).damage, 0);
         }},
        // One living neighbour that survives the first hit takes the second too.
        {"n259_two_hits_on_the_lone_neighbour", R"([{"cells": [null, {"card": 4}]}, {}])",
         "[[259, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(0, 1).damage, 2 + 2);
             EXPECT_EQ(draws(s), 2);
             EXPECT_EQ(B_d::damage_time(), 0);
         }},
        {"n260_named_unit_falls_ill", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4}]}])",
         "[[260, 0, false, [0, 0, 1, 0], 0]]", [](Scenario&) { EXPECT_TRUE(Ability::check_skill(1, 0, 20)); }},
        {"n261_one_to_each_neighbour_but_dolls", R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [null, {"card": 2}]}])",
         "[[261, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 1).damage, 1);
             EXPECT_EQ(at(1, 1).damage, 0);
         }},
        {"n262_two_to_its_own_avatar", lone, "[[262, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 2); }},
    };
    return table;
}

class Skills_210_262 : public ::testing::TestWithParam<Skill_case> {};

TEST_P(Skills_210_262, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    Scenario s(test::skill_board(cards, c.sides, c.extra));
    test::run_row(s, c);
}

INSTANTIATE_TEST_SUITE_P(Table, Skills_210_262, ::testing::ValuesIn(cases()), test::row_name);

// Guards that fail answer a dry run with false, draw nothing and leave the board alone; the real
// run then continues the chain at once.
TEST(Skills_210_262_family, FailedGuardsDoNothing) {
    // A full side 0 with four cards and no spell in hand; only dolls on side 1, the other hand empty.
    Scenario full(R"({"sides": [{"cells": [{"card": 0}, {"card": 2}, {"card": 0}], "hand": [0, 4, 4, 4]},
                               {"cells": [{"card": 2}, null, {"card": 2, "attack": 4}]}]})");
    const std::string before = Scenario::digest();
    for (const char* e : {"[210, 0, false, [0, 0], 0]", "[211, 0, false, [0, 0, null, 4], 0]",
                          "[212, 1, false, [1, 2, null, 4], 0]", "[217, 0, false, [0, 1, null, 4], 0]",
                          "[219, 0, false, [0, 0], 0]", "[225, 0, false, [0, 0], 0]", "[238, 0, false, [0, 0], 0]",
                          "[243, 0, false, [0, 0, null, 0], 0]", "[244, 0, false, [0, 0, null, 0], 0]",
                          "[255, 0, false, [0, 1, null, 0], 0]"})
        EXPECT_FALSE(full.ability().dry_run(Value::parse(e))) << e;
    EXPECT_EQ(draws(full), 0);
    EXPECT_EQ(Scenario::digest(), before);

    // Alone on the board (avatars camouflaged): nothing to hit, copy, move or take from.
    Scenario alone(R"({"sides": [{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6]}]})");
    const std::string quiet = Scenario::digest();
    for (const char* e : {"[213, 0, false, [0, 0], 0]", "[229, 1, false, [1, 0, null, 0], 0]", "[235, 0, false, [0, 0], 0]",
                          "[237, 0, false, [0, 0], 0]", "[239, 0, false, [0, 0], 0]", "[240, 0, false, [0, 0], 0]",
                          "[248, 0, false, [0, 0], 0]", "[257, 0, false, [0, 0], 0]", "[258, 0, false, [0, 0], 0]",
                          "[259, 1, false, [1, 0, null, 0], 0]", "[261, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(alone.ability().dry_run(Value::parse(e))) << e;
    EXPECT_EQ(draws(alone), 0);
    EXPECT_EQ(Scenario::digest(), quiet);
    ASSERT_TRUE(alone.run_entries(
        Value::parse("[[213, 0, false, [0, 0], 0], [237, 0, false, [0, 0], 0], [258, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(Scenario::digest(), quiet);
}

// Every listed number is claimed: its dry run never reaches the dispatcher's no-case path, which
// logs the number; the numbers without a case are left to that path.
TEST(Skills_210_262_family, ListedNumbersHaveCases) {
    const std::vector<int>& numbers = skills_210_262_numbers();
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    for (int n = 210; n <= 262; ++n) {
        const bool listed = std::find(numbers.begin(), numbers.end(), n) != numbers.end();
        EXPECT_EQ(listed, n != 222 && n != 223 && n != 228 && n != 234) << n;
        Scenario s(std::string(R"({"sides": )") + lone + "}");
        EXPECT_EQ(test::claims_in_dry_run(skills_210_262_case, s.ability(), n, Value::array({0, 0})), listed) << n;
    }
}

// 221 judges deck cards by their printed cost and hand cards by their current cost, and the turned
// hand cards lose their buffs and cost codes.
TEST(Skills_210_262_family, CheapMonstersJudgedByPrintedAndCurrentCost) {
    Scenario s(std::string("{") + cards + R"(, "sides": [{"cells": [{"card": 0}], "deck": [1, 4],
        "hand": [[1, 30], [4, 31], [0, 32]]}, {}]})");
    Card& dear_knight = *B_d::hand_A[0][0];
    dear_knight.cost_change_default = {50};
    dear_knight.cost = 4;
    Card& cheap_ogre = *B_d::hand_A[0][1];
    cheap_ogre.cost = 3;
    cheap_ogre.cost_change_default = {51, 51};
    B_d::hand_A[0][2]->buff_A.push_back(Value::array({true, 4, 4}));
    ASSERT_TRUE(s.run_entries(Value::parse("[[221, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(B_d::deck()[0], (std::vector<int>{187, 4}));
    EXPECT_EQ(hand_cards(0), (std::vector<int>{1, 187, 187}));
    for (const auto& c : B_d::hand_A[0])
        if (c->card_number == 187) {
            EXPECT_TRUE(c->cost_change_default.empty());
            EXPECT_TRUE(c->buff_A.empty());
            EXPECT_EQ(c->attack, 1);
        }
}

// 237 counts ids ascending, not hand order; the chosen card becomes a 4/4 whatever it was.
TEST(Skills_210_262_family, HandMonsterBecomesFourFourByAscendingId) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Scenario s(R"({"seed": )" + std::to_string(seed) +
                   R"(, "sides": [{"cells": [{"card": 0}], "hand": [[4, 40], [3, 20], [0, 35]]}, {}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[237, 0, false, [0, 0], 0]]")));
        ASSERT_EQ(draws(s), 1);
        const int chosen = draw_result(s, 0) == 0 ? 35 : 40;
        for (const auto& c : B_d::hand_A[0]) {
            const bool buffed = c->total_card_number == chosen;
            EXPECT_EQ(c->buff_A.size(), buffed ? 1u : 0u) << c->total_card_number;
            if (buffed) {
                EXPECT_EQ(c->attack, 4);
                EXPECT_EQ(c->health, 4);
            }
        }
    }
}

// 239 draws once per other monster, in board order (side 0 first even on side 1's turn), and each
// takes 1 plus its draw.
TEST(Skills_210_262_family, RandomBlastsInBoardOrder) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Scenario s(R"({"turn": 1, "seed": )" + std::to_string(seed) +
                   R"(, "sides": [{"cells": [null, {"card": 4}]}, {"cells": [{"card": 0}, null, {"card": 4}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[239, 1, false, [1, 0], 0]]")));
        ASSERT_EQ(draws(s), 2);
        EXPECT_EQ(at(0, 1).damage, 1 + draw_result(s, 0));
        EXPECT_EQ(at(1, 2).damage, 1 + draw_result(s, 1));
        EXPECT_EQ(at(1, 0).damage, 0);
    }
}

// 243 and 257 draw in a dry run as well, so the sequence moves on twice when the engine asks first.
TEST(Skills_210_262_family, RandomPicksDrawInDryRuns) {
    for (const char* e : {"[243, 0, false, [0, 0, null, 0], 0]", "[257, 0, false, [0, 0], 0]"}) {
        SCOPED_TRACE(e);
        Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 2}, {"card": 4}, {"card": 2}]}]})");
        EXPECT_TRUE(s.ability().dry_run(Value::parse(e)));
        EXPECT_EQ(draws(s), 1);
        ASSERT_TRUE(s.run_entries(Value::array({Value::parse(e)})));
        EXPECT_EQ(draws(s), 2);
    }
}

// 248 while a monster holds the target mark: the count is of marked monsters, so it acts, finds no
// weak doll and only settles.
TEST(Skills_210_262_family, TargetMarkMakesTheDollBlastAct) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 4, "skills": [7]}]}, {"cells": [{"card": 2, "attack": 5}]}]})");
    EXPECT_TRUE(s.ability().dry_run(Value::parse("[248, 0, false, [0, 0], 0]")));
    ASSERT_TRUE(s.run_entries(Value::parse("[[248, 0, false, [0, 0], 0]]")));
    EXPECT_NE(B_d::monster(1, 0), nullptr);
    EXPECT_FALSE(s.trace_of("settle").empty());
}

// 259: a neighbour the first hit brings to 0 is no longer living; the second hit finds nobody, ends
// the multi-hit and the settle removes the dead. Deaths wait for the second hit otherwise.
TEST(Skills_210_262_family, SecondHitOnlyOnTheLiving) {
    Scenario s(R"({"sides": [{"cells": [null, {"card": 0}]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse("[[259, 0, false, [0, 0, null, 0], 0]]")));
    EXPECT_EQ(B_d::monster(0, 1), nullptr);
    EXPECT_EQ(draws(s), 1);
    EXPECT_EQ(B_d::damage_time(), 0);
}

// 262 inside a running multi-hit leaves the hits still to land as they were.
TEST(Skills_210_262_family, SelfHitKeepsTheRemainingHits) {
    Scenario s(std::string(R"({"sides": )") + lone + "}");
    B_d::damage_time(2);
    ASSERT_TRUE(s.run_entries(Value::parse("[[262, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(B_d::damage_time(), 2);
    EXPECT_EQ(B_d::avatar(0)->life(), 25 - 2);
}

// 252 finds its moved monster by unit id even when the move's own triggers reuse the scratch list.
TEST(Skills_210_262_family, MovedMonsterFoundAfterItsMoveTriggers) {
    Scenario s(R"({"skills": {"30": [14, 40]}, "sides": [{"cells": [{"card": 0}]},
        {"cells": [{"card": 4, "skills": [6]}, {"card": 4, "skills": [30]}]}]})");
    int clobbered = 0;
    s.stand_in(14, [&clobbered](Ability& a, Ability_step&) {
        a.effect_array = Value::array({2});  // the unit id of the camouflaged ogre
        ++clobbered;
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[252, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(at(1, 2).damage, 1);
    EXPECT_EQ(at(1, 0).damage, 0);
    EXPECT_EQ(clobbered, 1) << "the move trigger did not run";
}

// Choices with several candidates ask the local player; the CPU takes the default at once.
TEST(Skills_210_262_family, SeveralCandidatesAsk) {
    {
        Scenario s(R"({"sides": [{"hand": [4, 4, 4, 4, 0]}, {"cells": [{"card": 0}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[210, 1, false, [1, 0], 0]]")));
        EXPECT_EQ(s.card_selects, (std::vector<int>{0}));
    }
    {
        Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 4}, {"card": 4}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[227, 0, false, [0, 0], 0]]")));
        EXPECT_EQ(s.effect_selects.size(), 1u);
    }
}

}  // namespace
}  // namespace kolvex
