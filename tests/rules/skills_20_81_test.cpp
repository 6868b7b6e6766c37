// Skill abilities 20 to 81 through the scenario harness: one row per number (board, entry, what
// must hold afterwards), expected values written as each rule's arithmetic on the board's values.
// The harness's card 0 is a 1/2, card 1 a 3/4 with taunt, card 4 a 5/5; avatars have 25 life.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/S_d.h"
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

// One 1/2 in cell 0 of side 0 and nothing on side 1. Used where the rule needs just a source or
// the avatars, and for guards that must fail because nothing faces the source, the hand is empty
// or there is nobody to hit.
constexpr const char* lone = R"({"sides": [{"cells": [{"card": 0}]}, {}]})";
// The ogre stands in cell 2, not cell 0, because the sides mirror each other: cell 0 of one side
// faces cell 2 of the other. Moving it to cell 0 would leave the source with nothing facing it,
// and the rows for 27 and 52 would fail.
constexpr const char* facing = R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}]})";
// Both avatars camouflaged: the ogre on side 1 is the only target of every type.
constexpr const char* one_enemy =
    R"({"sides": [{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [null, {"card": 4}]}]})";
// A bare "cards" member without outer braces, so it has to go through with_cards to become valid
// JSON. The fifth and sixth fields are attack and health: card 7 is a 2/5, unequal so that the
// swap of 76 shows. Cards 102 to 106 and 231 are the forms 47 can turn into.
constexpr const char* extra_cards = R"("cards": {"7": ["tall", "monster", 2, [], 2, 5, false, 0],
    "28": ["c28", "monster", 1, [], 1, 1, false, 0], "31": ["c31", "monster", 1, [], 1, 1, false, 0],
    "110": ["c110", "spell", 1, [], 0, 0, false, 0], "121": ["c121", "spell", 1, [], 0, 0, false, 0],
    "257": ["c257", "monster", 1, [], 1, 1, false, 0], "267": ["c267", "monster", 1, [], 1, 1, false, 0],
    "268": ["c268", "spell", 1, [], 0, 0, false, 0], "102": ["f102", "monster", 1, [], 1, 1, false, 0],
    "103": ["f103", "monster", 1, [], 1, 1, false, 0], "104": ["f104", "monster", 1, [], 1, 1, false, 0],
    "105": ["f105", "monster", 1, [], 1, 1, false, 0], "106": ["f106", "monster", 1, [], 1, 1, false, 0],
    "231": ["f231", "monster", 1, [], 1, 1, false, 0]})";

// Expects a bare "sides" member, again without outer braces, and returns one object holding both
// members. The first literal is wrapped in std::string because two C string pointers cannot be
// added.
std::string with_cards(const char* sides) { return std::string("{") + extra_cards + ", " + sides + "}"; }

