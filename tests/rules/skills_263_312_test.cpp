// Skill abilities 263 to 312 through the scenario harness: one row per number (board, entry, what
// must hold afterwards) and rows for the guards and edges that matter, expected values written as
// each rule's arithmetic on the board's values. The harness's card 0 is a 1/2 costing 1, card 1 a
// 3/4 with taunt costing 3, card 2 a 2/2 doll, card 3 a spell costing 2, card 4 a 5/5 costing 5;
// avatars have 25 life, the Jewel costs 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// Cards added to the harness's own for each table row. Row 306 leans on the costs: 7 is the
// monster it expects at cost 0 and the harness's card 1 the one at cost 3, so another monster at
// either cost would leave the result to the random draw. Card 7 is also listed with skill 2, which
// lets that row show the skill being stripped.
constexpr const char* cards = R"("cards": {
    "7": ["bare", "monster", 0, [2], 2, 3, false, 0],
    "213": ["statue", "monster", 1, [], 0, 3, false, 0], "225": ["mud", "monster", 1, [], 1, 1, true, 0],
    "230": ["phoenix", "monster", 4, [], 3, 3, false, 0], "233": ["acorn", "monster", 1, [], 1, 1, false, 0],
    "252": ["imp", "monster", 1, [], 1, 1, false, 0], "255": ["coffin", "spell", 1, [], 0, 0, false, 0]})";

constexpr const char* lone = R"([{"cells": [{"card": 0}]}, {}])";
constexpr const char* lone_ogre = R"([{"cells": [{"card": 4}]}, {}])";
constexpr const char* empty_board = R"([{}, {}])";

int life(int side) { return B_d::avatar(side)->life(); }

// Paints the hand from its first card on, one colour per card. Cards beyond the list keep their
// colour and surplus colours are ignored, so the list should be as long as the hand when each
// colour matters.
void colour_hand(int side, std::initializer_list<const char*> colours) {
    auto it = colours.begin();
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side)])
        if (it != colours.end()) c->color = *it++;
}

