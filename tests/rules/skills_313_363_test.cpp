// Skill abilities 313 to 363 through the scenario harness: one row per number (board, entry, what
// must hold afterwards) with the guards that fail, then the traps through the attack and card-play
// rules, the choose-one question, durations and dry runs.
// The harness's card 0 is a 1/2 costing 1, card 1 a 3/4 with taunt, card 3 a spell, card 4 a 5/5
// costing 5; avatars have 25 life.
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

// Runs numbered skill entries on small JSON boards and compares the resulting global battle state
// with expected values. A table row holds a board, the entries to process, a check, and optionally
// extra board settings and a setup hook; the parameterised test builds a new Scenario for it
// before handing both to the runner. Checks read the static B_d state that the Scenario filled, so
// the Scenario must still be alive when they run. The separate tests below cover flows with
// several steps, where a later batch of entries, or an answer written into the stock, continues
// what an earlier one began.
constexpr const char* cards = R"("cards": {"17": ["risen", "monster", 2, [], 2, 2, false, 0],
    "110": ["bolt", "spell", 1, [], 0, 0, false, 0], "350": ["lamb", "monster", 1, [], 0, 1, false, 0],
    "365": ["pick_a", "monster", 1, [301, 302], 0, 1, false, 0], "366": ["pick_b", "monster", 1, [303], 0, 1, false, 0],
    "367": ["pick_c", "monster", 1, [304], 0, 1, false, 0], "369": ["pick_d", "monster", 1, [305], 0, 1, false, 0],
    "370": ["pick_e", "monster", 1, [306], 0, 1, false, 0], "371": ["pick_f", "monster", 1, [307], 0, 1, false, 0],
    "374": ["grudge", "monster", 1, [], 2, 1, false, 0], "376": ["dragon", "monster", 8, [], 8, 8, false, 0],
    "377": ["woodling", "monster", 1, [], 1, 1, false, 0]})";

// A card's colour in the card table (the harness's rows have none).
void colour_card(int card, const char* colour) {
    // The table is read whole, changed in one row and written back whole. Column 1 is the colour
    // here, unlike the rows of the cards text above, where column 1 is the type. Call it once the
    // Scenario exists, as the setup hooks and the discard test do, so that the change lands in the
    // table the battle uses.
    Value rows = S_d::card_data();
    rows[static_cast<std::size_t>(card)][1] = colour;
    S_d::card_data(rows);
}

// Adds the shared card rows to a board. The extra text is spliced in as JSON members, which is why
// the fragments passed to it end with a comma.
std::string board(const char* sides, const char* extra = "") { return test::skill_board(cards, sides, extra); }

// Membership test for default_skill lists, used where the order or the other entries of the list
// do not matter.
bool skill_in(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// A single 1/2 monster in cell 0 of side 0 with empty hands, decks and enemy cells, so a skill
// that needs company, an enemy or a card finds none.
constexpr const char* lone = R"([{"cells": [{"card": 0}]}, {}])";
// Both avatars camouflaged: the ogre on side 1 is the only monster target.
constexpr const char* one_enemy = R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [null, {"card": 4}]}])";