// An entry starts with the ability number and the acting side, and its inner array starts with the
// source's side and cell. Rows for static abilities work differently: they define skill 30 as
// [number, 4], put it on a card and run entry -1, so the effect comes from the card's skill and
// not from the entry. A row with a null board gets one from board_of by the first three characters
// of its name, so a renamed row must keep that prefix.
const std::vector<Skill_case>& cases() {
    static const std::vector<Skill_case> table = {
        {"n20_one_damage_to_the_only_target", one_enemy, "[[20, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 1).damage, 1); }},
        {"n22_source_back_to_hand_6_cheaper", lone, "[[22, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The unit must leave its cell as well as appear in the hand; a copy in the hand
             // alone would fail here. The hand check is an ASSERT because the next check indexes
             // its first card.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             ASSERT_EQ(hand_cards(0), (std::vector<int>{0}));
             // The reduction is stored as six separate entries of 51, not as one number. Counting
             // them leaves room for other cost changes in the same list.
             EXPECT_EQ(std::count(B_d::hand_A[0][0]->cost_change_default.begin(),
                                  B_d::hand_A[0][0]->cost_change_default.end(), 51),
                       6);
         }},
        {"n23_default_line_strikes_cell_and_its_facing_cell",
         R"({"ai": false, "sides": [{"cells": [{"card": 4}]}, {"cells": [{"card": 0}, null, {"card": 4}]}]})",
         "[[23, 1, false, [1, 0], 0]]",
         [](Scenario&) {
             // The entry comes from side 1, yet the line runs through cell 0 of side 0 and the
             // cell facing it, cell 2 of side 1. So the strike hits a unit on the acting side too.
             // Both are 5/5 and survive the 2 damage, which lets it be read from them.
             EXPECT_EQ(at(0, 0).damage, 2);
             EXPECT_EQ(at(1, 2).damage, 2);
             // The source shares the index 0 with the struck cell but does not face it, so it
             // stays unhurt. This would fail if lanes paired equal indexes.
             EXPECT_EQ(at(1, 0).damage, 0);
         }},
        {"n24_last_word_draws", R"({"sides": [{"deck": [4, 1]}, {}]})", "[[24, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Draws come from the front of the deck list: [4, 1] gives card 4 and leaves card 1.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{1}));
         }},
        {"n25_plus_one_health", one_enemy, "[[25, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 1).health, 5 + 1); }},
        {"n27_facing_unit_gives_plus_one_attack", facing, "[[27, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 1); }},
        {"n27_nothing_facing_does_nothing", lone, "[[27, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1); }},
        {"n29_static_facing_loses_two",
         R"({"skills": {"30": [29, 4]}, "sides": [{"cells": [{"card": 0, "skills": [30]}]}, {"cells": [null, null, {"card": 4}]}]})",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).attack, 5 - 2); }},
        {"n30_hits_itself", R"({"sides": [{"cells": [{"card": 4}]}, {}]})", "[[30, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).damage, 1); }},
        {"n32_four_damage_kills_even_with_life_left",
         R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 4, "damage": 4}, {"card": 4, "damage": 3}]}]})",
         "[[32, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The rule looks at damage taken, not life left. Both targets are 5/5: the one with 4
             // damage still has 1 life and is removed, while the one with 3 stays and takes no
             // further damage.
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
             EXPECT_EQ(at(1, 1).damage, 3);
         }},
        {"n33_named_cell_plus_one_health", R"({"sides": [{"cells": [{"card": 0}, {"card": 1}]}, {}]})",
         "[[33, 0, false, [0, 0, 0, 1], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 1).health, 4 + 1); }},
        {"n34_searches_same_cost_and_shuffles_the_card_back", R"({"sides": [{"cells": [{"card": 0}], "hand": [[1, 30]], "deck": [4, 1, 0]}, {}]})",
         "[[34, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 1 returns from the hand to the deck and the card 1 found there takes its
             // place, so hand and deck hold the same numbers as before.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{1}));
             auto deck = B_d::deck()[0];
             // The shuffle decides the order, so the contents are compared sorted. The deck is a
             // local copy, and sorting it does not touch the board.
             std::sort(deck.begin(), deck.end());
             EXPECT_EQ(deck, (std::vector<int>{0, 1, 4}));
         }},
        {"n35_one_card_is_discarded", R"({"sides": [{"cells": [{"card": 0}], "hand": [1]}, {}]})",
         "[[35, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(B_d::hand_A[0].empty()); }},
        {"n35_empty_hand_does_nothing", lone, "[[35, 0, false, [0, 0], 0]]",
         [](Scenario& s) { EXPECT_EQ(draws(s), 0); }},
        {"n36_hand_trigger_hits_own_avatar", R"({"sides": [{"hand": [[1, 30]]}, {}]})",
         "[[36, 0, false, [0, 30, null, null], 0, null, null, null, 30]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 1); }},
        {"n37_two_damage_to_itself", R"({"sides": [{"cells": [{"card": 4}]}, {}]})", "[[37, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).damage, 2); }},
        {"n38_one_draw_per_other_monster_before_damage",
         R"({"seed": 7, "sides": [{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 4}]}]})",
         "[[38, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // Two other monsters mean exactly two draws. The size is asserted before indexing,
             // and reading the last character as a digit works because a draw with n=2 gives 0 or
             // 1, so the damage is 1 or 2.
             const auto d = s.trace_of("draw");
             ASSERT_EQ(d.size(), 2u);
             // "n=2 -> r": the damage is 1 + r, in board order.
             EXPECT_EQ(at(0, 1).damage, 1 + (d[0].back() - '0'));
             EXPECT_EQ(at(1, 0).damage, 1 + (d[1].back() - '0'));
             // The source is skipped, and it must not use up a draw either, or the draws would no
             // longer line up with their targets.
             EXPECT_EQ(at(0, 0).damage, 0);
         }},
        {"n39_four_to_both_avatars", lone, "[[39, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::avatar(0)->life(), 25 - 4);
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 4);
         }},
        {"n40_draws_one", R"({"sides": [{"cells": [{"card": 0}], "deck": [4]}, {}]})", "[[40, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{4})); }},
        {"n41_summons_267_on_the_named_empty_cell", nullptr, "[[41, 0, false, [0, 0, 1, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 1).card_number, 267); }},
        {"n42_centre_gets_taunt_and_health", R"({"sides": [{"cells": [null, {"card": 0}]}, {}]})",
         "[[42, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The effect depends on the source's cell. In cell 1 it gains skill 2, the taunt, and
             // 1 health, with attack unchanged.
             EXPECT_TRUE(at(0, 1).has_skill(2));
             EXPECT_EQ(at(0, 1).health, 2 + 1);
             EXPECT_EQ(at(0, 1).attack, 1);
         }},
        {"n42_side_cell_gets_attack", lone, "[[42, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // In a side cell the other branch applies: 3 attack and no taunt.
             EXPECT_FALSE(at(0, 0).has_skill(2));
             EXPECT_EQ(at(0, 0).attack, 1 + 3);
         }},
        {"n43_centre_hits_its_own_side_cells",
         R"({"sides": [{"cells": [{"card": 4}, {"card": 0}, {"card": 4}]}, {"cells": [{"card": 4}]}]})",
         "[[43, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The targets are the cells beside the source on its own side. The ogre in cell 0 of
             // side 1 is there to show that the enemy row is left alone. With 5 health the targets
             // survive the 4 damage and can still be read.
             EXPECT_EQ(at(0, 0).damage, 4);
             EXPECT_EQ(at(0, 2).damage, 4);
             EXPECT_EQ(at(0, 1).damage, 0);
             EXPECT_EQ(at(1, 0).damage, 0);
         }},
        {"n43_nothing_to_hit_does_nothing", lone, "[[43, 0, false, [0, 0], 0]]",
         [](Scenario& s) { EXPECT_TRUE(s.ability().damage_array.empty()); }},
        {"n44_whole_own_side_source_included", R"({"sides": [{"cells": [{"card": 4}, null, {"card": 4}]}, {}]})",
         "[[44, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source is the unit in cell 0, so its damage shows that it is not exempt from
             // its own effect.
             EXPECT_EQ(at(0, 0).damage, 1);
             EXPECT_EQ(at(0, 2).damage, 1);
         }},
        {"n45_static_extra_draw_skill",
         R"({"skills": {"30": [45, 4]}, "sides": [{"cells": [{"card": 0, "skills": [30]}]}, {}]})",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(B_d::avatar(0)->has_skill(92)); }},
        {"n46_static_plus_two_off_turn",
         R"({"turn": 1, "skills": {"30": [46, 4]}, "sides": [{"cells": [{"card": 0, "skills": [30]}]}, {}]})",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 2); }},
        {"n47_dash_spends_a_soul_and_turns_into_a_drawn_card", nullptr, "[[47, 0, false, [0, 1, null, 0], 0]]",
         [](Scenario& s) {
             // The order matters: the drawn number is the index into this list, so 0 gives 102 and
             // 5 gives 231. With six forms the draw is one digit, which is why its last character
             // is enough.
             const std::vector<int> forms{102, 103, 104, 105, 106, 231};
             ASSERT_EQ(s.trace_of("draw").size(), 1u);
             const int r = s.trace_of("draw")[0].back() - '0';
             EXPECT_EQ(at(0, 1).card_number, forms[static_cast<std::size_t>(r)]);
             // The board for this row starts with one soul, so paying for the dash leaves 0.
             EXPECT_EQ(B_d::soul_now()[0], 1 - 1);
         }},
        {"n48_heals_up_to_twelve", R"({"sides": [{"damage": 22, "cells": [{"card": 0}]}, {}]})",
         "[[48, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 12); }},
        {"n48_twelve_or_more_does_nothing", R"({"sides": [{"damage": 13, "cells": [{"card": 0}]}, {}]})",
         "[[48, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->life(), 25 - 13); }},
        {"n49_takes_every_skill_of_the_target", R"({"sides": [{"cells": [{"card": 0}, {"card": 1}]}, {}]})",
         "[[49, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The skills move rather than being copied: the taunt of card 1 ends up on the source
             // and the target is left with an empty list.
             EXPECT_EQ(at(0, 0).skill, (std::vector<int>{2}));
             EXPECT_TRUE(at(0, 1).skill.empty());
         }},
        {"n50_haste_for_the_named_cell", lone, "[[50, 0, false, [0, 0, 0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(at(0, 0).has_skill(1)); }},
        {"n51_adds_card_268", nullptr, "[[51, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{268})); }},
        {"n52_copies_the_facing_unit", facing, "[[52, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source becomes the facing card, so its number changes to 4 and its attack to 5.
             EXPECT_EQ(at(0, 0).card_number, 4);
             EXPECT_EQ(at(0, 0).attack, 5);
         }},
        {"n53_enemy_avatar_plus_three_attack", lone, "[[53, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(1)->attack, 3); }},
        {"n60_may_attack_again", lone, "[[60, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack_count, 0); }},
        {"n61_card_110_to_the_uncamouflaged_avatar_side", R"({"sides": [{"skills": [6], "cells": [{"card": 0}]}, {}]})",
         "[[61, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(hand_cards(1), (std::vector<int>{110})); }},
        {"n63_fills_every_empty_cell", nullptr, "[[63, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // Cells 0 and 2 were empty and get card 257. The source in the centre must not be
             // overwritten.
             EXPECT_EQ(at(0, 0).card_number, 257);
             EXPECT_EQ(at(0, 1).card_number, 0);
             EXPECT_EQ(at(0, 2).card_number, 257);
         }},
        {"n64_hurt_enemies_take_one_more",
         R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 4, "damage": 1}, {"card": 4}]}]})",
         "[[64, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Existing damage is the condition: the ogre with 1 damage goes to 2, the unhurt one
             // beside it stays at 0.
             EXPECT_EQ(at(1, 0).damage, 1 + 1);
             EXPECT_EQ(at(1, 1).damage, 0);
         }},
        {"n65_spends_a_soul_for_card_28", nullptr, "[[65, 0, false, [0, 2], 0]]",
         [](Scenario&) {
             // The board has a soul but no monster, so the unit in cell 2 can come only from the
             // summon on the cell named in the entry.
             EXPECT_EQ(at(0, 2).card_number, 28);
             EXPECT_EQ(B_d::soul_now()[0], 1 - 1);
         }},
        {"n66_fills_with_card_31", nullptr, "[[66, 0, false, [0, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 2).card_number, 31); }},
        {"n67_static_others_plus_two",
         R"({"skills": {"30": [67, 4]}, "sides": [{"cells": [{"card": 0, "skills": [30]}, {"card": 4}]}, {}]})",
         "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The bonus goes to the other unit on the side, 5 + 2 = 7, and the unit that carries
             // the skill keeps its attack of 1.
             EXPECT_EQ(at(0, 1).attack, 5 + 2);
             EXPECT_EQ(at(0, 0).attack, 1);
         }},
        {"n68_heals_six", R"({"sides": [{"damage": 10, "cells": [{"card": 0}]}, {}]})", "[[68, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->damage, 10 - 6); }},
        {"n69_own_avatar_plus_three", lone, "[[69, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->attack, 3); }},
        {"n74_discards_the_only_card_then_hits_the_only_monster",
         R"({"sides": [{"cells": [{"card": 0}], "hand": [1]}, {"cells": [null, {"card": 4}]}]})",
         "[[74, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // One card to discard and one enemy monster to hit leave no choice to chance, so the
             // outcome does not depend on the seed.
             EXPECT_TRUE(B_d::hand_A[0].empty());
             EXPECT_EQ(at(1, 1).damage, 3);
         }},
        {"n75_static_centre_plus_two",
         R"({"skills": {"30": [75, 4]}, "sides": [{"cells": [null, {"card": 0, "skills": [30]}]}, {}]})",
         "[[-1, 0, false, [0, 1], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 1).attack, 1 + 2); }},
        {"n76_swaps_life_left_and_attack", nullptr, "[[76, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 7 is a 2/5 with 1 damage. Its remaining life, 5 - 1 = 4, becomes the attack
             // and its attack of 2 becomes the health. The damage is cleared because it is already
             // counted in the 4; keeping it would leave the unit with 1 life instead of 2.
             EXPECT_EQ(at(1, 0).attack, 5 - 1);
             EXPECT_EQ(at(1, 0).health, 2);
             EXPECT_EQ(at(1, 0).damage, 0);
         }},
        {"n77_palsy", one_enemy, "[[77, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 1).has_skill(5)); }},
        {"n78_hits_then_pushes_to_the_free_centre", R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 4}]}]})",
         "[[78, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The unit moves from cell 0 to the centre and carries its 1 damage along. The last
             // check makes sure no targeting is left pending after the move.
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
             EXPECT_EQ(at(1, 1).damage, 1);
             EXPECT_EQ(B_d::now_targeting(), -1);
         }},
        {"n78_a_target_killed_by_the_hit_is_not_moved",
         R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 0, "damage": 1}]}]})", "[[78, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // A 1/2 with 1 damage dies from the hit. All three cells are checked so that a push
             // of the dead unit into another cell would be noticed.
             for (int c = 0; c <= 2; ++c) EXPECT_EQ(B_d::monster(1, c), nullptr) << c;
         }},
        {"n78_side_cell_target_with_the_centre_taken_stays",
         R"({"sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 4}, {"card": 4, "skills": [6]}]}]})",
         "[[78, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The centre unit has skill 6, the camouflage, so the unit in cell 0 is the target
             // without a choice. The centre is taken, so it stays where it is and is not sent on
             // to cell 2.
             EXPECT_EQ(at(1, 0).damage, 1);
             EXPECT_EQ(at(1, 1).damage, 0);
             EXPECT_EQ(B_d::monster(1, 2), nullptr);
         }},
        {"n79_draw_then_discard_the_only_card", R"({"sides": [{"cells": [{"card": 0}], "deck": [4, 1]}, {}]})",
         "[[79, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The hand is empty at first, so the card discarded must be the one just drawn, card
             // 4. The deck loses that single card.
             EXPECT_TRUE(B_d::hand_A[0].empty());
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{1}));
         }},
        {"n80_card_121_shuffled_into_the_deck", nullptr, "[[80, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             auto deck = B_d::deck()[0];
             std::sort(deck.begin(), deck.end());
             EXPECT_EQ(deck, (std::vector<int>{1, 4, 121}));
             EXPECT_EQ(draws(s), 3);  // the shuffle draws once per card
         }},
        {"n81_both_avatars_raise_costs", lone, "[[81, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The effect is symmetric: skill 106 lands on the avatar of the acting side as well
             // as on the opponent's.
             EXPECT_TRUE(B_d::avatar(0)->has_skill(106));
             EXPECT_TRUE(B_d::avatar(1)->has_skill(106));
         }},
    };
    return table;
}

