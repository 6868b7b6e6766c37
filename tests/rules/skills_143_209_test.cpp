// Skill abilities 143 to 209 through the scenario harness: one row per number (board, entry, what
// must hold afterwards), expected values written as each rule's arithmetic on the board's values,
// then the edge cases that a row cannot show (durations, draws, dry runs, borrowed shouts).
// The harness's card 0 is a 1/2, card 1 a 3/4 with taunt, card 3 a spell, card 4 a 5/5 and card
// 5 a 1/1; avatars have 25 life and side 0 is to move unless a row says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
#include "platform/log/Log.h"
#include "support/scenario/Board_probe.h"
#include "support/scenario/Scenario.h"
#include "support/scenario/Skill_case.h"
#include "scenes/Battle_sim.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

using test::Scenario;
using test::Skill_case;
using test::at;
using test::draws;
using test::hand_cards;

constexpr const char* cards = R"("cards": {"137": ["c137", "monster", 1, [], 0, 1, false, 0],
    "148": ["c148", "monster", 4, [], 4, 4, false, 0], "150": ["c150", "monster", 1, [], 1, 1, false, 0],
    "153": ["c153", "monster", 2, [], 2, 1, false, 0], "260": ["c260", "monster", 1, [], 0, 2, false, 0]})";

// The source on side 0 cell 0 and one ogre on side 1 cell 1: the only other monster.
constexpr const char* one_other = R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])";
constexpr const char* lone = R"([{"cells": [{"card": 0}]}, {}])";
constexpr const char* lone_ogre = R"([{"cells": [{"card": 4}]}, {}])";
// Side 0's cell 0 faces side 1's cell 2.
constexpr const char* faced = R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 1}]}])";

long count_of(const std::vector<int>& list, int id) { return std::count(list.begin(), list.end(), id); }

const Enchant_skill* granted(const Field_sprite& u, int skill) {
    for (const Enchant_skill& e : u.enchant_skill)
        if (e.skill == skill) return &e;
    return nullptr;
}

