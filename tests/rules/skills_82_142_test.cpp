// Skill abilities 82 to 142 through the scenario harness: one row per number (board, entry, what
// must hold afterwards), expected values written as each rule's arithmetic on the board's values.
// The harness's card 0 is a 1/2, card 1 a 3/4 with taunt, card 4 a 5/5; avatars have 25 life.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
using test::hand_cards;

// A JSON member without outer braces, joined with a row's sides and extra by skill_board. It
// defines the numbers that tested abilities summon, hand out or turn into: 35 for ability 82, 75
// for 116, 76 for 115, 127 for 124, 128 for 123, 95 for 130, 213 for 141 and 351 for 136. A row
// for a new ability that creates another card needs that card added here.
constexpr const char* cards = R"("cards": {"35": ["c35", "monster", 1, [], 1, 1, false, 0],
    "75": ["c75", "monster", 1, [], 2, 2, false, 0], "76": ["c76", "spell", 1, [], 0, 0, false, 0],
    "127": ["c127", "monster", 1, [], 3, 3, false, 0], "128": ["c128", "monster", 1, [], 4, 4, false, 0],
    "95": ["c95", "monster", 1, [], 1, 1, false, 0], "213": ["c213", "monster", 1, [], 1, 1, false, 0], "351": ["c351", "monster", 1, [], 1, 1, false, 0]})";

// Side 1 has no monster, so an ability that looks for an enemy can only find the avatar there.
constexpr const char* lone = R"([{"cells": [{"card": 0}]}, {}])";
constexpr const char* lone_ogre = R"([{"cells": [{"card": 4}]}, {}])";
// Both avatars camouflaged: the ogre on side 1 is the only monster target.
constexpr const char* one_enemy = R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [null, {"card": 4}]}])";
// Cells are mirrored across the board: cell 0 of one side faces cell 2 of the other, and centre
// cell 1 faces centre cell 1. That is why the ogre meant to stand opposite the source sits at
// index 2.
constexpr const char* facing = R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}])";