// The table is a function-local static, so it is built on the first call and is complete whenever
// gtest asks for the parameters. The check and setup lambdas capture nothing and work on the
// global state or the Scenario passed in.
const std::vector<Skill_case>& cases() {
    // A row reads: name, sides, entries, check, extra settings, setup hook. The last two may be
    // left out; a row that needs just the hook passes an empty string for the settings.
    static const std::vector<Skill_case> table = {
        {"n313_later_summons_get_plus_two", R"([{}, {}])",
         "[[313, 0, false, [0, 1], 0], [-1, 0, false, [0, 0], 0], [362, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The effect is kept as a skill on the avatar, which is how it can reach monsters
             // that did not exist when 313 ran.
             EXPECT_TRUE(B_d::avatar(0)->has_skill(384));
             for (int c = 0; c < 3; ++c) {
                 // Entry 362 summons card 377, a 1/1, into the three empty cells after 313 has
                 // run, so each ends as 1 + 2 = 3 in attack and health.
                 EXPECT_EQ(at(0, c).attack, 1 + 2);
                 EXPECT_EQ(at(0, c).health, 1 + 2);
             }
         }},
        {"n314_only_monster_gains_taunt_and_attack", R"([{"cells": [{"card": 0}]}, {"cells": [{"card": 0}]}])",
         "[[314, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The guard needs both halves: no other monster on the own side and at least one
             // enemy monster. The next two rows break one half each.
             EXPECT_EQ(at(0, 0).attack, 1 + 1);
             EXPECT_TRUE(at(0, 0).has_skill(2));
         }},
        {"n314_with_company_nothing", R"([{"cells": [{"card": 0}, {"card": 0}]}, {"cells": [{"card": 0}]}])",
         "[[314, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1);
             EXPECT_FALSE(at(0, 0).has_skill(2));
         }},
        {"n314_no_enemy_nothing", lone, "[[314, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_FALSE(at(0, 0).has_skill(2)); }},
        {"n315_copies_the_last_spell_whoever_cast_it", lone, "[[315, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The played cards are 3, 0, 110, 4. Card 4 is a monster and is passed over, 110 is
             // the latest spell, and the older spell 3 must not be chosen.
             ASSERT_EQ(hand_cards(0), (std::vector<int>{110}));
             // The copy comes without cost changes of its own, so it costs what the card table
             // says.
             EXPECT_TRUE(B_d::hand_A[0][0]->cost_change_default.empty());
         },
         "", [] { B_d::used_card({3, 0, 110, 4}); }},
        {"n315_no_spell_played_nothing", lone, "[[315, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(hand_cards(0).empty()); }, "", [] { B_d::used_card({0, 4}); }},
        {"n316_one_random_enemy_gets_plus_two", R"([{}, {"cells": [{"card": 0}, null, {"card": 0}]}])",
         "[[316, 0, false, [0, 1], 0]]",
         [](Scenario& s) {
             // The target is random, so the sums are checked: two 1/2 monsters give 2 attack, and
             // one gain of 2 makes 4. Had both gained, the sum would be 6.
             EXPECT_EQ(at(1, 0).attack + at(1, 2).attack, 1 + 1 + 2);
             EXPECT_EQ(at(1, 0).health + at(1, 2).health, 2 + 2 + 2);
             // The draw is made among occupied cells, not among the three cells: with monsters in
             // cells 0 and 2 it is n=2, and a result of 1 means cell 2.
             EXPECT_EQ(s.trace_of("draw"), (std::vector<std::string>{"n=2 -> " + std::to_string(at(1, 0).attack == 3 ? 0 : 1)}));
         }},
        {"n316_no_enemy_no_draw", R"([{}, {}])", "[[316, 0, false, [0, 1], 0]]",
         [](Scenario& s) { EXPECT_EQ(draws(s), 0); }},
        {"n317_monsters_in_hand_become_spells", R"([{"cells": [{"card": 0}], "deck": [0, 4], "hand": [[0, 20], [3, 21], [4, 22]]}, {}])",
         "[[317, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // Each card in the hand must now be a spell, and the spells it can be are 3 from the
             // harness and 110 from the rows above.
             for (const auto& c : B_d::hand_A[0]) {
                 EXPECT_EQ(c->type, "spell") << c->total_card_number;
                 EXPECT_TRUE(c->card_number == 3 || c->card_number == 110) << c->card_number;
             }
             EXPECT_EQ(B_d::hand_A[0][1]->card_number, 3);  // the spell stays as it was
             // A hand of monster, spell, monster costs two draws; a draw for the spell as well
             // would make three and shift later random results.
             EXPECT_EQ(draws(s), 2);                        // one per monster card
         }},
        {"n317_repeated_deck_card_nothing", R"([{"cells": [{"card": 0}], "deck": [4, 4], "hand": [0]}, {}])",
         "[[317, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The deck holds card 4 twice. The condition is a deck without repeats, so the
             // monster in hand stays and no random number is used.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{0}));
             EXPECT_EQ(draws(s), 0);
         }},
        {"n318_lamb_in_the_empty_facing_cell", lone, "[[318, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(1, 2).card_number, 350); }},
        {"n318_occupied_facing_cell_nothing", R"([{"cells": [{"card": 0}]}, {"cells": [null, null, {"card": 4}]}])",
         "[[318, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(at(1, 2).card_number, 4); }},
        {"n319_other_units_gain_great_armour", R"([{"cells": [{"card": 0}, {"card": 4}], "hand": [0]}, {"cells": [{"card": 0}]}])",
         "[[319, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The colourless card in hand does not block the skill; the next row paints the same
             // card yellow and the guard then fails.
             EXPECT_TRUE(at(0, 1).has_skill(11));
             EXPECT_TRUE(B_d::avatar(0)->has_skill(11));
             // The source is left out of its own effect, though the avatar of its side is
             // included.
             EXPECT_FALSE(at(0, 0).has_skill(11));
             EXPECT_FALSE(at(1, 0).has_skill(11));
         }},
        {"n319_yellow_card_in_hand_nothing", R"([{"cells": [{"card": 0}, {"card": 4}], "hand": [0]}, {}])",
         "[[319, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_FALSE(at(0, 1).has_skill(11)); },
         "", [] { B_d::hand_A[0][0]->color = "yellow"; }},
        {"n320_own_monsters_gain_sprout", R"([{"cells": [{"card": 0}, null, {"card": 4}]}, {"cells": [{"card": 0}]}])",
         "[[320, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Here the source in cell 0 is among the receivers, unlike with 319.
             EXPECT_TRUE(at(0, 0).has_skill(278));
             EXPECT_TRUE(at(0, 2).has_skill(278));
             EXPECT_FALSE(at(1, 0).has_skill(278));
         }},
        {"n321_one_more_fixed_mana", R"([{"mana": 3}, {}])", "[[321, 0, false, [0, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 1); }},
        {"n321_capped_at_fifteen", R"([{"mana": 15}, {}])", "[[321, 0, false, [0, 1], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::static_mana()[0], 0); }},
        {"n322_hand_one_cheaper", R"([{"cells": [{"card": 0}], "hand": [4, 0]}, {"hand": [4]}])", "[[322, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The discount reaches the own hand alone: 5 becomes 4 and 1 becomes 0, while the
             // same card 4 in the enemy hand still costs 5.
             EXPECT_EQ(B_d::hand_A[0][0]->cost, 5 - 1);
             EXPECT_EQ(B_d::hand_A[0][1]->cost, 0);
             EXPECT_EQ(B_d::hand_A[1][0]->cost, 5);
         }},
        {"n323_green_top_card_grows_the_mana", R"([{"mana": 3, "cells": [{"card": 0}], "deck": [4, 0]}, {}])",
         "[[323, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The first deck entry is the top card. When it is green, the maximum rises from 3 to
             // 4 and one extra mana is given, and the fixed mana of the other branch must stay at
             // 0.
             EXPECT_EQ(B_d::mana_max()[0], 4);
             EXPECT_EQ(B_d::extra_mana()[0], 1);
             EXPECT_EQ(B_d::static_mana()[0], 0);
             EXPECT_EQ(draws(s), 2);  // the deck's shuffle
         },
         "", [] { colour_card(4, "green"); }},
        {"n323_other_colour_gives_fixed_mana", R"([{"mana": 3, "cells": [{"card": 0}], "deck": [0]}, {}])",
         "[[323, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // An uncoloured top card takes the other branch: the maximum stays at 3 and the gain
             // is recorded as fixed mana.
             EXPECT_EQ(B_d::mana_max()[0], 3);
             EXPECT_EQ(B_d::static_mana()[0], 1);
         }},
        {"n324_soul_spent_on_the_own_monsters", R"([{"soul": 2, "cells": [{"card": 0}, {"card": 4}]}, {"cells": [{"card": 0}]}])",
         "[[324, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The amount is the soul held before spending: 2 soul gives +2/+2 to each own
             // monster, the source included, and leaves 0. Spending first and reading afterwards
             // would give nothing.
             EXPECT_EQ(at(0, 0).attack, 1 + 2);
             EXPECT_EQ(at(0, 1).health, 5 + 2);
             EXPECT_EQ(at(1, 0).attack, 1);
             EXPECT_EQ(B_d::soul_now()[0], 0);
         }},
        {"n325_one_damage_to_another_monster", one_enemy, "[[325, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The ogre is the one legal target, so no question or draw can change the result. The
             // source must not be hit by its own skill.
             EXPECT_EQ(at(1, 1).damage, 1);
             EXPECT_EQ(at(0, 0).damage, 0);
         }},
        {"n326_no_card_of_the_jewel_colour_frees_the_force", R"([{"gem": 2, "cells": [{"card": 0}], "deck": [0, 4]}, {}])",
         "[[326, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Jewel 2 goes with red and neither deck card is red, so the condition holds: the
             // Force costs 0 and may be used three times.
             EXPECT_EQ(B_d::gem_cost()[0], 0);
             EXPECT_EQ(B_d::gem_use_max()[0], 3);
         }},
        {"n326_a_red_card_with_a_ruby_nothing", R"([{"gem": 2, "cells": [{"card": 0}], "deck": [0, 4]}, {}])",
         "[[326, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_FALSE(B_d::avatar(0)->has_skill(451)); }, "", [] { colour_card(4, "red"); }},
        {"n326_empty_deck_passes", R"([{"gem": 2, "cells": [{"card": 0}]}, {}])", "[[326, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(B_d::avatar(0)->has_skill(217)); }},
        {"n327_cheap_enemy_monster_joins", R"([{"cells": [{"card": 0}, {"card": 0}]}, {"deck": [0, 4]}])",
         "[[327, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 0 costs 1 and joins the side that owns the skill, not the side whose deck it
             // left. Cells 0 and 1 are taken, so it lands in cell 2, and the enemy deck keeps just
             // card 4.
             EXPECT_EQ(at(0, 2).card_number, 0);
             EXPECT_EQ(B_d::deck()[1], (std::vector<int>{4}));
         }},
        {"n327_dear_card_goes_to_the_enemy_hand", R"([{"cells": [{"card": 0}]}, {"deck": [4]}])",
         "[[327, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Card 4 costs 5, too much to join, so it goes to the hand of the deck's owner. The
             // cells checked next must stay empty although there was room.
             EXPECT_EQ(hand_cards(1), (std::vector<int>{4}));
             EXPECT_EQ(B_d::monster(0, 1), nullptr);
             EXPECT_EQ(B_d::monster(0, 2), nullptr);
         }},
        {"n328_last_stand", lone, "[[328, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_TRUE(at(0, 0).has_skill(456)); }},
        {"n329_both_cells_turn_to_poison", R"([{}, {}])", "[[329, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Cells face each other mirrored: cell 0 of one side faces cell 2 of the other, and
             // cell 1 faces cell 1. The entry names side 0, cell 0, so its partner is cell 2 of
             // side 1.
             EXPECT_EQ(B_d::field_type()[0][0], 2);
             EXPECT_EQ(B_d::field_type()[1][2], 2);
             // Cell 2 on the own side must keep type 0, which catches a mirrored index applied to
             // the wrong side.
             EXPECT_EQ(B_d::field_type()[0][2], 0);
         }},
        {"n330_ruby_two_to_every_monster_the_source_dies", R"([{"gem": 2, "cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])",
         "[[330, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // With jewel 2 the damage is 2, which kills the 1/2 source as well; the 5/5 survives
             // with 2 damage and the avatar is not hit.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(at(1, 1).damage, 2);
             EXPECT_EQ(B_d::avatar(1)->damage, 0);
         }},
        {"n330_other_jewel_one", R"([{"gem": 0, "cells": [{"card": 0}]}, {"cells": [null, {"card": 4}]}])",
         "[[330, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // With another jewel the damage is 1, so the source keeps one of its two health and
             // can still be read here.
             EXPECT_EQ(at(0, 0).damage, 1);
             EXPECT_EQ(at(1, 1).damage, 1);
         }},
        {"n331_discarded_colour_turns_the_jewel", R"([{"gem": 2, "cells": [{"card": 0}], "hand": [4]}, {}])",
         "[[331, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // A hand of one card leaves nothing to choose, so the discard finishes within the
             // same run; the test with two cards further down has to answer a question first.
             EXPECT_TRUE(hand_cards(0).empty());
             // Blue corresponds to jewel 1, so the jewel moves from 2 to 1.
             EXPECT_EQ(B_d::gem()[0], 1);
         },
         "", [] { colour_card(4, "blue"); }},
        {"n331_grey_card_keeps_the_jewel", R"([{"gem": 2, "cells": [{"card": 0}], "hand": [4]}, {}])",
         "[[331, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The discard still happens when the colour has no jewel; it is the jewel change
             // alone that is skipped.
             EXPECT_TRUE(hand_cards(0).empty());
             EXPECT_EQ(B_d::gem()[0], 2);
         },
         "", [] { colour_card(4, "grey"); }},
        {"n331_uncoloured_card_keeps_the_jewel", R"([{"gem": 3, "cells": [{"card": 0}], "hand": [4]}, {}])",
         "[[331, 0, false, [0, 0], 0]]", [](Scenario&) { EXPECT_EQ(B_d::gem()[0], 3); }},
        {"n332_armour_during_the_enemy_turn", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 1, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(B_d::avatar(0)->has_skill(10)); }, R"("turn": 1, "skills": {"30": [332, 4]},)"},
        {"n332_none_during_the_own_turn", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_FALSE(B_d::avatar(0)->has_skill(10)); }, R"("skills": {"30": [332, 4]},)"},
        {"n333_the_side_draws_nothing", R"([{"cells": [{"card": 0, "skills": [30]}], "deck": [4]}, {}])",
         "[[-1, 0, false, [0, 0], 0], [1, 0, false, [0, 1, 0, 0], 0]]",
         [](Scenario&) {
             // The order of the two entries matters: the first puts 461 on the avatar, and the
             // draw that follows must find it there. The card then stays in the deck instead of
             // being lost.
             EXPECT_TRUE(B_d::avatar(0)->has_skill(461));
             EXPECT_TRUE(hand_cards(0).empty());
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{4}));
         },
         R"("skills": {"30": [333, 4]},)"},
        {"n334_plus_two_plus_two", lone, "[[334, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(at(0, 0).attack, 1 + 2);
             EXPECT_EQ(at(0, 0).health, 2 + 2);
         }},
        {"n335_two_dead_acorns_give_plus_four", lone, "[[335, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Two of the three death records carry number 233, and each is worth +2/+2: 1 + 4 = 5
             // attack and 2 + 4 = 6 health. Both count although their other fields differ.
             EXPECT_EQ(at(0, 0).attack, 1 + 4);
             EXPECT_EQ(at(0, 0).health, 2 + 4);
         },
         "", [] { B_d::destroyed_monster({{233, 0, 0, false}, {0, 0, 1, false}, {233, -2, 1, false}}); }},
        {"n335_no_dead_acorn_nothing", lone, "[[335, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).attack, 1); }, "", [] { B_d::destroyed_monster({{0, 0, 1, false}}); }},
        {"n336_invincible_avatar", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(B_d::avatar(0)->has_skill(9)); }, R"("skills": {"30": [336, 4]},)"},
        {"n338_exiled_and_replaced_without_soul", R"([{"soul": 0, "cells": [{"card": 0}]}, {}])", "[[338, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The replacement stands in the same cell, and having no soul does not stop it.
             EXPECT_EQ(at(0, 0).card_number, 17);
             EXPECT_EQ(B_d::soul_now()[0], 0);
             // An exile is not a death, so it leaves no record in the destroyed list. Skills such
             // as 335 count from that list.
             EXPECT_TRUE(B_d::destroyed_monster().empty());
         }},
        {"n339_hands_back_and_four_each", R"([{"cells": [{"card": 0}], "hand": [0, 1], "deck": [4, 4, 4]}, {"hand": [3]}])",
         "[[339, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The hands return before the draw: two cards in hand and three in the deck make
             // five, four are drawn and one stays.
             EXPECT_EQ(B_d::hand_A[0].size(), 4u);
             EXPECT_EQ(B_d::deck()[0].size(), 1u);
             // This side owns one card in total. It goes back and is drawn again, and the draw
             // stops when the deck is empty.
             EXPECT_EQ(hand_cards(1), (std::vector<int>{3}));
             EXPECT_TRUE(B_d::deck()[1].empty());
         }},
        {"n339_all_empty_nothing", lone, "[[339, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(hand_cards(0).empty()); }},
        {"n340_cpu_default_learns_the_first_skill", R"([{"cells": [{"card": 0, "skills": [8, 469]}]}, {}])",
         "[[340, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The choice skill 469 is removed, the unrelated 8 stays, and the learned skill is
             // added at the end. 301 is the first skill of card 365, the smallest card offered.
             EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{8, 301}));
             // The offer is cleared after the choice, so a later question does not start from old
             // cards.
             EXPECT_TRUE(B_d::choice_card_A().empty());
         },
         R"("player": 1,)"},
        {"n341_attacker_and_trap_decay", R"([{"cells": [{"card": 4}]}, {"cells": [null, null, {"card": 0, "skills": [470, 471, 471]}]}])",
         "[[341, 1, false, [1, 2, 0, 0], 0]]",
         [](Scenario&) {
             // One 470 and one 471 leave the list and 474 is added at the end. The second 471
             // stays, so a spent skill is removed one copy at a time.
             EXPECT_EQ(at(1, 2).default_skill, (std::vector<int>{471, 474}));
             EXPECT_TRUE(skill_in(at(0, 0).default_skill, 474));
         }},
        {"n342_destroys_itself", R"([{"soul": 0, "cells": [{"card": 0}]}, {}])", "[[342, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Unlike the exile of 338, this is a death: the cell is empty and one record is
             // added.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(B_d::destroyed_monster().size(), 1u);
         }},
        {"n343_spells_of_both_sides_hit_harder", R"([{"cells": [{"card": 0, "skills": [30]}]}, {}])", "[[-1, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::spell_power(), (B_d::Sides{1, 1})); }, R"("skills": {"30": [343, 4]},)"},
        {"n344_exiles_the_monster_at_one_life", R"([{"skills": [6], "cells": [{"card": 0}]}, {"skills": [6], "cells": [null, {"card": 4, "damage": 4}, {"card": 4}]}])",
         "[[344, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // Damage 4 on a 5-health monster leaves one life, so it is exiled without a death
             // record, while the undamaged one beside it stays.
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_NE(B_d::monster(1, 2), nullptr);
             EXPECT_TRUE(B_d::destroyed_monster().empty());
         }},
        {"n344_none_at_one_life_nothing", R"([{"cells": [{"card": 0, "damage": 1}]}, {"cells": [{"card": 4}]}])",
         "[[344, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The source has 2 health and 1 damage, so it is itself at one life; it does not
             // count as its own target.
             EXPECT_NE(B_d::monster(0, 0), nullptr);
             EXPECT_NE(B_d::monster(1, 0), nullptr);
         }},
        {"n345_hand_cards_plus_one_plus_one", R"([{"cells": [{"card": 0}], "hand": [0]}, {"hand": [0]}])",
         "[[345, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The card objects in hand are changed, 1/2 becoming 2/3, while the same card in the
             // enemy hand keeps its attack of 1.
             EXPECT_EQ(B_d::hand_A[0][0]->attack, 1 + 1);
             EXPECT_EQ(B_d::hand_A[0][0]->health, 2 + 1);
             EXPECT_EQ(B_d::hand_A[1][0]->attack, 1);
         }},
        {"n346_cpu_default_learns_the_first_skill", R"([{"cells": [{"card": 0, "skills": [480, 480]}]}, {}])",
         "[[346, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{480, 305})); }, R"("player": 1,)"},
        {"n347_attacker_cards_cost_four_more", R"([{"cells": [{"card": 4}], "hand": [0]}, {"cells": [null, null, {"card": 0, "skills": [481, 481]}]}])",
         "[[347, 0, false, [1, 2], 0]]",
         [](Scenario&) {
             // The attacker's hand pays 4 more although two copies of 481 are present, because one
             // trigger uses one copy and the other stays ready.
             EXPECT_EQ(B_d::hand_A[0][0]->cost, 1 + 4);
             EXPECT_EQ(at(1, 2).default_skill, (std::vector<int>{481}));
         }},
        {"n348_spends_its_trap", R"([{"cells": [{"card": 0, "skills": [482, 483]}]}, {}])",
         "[[348, 0, false, [0, 0, null, null, 482], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{483})); }},
        {"n349_spends_its_trap", R"([{"cells": [{"card": 0, "skills": [482, 483]}]}, {}])",
         "[[349, 0, false, [0, 0, null, null, 483], 0]]",
         [](Scenario&) { EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{482})); }},
        {"n350_own_soul_up", R"([{"soul": 2, "cells": [{"card": 0}]}, {}])", "[[350, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::soul_now()[0], 3); }},
        {"n350_at_three_nothing", R"([{"soul": 3, "cells": [{"card": 0}]}, {}])", "[[350, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_EQ(B_d::soul_now()[0], 3); }},
        {"n351_enemy_soul_up", R"([{"soul": 0, "cells": [{"card": 0}]}, {"soul": 1}])", "[[351, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The enemy soul goes from 1 to 2 and the own soul is not touched, the mirror of 350.
             EXPECT_EQ(B_d::soul_now()[1], 2);
             EXPECT_EQ(B_d::soul_now()[0], 0);
         }},
        {"n352_both_hands_dearer", R"([{"cells": [{"card": 0}], "hand": [0]}, {"hand": [4]}])", "[[352, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_EQ(B_d::hand_A[0][0]->cost, 1 + 1);
             EXPECT_EQ(B_d::hand_A[1][0]->cost, 5 + 1);
         }},
        {"n353_one_random_enemy_card_dearer", R"([{"cells": [{"card": 0}]}, {"hand": [[0, 30], [0, 31]]}])",
         "[[353, 0, false, [0, 0], 0]]",
         [](Scenario& s) {
             // The pick is random, so the trace tells which card to expect. The size is asserted
             // first because the next step indexes the list.
             const auto d = s.trace_of("draw");
             ASSERT_EQ(d.size(), 1u);
             const std::size_t picked = d[0] == "n=2 -> 0" ? 0 : 1;
             // Card 0 costs 1, so the picked one costs 2 and the other must still cost 1.
             EXPECT_EQ(B_d::hand_A[1][picked]->cost, 2);
             EXPECT_EQ(B_d::hand_A[1][1 - picked]->cost, 1);
         }},
        {"n353_empty_enemy_hand_nothing", lone, "[[353, 0, false, [0, 0], 0]]",
         [](Scenario& s) { EXPECT_EQ(draws(s), 0); }},
        {"n354_random_enemy_into_the_own_hand", R"([{}, {"cells": [null, {"card": 4}]}])", "[[354, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The monster moves from the enemy board to the hand of the side using the skill, not
             // back to its owner's hand.
             EXPECT_EQ(B_d::monster(1, 1), nullptr);
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_TRUE(hand_cards(1).empty());
         }},
        {"n355_brainwashes_an_enemy", one_enemy, "[[355, 0, false, [0, 0], 0]]",
         [](Scenario&) { EXPECT_TRUE(skill_in(at(1, 1).default_skill, 17)); }},
        {"n356_doll_copy_in_the_facing_cell", one_enemy, "[[356, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The ogre stands in cell 1 of side 1, whose facing cell is cell 1 of side 0, so the
             // copy appears on the own side.
             const Monster_sprite& copy = at(0, 1);
             EXPECT_EQ(copy.card_number, 4);
             // The doll mark and skill 474 tell the copy from a normally summoned card 4, which
             // has neither here.
             EXPECT_TRUE(copy.doll);
             EXPECT_TRUE(copy.has_skill(474));
         }},
        {"n357_grudge_on_a_random_empty_cell", R"([{"cells": [{"card": 0}]}, {}])", "[[357, 0, false, [0, 0, 0, -1], 0]]",
         [](Scenario& s) {
             // Cell 0 is taken, so the draw is among the two empty cells: a result of 0 means cell
             // 1 and a result of 1 means cell 2.
             const auto d = s.trace_of("draw");
             ASSERT_EQ(d.size(), 1u);
             EXPECT_EQ(at(0, d[0] == "n=2 -> 0" ? 1 : 2).card_number, 374);
         }},
        {"n357_no_empty_cell_no_draw", R"([{"cells": [{"card": 0}, {"card": 0}, {"card": 0}]}, {}])",
         "[[357, 0, false, [0, 0, 0, -1], 0]]", [](Scenario& s) { EXPECT_EQ(draws(s), 0); }},
        {"n358_haste_and_homing", lone, "[[358, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(at(0, 0).has_skill(1));
             EXPECT_TRUE(at(0, 0).has_skill(496));
         }},
        {"n359_goes_to_the_enemy_hand", lone, "[[359, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The monster leaves its own board for the other side's hand, so the card changes
             // owner.
             EXPECT_EQ(B_d::monster(0, 0), nullptr);
             EXPECT_EQ(hand_cards(1), (std::vector<int>{0}));
         }},
        {"n360_affordable_first_monster_summoned", R"([{"mana": 5, "cells": [{"card": 0}, {"card": 0}], "deck": [3, 4, 0]}, {}])",
         "[[360, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The search skips the spell at the front and stops at card 4. Its cost of 5 is
             // within the 5 mana, so it enters the first empty cell.
             EXPECT_EQ(at(0, 2).card_number, 4);
             // The card is taken out of the middle of the deck and the rest keeps its order.
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{3, 0}));
         }},
        {"n360_too_dear_goes_to_hand", R"([{"mana": 4, "cells": [{"card": 0}], "deck": [3, 4]}, {}])",
         "[[360, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // With 4 mana the cost of 5 is too high. The same card is found, but it goes to the
             // hand instead of the board.
             EXPECT_EQ(hand_cards(0), (std::vector<int>{4}));
             EXPECT_EQ(B_d::deck()[0], (std::vector<int>{3}));
         }},
        {"n360_only_spells_nothing", R"([{"mana": 5, "cells": [{"card": 0}], "deck": [3, 3]}, {}])",
         "[[360, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             EXPECT_TRUE(hand_cards(0).empty());
             EXPECT_EQ(B_d::deck()[0].size(), 2u);
         }},
        {"n361_another_monster_plus_one", one_enemy, "[[361, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The 5/5 ogre is the single legal target and becomes 6/6; the effect may land on an
             // enemy as well as on a friend.
             EXPECT_EQ(at(1, 1).attack, 5 + 1);
             EXPECT_EQ(at(1, 1).health, 5 + 1);
         }},
        {"n362_fills_the_empty_cells", R"([{"cells": [null, {"card": 4}]}, {}])", "[[362, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // The cells on both sides of the occupied one are filled and the enemy side gets
             // none.
             EXPECT_EQ(at(0, 0).card_number, 377);
             EXPECT_EQ(at(0, 2).card_number, 377);
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
         }},
        {"n362_full_board_summons_nothing", R"([{"cells": [{"card": 0}, {"card": 4}, {"card": 0}]}, {}])",
         "[[362, 0, false, [0, 1], 0]]",
         [](Scenario&) {
             // With no empty cell the standing monsters must not be replaced.
             EXPECT_EQ(at(0, 0).card_number, 0);
             EXPECT_EQ(at(0, 2).card_number, 0);
             EXPECT_EQ(B_d::monster(1, 0), nullptr);
         }},
        {"n363_turns_into_the_dragon", lone, "[[363, 0, false, [0, 0], 0]]",
         [](Scenario&) {
             // The dragon takes over the cell of the source with its own 8 attack, keeping nothing
             // of the 1/2.
             EXPECT_EQ(at(0, 0).card_number, 376);
             EXPECT_EQ(at(0, 0).attack, 8);
         }},
    };
    return table;
}