// Each row gives a name, the two sides, the entries to run and a check, then optionally extra
// scenario JSON and a hook. The hook is for state the JSON does not set, such as hand colours or
// the list of destroyed monsters; it has to act on a board that is already loaded, since building
// the scenario comes first. An entry starts with the ability number and a side, and its inner list
// starts with the source's side and cell.
const std::vector<Skill_case>& cases() {
    static const std::vector<Skill_case> table = {
        {"n263_plus_one_plus_one", lone, "[[263, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 1);
             EXPECT_EQ(at(0, 0).health, 2 + 1);
         }},
        {"n264_last_words_arm_and_hurt_the_own_avatar", empty_board, "[[264, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario&) {
             // The same 3 shows up twice: as the avatar's attack and as the damage it takes, 25 -
             // 3 = 22. The enemy avatar is checked so that damage to the wrong side shows.
             EXPECT_EQ(B_d::avatar(0)->attack, 3);
             EXPECT_EQ(life(0), 25 - 3);
             EXPECT_EQ(life(1), 25);
         }},
        {"n265_static_both_jewels_cost_two_more_at_every_settle", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0], [-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source stands on side 0, yet both avatars must carry 327, which is how one
             // monster raises the price for both players.
             EXPECT_TRUE(B_d::avatar(0)->has_skill(327));
             EXPECT_TRUE(B_d::avatar(1)->has_skill(327));
             // Two -1 entries make the board settle twice. The price must be worked out afresh
             // from 2 each time, giving 4; adding to the previous result would give 6.
             EXPECT_EQ(B_d::gem_cost()[0], 2 + 2);
             EXPECT_EQ(B_d::gem_cost()[1], 2 + 2);
         },
         R"("skills": {"30": [265, 4]},)"},
        {"n265_two_sources_add_four", R"([{"cells": [{"card": 0, "skills": [30]}]}, {"cells": [{"card": 0, "skills": [30]}]}])",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::gem_cost()[1], 2 + 4); },
         R"("skills": {"30": [265, 4]},)"},
        {"n266_shuffles_a_weak_facing_monster_into_the_own_deck",
         R"([{"cells": [{"card": 0}], "deck": [1]}, {"cells": [null, null, {"card": 4, "attack": 4}]}])",
         "[[266, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Cells face each other mirrored: cell 0 looks at cell 2 of the other side, cell 1 at
             // cell 1. The 5/5 is lowered to attack 4 here and leaves; the next row keeps attack 5
             // and it stays, so the limit lies between the two.
             EXPECT_EQ(B_d::monster(1, 2), nullptr);
             // Sorts a copy, because the place where the card is shuffled in depends on the random
             // draw. What counts is that 4 joined the 1 already there.
             auto deck = B_d::deck()[0];
             std::sort(deck.begin(), deck.end());
             EXPECT_EQ(deck, (std::vector<int>{1, 4}));
             // The monster came from side 1 but goes into the deck of the ability's side, so its
             // former side's deck stays empty.
             EXPECT_TRUE(B_d::deck()[1].empty());
         }},
        {"n266_leaves_a_strong_facing_monster", R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}])",
         "[[266, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_NE(B_d::monster(1, 2), nullptr);
             EXPECT_TRUE(B_d::deck()[0].empty());
         }},
        {"n268_lost_life_is_lost_for_good",
         R"([{"damage": 5, "cells": [{"card": 4, "damage": 2, "status": [[0, 2, 100]]}]}, {"cells": [{"card": 0}]}])",
         "[[268, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Damage is turned into lower maximum health: 25 with 5 damage becomes 20 with 0
             // damage. Remaining life is the same as before, but there is nothing left to heal.
             EXPECT_EQ(B_d::avatar(0)->health, 25 - 5);
             EXPECT_EQ(B_d::avatar(0)->damage, 0);
             // The 5/5 has 2 health from an enchantment and 2 damage: 7 - 2 = 5, with the damage
             // cleared.
             EXPECT_EQ(at(0, 0).health, 5 + 2 - 2);
             EXPECT_EQ(at(0, 0).damage, 0);
             // The loss is taken out of the enchantment's own 2 health, which drops to 0. If the
             // entry kept its 2, the total of 5 would no longer match base plus enchantment.
             EXPECT_EQ(at(0, 0).enchant_status.at(0).health, 0);
             // An undamaged monster has nothing to lose and keeps its 2 health.
             EXPECT_EQ(at(1, 0).health, 2);
         }},
        {"n270_dearer_top_card_takes_an_extra_turn", R"([{"cells": [{"card": 0}], "deck": [4]}, {"deck": [0]}])",
         "[[270, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 4 costs 5 against 1 for the enemy's card 0, so side 0 is dearer and gains one
             // turn. The two rows after this swap the cards and then empty the enemy deck; both
             // expect 0 extra turns.
             EXPECT_EQ(B_d::add_turn()[0], 1);
             // The comparison looks at the top card without taking it, so the deck keeps its card.
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4}));
         }},
        {"n270_cheaper_top_card_takes_none", R"([{"cells": [{"card": 0}], "deck": [0]}, {"deck": [4]}])",
         "[[270, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::add_turn()[0], 0); }},
        {"n270_with_an_empty_deck_the_chain_goes_on", R"([{"cells": [{"card": 0}], "deck": [4]}, {}])",
         "[[270, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::add_turn()[0], 0); }},
        {"n271_last_words_hit_the_facing_doll", R"([{}, {"cells": [null, null, {"card": 2, "health": 5}]}])",
         "[[271, 0, false, [0, 0, null, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).damage, 3); }},
        {"n271_spares_a_facing_monster_that_is_no_doll", R"([{}, {"cells": [null, null, {"card": 4}]}])",
         "[[271, 0, false, [0, 0, null, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).damage, 0); }},
        {"n272_fills_the_enemy_cells_with_mud_dolls", R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])",
         "[[272, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Cells 0 and 2 were empty and receive card 225, while the monster in cell 1 is left
             // standing.
             EXPECT_EQ(at(1, 0).card_number, 225);
             EXPECT_EQ(at(1, 1).card_number, 4);
             EXPECT_EQ(at(1, 2).card_number, 225);
         }},
        {"n273_static_side_cell_plus_two", R"([{"cells": [{"card": 0, "skills": [30]}, {"card": 0, "skills": [30]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Both monsters carry the skill, so the row tells position apart from ownership: cell
             // 0 is a side cell and gets 1 + 2, the middle cell stays at 1.
             EXPECT_EQ(at(0, 0).attack, 1 + 2);
             EXPECT_EQ(at(0, 1).attack, 1);
         },
         R"("skills": {"30": [273, 4]},)"},
        {"n274_four_colours_blast_the_enemy_side",
         R"([{"cells": [{"card": 0}], "hand": [0, 0, 3, 4]}, {"cells": [{"card": 4, "health": 20}, {"card": 4, "skills": [23]}]}])",
         "[[274, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The target has 20 health so that it survives 10 damage and the amount can still be
             // read from it; a plain 5/5 would be dead.
             EXPECT_EQ(at(1, 0).damage, 10);
             EXPECT_EQ(at(1, 1).damage, 0);  // shrugs off combat damage
             // The blast also reaches the enemy avatar, 25 - 10 = 15, and the next check shows
             // that the own avatar is spared.
             EXPECT_EQ(life(1), 25 - 10);
             EXPECT_EQ(life(0), 25);
         },
         "", [] { colour_hand(0, {"red", "blue", "green", "yellow"}); }},
        {"n274_three_colours_and_grey_do_nothing", R"([{"cells": [{"card": 0}], "hand": [0, 0, 3, 4]}, {"cells": [{"card": 4}]}])",
         "[[274, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The hand is painted red, blue, grey and red. A full hand of four cards is therefore
             // not enough: the repeated red and the grey do not make up for the colours that are
             // absent.
             EXPECT_EQ(at(1, 0).damage, 0);
             EXPECT_EQ(life(1), 25);
         },
         "", [] { colour_hand(0, {"red", "blue", "grey", "red"}); }},
        {"n275_moves_the_only_movable_monster_to_the_only_free_cell",
         R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}])",
         "[[275, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // No choice is left open here. Card 0 in cell 0 is the source and stays, side 1 has
             // no free cell, so the 5/5 in cell 1 can go to cell 2 and nowhere else; neither a
             // question nor the scan order can influence the result.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(at(0, 2).card_number, 4);
             EXPECT_EQ(at(0, 0).card_number, 0);
         }},
        {"n276_last_words_hit_the_only_doll_after_one_draw", R"([{}, {"cells": [{"card": 2, "health": 5}, {"card": 4}]}])",
         "[[276, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario& s) {
             // The doll has its health raised to 5, so it outlives the hit and its damage can be
             // read. The 5/5 beside it is no doll and must not be a candidate.
             EXPECT_EQ(at(1, 0).damage, 1);
             EXPECT_EQ(at(1, 1).damage, 0);
             // A draw is made even with a single candidate. The count matters because each draw
             // advances the random sequence that later abilities use; the next row expects no draw
             // when there is no doll.
             EXPECT_EQ(draws(s), 1);
         }},
        {"n276_no_doll_no_draw", R"([{}, {"cells": [{"card": 4}]}])", "[[276, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(1, 0).damage, 0);
             EXPECT_EQ(draws(s), 0);
         }},
        {"n277_four_discards_then_four_more_capacity",
         R"([{"mana": 3, "cells": [{"card": 0}], "hand": [0, 1, 3, 4]}, {}])", "[[277, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // Having player 1 as the local player makes side 0 the CPU's, so the discards run
             // through without waiting for a choice. All four cards must be gone before the
             // capacity rises from 3 to 7.
             EXPECT_TRUE(B_d::hand_A[0].empty());
             EXPECT_EQ(B_d::mana_max()[0], 3 + 4);
             EXPECT_TRUE(s.card_selects.empty());  // the CPU chooses; the last card goes unasked
         },
         R"("player": 1,)"},
        {"n277_capacity_caps_at_fifteen_and_static_gives_way",
         R"([{"mana": 13, "static": 2, "cells": [{"card": 0}], "hand": [0, 0, 0, 0]}, {}])", "[[277, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // 13 + 4 = 17 is cut to 15. Capacity and static mana share that limit of 15, so the 2
             // static mana fall to 0 once capacity alone fills it.
             EXPECT_EQ(B_d::mana_max()[0], 15);
             EXPECT_EQ(B_d::static_mana()[0], 0);
         },
         R"("player": 1,)"},
        {"n277_three_cards_are_not_enough", R"([{"mana": 3, "cells": [{"card": 0}], "hand": [0, 1, 3]}, {}])",
         "[[277, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // With three cards the ability must not start at all: a hand that had shrunk would
             // mean that cards were paid for nothing.
             EXPECT_EQ(hand_cards(0).size(), 3u);
             EXPECT_EQ(B_d::mana_max()[0], 3);
         },
         R"("player": 1,)"},
        {"n279_strips_every_taunt", R"([{"cells": [{"card": 0}, {"card": 1}]}, {"cells": [{"card": 0, "granted": [[2, 100]]}]}])",
         "[[279, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The two taunts have different origins: card 1 has it printed, the enemy's card 0
             // was granted it. Both must go, on both sides of the board.
             EXPECT_FALSE(at(0, 1).has_skill(2));
             EXPECT_FALSE(at(1, 0).has_skill(2));
             // The granted entry itself has to leave the list; if it stayed, taunt could come back
             // when the skills are put together again.
             EXPECT_TRUE(at(1, 0).enchant_skill.empty());
         }},
        {"n280_static_plus_three_while_damaged", R"([{"cells": [{"card": 4, "skills": [30], "damage": 1}, {"card": 4, "skills": [30]}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Both 5/5s carry the skill and one has 1 damage. The bonus follows each monster's
             // own damage, so the wounded one reaches 8 and its healthy neighbour stays at 5.
             EXPECT_EQ(at(0, 0).attack, 5 + 3);
             EXPECT_EQ(at(0, 1).attack, 5);
         },
         R"("skills": {"30": [280, 4]},)"},
        {"n281_last_words_heal_seven", R"([{"damage": 10}, {}])", "[[281, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->damage, 10 - 7); }},
        {"n281_heals_no_more_than_the_damage", R"([{"damage": 4}, {}])", "[[281, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->damage, 0); }},
        {"n282_alone_against_three_gains_taunt_and_three",
         R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}])", "[[282, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // One monster faces three enemies and gains taunt and +3/+3. The row below puts two
             // enemies there and expects no change, which fixes the limit from both sides.
             EXPECT_TRUE(at(0, 0).has_skill(2));
             EXPECT_EQ(at(0, 0).attack, 1 + 3);
             EXPECT_EQ(at(0, 0).health, 2 + 3);
         }},
        {"n282_one_short_does_nothing", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 0}, {"card": 0}]}])",
         "[[282, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1); }},
        {"n283_static_plus_three_while_an_enemy_is_damaged",
         R"([{"cells": [{"card": 4, "skills": [30]}]}, {"cells": [null, {"card": 4, "damage": 1}]}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 5 + 3); }, R"("skills": {"30": [283, 4]},)"},
        {"n283_own_damage_does_not_count", R"([{"cells": [{"card": 4, "skills": [30]}, {"card": 4, "damage": 1}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 5); }, R"("skills": {"30": [283, 4]},)"},
        {"n284_five_others_weakened_source_plus_five",
         R"([{"cells": [{"card": 4}, {"card": 4}, {"card": 4}]}, {"cells": [{"card": 4}, {"card": 4}, {"card": 4}]}])",
         "[[284, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source gains 1/1 for each monster it weakens: two allies and three enemies make
             // five, so 5/5 becomes 10/10.
             EXPECT_EQ(at(0, 0).attack, 5 + 5);
             EXPECT_EQ(at(0, 0).health, 5 + 5);
             // Only the first pair is spelled out, because the compiler takes the list's element
             // type from it; the bare braces that follow are then converted. The loop visits the
             // five monsters other than the source.
             for (const auto& [sd, c] : {std::pair{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}) {
                 EXPECT_EQ(at(sd, c).attack, 5 - 1);
                 EXPECT_EQ(at(sd, c).health, 5 - 1);
             }
         }},
        {"n284_alone_does_nothing", lone_ogre, "[[284, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 5); }},
        {"n285_dies_and_a_phoenix_rises_where_it_left", R"([{"cells": [null, {"card": 4}]}, {}])",
         "[[285, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario&) {
             // The source stands in cell 1 and the entry's last number, 0, is the cell it left. It
             // dies in the first and the phoenix appears in the second.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(at(0, 0).card_number, 230);
         }},
        {"n285_no_phoenix_on_an_occupied_cell", R"([{"cells": [{"card": 0}, {"card": 4}]}, {}])",
         "[[285, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario&) {
             // The death does not depend on the phoenix: with cell 0 taken, the source still dies
             // and the occupant is not replaced.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(at(0, 0).card_number, 0);
         }},
        {"n286_thirteen_gains_two", R"([{"mana": 13, "cells": [{"card": 0}]}, {}])", "[[286, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 2); }},
        {"n286_fourteen_gains_one", R"([{"mana": 12, "static": 2, "cells": [{"card": 0}]}, {}])", "[[286, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 2 + 1); }},
        {"n286_fifteen_gains_nothing", R"([{"mana": 15, "cells": [{"card": 0}]}, {}])", "[[286, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 0); }},
        {"n286_counts_the_side_to_move", R"([{"mana": 15}, {"mana": 3, "cells": [{"card": 0}]}])", "[[286, 1, false, [1, 0], 0]]",
         [](Scenario&) {
             // The source belongs to side 1, which has 3 mana, but the total that counts is side
             // 0's 15, as it is side 0's turn. That leaves no room below 15, so neither side gains
             // anything.
             EXPECT_EQ(B_d::static_mana()[0], 0);
             EXPECT_EQ(B_d::static_mana()[1], 0);
         }},
        {"n287_a_random_spell_costs_two_less", R"([{"cells": [{"card": 0}], "hand": [[3, 30], [0, 31], [3, 32]]}, {}])",
         "[[287, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // One draw with a trace that begins with n=2: the two spells are the candidates and
             // the monster between them is not. Calling rfind with position 0 tests for a prefix
             // without searching the rest of the line.
             EXPECT_EQ(draws(s), 1);
             EXPECT_EQ(s.trace_of("draw").at(0).rfind("n=2 ", 0), 0u);
             int cheaper = 0;
             for (const auto& c : B_d::hand_A[0]) {
                 // Each 51 in the list makes the card one cheaper, so two of them take the spell
                 // from 2 to 0. Which of the two spells was drawn is left open; the counter
                 // afterwards makes sure that it was exactly one.
                 if (c->cost_change_default == std::vector<int>{51, 51}) {
                     ++cheaper;
                     EXPECT_EQ(c->card_number, 3);
                     EXPECT_EQ(c->cost, 2 - 2);
                 }
             }
             EXPECT_EQ(cheaper, 1);
         }},
        {"n287_without_spells_nothing", R"([{"cells": [{"card": 0}], "hand": [0]}, {}])", "[[287, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(draws(s), 0);
             EXPECT_TRUE(B_d::hand_A[0][0]->cost_change_default.empty());
         }},
        {"n288_the_entering_enemy_loses_one_attack", R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}])",
         "[[288, 0, false, [0, 0, 1, 2], 0]]",
         [](Scenario&) {
             // The last two numbers of the entry, 1 and 2, name the side and cell of the monster
             // that entered. It goes from 5 to 4 attack and its health is untouched.
             EXPECT_EQ(at(1, 2).attack, 5 - 1);
             EXPECT_EQ(at(1, 2).health, 5);
         }},
        {"n289_three_cards_lose_one", R"([{"cells": [{"card": 0}], "deck": [4, 1, 0]}, {}])", "[[289, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::deck()[0], (std::vector<int>{1, 0})); }},
        {"n289_one_card_stays", R"([{"cells": [{"card": 0}], "deck": [4]}, {}])", "[[289, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4})); }},
        {"n290_after_an_acorn_died_plus_three_plus_one", lone, "[[290, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The hook lists two records of card 233, yet the bonus is given once: 1 + 3 attack
             // and 2 + 1 health. The next row puts card 0 in the list instead and expects nothing.
             EXPECT_EQ(at(0, 0).attack, 1 + 3);
             EXPECT_EQ(at(0, 0).health, 2 + 1);
         },
         "", [] { B_d::destroyed_monster({{233, -2, 1, false}, {233, 0, 0, false}}); }},
        {"n290_without_one_nothing", lone, "[[290, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1); }, "", [] { B_d::destroyed_monster({{0, 0, 1, false}}); }},
        {"n291_blessing_arms_the_avatar", empty_board, "[[291, 0, false, [0, 3, 0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->attack, 2); }},
        {"n292_two_to_every_enemy_monster",
         R"([{"cells": [{"card": 4}]}, {"cells": [{"card": 4}, null, {"card": 4}]}])", "[[292, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(1, 0).damage, 2);
             EXPECT_EQ(at(1, 2).damage, 2);
             EXPECT_EQ(at(0, 0).damage, 0);
         }},
        {"n293_four_static_mana", R"([{"mana": 3, "cells": [{"card": 0}]}, {}])", "[[293, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 4); }},
        {"n293_static_stops_at_a_total_of_fifteen", R"([{"mana": 10, "static": 3, "cells": [{"card": 0}]}, {}])",
         "[[293, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 15 - 10); }},
        {"n294_destroys_the_other_ally_and_grows", R"([{"cells": [{"card": 4}, null, {"card": 0}]}, {}])",
         "[[294, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The victim is picked by a draw even when a single other ally exists, and the source
             // must not be among the candidates. With the ally gone the 5/5 becomes 7/7.
             EXPECT_EQ(B_d::monster(0, 2), nullptr);
             EXPECT_EQ(at(0, 0).attack, 5 + 2);
             EXPECT_EQ(at(0, 0).health, 5 + 2);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n294_alone_it_does_nothing", lone_ogre, "[[294, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 5); }},
        {"n295_spends_the_soul_two_each", R"([{"soul": 2, "cells": [{"card": 0}]}, {}])", "[[295, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Two soul at +2/+2 each turn the 1/2 into a 5/6, and the store must then be empty.
             EXPECT_EQ(at(0, 0).attack, 1 + 2 * 2);
             EXPECT_EQ(at(0, 0).health, 2 + 2 * 2);
             EXPECT_EQ(B_d::soul_now()[0], 0);
         }},
        {"n296_both_hits_on_the_only_sturdy_neighbour", R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])",
         "[[296, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // Cell 1 of the other side lies diagonally across from cell 0, whose direct opposite
             // is cell 2, so diagonals count as neighbours. Two hits of 1 land on the same
             // monster, each after its own draw.
             EXPECT_EQ(at(1, 1).damage, 2);
             EXPECT_EQ(draws(s), 2);
             // The counter must be back at 0 when the hits are over; a leftover would carry into
             // the next ability.
             EXPECT_EQ(B_d::damage_time(), 0);
         }},
        {"n296_second_hit_finds_the_neighbour_dead_and_settles",
         R"([{"cells": [{"card": 0}]}, {"cells": [null, {"card": 0, "damage": 1}]}])", "[[296, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The neighbour has 2 health and 1 damage, so the first hit kills it. The second hit
             // finds no candidate and makes no draw, but the damage counter must still return to
             // 0.
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_EQ(draws(s), 1);
             EXPECT_EQ(B_d::damage_time(), 0);
         }},
        {"n297_last_words_buff_the_only_ally", R"([{"cells": [null, null, {"card": 0}]}, {}])",
         "[[297, 0, false, [0, 0, null, 4], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(at(0, 2).attack, 1 + 2);
             EXPECT_EQ(at(0, 2).health, 2 + 2);
             EXPECT_EQ(draws(s), 1);
         }},
        {"n298_the_only_card_goes_unasked", R"([{"cells": [{"card": 0}], "hand": [4]}, {}])", "[[298, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             EXPECT_TRUE(B_d::hand_A[0].empty());
             EXPECT_TRUE(s.card_selects.empty());
         }},
        {"n299_both_sides_draw_two", R"([{"cells": [{"card": 0}], "deck": [4, 1, 0]}, {"deck": [3, 2]}])",
         "[[299, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The front of the list is the top of the deck: 4 and 1 are drawn and the 0 stays
             // behind. Side 1 has exactly two cards and draws both.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4, 1}));
             EXPECT_EQ(hand_cards(1), (std::vector<int>{3, 2}));
         }},
        {"n300_returns_the_other_ally", R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 1}]}])",
         "[[300, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source itself stays out of the choice, leaving the 5/5 as the one ally to
             // return. The enemy's monster must remain on the board.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_NE(B_d::monster(1, 0), nullptr);
         }},
        {"n301_arms_the_avatar", lone, "[[301, 0, false, [0, 0, 0, 3, 315], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->attack, 2); }},
        {"n302_the_deck_becomes_the_enemy_deck", R"([{"cells": [{"card": 0}], "deck": [1]}, {"deck": [4, 4, 0]}])",
         "[[302, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The former card 1 is gone and the cards are those of the enemy deck. The copy is
             // sorted since the check is about which cards are there, not their order.
             auto mine = B_d::deck()[0];
             std::sort(mine.begin(), mine.end());
             EXPECT_EQ(mine, (std::vector<int>{0, 4, 4}));
             // The enemy deck is copied rather than taken, so it keeps both its cards and their
             // order.
             EXPECT_EQ(B_d::deck()[1], (std::vector<int>{4, 4, 0}));
         }},
        {"n302_an_empty_enemy_deck_leaves_none", R"([{"cells": [{"card": 0}], "deck": [1, 4]}, {}])",
         "[[302, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(B_d::deck()[0].empty()); }},
        {"n303_three_imps", empty_board, "[[303, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{252, 252, 252})); }},
        {"n304_goes_into_the_enemy_deck", R"([{"cells": [null, {"card": 4}]}, {"deck": [0]}])", "[[304, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The source leaves the board and joins the other side's deck, next to the 0 that was
             // there.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             auto deck = B_d::deck()[1];
             std::sort(deck.begin(), deck.end());
             EXPECT_EQ(deck, (std::vector<int>{0, 4}));
         }},
        {"n305_attack_becomes_the_remaining_life",
         R"([{"cells": [{"card": 0}, {"card": 4, "damage": 2, "status": [[3, 1, 100]]}]}, {}])", "[[305, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The enchantment lifts health to 5 + 1 = 6, and 2 damage leaves 4, which becomes the
             // attack. The maximum of 6 and the damage are kept apart; using health alone would
             // give 6.
             EXPECT_EQ(at(0, 1).attack, 5 + 1 - 2);
             EXPECT_EQ(at(0, 1).health, 5 + 1);
         }},
        {"n306_no_mana_becomes_a_bare_cost_zero_monster", R"([{"mana": 0, "cells": [{"card": 4}]}, {}])",
         "[[306, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // With 0 mana the change still happens, into the monster costing 0. Card 7 is listed
             // with skill 2, so an empty skill list shows that the new monster arrives without its
             // printed skills.
             EXPECT_EQ(at(0, 0).card_number, 7);
             EXPECT_TRUE(at(0, 0).skill.empty());
             EXPECT_EQ(draws(s), 1);
         }},
        {"n306_spends_all_mana_for_a_monster_of_that_cost", R"([{"mana": 2, "static": 1, "cells": [{"card": 4}]}, {}])",
         "[[306, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // 2 mana and 1 static mana make 3, so static mana counts towards the cost looked for
             // and is spent with the rest.
             EXPECT_EQ(at(0, 0).card_number, 1);  // the only cost-3 monster
             EXPECT_FALSE(at(0, 0).has_skill(2));
             EXPECT_EQ(B_d::check_mana(0), 0);
         }},
        {"n307_coffin_three_dearer_for_the_enemy", empty_board, "[[307, 0, false, [0, 0, null, 0], 0]]",
         [](Scenario&) {
             // Stops the check here if the hand differs, since the lines below index its first
             // card.
             ASSERT_EQ(hand_cards(1), (std::vector<int>{255}));
             // Each 50 makes the card one dearer, the counterpart of the 51 entries in 287: three
             // of them lift the cost from 1 to 4.
             EXPECT_EQ(B_d::hand_A[1][0]->cost_change_default, (std::vector<int>{50, 50, 50}));
             EXPECT_EQ(B_d::hand_A[1][0]->cost, 1 + 3);
         }},
        {"n308_copies_cost_two_more_per_other_copy", R"([{"cells": [{"card": 0}], "hand": [0, 3, 0]}, {"hand": [4, 4, 4]}])",
         "[[308, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Each of the two copies of card 0 has one other copy, so 1 + 2 = 3, while the single
             // card 3 stays at 2. On side 1 each of three copies has two others, so 5 + 2 * 2 = 9.
             for (const auto& c : B_d::hand_A[0]) EXPECT_EQ(c->cost, c->card_number == 0 ? 1 + 2 : 2) << c->card_number;
             for (const auto& c : B_d::hand_A[1]) EXPECT_EQ(c->cost, 5 + 4);
         }},
        {"n309_sorts_the_deck_by_cost", R"([{"cells": [{"card": 0}], "deck": [4, 0, 1, 3, 2]}, {}])",
         "[[309, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0, 3, 2, 1, 4})); }},
        {"n311_destroys_every_statue", R"([{"cells": [{"card": 213}, {"card": 0}]}, {"cells": [null, {"card": 213}]}])",
         "[[311, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // Statues fall on both sides, and the source, card 0, survives its own ability.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_NE(B_d::monster(0, 1), nullptr);
         }},
        {"n312_every_hand_card_one_cheaper", R"([{"cells": [{"card": 0}], "hand": [4, 3]}, {"hand": [4]}])",
         "[[312, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 4 goes from 5 to 4 and card 3 from 2 to 1. The enemy holds the same card 4,
             // and its cost of 5 shows that the discount stops at the own hand.
             for (const auto& c : B_d::hand_A[0]) EXPECT_EQ(c->cost, (c->card_number == 4 ? 5 : 2) - 1);
             EXPECT_EQ(B_d::hand_A[1][0]->cost, 5);
         }},
    };
    return table;
}