const std::vector<Skill_case>& cases() {
    static const std::vector<Skill_case> table = {
        {"n143_plus_two_plus_two_and_upkeep", one_other, "[[143, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(1, 1).attack, 5 + 2);
             EXPECT_EQ(at(1, 1).health, 5 + 2);
             EXPECT_TRUE(at(1, 1).has_skill(14));
         }},
        {"n144_haste", one_other, "[[144, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 1).has_skill(1)); }},
        {"n145_taunt", one_other, "[[145, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 1).has_skill(2)); }},
        {"n145_taunt_already_held_is_not_doubled", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 1}]}])",
         "[[145, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(count_of(at(1, 0).default_skill, 2), 1); }},
        {"n146_pierce", one_other, "[[146, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 1).has_skill(8)); }},
        {"n147_illness", one_other, "[[147, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 1).has_skill(20)); }},
        {"n147_second_illness_merges_into_the_greater",
         R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4, "skills": [20]}]}])", "[[147, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(at(1, 1).has_skill(21));
             EXPECT_FALSE(at(1, 1).has_skill(20));
         }},
        {"n148_returns_the_weak_source_included_at_two_more",
         R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 4, "status": [[1, 0, 100]]}]}])",
         "[[148, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             ASSERT_NE(B_d::monster(1, 0), nullptr);  // attack 6 stays
             EXPECT_EQ(hand_cards(0), (std::vector<int>{0, 4}));
             for (const auto& c : B_d::hand_A[0]) EXPECT_EQ(c->cost_change_default, (std::vector<int>{50, 50}));
         }},
        {"n149_a_match_in_the_other_hand_draws_four",
         R"([{"cells": [{"card": 0}], "hand": [[4, 30]], "deck": [0, 0, 0, 0, 0]}, {"hand": [[1, 31], [4, 32]]}])",
         "[[149, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 0, 0, 0, 0}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0}));
         }},
        {"n149_no_match_draws_nothing", R"([{"cells": [{"card": 0}], "hand": [[4, 30]], "deck": [0]}, {"hand": [[1, 31]]}])",
         "[[149, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0}));
         }},
        {"n151_three_to_the_facing_unit", faced, "[[151, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).damage, 3); }},
        {"n155_monster_cards_of_the_mover_cost_one_more", R"([{"hand": [[4, 30], [3, 31]]}, {"hand": [[4, 32]]}])",
         "[[155, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::hand_A[0][0]->cost_change_default, (std::vector<int>{50}));
             EXPECT_TRUE(B_d::hand_A[0][1]->cost_change_default.empty());  // a spell
             EXPECT_TRUE(B_d::hand_A[1][0]->cost_change_default.empty());
             EXPECT_EQ(B_d::hand_A[0][0]->cost, 5 + 1);
         }},
        {"n155_reads_the_hand_of_the_side_to_move", R"([{}, {"hand": [[4, 32]]}])", "[[155, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::hand_A[1][0]->cost_change_default, (std::vector<int>{50})); }, R"("turn": 1,)"},
        {"n160_owner_avatar_plus_two_attack", lone, "[[160, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->attack, 2); }},
        {"n162_card_137_to_the_other_hand", lone, "[[162, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(hand_cards(1), (std::vector<int>{137}));
             EXPECT_TRUE(hand_cards(0).empty());
         }},
        {"n163_fills_the_owner_empty_cells_with_150", R"([{"cells": [null, {"card": 0}]}, {}])", "[[163, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).card_number, 150);
             EXPECT_EQ(at(0, 2).card_number, 150);
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
         }},
        {"n164_static_own_150s_get_373", R"([{"cells": [{"card": 0, "skills": [30]}, {"card": 150}]}, {"cells": [{"card": 150}]}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(at(0, 1).has_skill(373));
             EXPECT_FALSE(at(1, 0).has_skill(373));
         },
         R"("skills": {"30": [164, 4]},)"},
        {"n165_empty_deck_gives_plus_six_four_taunt_and_camouflage", lone, "[[165, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 6);
             EXPECT_EQ(at(0, 0).health, 2 + 4);
             EXPECT_TRUE(at(0, 0).has_skill(2));
             EXPECT_TRUE(at(0, 0).has_skill(6));
         }},
        {"n165_granted_taunt_is_not_doubled", R"([{"cells": [{"card": 0, "granted": [[2, 100]]}]}, {}])",
         "[[165, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(count_of(at(0, 0).default_skill, 2), 0); }},
        {"n166_every_other_monster_dies_and_the_enemy_moves_again",
         R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 1}, null, {"card": 4}]}])", "[[166, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_NE(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
             EXPECT_EQ(B_d::monster(1, 2), nullptr);
             EXPECT_EQ(B_d::add_turn()[1], 1);
             EXPECT_EQ(B_d::add_turn()[0], 0);
         }},
        {"n167_one_card_deck_gives_two_copies_and_keeps_the_deck", R"([{"cells": [{"card": 0}], "deck": [4]}, {}])",
         "[[167, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 4}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4}));
             EXPECT_EQ(draws(s), 2);
         }},
        {"n169_hits_an_enemy_for_its_own_attack", R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [null, {"card": 1}]}])",
         "[[169, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(1, 1).damage, 3);
             EXPECT_EQ(at(0, 1).damage, 0);
         }},
        {"n170_two_to_the_enemy_avatar", lone, "[[170, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(1)->life(), 25 - 2); }},
        {"n171_a_one_one_stays_one_one", R"([{"cells": [{"card": 0}, {"card": 5}]}, {"cells": [{"card": 4}]}])",
         "[[171, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 1).attack, 1);
             EXPECT_EQ(at(0, 1).health, 1);
         }},
        {"n172_last_word_summons_150_here", "[{}, {}]", "[[172, 0, false, [0, 2, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 2).card_number, 150); }},
        {"n173_static_free_jewel_power", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(B_d::avatar(0)->has_skill(217));
             EXPECT_EQ(B_d::gem_cost()[0], 0);
             EXPECT_FALSE(B_d::avatar(1)->has_skill(217));
         },
         R"("skills": {"30": [173, 4]},)"},
        {"n174_owner_avatar_gets_396_for_good", lone, "[[174, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             ASSERT_NE(granted(*B_d::avatar(0), 396), nullptr);
             EXPECT_EQ(granted(*B_d::avatar(0), 396)->turns, lasting_turns);
         }},
        {"n175_static_doubles_gains", R"([{"cells": [{"card": 4, "skills": [30], "status": [[2, 1, 100]]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 5 + 2 * 2);
             EXPECT_EQ(at(0, 0).health, 5 + 2 * 1);
         },
         R"("skills": {"30": [175, 4]},)"},
        {"n176_static_reverses_changes", R"([{"cells": [{"card": 4, "skills": [30], "status": [[1, 1, 100], [-3, 0, 100]]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 5 + 2);  // -2 becomes +2
             EXPECT_EQ(at(0, 0).health, 5 - 1);  // +1 becomes -1
         },
         R"("skills": {"30": [176, 4]},)"},
        {"n177_six_enemy_cards_give_plus_four",
         R"([{"cells": [{"card": 0}]}, {"hand": [[0, 30], [0, 31], [0, 32], [0, 33], [0, 34], [0, 35]]}])",
         "[[177, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 4); }},
        {"n178_last_word_one_to_the_facing_unit", R"([{}, {"cells": [{"card": 4}]}])", "[[178, 0, false, [0, 2, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 0).damage, 1); }},
        {"n179_three_to_itself_and_the_enemy_avatar", lone_ogre, "[[179, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).damage, 3);
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 3);
         }},
        {"n179_a_source_its_own_blast_kills_still_hits_the_avatar", lone, "[[179, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 3);
         }},
        {"n180_last_word_summons_153_here", "[{}, {}]", "[[180, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 1).card_number, 153); }},
        {"n181_loses_own_and_granted_skills", R"([{"cells": [{"card": 1, "granted": [[8, 100]]}]}, {}])",
         "[[181, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(at(0, 0).skill.empty());
             EXPECT_TRUE(at(0, 0).enchant_skill.empty());
         }},
        {"n183_card_148_two_dearer", "[{}, {}]", "[[183, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(hand_cards(0), (std::vector<int>{148}));
             EXPECT_EQ(B_d::hand_A[0][0]->cost_change_default, (std::vector<int>{50, 50}));
         }},
        {"n184_weak_source_plus_one", lone, "[[184, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 1); }},
        {"n184_strong_source_unchanged", lone_ogre, "[[184, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(at(0, 0).enchant_status.empty()); }},
        {"n186_hurt_source_heals_one", R"([{"cells": [{"card": 4, "damage": 3}]}, {}])", "[[186, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).damage, 3 - 1); }},
        {"n187_draws_one", R"([{"cells": [{"card": 0}], "deck": [4, 1]}, {}])", "[[187, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{4})); }},
        {"n188_five_to_the_facing_unit", R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}])",
         "[[188, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(1, 2), nullptr);
             EXPECT_EQ(B_d::avatar(1)->life(), 25);
         }},
        {"n188_nobody_facing_hits_the_enemy_avatar", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4}]}])",
         "[[188, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 5);
             EXPECT_EQ(at(1, 0).damage, 0);
         }},
        {"n190_damage_one_higher_this_turn", lone, "[[190, 0, false, [0, 0], 0], [170, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             ASSERT_NE(granted(*B_d::avatar(0), 235), nullptr);
             EXPECT_EQ(granted(*B_d::avatar(0), 235)->turns, 0);
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - (2 + 1));  // 170 deals 2, raised by 1
         }},
        {"n191_drains_the_enemy_mana_into_the_source", R"([{"cells": [{"card": 0}]}, {"mana": 2, "static": 1}])",
         "[[191, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::check_mana(1), 0);
             EXPECT_EQ(at(0, 0).attack, 1 + 3);
             EXPECT_EQ(at(0, 0).health, 2 + 3);
         }},
        {"n192_facing_unit_to_the_bottom_of_its_own_deck", R"([{"cells": [{"card": 0}], "deck": [4]}, {"cells": [null, null, {"card": 1}]}])",
         "[[192, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::monster(1, 2), nullptr);
             EXPECT_EQ(B_d::deck()[1], (std::vector<int>{1}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4}));
         }},
        {"n193_one_free_cell_needs_no_draw", R"([{"cells": [{"card": 0}, {"card": 0}]}, {}])", "[[193, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(0, 2).card_number, 260);
             EXPECT_EQ(draws(s), 0);
         }},
        {"n194_two_to_the_own_avatar", lone, "[[194, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 2); }},
        {"n197_the_only_other_ally_is_still_drawn", R"([{"cells": [{"card": 0}, null, {"card": 4}]}, {"cells": [{"card": 4}]}])",
         "[[197, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(0, 2).attack, 5 + 1);
             EXPECT_EQ(at(0, 2).health, 5 + 1);
             EXPECT_EQ(at(1, 0).attack, 5);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n198_heals_two_on_the_other_hurt_own_units",
         R"([{"damage": 5, "cells": [{"card": 4, "damage": 1}, {"card": 4, "damage": 3}]}, {"damage": 4, "cells": [{"card": 4, "damage": 3}]}])",
         "[[198, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).damage, 0);         // healed 2, but only 1 was taken
             EXPECT_EQ(at(0, 1).damage, 3);         // the source
             EXPECT_EQ(B_d::avatar(0)->damage, 5 - 2);
             EXPECT_EQ(at(1, 0).damage, 3);
             EXPECT_EQ(B_d::avatar(1)->damage, 4);
         }},
        {"n200_four_to_the_named_side", lone, "[[200, 0, false, [0, 0, 1, 7, 246], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 4);
             EXPECT_EQ(B_d::avatar(0)->life(), 25);
         }},
        {"n200_names_no_side_hits_nobody", lone, "[[200, 0, false, [0, 0, null, null], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::avatar(0)->life(), 25);
             EXPECT_EQ(B_d::avatar(1)->life(), 25);
         }},
        {"n201_a_rarity_zero_spell", lone, "[[201, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{3})); }},
        {"n202_unattackable_through_next_turn", lone, "[[202, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             ASSERT_NE(granted(*B_d::avatar(0), 399), nullptr);
             EXPECT_EQ(granted(*B_d::avatar(0), 399)->turns, 1);
         }},
        {"n203_summons_a_deck_monster_into_the_cell_left_removing_the_top_copy",
         R"([{"cells": [{"card": 0}], "deck": [3, 4, 3, 4]}, {}])", "[[203, 0, false, [0, 0, null, 2], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 2).card_number, 4);
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{3, 3, 4}));
         }},
        {"n204_two_to_the_only_other_unit",
         R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 4}]}])", "[[204, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 0).damage, 2); }},
        {"n205_monster_cards_one_cheaper_this_turn", R"([{"cells": [{"card": 0}], "hand": [[4, 30]]}, {}])",
         "[[205, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             ASSERT_NE(granted(*B_d::avatar(0), 93), nullptr);
             EXPECT_EQ(granted(*B_d::avatar(0), 93)->turns, 0);
         }},
        {"n206_borrows_the_enemy_shout", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4, "skills": [40]}]}])",
         "[[206, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 2);  // 170 of the source hits the source's enemy
             EXPECT_EQ(B_d::avatar(0)->life(), 25);
         },
         R"("skills": {"40": [170, 10]},)"},
        {"n206_passes_over_the_borrowing_skill", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 4, "skills": [254, 40]}]}])",
         "[[206, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::avatar(1)->life(), 25 - 2); },
         R"("skills": {"40": [170, 10], "254": [206, 10]},)"},
    };
    return table;
}