class Skills_313_363 : public ::testing::TestWithParam<Skill_case> {};

// The Scenario is built before run_row is called, so setup hooks can reach into hands and the card
// table that already exist.
TEST_P(Skills_313_363, RunsToTheExpectedBoard) {
    const Skill_case& c = GetParam();
    Scenario s(board(c.sides, c.extra));
    test::run_row(s, c);
}

// gtest accepts only unique test names made of letters, digits and underscores, so a new row needs
// a name that keeps to this.
INSTANTIATE_TEST_SUITE_P(Table, Skills_313_363, ::testing::ValuesIn(cases()), test::row_name);

// The avatar of the dead unit's side loses: the battle ends with that side as the loser.
TEST(Skills_313_363_more, LastWordsLoseTheBattle) {
    Scenario s(board(R"([{}, {}])"));
    // The board is empty on purpose for this check: the unit named by the entry is already gone,
    // so the side must come from the entry and not from a monster in the cell.
    ASSERT_TRUE(s.run_entries(Value::parse("[[337, 1, false, [1, 2], 0]]")));
    EXPECT_EQ(s.game_ends, (std::vector<int>{1}));
}

// The traps fire through the attack rules: 470 on the attacked monster decays both; 481 makes the
// attacker's cards dearer until its turn ends, then they cost what they did.
TEST(Skills_313_363_more, TrapsFireWhenAttacked) {
    {
        // The raised health keeps both monsters on the board through the fight. A 1/2 facing 5
        // attack could be gone before its skills are read.
        Scenario s(board(R"([{"cells": [{"card": 0, "health": 20}]}, {"cells": [null, null, {"card": 4, "health": 20, "skills": [470]}]}])"));
        ASSERT_TRUE(s.run_entries(Value::parse("[[4, 0, false, [0, 0, 1, 2], 0]]")));
        EXPECT_TRUE(skill_in(at(0, 0).default_skill, 474));
        // The trap is spent and the decay takes its place, so the list is exactly 474.
        EXPECT_EQ(at(1, 2).default_skill, (std::vector<int>{474}));
    }
    {
        // Normal health is enough here: the trap holder has 5 health against 1 attack, and the
        // other values are read from the hand.
        Scenario s(board(R"([{"cells": [{"card": 0}], "hand": [0]}, {"cells": [null, null, {"card": 4, "skills": [481]}]}])"));
        ASSERT_TRUE(s.run_entries(Value::parse("[[4, 0, false, [0, 0, 1, 2], 0]]")));
        EXPECT_TRUE(at(1, 2).default_skill.empty());
        EXPECT_EQ(B_d::hand_A[0][0]->cost, 1 + 4);
        // The end of the attacker's turn must undo the increase, bringing the cost from 5 back to
        // 1.
        ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 0, false, [0, 0], 0]]")));
        EXPECT_EQ(B_d::hand_A[0][0]->cost, 1);
    }
}