class Skills_263_312 : public ::testing::TestWithParam<Skill_case> {};

TEST_P(Skills_263_312, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    // Every row gets a fresh scenario, so nothing a previous row left on the board can influence
    // it. It must exist before run_row, as the row's hook and entries work on the loaded board.
    Scenario s(test::skill_board(cards, c.sides, c.extra));
    test::run_row(s, c);
}

// GoogleTest needs the names returned by row_name to be unique and made of letters, digits and
// underscores, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Table, Skills_263_312, ::testing::ValuesIn(cases()), test::row_name);

TEST(Skills_263_312_family, SourceChanges) {
    // Each line holds an ability number, the attack it adds to its source and the health it adds.
    // Plain source changes can be tested by adding a line here instead of a table row.
    const int family[][3] = {{269, 2, 0}, {310, 3, 0}};
    for (const auto& f : family) {
        SCOPED_TRACE(f[0]);
        // Built anew for each number; on a shared board the gains would pile up and the second
        // number would start from 7 attack.
        Scenario s(test::ogre_source);
        ASSERT_TRUE(s.run_entries(test::entry(f[0], 0, Value::array({0, 0}))));
        EXPECT_EQ(at(0, 0).attack, 5 + f[1]);
        EXPECT_EQ(at(0, 0).health, 5 + f[2]);
    }
}