class Skills_143_209 : public ::testing::TestWithParam<Skill_case> {};

TEST_P(Skills_143_209, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    Scenario s(test::skill_board(cards, c.sides, c.extra));
    test::run_row(s, c);
    s.frames(120);
    EXPECT_EQ(s.handed_back, 1) << "the chain was continued more than once";
}

// The same rows without an effect layer: every step still continues exactly once.
TEST_P(Skills_143_209, RunsToTheSameBoardWithoutEffectLayer) {
    const Skill_case& c = GetParam();
    Scenario s(test::skill_board(cards, c.sides, c.extra));
    s.ability().effect.reset();
    platform::LogCapture quiet;
    test::run_row(s, c);
    s.frames(120);
    EXPECT_EQ(s.handed_back, 1) << "the chain was continued more than once";
}

INSTANTIATE_TEST_SUITE_P(Table, Skills_143_209, ::testing::ValuesIn(cases()), test::row_name);

using test::entry;

TEST(Skills_143_209_family, SourceChanges) {
    struct Change {
        int num, attack, health, turns;
    };
    for (const Change& f : {Change{150, 2, 0, 100}, Change{152, 2, 0, 1}, Change{158, 3, 0, 0}, Change{159, 0, 3, 100},
                            Change{182, 3, 0, 100}, Change{185, 0, 1, 100}, Change{189, 1, 1, 100}}) {
        SCOPED_TRACE(f.num);
        Scenario s(test::ogre_source);
        ASSERT_TRUE(s.run_entries(entry(f.num, 0, Value::array({0, 0}))));
        EXPECT_EQ(at(0, 0).attack, 5 + f.attack);
        EXPECT_EQ(at(0, 0).health, 5 + f.health);
        ASSERT_EQ(at(0, 0).enchant_status.size(), 1u);
        EXPECT_EQ(at(0, 0).enchant_status[0].turns, f.turns);
    }
}