// 482 cancels the opponent's next monster card once: the copy is spent, the next card comes in;
// 483 then cancels the next spell.
TEST(Skills_313_363_more, CardTrapsCancelOnce) {
    // The turn belongs to side 1, since the traps on side 0 react to cards played by the opponent.
    Scenario s(board(R"([{"cells": [{"card": 4, "skills": [482, 483]}]}, {}])", R"("turn": 1,)"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[6, 1, false, [0, 1, 1, 2], 0]]")));
    EXPECT_EQ(B_d::monster(1, 1), nullptr);
    // The monster card uses up 482 and leaves 483 waiting, because each trap answers its own type
    // of card.
    EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{483}));
    // The same entry is run again: with 482 gone, the card now reaches cell 1.
    ASSERT_TRUE(s.run_entries(Value::parse("[[6, 1, false, [0, 1, 1, 2], 0]]")));
    EXPECT_EQ(at(1, 1).card_number, 0);
    ASSERT_TRUE(s.run_entries(Value::parse("[[6, 1, false, [3, 0, 0, 0], 0]]")));
    EXPECT_TRUE(at(0, 0).default_skill.empty());
    const auto runs = s.trace_of("run");
    // rfind with position 0 is a prefix test, so this looks for a run entry numbered 349. It shows
    // that the cancel itself ran, not just that the trap disappeared.
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const std::string& r) { return r.rfind("[349,", 0) == 0; }));
}