// The list names exactly the numbers the group claims: every listed one answers a dry run of its
// opening, the two without a case fall through to the dispatcher.
TEST(Skills_263_312_family, NumbersListIsTruthful) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {}]})");
    const std::vector<int>& listed = skills_263_312_numbers();
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (int n = 263; n <= 312; ++n) {
        // Asks the group's own function directly, so that a number handled elsewhere does not
        // count as claimed here.
        const bool claimed = test::claims_in_dry_run(skills_263_312_case, s.ability(), n, Value::parse("[0, 0, null, 0]"));
        const bool in_list = std::find(listed.begin(), listed.end(), n) != listed.end();
        // Works in both directions: it catches a listed number without a case as well as a case
        // that was not added to the list.
        EXPECT_EQ(claimed, in_list) << n;
        // Pins the list itself, because list and cases could agree and both be wrong. Of the 50
        // numbers, 48 must be listed.
        EXPECT_EQ(in_list, n != 267 && n != 278) << n;
    }
    Ability_step outside;
    outside.num = 313;
    EXPECT_FALSE(skills_263_312_case(s.ability(), outside));
}

// Guards that fail answer a dry run with false and leave the board alone; openings that act
// answer true. 276 draws in its dry run as its real run does.
TEST(Skills_263_312_family, DryRuns) {
    // A bare board on purpose: no hand, deck or soul, no damage, and a doll facing cell 2 of side
    // 0. Most guards below fail because what they need is absent.
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 2}]}]})");
    const std::string before = Scenario::digest();
    // 266 and 271 look at an empty facing cell, 281 finds no damage to heal and 282 too few
    // enemies. The others lack hand cards, a deck, soul, a dead acorn or a statue.
    for (const char* e : {"[266, 0, false, [0, 0], 0]", "[271, 0, false, [0, 1, null, 0], 0]",
                          "[277, 0, false, [0, 0], 0]", "[281, 0, false, [0, 0, null, 0], 0]",
                          "[282, 0, false, [0, 0], 0]", "[289, 0, false, [0, 0], 0]",
                          "[290, 0, false, [0, 0], 0]", "[295, 0, false, [0, 0], 0]", "[298, 0, false, [0, 0], 0]",
                          "[309, 0, false, [0, 0], 0]", "[311, 0, false, [0, 0], 0]", "[312, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(s.ability().dry_run(Value::parse(e))) << e;
    // 271 is asked again from cell 2, which faces the doll in cell 0, and now answers true. 299
    // answers true although both decks are empty, so its opening does not depend on there being
    // cards to draw.
    for (const char* e : {"[268, 0, false, [0, 0], 0]", "[271, 0, false, [0, 2, null, 0], 0]",
                          "[284, 0, false, [0, 0], 0]",
                          "[293, 0, false, [0, 0], 0]", "[296, 0, false, [0, 1], 0]", "[299, 0, false, [0, 0], 0]"})
        EXPECT_TRUE(s.ability().dry_run(Value::parse(e))) << e;
    EXPECT_EQ(Scenario::digest(), before);
    // Has to come before the 276 call below, which does draw. It also shows that 296 answers its
    // dry run without picking a neighbour.
    EXPECT_EQ(draws(s), 0);
    // The source is placed on side 1, the doll's own side, so 276 accepts a doll of either side as
    // its target.
    EXPECT_TRUE(s.ability().dry_run(Value::parse("[276, 0, false, [1, 1, null, 0], 0]")));
    EXPECT_EQ(draws(s), 1);
    // The draw advanced the random sequence, yet the digest is the same: it describes the board
    // and not the number of draws.
    EXPECT_EQ(Scenario::digest(), before);
}

// 296 hits a random living neighbour each time: over seeds both hits always land on the two
// neighbours, two draws over two candidates, and nothing dies before the second hit.
TEST(Skills_263_312_family, DoubleHitAroundDrawsAmongTheLivingNeighbours) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Scenario s(R"({"seed": )" + std::to_string(seed) +
                   R"(, "sides": [{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [null, null, {"card": 4}]}]})");
        // Stops this seed at once if the run fails, since the trace would then say nothing useful.
        ASSERT_TRUE(s.run_entries(Value::parse("[[296, 0, false, [0, 0], 0]]")));
        const auto d = s.trace_of("draw");
        ASSERT_EQ(d.size(), 2u);
        // Both draws must see two candidates. The 5/5s survive a hit of 1, so the second draw
        // chooses from as many neighbours as the first.
        for (const auto& line : d) EXPECT_EQ(line.rfind("n=2 ", 0), 0u) << line;
        // The seed decides whether the hits split 2 and 0, 1 and 1 or 0 and 2, so the sum is
        // checked and not the single values.
        EXPECT_EQ(at(0, 1).damage + at(1, 2).damage, 2);
    }
}