// Each row gives a name, the two sides, the entry to run, the check and, for some rows, extra
// board members. An entry starts with the ability number, and its inner array starts with the
// source's side and cell; what the next two numbers mean depends on the ability: a target place
// for 93, an amount of damage for 109, a card number for 138. Static abilities run entry -1
// instead and get their number through the extra text, which maps skill 30, carried by the source,
// to the ability, as in [87, 4].
const std::vector<Skill_case>& cases() {
    static const std::vector<Skill_case> table = {
        {"n82_summons_35_on_the_only_empty_cell", R"([{"cells": [{"card": 0}, {"card": 0}]}, {}])", "[[82, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 2).card_number, 35); }},
        {"n84_buffs_weak_monsters_of_both_sides", R"([{"cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 0, "attack": 0}]}])",
         "[[84, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // Both sides are checked because the buff ignores ownership. The ogre stays at 5, so
             // the limit for a weak monster lies somewhere from 1 up to below 5; this row does not
             // pin it further.
             EXPECT_EQ(at(0, 0).attack, 1 + 2);
             EXPECT_EQ(at(1, 0).attack, 0 + 2);
             EXPECT_EQ(at(0, 1).attack, 5);
         }},
        {"n85_mills_three", R"([{"cells": [{"card": 0}], "deck": [4, 4, 1, 0]}, {}])", "[[85, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0})); }},
        {"n87_static_plus_four_when_faced", R"([{"cells": [{"card": 0, "skills": [30]}]}, {"cells": [null, null, {"card": 4}]}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 4); }, R"("skills": {"30": [87, 4]},)"},
        {"n88_three_to_the_named_avatar", lone, "[[88, 0, false, [0, 0, 1, 3], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(1)->life(), 25 - 3); }},
        {"n89_draws_one", R"([{"cells": [{"card": 0}], "deck": [4]}, {}])", "[[89, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{4})); }},
        {"n90_plus_one_plus_one", lone, "[[90, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 1);
             EXPECT_EQ(at(0, 0).health, 2 + 1);
         }},
        {"n91_side_cell_hits_own_centre_enemy_centre_and_facing",
         R"([{"cells": [{"card": 0}, {"card": 4}, {"card": 4}]}, {"cells": [{"card": 4}, {"card": 4}, {"card": 4}]}])",
         "[[91, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source stands on side cell 0, so the three hits land on its own centre (0, 1),
             // the enemy centre (1, 1) and the facing cell (1, 2). The two zero checks prove that
             // the remaining cells are spared. Ogres with 5 health survive 2 damage, so the damage
             // can still be read afterwards.
             EXPECT_EQ(at(0, 1).damage, 2);
             EXPECT_EQ(at(1, 1).damage, 2);
             EXPECT_EQ(at(1, 2).damage, 2);
             EXPECT_EQ(at(1, 0).damage, 0);
             EXPECT_EQ(at(0, 2).damage, 0);
         }},
        {"n92_other_unit_loses_its_attack", R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4, "status": [[2, 0, 100]]}]}])",
         "[[92, 0, false, [0, 0, 1, 2], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).attack, 0); }},
        {"n93_one_damage_to_the_named_cell", facing, "[[93, 0, false, [0, 0, 1, 2], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 2).damage, 1); }},
        {"n94_dollizes_the_named_monster", facing, "[[94, 0, false, [0, 0, 1, 2], 0]]",
         [](Scenario&) { EXPECT_TRUE(at(1, 2).doll); }},
        {"n95_removes_stat_changes", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 4, "status": [[2, 2, 100]]}]}])",
         "[[95, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The status adds 2 attack and 2 health, so the ogre starts as a 7/7 and must come
             // back to its own 5/5. The camouflaged avatars leave it as the target.
             EXPECT_EQ(at(1, 0).attack, 5);
             EXPECT_EQ(at(1, 0).health, 5);
         }},
        {"n96_one_card_after_the_draws_goes_without_asking", R"([{"cells": [{"card": 0}], "deck": [4]}, {}])",
         "[[96, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(B_d::hand_A[0].empty()); }},
        {"n97_palsies_itself", lone, "[[97, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(0, 0).has_skill(5)); }},
        {"n98_alone_it_dies", lone, "[[98, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::monster(0, 0), nullptr); }},
        {"n98_with_company_it_stays", R"([{"cells": [{"card": 0}, {"card": 0}]}, {}])", "[[98, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_NE(B_d::monster(0, 0), nullptr); }},
        {"n99_plus_three_minus_one_and_taunt", lone_ogre, "[[99, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The ogre ends as an 8/4, and skill 2 is the taunt it gains.
             EXPECT_EQ(at(0, 0).attack, 5 + 3);
             EXPECT_EQ(at(0, 0).health, 5 - 1);
             EXPECT_TRUE(at(0, 0).has_skill(2));
         }},
        {"n100_static_plus_three_at_one_life", R"([{"cells": [{"card": 0, "skills": [30], "damage": 1}]}, {}])",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1 + 3); },
         R"("skills": {"30": [100, 4]},)"},
        {"n102_back_to_hand_at_full_cost", lone, "[[102, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The card must return without a recorded cost change; an empty cost_change_default
             // is what this row takes as full cost.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{0}));
             EXPECT_TRUE(B_d::hand_A[0][0]->cost_change_default.empty());
         }},
        {"n104_destroys_the_big_one", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 4, "attack": 8}, {"card": 4}]}])",
         "[[104, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Attack 8 qualifies and attack 5 does not, so only one monster can be picked and the
             // outcome does not depend on the seed.
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
             EXPECT_NE(B_d::monster(1, 1), nullptr);
         }},
        {"n105_two_hits_on_the_lone_enemy_avatar", lone_ogre, "[[105, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // With no enemy monster both hits must fall on the avatar, leaving 21 life. Each hit
             // makes its own draw even though there is just one candidate, and the count below
             // holds that: skipping a draw would shift the random sequence for whatever follows.
             EXPECT_EQ(B_d::avatar(1)->life(), 25 - 2 - 2);
             EXPECT_EQ(s.trace_of("draw").size(), 2u);
         }},
        {"n106_moves_twice_with_a_singleton_deck", R"([{"cells": [{"card": 0}], "deck": [1, 4]}, {}])",
         "[[106, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(Ability::check_skill(0, 3, 107)); }},
        {"n107_buffs_the_named_unit_then_dies", R"([{"cells": [{"card": 0}, {"card": 4}]}, {}])",
         "[[107, 0, false, [0, 0, 0, 1], 0]]",
         [](Scenario&) {
             // The source must be gone while its gift stays on the named unit: the ogre goes from
             // 5 to 8 attack and carries skill 157 after the giver has died.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(at(0, 1).attack, 5 + 3);
             EXPECT_TRUE(at(0, 1).has_skill(157));
         }},
        {"n109_heals_the_damage_dealt", R"([{"damage": 9, "cells": [{"card": 0}]}, {}])", "[[109, 0, false, [0, 0, 1, 4], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->damage, 9 - 4); }},
        {"n110_heals_one_on_itself", R"([{"cells": [{"card": 4, "damage": 3}]}, {}])", "[[110, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).damage, 3 - 1); }},
        {"n111_idle_gets_plus_three", lone, "[[111, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).health, 2 + 3); }},
        {"n113_hand_monsters_fill_the_lowest_empty_cells", R"([{"cells": [null, {"card": 0}], "hand": [[4, 30], [3, 31], [1, 32]]}, {"hand": [[3, 33]]}])",
         "[[113, 0, false, [0, 1], 0]]",
         [](Scenario& s) {
             EXPECT_EQ(s.trace_of("draw").size(), 2u);  // side 0's cells 0 and 2; side 1 holds no monster
             // Only the filling of both cells is checked, not which of cards 4 and 1 landed where.
             // The ASSERT leaves just this lambda when it fails.
             ASSERT_NE(B_d::monster(0, 0), nullptr);
             ASSERT_NE(B_d::monster(0, 2), nullptr);
             // Cards 4 and 1 have left the hand for the board. Card 3 is no monster, so it stays
             // in either hand.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{3}));
             EXPECT_EQ(hand_cards(1), (std::vector<int>{3}));
         }},
        {"n114_silences_the_target", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 1}]}])",
         "[[114, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(1, 0).skill.empty()); }},
        {"n115_adds_card_76", lone, "[[115, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{76})); }},
        {"n116_turns_into_75", lone, "[[116, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).card_number, 75); }},
        {"n117_static_enemy_cards_cheaper", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(B_d::avatar(1)->has_skill(146)); }, R"("skills": {"30": [117, 4]},)"},
        {"n118_static_facing_loses_one", R"([{"cells": [{"card": 0, "skills": [30]}]}, {"cells": [null, null, {"card": 4}]}])",
         "[[-1, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).attack, 5 - 1); }, R"("skills": {"30": [118, 4]},)"},
        {"n119_refills_the_enemy_mana", R"([{"cells": [{"card": 0}]}, {"mana": 1, "mana_max": 6}])", "[[119, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::mana_now()[1], 6); }},
        {"n120_three_damage_to_the_named_cell", facing, "[[120, 0, false, [0, 0, 1, 2], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 2).damage, 3); }},
        {"n121_static_neighbours_plus_one", R"([{"cells": [{"card": 4}, {"card": 0, "skills": [30]}, {"card": 4}]}, {"cells": [{"card": 4}]}])",
         "[[-1, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // From the centre cell both neighbours go from 5 to 6. The enemy ogre stays at 5,
             // which shows that the bonus is limited to the source's own side.
             EXPECT_EQ(at(0, 0).attack, 5 + 1);
             EXPECT_EQ(at(0, 2).attack, 5 + 1);
             EXPECT_EQ(at(1, 0).attack, 5);
         },
         R"("skills": {"30": [121, 4]},)"},
        {"n122_static_others_plus_one", R"([{"cells": [{"card": 4}, {"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The source carries the skill but is left out of its own bonus, so it keeps attack 1
             // while the other monster reads 6.
             EXPECT_EQ(at(0, 0).attack, 5 + 1);
             EXPECT_EQ(at(0, 1).attack, 1);
         },
         R"("skills": {"30": [122, 4]},)"},
        {"n123_turns_into_128", lone, "[[123, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(0, 0).card_number, 128); }},
        {"n124_hurt_turns_into_127", R"([{"cells": [{"card": 4, "damage": 1}]}, {}])", "[[124, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).card_number, 127); }},
        {"n125_heals_the_only_hurt_unit_with_one_draw", R"([{"damage": 4, "cells": [{"card": 0}]}, {}])",
         "[[125, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The avatar is the only damaged unit, so it takes the heal whatever the seed: 4
             // damage less 2 leaves 2.
             EXPECT_EQ(B_d::avatar(0)->damage, 4 - 2);
             EXPECT_EQ(s.trace_of("draw").size(), 1u);
         }},
        {"n127_enemy_draws", R"([{"cells": [{"card": 0}]}, {"deck": [4]}])", "[[127, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(1), (std::vector<int>{4})); }},
        {"n128_static_spells_cost_more", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The static effect shows up as a skill on both avatars rather than as a change on
             // the cards. The 129 here is a skill number, not the ability 129 tested further down.
             EXPECT_TRUE(B_d::avatar(0)->has_skill(129));
             EXPECT_TRUE(B_d::avatar(1)->has_skill(129));
         },
         R"("skills": {"30": [128, 4]},)"},
        {"n130_spends_three_for_card_95", R"([{"mana": 4, "cells": [{"card": 0}, {"card": 0}]}, {}])",
         "[[130, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Cells 0 and 1 are taken, so the summon can only land on cell 2. Paying 3 of 4 mana
             // leaves 1; the next row starts with 2 mana, too little, and must keep all of it.
             EXPECT_EQ(at(0, 2).card_number, 95);
             EXPECT_EQ(B_d::mana_now()[0], 4 - 3);
         }},
        {"n130_short_of_mana_does_nothing", R"([{"mana": 2, "cells": [{"card": 0}]}, {}])", "[[130, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::mana_now()[0], 2); }},
        {"n131_whole_side_plus_one_this_turn", R"([{"cells": [{"card": 0}, null, {"card": 4}]}, {}])", "[[131, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source counts as part of its side and gets the bonus too. Zero turns left on
             // the status is what makes the bonus end with this turn.
             EXPECT_EQ(at(0, 0).attack, 1 + 1);
             EXPECT_EQ(at(0, 2).attack, 5 + 1);
             EXPECT_EQ(at(0, 2).enchant_status.at(0).turns, 0);
         }},
        {"n132_becomes_the_enemy_monster_card_at_5_5", R"([{"cells": [{"card": 0}]}, {"hand": [[3, 40], [1, 41]]}])",
         "[[132, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Of the enemy hand's cards 3 and 1 only card 1 is a monster, so the result is fixed.
             // Its stats must be 5/5 and not the 3/4 that card 1 normally has.
             EXPECT_EQ(at(0, 0).card_number, 1);
             EXPECT_EQ(at(0, 0).attack, 5);
             EXPECT_EQ(at(0, 0).health, 5);
         }},
        {"n134_heals_two_on_the_avatar", R"([{"damage": 5, "cells": [{"card": 0}]}, {}])", "[[134, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::avatar(0)->damage, 5 - 2); }},
        {"n135_side_to_move_draws", R"([{"deck": [1]}, {"cells": [{"card": 0}]}])", "[[135, 1, false, [1, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{1})); }},
        {"n136_last_word_summons_351", R"([{}, {}])", "[[136, 0, false, [0, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 1).card_number, 351); }},
        {"n137_bounces_the_own_target", R"([{"cells": [{"card": 0}, {"card": 4}]}, {}])", "[[137, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The ogre is the only other unit on the side, so it is the one returned to hand. The
             // source stays on its cell and gains skill 167.
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_TRUE(at(0, 0).has_skill(167));
         }},
        {"n138_other_side_gets_a_copy", lone, "[[138, 0, false, [0, 0, 0, 4], 0]]",
         [](Scenario&) { EXPECT_EQ(hand_cards(1), (std::vector<int>{4})); }},
        {"n139_attack_set_to_two", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [{"card": 4, "status": [[3, 1, 100]]}]}])",
         "[[139, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The status lifts the ogre to 8 attack and 6 health beforehand. Attack must read
             // exactly 2, so the old +3 may not be added on top (that would give 5), while the +1
             // health from the same status has to survive.
             EXPECT_EQ(at(1, 0).attack, 2);
             EXPECT_EQ(at(1, 0).health, 5 + 1);
         }},
        {"n140_back_to_hand", lone, "[[140, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(hand_cards(0), (std::vector<int>{0})); }},
        {"n141_summons_213_on_the_only_empty_cell_of_either_side",
         R"([{"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}, {"cells": [{"card": 0}, null, {"card": 0}]}])",
         "[[141, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 1).card_number, 213); }},
        {"n142_plus_three_and_two_damage", one_enemy, "[[142, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The buff and the damage land on the same monster: the ogre reaches 8 attack and,
             // with 5 health, survives the 2 damage, so both can be read.
             EXPECT_EQ(at(1, 1).attack, 5 + 3);
             EXPECT_EQ(at(1, 1).damage, 2);
         }},
    };
    return table;
}