// 182 settles without deaths: a source already at 0 life is not removed by its own settle.
TEST(Skills_143_209_family, SettleWithoutDeathsKeepsTheDying) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "damage": 2}]}, {}]})");
    ASSERT_TRUE(s.run_entries(entry(182, 0, Value::array({0, 0}))));
    ASSERT_NE(B_d::monster(0, 0), nullptr);
    EXPECT_EQ(at(0, 0).attack, 1 + 3);
}

// This turn ends at the first turn-end settle; through the next turn at the second.
TEST(Skills_143_209_family, DurationsEndAtTheRightTurnEnd) {
    Scenario s(R"({"sides": [{"cells": [{"card": 4}, {"card": 4}]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse("[[158, 0, false, [0, 0], 0], [152, 0, false, [0, 1], 0]]")));
    EXPECT_EQ(at(0, 0).attack, 5 + 3);
    EXPECT_EQ(at(0, 1).attack, 5 + 2);
    ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 0, false, null, 0]]")));
    EXPECT_EQ(at(0, 0).attack, 5);
    EXPECT_EQ(at(0, 1).attack, 5 + 2);
    ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 1, false, null, 0]]")));
    EXPECT_EQ(at(0, 1).attack, 5);
}

// The avatar's granted skills end the same way: this turn's at the first turn-end settle, through
// the next turn's at the second, and the lasting one stays.
TEST(Skills_143_209_family, AvatarGrantsEndAtTheRightTurnEnd) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse(
        "[[205, 0, false, [0, 0], 0], [190, 0, false, [0, 0], 0], [202, 0, false, [0, 0], 0], [174, 0, false, [0, 0], 0]]")));
    const Player_sprite& avatar = *B_d::avatar(0);
    for (const int skill : {93, 235, 399, 396}) EXPECT_TRUE(avatar.has_skill(skill)) << skill;
    ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 0, false, null, 0]]")));
    EXPECT_FALSE(avatar.has_skill(93));
    EXPECT_FALSE(avatar.has_skill(235));
    EXPECT_TRUE(avatar.has_skill(399));
    ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 1, false, null, 0]]")));
    EXPECT_FALSE(avatar.has_skill(399));
    EXPECT_TRUE(avatar.has_skill(396));
}