// Boards that name the extra cards.
std::string board_of(const Skill_case& c) {
    // A board written in the row wins. The name prefixes below are tried only for rows whose board
    // is null.
    if (c.sides) return c.sides;
    const std::string name = c.name;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    if (name.rfind("n76", 0) == 0)
        return with_cards(R"("sides": [{"cells": [{"card": 0}]}, {"cells": [{"card": 7, "damage": 1}]}])");
    // Two cards in the deck, so adding card 121 makes the three that the row expects to be
    // shuffled.
    if (name.rfind("n80", 0) == 0) return with_cards(R"("sides": [{"deck": [4, 1]}, {}])");
    if (name.rfind("n47", 0) == 0) return with_cards(R"("sides": [{"soul": 1, "cells": [null, {"card": 0}]}, {}])");
    if (name.rfind("n65", 0) == 0) return with_cards(R"("sides": [{"soul": 1}, {}])");
    if (name.rfind("n63", 0) == 0 || name.rfind("n66", 0) == 0)
        return with_cards(R"("sides": [{"cells": [null, {"card": 0}]}, {}])");
    // Fallback for null-board rows without a prefix of their own, such as 41 and 51, which need an
    // extra card and a source in cell 0.
    return with_cards(R"("sides": [{"cells": [{"card": 0}]}, {}])");
}