// The Force made free and triple by 326 lasts this turn only.
TEST(Skills_313_363_more, FreeForceEndsWithTheTurn) {
    // The deck is empty, which passes the colour condition of 326 without further setup.
    Scenario s(board(R"([{"gem": 2, "cells": [{"card": 0}]}, {}])"));
    ASSERT_TRUE(s.run_entries(Value::parse("[[326, 0, false, [0, 0], 0]]")));
    EXPECT_EQ(B_d::gem_cost()[0], 0);
    ASSERT_TRUE(s.run_entries(Value::parse("[[-2, 0, false, [0, 0], 0]]")));
    // The end of the turn restores both values together, cost from 0 to 2 and uses from 3 to 1.
    EXPECT_EQ(B_d::gem_cost()[0], 2);
    EXPECT_EQ(B_d::gem_use_max()[0], 1);
}

// The local mover is asked in choice mode, offered the three cards; a choice owed by a side whose
// device is not asked (online, not that side's turn) takes the smallest card at once on both devices.
TEST(Skills_313_363_more, ChooseOneQuestion) {
    {
        Scenario s(board(R"([{"cells": [{"card": 0, "skills": [469]}]}, {}])"));
        ASSERT_TRUE(s.run_entries(Value::parse("[[340, 0, false, [0, 0], 0]]")));
        ASSERT_EQ(s.effect_selects.size(), 1u);
        EXPECT_EQ(s.effect_selects[0][0].get<int>(), 1);
        // auto makes a copy, so sorting it leaves the stored offer alone, and the check does not
        // depend on the order in which the cards are offered.
        auto offer = B_d::choice_A();
        std::sort(offer.begin(), offer.end());
        EXPECT_EQ(offer, (std::vector<int>{365, 366, 367}));
        // Nothing is spent or learned until the answer arrives, so 469 is still in the list.
        EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{469}));
    }
    // The same battle is run as seen by each side's device. Both must reach the same state, or an
    // online game would drift apart.
    for (const int device : {0, 1}) {
        SCOPED_TRACE(device);
        Scenario s(board(R"([{"cells": [{"card": 0, "skills": [480]}]}, {}])",
                         device == 0 ? R"("ai": false, "turn": 1, "player": 0,)" : R"("ai": false, "turn": 1, "player": 1,)"));
        ASSERT_TRUE(s.run_entries(Value::parse("[[346, 0, false, [0, 0], 0]]")));
        EXPECT_TRUE(s.effect_selects.empty());
        EXPECT_EQ(s.executes, 0);
        EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{305}));  // card 369's first skill
        // The entry must not stay waiting for an answer, since no device was asked for one.
        EXPECT_TRUE(B_d::stock().empty());
    }
}