// 168 weakens the other side only while it is not its owner's turn, by a third of the owner's hand.
TEST(Skills_143_209_family, HandSizeStaticOnlyOffTurn) {
    struct Row {
        int turn, hand, expected_attack;
    };
    for (const Row& r : {Row{0, 6, 5 - 2}, Row{1, 6, 5}, Row{0, 2, 5}, Row{0, 5, 5 - 1}}) {
        SCOPED_TRACE(testing::Message() << "turn " << r.turn << " hand " << r.hand);
        std::string hand;
        for (int k = 0; k < r.hand; ++k) hand += (k ? ", " : "") + std::string("[0, ") + std::to_string(40 + k) + "]";
        Scenario s(R"({"turn": )" + std::to_string(r.turn) + R"(, "skills": {"30": [168, 4]}, "sides": [{"cells": [{"card": 4}]},
            {"hand": [)" + hand + R"(], "cells": [{"card": 0, "skills": [30]}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[-1, 0, false, null, 0]]")));
        EXPECT_EQ(at(0, 0).attack, r.expected_attack);
    }
}

// 171 halves attack and remaining life (rounded up), clears damage and changes, and gives back
// one action of the turn.
TEST(Skills_143_209_family, HalvingResetsTheTarget) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 4, "damage": 1, "status": [[2, 2, 100]]}]}, {"cells": [{"card": 4}]}]})");
    B_d::monster(0, 1)->attack_count = 1;
    ASSERT_TRUE(s.run_entries(entry(171, 0, Value::array({0, 0}))));
    EXPECT_EQ(at(0, 1).attack, (7 + 1) / 2);
    EXPECT_EQ(at(0, 1).health, (7 - 1 + 1) / 2);
    EXPECT_EQ(at(0, 1).damage, 0);
    EXPECT_TRUE(at(0, 1).enchant_status.empty());
    EXPECT_EQ(at(0, 1).attack_count, 0);
    EXPECT_EQ(at(1, 0).attack, 5);  // type 34 offers only the mover's side
}