// The fixture adds nothing; it only binds a table row as the test parameter.
class Skills_82_142 : public ::testing::TestWithParam<Skill_case> {};

// Every row gets a fresh Scenario, built from the shared cards, the row's sides and its extra
// text. The checks read the global state in B_d, so the Scenario has to stay alive until run_row
// returns.
TEST_P(Skills_82_142, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    Scenario s(test::skill_board(cards, c.sides, c.extra));
    test::run_row(s, c);
}

// row_name turns the row into the test's name. GoogleTest accepts only unique names made of
// letters, digits and underscores, so rows must follow that; the two rows for ability 98 differ in
// their text for this reason.
INSTANTIATE_TEST_SUITE_P(Table, Skills_82_142, ::testing::ValuesIn(cases()), test::row_name);

// Abilities that only change the source's own stats share one loop. Each triple holds the ability
// number, the attack change and the health change, so 133 takes the ogre from 5 attack to 3 and
// leaves its health at 5.
TEST(Skills_82_142_family, SourceChanges) {
    const int family[][3] = {{83, 3, 0}, {103, 1, 0}, {133, -2, 0}};
    for (const auto& f : family) {
        SCOPED_TRACE(f[0]);
        // A new board for each number keeps the changes from adding up; on a shared one, 103 would
        // start from the 8 attack left by 83.
        Scenario s(test::ogre_source);
        ASSERT_TRUE(s.run_entries(test::entry(f[0], 0, Value::array({0, 0}))));
        EXPECT_EQ(at(0, 0).attack, 5 + f[1]);
        EXPECT_EQ(at(0, 0).health, 5 + f[2]);
    }
}