// The pick written back by the log decides the skill learned; a pick that was not offered (a bad
// message or record) takes the default, the smallest offered card, on every device alike.
TEST(Skills_313_363_more, ChooseOnePickFromTheLog) {
    // Pairs the card number put into the waiting entry with the skill that must be learned from
    // it.
    struct Pick {
        int written;
        int learned;
    };
    // 366 and 367 are offered and teach their own skill. 369 is a real card from the other
    // question and -1 is no card, so both fall back to card 365 and its first skill, 301.
    for (const Pick p : {Pick{366, 303}, Pick{367, 304}, Pick{369, 301}, Pick{-1, 301}}) {
        SCOPED_TRACE(p.written);
        Scenario s(board(R"([{"cells": [{"card": 0, "skills": [469, 8]}]}, {}])"));
        ASSERT_TRUE(s.run_entries(Value::parse("[[340, 0, false, [0, 0], 0]]")));
        ASSERT_EQ(s.effect_selects.size(), 1u);
        // The unanswered entry waits at the front of the stock, and its position list takes the
        // answer in slots 2 and 3. The assertion above, that a question was asked, is what makes
        // this indexing valid.
        B_d::stock()[0][3][2] = 0;
        B_d::stock()[0][3][3] = p.written;
        // An empty batch adds nothing new; it lets the waiting entry go on with the answer now in
        // place.
        ASSERT_TRUE(s.run_entries(Value::array()));
        EXPECT_EQ(at(0, 0).default_skill, (std::vector<int>{8, p.learned}));
        EXPECT_TRUE(B_d::choice_card_A().empty());
        EXPECT_TRUE(B_d::stock().empty());
    }
}