class Skills_20_81 : public ::testing::TestWithParam<Skill_case> {};

TEST_P(Skills_20_81, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    // The checks read the board through static calls on B_d, so the scenario has to be set up
    // before the row runs.
    Scenario s(board_of(c));
    test::run_row(s, c);
}

INSTANTIATE_TEST_SUITE_P(Table, Skills_20_81, ::testing::ValuesIn(cases()), test::row_name);

// The stat changes on the source, as one family: [number, attack change, health change, turns].
TEST(Skills_20_81_family, SourceChanges) {
    // The family runs on a 5/5 so that the negative changes leave a living unit to read: 58 makes
    // it a 2/2. 56 is the one row with 0 turns instead of 100.
    const int family[][4] = {{54, 1, 1, 100}, {55, -3, 0, 100}, {56, 3, 0, 0},  {57, 2, 0, 100}, {58, -3, -3, 100},
                             {59, 1, 0, 100}, {70, 1, 0, 100},  {71, -1, 0, 100}, {72, 1, 0, 100}, {73, 1, 1, 100}};
    for (const auto& f : family) {
        SCOPED_TRACE(f[0]);
        // A fresh scenario for each number keeps the changes from adding up and the enchant list
        // at one record.
        Scenario s(test::ogre_source);
        ASSERT_TRUE(s.run_entries(test::entry(f[0], 0, Value::array({0, 0}))));
        const Monster_sprite& m = at(0, 0);
        EXPECT_EQ(m.attack, std::max(0, 5 + f[1]));
        EXPECT_EQ(m.health, 5 + f[2]);
        // The change must be recorded as one enchantment that carries its duration, not just
        // written into attack and health. Asserting the size first makes the index below valid.
        ASSERT_EQ(m.enchant_status.size(), 1u);
        EXPECT_EQ(m.enchant_status[0].turns, f[3]);
        // 70 settles without deaths, the others with the full settle.
        const auto runs = s.trace_of("run");
        // A run whose entry starts with -5 marks the settle without deaths. trace_of gives the
        // text after the event name, so the match starts at the bracket.
        const bool quiet = std::any_of(runs.begin(), runs.end(), [](const std::string& r) { return r.rfind("[-5,", 0) == 0; });
        EXPECT_EQ(quiet, f[0] == 70);
    }
}