// 101 counts the monsters of both sides that died this turn, dolls included.
TEST(Skills_82_142_family, CountsThisTurnsDeaths) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}]}, {}]})");
    // Each record holds the card, the turn of death relative to now, the side and the doll flag.
    // The first two died this turn, one on each side and one of them a doll; the third has turn -1
    // and must not count.
    B_d::destroyed_monster({{4, 0, 1, false}, {2, 0, 0, true}, {0, -1, 1, false}});
    ASSERT_TRUE(s.run_entries(Value::parse("[[101, 0, false, [0, 0], 0]]")));
    // Two counted deaths at 2 attack each make 1 + 4 = 5. Counting the older death as well would
    // give 7.
    EXPECT_EQ(at(0, 0).attack, 1 + 2 * 2);
}

// 108 brings back the cheapest destroyed monster offered (nobody asked: the CPU default, the smallest
// card number) onto one of the empty cells, one draw even for a single empty cell.
TEST(Skills_82_142_family, DestroyedCheapMonsterComesBack) {
    // The two monsters on side 0 leave cell 2 as its only empty cell, so the place of the return
    // is known without looking at the draw.
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}]}, {}], "player": 1})");
    B_d::destroyed_monster({{2, -1, 0, true}, {4, 0, 1, false}, {0, 0, 1, false}});
    ASSERT_TRUE(s.run_entries(Value::parse("[[108, 0, false, [0, 0], 0]]")));
    ASSERT_NE(B_d::monster(0, 2), nullptr);
    EXPECT_EQ(B_d::monster(0, 2)->card_number, 0);  // card 4 costs 5: not offered
    EXPECT_GE(s.trace_of("draw").size(), 1u);
}