// 193 with the source in the centre and both side cells free tosses once between cells 0 and 2.
TEST(Skills_143_209_family, CentreSaplingTossesBetweenTheSides) {
    bool seen[3] = {false, false, false};
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Scenario s(R"({"seed": )" + std::to_string(seed) + R"(, "cards": {"260": ["c260", "monster", 1, [], 0, 2, false, 0]},
            "sides": [{"cells": [null, {"card": 0}]}, {}]})");
        ASSERT_TRUE(s.run_entries(entry(193, 0, Value::array({0, 1}))));
        const auto d = s.trace_of("draw");
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].rfind("n=2 ", 0), 0u) << d[0];
        const int to = B_d::monster(0, 0) ? 0 : 2;
        ASSERT_NE(B_d::monster(0, to), nullptr);
        EXPECT_EQ(B_d::monster(0, to)->card_number, 260);
        EXPECT_EQ(B_d::monster(0, 2 - to), nullptr);
        seen[to] = true;
    }
    EXPECT_TRUE(seen[0] && seen[2]) << "eight seeds never chose one of the cells";
}

// 175 and 176 run at timing 5, after the timing-4 statics of the same settle, so a neighbour's +1
// attack from its static is part of the change they double or reverse.
TEST(Skills_143_209_family, GainStaticsSeeEarlierStatics) {
    for (const int num : {175, 176}) {
        SCOPED_TRACE(num);
        Scenario s(R"({"skills": {"30": [)" + std::to_string(num) + R"(, 5], "31": [122, 4]},
            "sides": [{"cells": [{"card": 4, "skills": [30]}, {"card": 0, "skills": [31]}]}, {}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[-1, 0, false, null, 0]]")));
        EXPECT_EQ(at(0, 0).attack, num == 175 ? 5 + 2 * 1 : 5 - 1);
    }
}

// 206 borrowing a targeted shout asks for the borrowed ability's own target when there are several.
TEST(Skills_143_209_family, BorrowedTargetedShoutAsksAgain) {
    Scenario s(R"({"ai": false, "skills": {"42": [143, 10]}, "sides": [{"cells": [{"card": 0}, {"card": 0}]},
        {"cells": [{"card": 4, "skills": [42]}]}]})");
    ASSERT_TRUE(s.run_entries(entry(206, 0, Value::array({0, 0}))));
    ASSERT_EQ(s.effect_selects.size(), 1u);
    EXPECT_EQ(B_d::stock()[0][0], 143);
}

// 196 counts the other monsters, of both sides, whose card row number is 168.
TEST(Skills_143_209_family, PackCountsOthersByCardRowNumber) {
    Scenario s(R"({"skills": {"30": [196, 4]}, "cards": {"9": ["wolf", "monster", 2, [], 2, 2, false, 0]},
        "sides": [{"cells": [{"card": 9, "skills": [30]}, {"card": 9}]}, {"cells": [{"card": 9}, {"card": 4}]}]})");
    Value rows = S_d::card_data();
    rows[9][14] = 168;
    S_d::card_data(rows);
    ASSERT_TRUE(s.run_entries(Value::parse("[[-1, 0, false, null, 0]]")));
    EXPECT_EQ(at(0, 0).attack, 2 + 2 * 2);  // itself not counted
    EXPECT_EQ(at(0, 1).attack, 2);
}