// 26 takes its change from the first signed "+a/+h" of the skill row's text.
TEST(Skills_20_81_family, ChangeFromTheSkillText) {
    // The unsigned "1/2" is passed over, the first signed pair is taken with its mixed signs, and
    // the later "+5/+5" is ignored. Text with no signed pair makes the function return false.
    int a = 0;
    int h = 0;
    EXPECT_TRUE(stat_change_in_text("Costs 1/2. Gains +2/-1 and +5/+5", a, h));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(stat_change_in_text("Draw 1/2 cards", a, h));

    Scenario s(R"({"sides": [{"cells": [{"card": 4}]}, {}]})");
    // The text is changed in a local value and then handed back to the tables. Row 30, column 4 is
    // the text that the entry below refers to.
    Value rows = S_d::skill_data();
    rows[30][4] = "When this attacks, it gets +1/+2.";
    S_d::skill_data(rows);
    // The fifth value of the inner array, 30, tells ability 26 which skill row's text to read, so
    // one ability can serve cards with different changes.
    ASSERT_TRUE(s.run_entries(Value::parse("[[26, 0, false, [0, 0, null, null, 30], 0]]")));
    EXPECT_EQ(at(0, 0).attack, 5 + 1);
    EXPECT_EQ(at(0, 0).health, 5 + 2);
}