// A pick that was not offered (a bad record or message) brings back the default, the smallest
// offered card, the same on every device; with nothing offered nothing comes back.
TEST(Skills_82_142_family, UnofferedPickTakesTheDefault) {
    // The pick travels as the fourth number of the inner array. Card 4 is a real card that is
    // simply not on offer, and 9999 stands for a number far outside the offer; both must be
    // handled alike.
    for (const int pick : {4, 9999}) {
        SCOPED_TRACE(pick);
        Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}]}, {}]})");
        // The offer lists 2 before 0 on purpose for the check: the result must be card 0, so the
        // default is the smallest number and not the first in the list.
        B_d::choice_A({2, 0});
        ASSERT_TRUE(s.run_entries(Value::parse("[[108, 0, false, [0, 0, 0, " + std::to_string(pick) + "], 4]]")));
        ASSERT_NE(B_d::monster(0, 2), nullptr);
        EXPECT_EQ(B_d::monster(0, 2)->card_number, 0);
    }
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}]}, {}]})");
    // With an empty offer the entry still has to run and report true, but cell 2 must stay empty
    // even though the entry names card 4.
    B_d::choice_A({});
    ASSERT_TRUE(s.run_entries(Value::parse("[[108, 0, false, [0, 0, 0, 4], 4]]")));
    EXPECT_EQ(B_d::monster(0, 2), nullptr);
}