// 195 needs a death this turn; 186 a hurt source; 151, 178 and 192 a facing unit; 163 and 193 an
// empty own cell; 165 an empty deck; 167 a card in the deck; 177 six enemy cards; 191 spendable
// enemy mana; 197 an ally; 198 another hurt own unit; 203 a monster card in the deck; 172 a free
// cell; 148 a monster of attack 5 or less. A failed guard answers a dry run with false and leaves
// the board as it was.
TEST(Skills_143_209_family, DryRunsOfFailedGuards) {
    Scenario s(R"({"sides": [{"damage": 0, "cells": [{"card": 0}, {"card": 0}, {"card": 0}], "deck": [3], "hand": [[0, 30]]},
        {"hand": [[0, 31]], "cells": [{"card": 0}]}]})");
    B_d::destroyed_monster({{4, -1, 1, false}});
    const std::string before = Scenario::digest();
    for (const char* e : {"[195, 0, false, [0, 0], 0]", "[186, 0, false, [0, 0], 0]", "[151, 0, false, [0, 1], 0]",
                          "[192, 0, false, [0, 1], 0]", "[163, 0, false, [0, 0], 0]", "[165, 0, false, [0, 0], 0]",
                          "[177, 0, false, [0, 0], 0]", "[191, 0, false, [0, 0], 0]", "[198, 0, false, [0, 0], 0]",
                          "[203, 0, false, [0, 0, null, 1], 0]", "[172, 0, false, [0, 1, null, 0], 0]",
                          "[178, 0, false, [0, 1, null, 0], 0]", "[193, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(s.ability().dry_run(Value::parse(e))) << e;
    EXPECT_EQ(Scenario::digest(), before);
    // An empty side: 197 has no ally, 167 no deck.
    Scenario t(R"({"sides": [{"cells": [{"card": 0}]}, {}]})");
    B_d::monster(0, 0)->attack = 6;  // nobody weak enough for 148
    for (const char* e : {"[197, 0, false, [0, 0], 0]", "[167, 0, false, [0, 0], 0]", "[148, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(t.ability().dry_run(Value::parse(e))) << e;
    EXPECT_TRUE(t.ability().bounce_array.empty()) << "a dry run left returns queued";
}

// A guard that fails in a real run continues the chain at once and changes nothing.
TEST(Skills_143_209_family, FailedGuardsHandTheChainOn) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}, {"card": 0}], "deck": [3]}, {"mana": 0}]})");
    const std::string before = Scenario::digest();
    ASSERT_TRUE(s.run_entries(Value::parse(
        "[[163, 0, false, [0, 0], 0], [165, 0, false, [0, 0], 0], [191, 0, false, [0, 0], 0], [203, 0, false, [0, 0, null, 1], 0]]")));
    EXPECT_EQ(Scenario::digest(), before);
    EXPECT_EQ(draws(s), 0);
}

// 203 takes no card when the cell it names is no longer free, so the deck never loses one.
TEST(Skills_143_209_family, DeckSummonIntoATakenCellKeepsTheDeck) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}], "deck": [4, 4]}, {}]})");
    ASSERT_TRUE(s.run_entries(entry(203, 0, Value::parse("[0, 0, null, 1]"))));
    EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4, 4}));
    EXPECT_EQ(at(0, 1).card_number, 0);
}

// 149 asks when the hand holds several cards; the shown card comes back to the end of the hand.
TEST(Skills_143_209_family, RevealAsksAmongSeveralCards) {
    Scenario s(R"({"ai": false, "sides": [{"cells": [{"card": 0}], "hand": [[4, 30], [1, 31]], "deck": [0, 0, 0, 0]},
        {"hand": [[1, 32]]}]})");
    ASSERT_TRUE(s.run_entries(entry(149, 0, Value::array({0, 0}))));
    ASSERT_EQ(s.card_selects, (std::vector<int>{0}));
    // The player picks card 31 (a 1, which the other hand holds too).
    B_d::stock()[0][3] = Value::array({0, 0, 0, 31});
    s.ability().next_play();
    ASSERT_TRUE(s.settle_down());
    EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 1, 0, 0, 0, 0}));
}

// 204's one-step question reaches the CPU through the worker when the CPU owns it: without that
// the CPU would always strike the first candidate in scan order, one of its own units. The pick
// written back into the front entry is the one struck.
TEST(Skills_143_209_family, CpuStrikeAsksTheWorker) {
    Scenario s(R"({"ai": true, "turn": 1, "sides": [{"cells": [{"card": 4}, {"card": 4}]},
        {"cells": [{"card": 0}, {"card": 4}]}]})");
    ASSERT_TRUE(s.run_entries(entry(204, 1, Value::array({1, 0}))));
    ASSERT_EQ(s.ai_selects, 1);
    EXPECT_TRUE(s.effect_selects.empty());
    ASSERT_FALSE(B_d::stock().empty());
    EXPECT_EQ(B_d::stock()[0][0], 204);
    EXPECT_EQ(B_d::stock()[0][3], Value::parse("[1, 0, 1, 1]"));  // the default: the mover's side first
    B_d::stock()[0][3][2] = 0;
    B_d::stock()[0][3][3] = 1;
    s.ability().next_play();
    ASSERT_TRUE(s.settle_down());
    EXPECT_EQ(at(0, 1).damage, 2);
    EXPECT_EQ(at(1, 1).damage, 0);
    EXPECT_EQ(at(0, 0).damage, 0);
}