// A discard of several cards asks the local player, and the Jewel follows the card the discard took.
TEST(Skills_313_363_more, DiscardOfChoiceTurnsTheJewel) {
    // A hand card given as a pair is card number, then its own number in this battle. The answer
    // uses the second, so 40 means the card 4 and would stay clear even with two equal cards in
    // hand.
    Scenario s(board(R"([{"gem": 2, "cells": [{"card": 0}], "hand": [[4, 40], [0, 41]]}, {}])"));
    // Only card 4 is green, so the final jewel shows which card was discarded.
    colour_card(4, "green");
    ASSERT_TRUE(s.run_entries(Value::parse("[[331, 0, false, [0, 0], 0]]")));
    ASSERT_EQ(s.card_selects, (std::vector<int>{0}));
    B_d::stock()[0][3][3] = 40;  // the pick, as the log entry writes it
    ASSERT_TRUE(s.run_entries(Value::array()));
    EXPECT_EQ(hand_cards(0), (std::vector<int>{0}));
    // Green corresponds to jewel 3. Card 0 has no colour, so discarding it would have left the
    // jewel at 2.
    EXPECT_EQ(B_d::gem()[0], 3);
}

// 335 is dry-run after a summon: it answers by its guard and changes nothing either way.
TEST(Skills_313_363_more, DryRunsOfFailedGuards) {
    // One board makes all these guards fail: the own side is full, soul is at its limit of 3, and
    // there are no enemies, no cards in hands or decks and no death records.
    Scenario s(board(R"([{"soul": 3, "cells": [{"card": 0}, {"card": 0}, {"card": 0}]}, {}])"));
    const std::string before = Scenario::digest();
    for (const char* e : {"[314, 0, false, [0, 0], 0]", "[316, 0, false, [0, 1], 0]", "[322, 0, false, [0, 0], 0]",
                          "[323, 0, false, [0, 0], 0]", "[327, 0, false, [0, 0], 0]", "[335, 0, false, [0, 0], 0]",
                          "[339, 1, false, [1, 0], 0]", "[345, 0, false, [0, 0], 0]", "[350, 0, false, [0, 0], 0]",
                          "[353, 1, false, [1, 0], 0]", "[354, 0, false, [0, 1], 0]", "[357, 0, false, [0, 0], 0]",
                          "[360, 0, false, [0, 0], 0]", "[362, 0, false, [0, 0], 0]"})
        EXPECT_FALSE(s.ability().dry_run(Value::parse(e))) << e;
    // These pass on the same board: for example, 318 finds its facing cell empty, and 330 finds
    // monsters to damage.
    for (const char* e : {"[313, 0, false, [0, 0], 0]", "[318, 0, false, [0, 0], 0]", "[330, 0, false, [0, 0], 0]",
                          "[340, 0, false, [0, 0], 0]", "[328, 0, false, [0, 0], 0]"})
        EXPECT_TRUE(s.ability().dry_run(Value::parse(e))) << e;
    EXPECT_EQ(Scenario::digest(), before);
    // A dry run must not use random numbers either, since that would change the results of later
    // real draws.
    EXPECT_EQ(draws(s), 0);
}

// The group claims exactly its range, and its list names every number it has a case for.
TEST(Skills_313_363_more, NumbersListIsTruthful) {
    const std::vector<int>& numbers = skills_313_363_numbers();
    ASSERT_FALSE(numbers.empty());
    // binary_search below gives reliable answers on a sorted list only, so the order is checked
    // first.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    Scenario s(board(lone));
    // The loop goes one number past each end, so a claim on 312 or 364 fails the test as well as a
    // gap inside the range.
    for (int n = 312; n <= 364; ++n) {
        const bool listed = std::binary_search(numbers.begin(), numbers.end(), n);
        // Claimed and listed must agree both ways: a case missing from the list fails, and so does
        // a listed number without a case.
        EXPECT_EQ(test::claims_in_dry_run(skills_313_363_case, s.ability(), n, Value::parse("[0, 0, 0, 0]")), listed) << n;
    }
    // Asking about numbers must not queue any work for the battle.
    EXPECT_TRUE(B_d::stock().empty());
}

}  // namespace
}  // namespace kolvex