// 130 never summons over a unit: with its own cell empty too (the source has left it), the one
// draw picks between the two empty cells, not between the cells beside the source's number.
TEST(Skills_82_142_family, SummonGoesOnlyOnAnEmptyCell) {
    // Several seeds are tried because one seed shows only one outcome of the draw between cells 0
    // and 1.
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // The fragment ends in a comma because other board members follow it. It is kept in a
        // named string so that the pointer from c_str() stays valid during the call below.
        const std::string seeded = R"("seed": )" + std::to_string(seed) + ", ";
        Scenario s(test::skill_board(cards, R"([{"mana": 5, "cells": [null, null, {"card": 4}]}, {}])", seeded.c_str()));
        // The entry names cell 1 as the source, though that cell is empty. Its neighbours are 0
        // and 2, and 2 holds the ogre, so choosing by neighbourhood could overwrite a unit; the
        // ogre must still be there afterwards.
        ASSERT_TRUE(s.run_entries(Value::parse("[[130, 0, false, [0, 1], 0]]")));
        ASSERT_NE(B_d::monster(0, 2), nullptr);
        EXPECT_EQ(B_d::monster(0, 2)->card_number, 4);
        const Monster_sprite* m0 = B_d::monster(0, 0);
        const Monster_sprite* m1 = B_d::monster(0, 1);
        // One of the two cells stays empty, so each pointer is tested before use. The two
        // conditions add up as 0 or 1 each, and a sum of 1 means exactly one summon.
        EXPECT_EQ((m0 && m0->card_number == 95) + (m1 && m1->card_number == 95), 1);
        EXPECT_EQ(s.trace_of("draw").size(), 1u);
    }
}

// 112 draws the cell first and the card second (also in a dry run), and hits the avatar of the
// side to move by the card's cost.
TEST(Skills_82_142_family, RandomSummonChargesItsCost) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse("[[112, 0, false, [0, 0], 0]]")));
    const Monster_sprite& m = at(0, 2);
    // The card is random, so its cost is worked out from the number that arrived: card 0 costs 1,
    // card 1 costs 3, card 2 costs 2, and the remaining case is taken as 5. If card 1 comes, the
    // avatar must be at 25 - 3 = 22.
    const int cost = m.card_number == 0 ? 1 : (m.card_number == 1 ? 3 : (m.card_number == 2 ? 2 : 5));
    EXPECT_EQ(B_d::avatar(0)->life(), 25 - cost);
    const auto draws = s.trace_of("draw");
    ASSERT_GE(draws.size(), 2u);
    // rfind with position 0 is a prefix test. The space after the 1 keeps a count such as 10 from
    // matching. One candidate here proves that the cell is drawn before the card.
    EXPECT_EQ(draws[0].rfind("n=1 ", 0), 0u) << draws[0];  // one empty cell
}