// 206 against a borrower whose only play ability is another borrow has nothing to copy: the chain
// ends instead of copying the copy for ever.
TEST(Skills_143_209_family, TwoBorrowersDoNotCopyEachOther) {
    Scenario s(R"({"skills": {"41": [206, 10]}, "sides": [{"cells": [{"card": 0, "skills": [41]}]},
        {"cells": [{"card": 4, "skills": [41]}]}]})");
    ASSERT_TRUE(s.run_entries(entry(206, 0, Value::array({0, 0})), 600));
    EXPECT_EQ(B_d::avatar(0)->life(), 25);
    EXPECT_EQ(B_d::avatar(1)->life(), 25);
}

// The ascending list of numbers with a case is what the group claims; the numbers without a case
// in its range fall through. Dry runs keep the probe free of pushes.
TEST(Skills_143_209_family, ListedNumbersAreExactlyTheClaimedOnes) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 0}]}]})");
    const std::vector<int>& listed = skills_143_209_numbers();
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (int n = 140; n <= 212; ++n) {
        const bool claimed = test::claims_in_dry_run(skills_143_209_case, s.ability(), n, Value::array({0, 0, 1, 0}));
        EXPECT_EQ(claimed, std::binary_search(listed.begin(), listed.end(), n)) << n;
    }
    for (const int n : {153, 154, 156, 157, 161, 199, 207, 208, 209})
        EXPECT_FALSE(std::binary_search(listed.begin(), listed.end(), n)) << n;
}

// Every skill row of the shipped table that names a number of this range names one with a case.
TEST(Skills_143_209_family, ShippedSkillRowsInRangeHaveCases) {
    Scenario s(R"({"tables": "shipped", "sides": [{}, {}]})");
    const Value& rows = S_d::skill_data();
    const std::vector<int>& listed = skills_143_209_numbers();
    int seen = 0;
    for (const Value& row : rows) {
        if (!row.is_array() || row.size() < 2 || !row[1].is_number_integer()) continue;
        const int n = row[1].get<int>();
        if (n < 143 || n > 209) continue;
        ++seen;
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), n)) << "skill row names " << n;
    }
    EXPECT_GT(seen, 0);
}

// Whole CPU battles in which side 0 plays only the shipped cards whose skills run this range (13
// of them, two copies each, a different set per seed; enough seeds that every number of the range
// comes up): no ability of the range stalls or breaks a battle, and every battle replays from its
// log to the same state.
TEST(Skills_143_209_family, BattlesOfTheseCardsEndAndReplay) {
    Battle_sim::ensure_tables();
    const Value& card_rows = S_d::card_data();
    std::vector<int> carriers;
    for (std::size_t id = 0; id < card_rows.size(); ++id) {
        const Value& row = card_rows[id];
        if (card_rules::cell_int(row, 15) < 0) continue;  // tokens and specials are not deck cards
        for (const int skill : card_rules::cell_int_list(row, card_column::skills))
            if (const int n = Ability::skill_ability(skill); n >= 143 && n <= 209) {
                carriers.push_back(static_cast<int>(id));
                break;
            }
    }
    ASSERT_GE(carriers.size(), 13u);
    platform::LogCapture quiet;
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<int> counts(card_rows.size(), 0);
        for (std::size_t k = 0; k < 13; ++k)
            counts[static_cast<std::size_t>(carriers[(static_cast<std::size_t>(seed) * 13 + k) % carriers.size()])] += 2;
        // One of the 13 chosen goes down to a single copy: 25 cards.
        counts[static_cast<std::size_t>(carriers[(static_cast<std::size_t>(seed) * 13) % carriers.size()])] -= 1;
        const Sim_result r = Battle_sim::play(seed, seed % 12, 1 + seed % 5, counts);
        ASSERT_FALSE(r.stalled) << r.last_line();
        EXPECT_EQ(r.refused_entries, 0);
        const Sim_result again = Battle_sim::replay(r.log);
        EXPECT_EQ(again.error, "");
        EXPECT_EQ(again.last_line(), r.last_line());
    }
}

}  // namespace
}  // namespace kolvex