// The shipped skill 26 carries "+1/+1" in its English text column: the shipped card keeps working.
TEST(Skills_20_81_family, ShippedSkill26GivesItsTextChange) {
    Scenario s(R"({"tables": "shipped", "sides": [{"cells": [{"card": 1}]}, {}]})");
    // The stats are read before the run and the result is compared with them, so the test keeps
    // working when the shipped card's values change.
    const int attack = at(0, 0).attack;
    const int health = at(0, 0).health;
    ASSERT_TRUE(s.run_entries(Value::parse("[[26, 0, false, [0, 0, null, null, 26], 0]]")));
    EXPECT_EQ(at(0, 0).attack, attack + 1);
    EXPECT_EQ(at(0, 0).health, health + 1);
}

// Several candidates: 20 asks the local player between the two avatars and waits.
TEST(Skills_20_81_family, TargetWithTwoCandidatesAsks) {
    Scenario s(lone);
    ASSERT_TRUE(s.run_entries(Value::parse("[[20, 0, false, [0, 0], 0]]")));
    // The run stops with one open selection and no damage dealt: the hit waits for the answer.
    EXPECT_EQ(s.effect_selects.size(), 1u);
    EXPECT_EQ(B_d::avatar(1)->damage, 0);
}

// 23 asks the local player for a lane (mode 2, no table) and raises the time left.
TEST(Skills_20_81_family, LineStrikeAsksTheLocalPlayer) {
    Scenario s(lone);
    // The clock starts as expired with 10 left, so both the cleared flag and the rise to at least
    // 250 must come from the ability asking its question.
    B_d::time_up(true);
    B_d::rest_time(10);
    ASSERT_TRUE(s.run_entries(Value::parse("[[23, 0, false, [0, 0], 0]]")));
    ASSERT_EQ(s.effect_selects.size(), 1u);
    EXPECT_EQ(s.effect_selects[0][0], 2);
    EXPECT_FALSE(B_d::time_up());
    EXPECT_GE(B_d::rest_time(), 250);
}