// 126 fills empty cells from the decks' monster cards; 129 sends source and facing unit to the decks.
TEST(Skills_82_142_family, DeckFillAndDeckBounce) {
    {
        // Side 1 is full, so cell 2 of side 0 is the only one to fill. Card 3 is no monster and
        // must remain in the deck, while card 4 leaves it for the board.
        Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}], "deck": [3, 4]}, {"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[126, 0, false, [0, 0], 0]]")));
        EXPECT_EQ(at(0, 2).card_number, 4);
        EXPECT_EQ(B_d::deck()[0], (std::vector<int>{3}));
    }
    {
        Scenario s(R"({"sides": [{"cells": [{"card": 0}], "deck": [4]}, {"cells": [null, null, {"card": 1}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[129, 0, false, [0, 0], 0]]")));
        EXPECT_EQ(B_d::monster(0, 0), nullptr);
        EXPECT_EQ(B_d::monster(1, 2), nullptr);
        // This is a copy, so sorting does not disturb the game's deck. The order is evened out
        // because the check is about which cards are in the deck, not where the returned one went.
        // Side 1's deck started empty and holds a single card, so it needs no sorting.
        auto d0 = B_d::deck()[0];
        std::sort(d0.begin(), d0.end());
        EXPECT_EQ(d0, (std::vector<int>{0, 4}));
        EXPECT_EQ(B_d::deck()[1], (std::vector<int>{1}));
    }
}

// 105: a monster the first hit brings to 0 life is no longer a candidate for the second; deaths
// wait for the combat's own settle (damage_time), so both hits land before anything is removed.
TEST(Skills_82_142_family, DoubleHitSkipsAMonsterTheFirstHitKilled) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // The enemy monster has 2 health and 1 damage, so a single hit of 2 finishes it, while the
        // avatar survives any hit here.
        Scenario s(R"({"seed": )" + std::to_string(seed) +
                   R"(, "sides": [{"cells": [{"card": 4}]}, {"cells": [{"card": 0, "damage": 1}]}]})");
        ASSERT_TRUE(s.run_entries(Value::parse("[[105, 0, false, [0, 0], 0]]")));
        const auto draws = s.trace_of("draw");
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].rfind("n=2 ", 0), 0u) << draws[0];
        // The draw's trace line ends with the chosen index, and index 0 is the monster. Reading
        // one character is enough because there are at most two candidates. If the monster was hit
        // first, the second draw has only the avatar left (n=1); if the avatar was hit first, both
        // are still candidates (n=2).
        const bool monster_first = draws[0].back() == '0';
        EXPECT_EQ(draws[1].rfind(monster_first ? "n=1 " : "n=2 ", 0), 0u) << draws[1];
    }
}

// Guards that fail answer a dry run with false and leave the board alone.
TEST(Skills_82_142_family, DryRunsOfFailedGuards) {
    // The board is built so that conditions are missing: no deck is given for 85, the source has
    // company for 98, and nothing is damaged for 110, 124 and 134.
    Scenario s(R"({"sides": [{"cells": [{"card": 0}, {"card": 0}]}, {}]})");
    const std::string before = Scenario::digest();
    for (const char* e : {"[85, 0, false, [0, 0], 0]", "[98, 0, false, [0, 0], 0]", "[110, 0, false, [0, 0], 0]",
                          "[119, 0, false, [0, 0], 0]", "[124, 0, false, [0, 0], 0]", "[134, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(s.ability().dry_run(Value::parse(e))) << e;
    // One comparison after the loop covers all six dry runs, so a difference here shows that some
    // run changed the board but not which one.
    EXPECT_EQ(Scenario::digest(), before);
}

}  // namespace
}  // namespace kolvex