// 275 with two units able to move asks the local player through the one-step target pattern, and
// on the CPU's side takes the first candidate in scan order without asking.
TEST(Skills_263_312_family, MoveAsksOnlyTheLocalPlayer) {
    // The opening brace is left out so that each block can put its own start in front, with or
    // without the player setting. The two movable monsters are the 5/5 in cell 2 of side 0 and
    // card 1 on side 1.
    constexpr const char* board = R"("sides": [{"cells": [{"card": 0}, null, {"card": 4}]}, {"cells": [null, {"card": 1}]}]})";
    {
        Scenario s(std::string("{") + board);
        ASSERT_TRUE(s.run_entries(Value::parse("[[275, 0, false, [0, 0], 0]]")));
        EXPECT_EQ(s.effect_selects.size(), 1u);
    }
    {
        Scenario s(std::string(R"({"player": 1, )") + board);
        ASSERT_TRUE(s.run_entries(Value::parse("[[275, 0, false, [0, 0], 0]]")));
        EXPECT_TRUE(s.effect_selects.empty());
        // The scan starts with side 0, so its cell 2 is found before cell 1 of side 1. Changing
        // the scan order would change what the CPU does.
        EXPECT_EQ(B_d::monster(0, 2), nullptr);  // side 0's own cell 2 comes first in scan order
        EXPECT_EQ(at(0, 1).card_number, 4);
        // An empty stock shows that the chain ran to its end and is not waiting for an answer.
        EXPECT_TRUE(B_d::stock().empty());
    }
}

// 277's counter lives in the scratch list; an ability run among the discards that overwrites it
// ends the discarding instead of crashing or stalling the chain.
TEST(Skills_263_312_family, OverwrittenDiscardCounterEndsTheAbility) {
    Scenario s(R"({"player": 1, "sides": [{"mana": 3, "cells": [{"card": 0}], "hand": [0, 1, 3, 4]}, {}]})");
    // Replaces ability 7 with one that overwrites the scratch list. It still has to call
    // next_play, or the chain would stop inside the replacement and the test would not reach 277's
    // own handling.
    s.stand_in(7, [](Ability& a, Ability_step&) {
        a.effect_array = Value::parse("[[0, 1]]");  // another user of the scratch list
        a.next_play();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse("[[277, 0, false, [0, 0], 0]]")));
    // The capacity stays at 3 and does not become 7: the reward depends on the counter reaching
    // its end, and a counter that was overwritten does not count as finished.
    EXPECT_EQ(B_d::mana_max()[0], 3);
    EXPECT_TRUE(B_d::stock().empty());
}

}  // namespace
}  // namespace kolvex