// 34 whose search finds no card of that cost, seen from the opponent's device (the returned card
// is shown longer there): the chain still waits for the returned card's shuffle, so the next
// entry draws from the shuffled deck on every device.
TEST(Skills_20_81_family, FruitlessSearchWaitsForTheShuffle) {
    // Player 1 is the local one, so side 0 is the opponent here. The deck's single card 4 does not
    // match the cost of card 1, and the returned card makes it a deck of two.
    Scenario s(R"({"player": 1, "sides": [{"cells": [{"card": 0}], "hand": [[1, 30]], "deck": [4]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse("[[34, 0, false, [0, 0], 0], [40, 0, false, [0, 0], 0]]")));
    const auto& t = s.trace();
    // Lines of the full trace keep their event name, hence "run [40,". The search must succeed,
    // because its result ends the range in which the draws are counted.
    const auto next = std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("run [40,", 0) == 0; });
    ASSERT_NE(next, t.end());
    // The shuffle of the two-card deck draws twice, both before the next entry runs.
    EXPECT_EQ(std::count_if(t.begin(), next, [](const std::string& l) { return l.rfind("draw", 0) == 0; }), 2);
    // Entry 40 draws one of the two shuffled cards. Which one depends on the shuffle, so the sizes
    // are checked and not the numbers.
    EXPECT_EQ(hand_cards(0).size(), 1u);
    EXPECT_EQ(B_d::deck()[0].size(), 1u);
}

// A dry run of a guarded opening that fails answers false and changes nothing.
TEST(Skills_20_81_family, DryRunsOfFailedGuards) {
    // This board fails each guard in the list: the avatar has 25 life for 48, no enemy is hurt for
    // 64, nothing faces the source for 27, no unit is there to hit for 43, and the hand is empty
    // for 35.
    Scenario s(lone);
    const std::string before = Scenario::digest();
    for (const char* e : {"[48, 0, false, [0, 0], 0]", "[64, 0, false, [0, 0], 0]", "[27, 0, false, [0, 0], 0]",
                          "[43, 0, false, [0, 0], 0]", "[35, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(s.ability().dry_run(Value::parse(e))) << e;
    // 54 has a source to change, so it answers true. The digest is compared after this call as
    // well, which shows that a successful dry run also leaves the board as it was.
    EXPECT_TRUE(s.ability().dry_run(Value::parse("[54, 0, false, [0, 0], 0]")));
    EXPECT_EQ(Scenario::digest(), before);
    // Checked separately from the digest: a dry run must not leave damage queued in the ability
    // object for a later run to pick up.
    EXPECT_TRUE(s.ability().damage_array.empty());
}

}  // namespace
}  // namespace kolvex
