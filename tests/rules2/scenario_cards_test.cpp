// Card flow through the engine: plays from hand (summon, cancellation, spells, blessings), summon
// triggers, discards, added cards, milling, deck reveals, searches, bounces, deck returns and deals.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

using test::Scenario;

// A stand-in that acts when `acts` (a dry run learns that) and otherwise only hands on.
void stand(Scenario& s, int num, bool acts = true) {
    s.stand_in(num, [acts](Ability& a, Ability_step&) {
        if (B_d::wait_check()) {
            B_d::need_wait(acts);
            return true;
        }
        a.next_play();
        return true;
    });
}

// A run line is an array with the ability number first, so "[86, 1, false, ...]" yields 86.
// Settles appear with their negative numbers, such as -1.
std::vector<int> runs(const Scenario& s) {
    std::vector<int> out;
    for (const std::string& line : s.trace_of("run")) out.push_back(Value::parse(line)[0].get<int>());
    return out;
}

// Ids come in hand order, so a caller comparing them as a set has to sort them first.
std::vector<int> hand_ids(int side) {
    std::vector<int> out;
    for (const auto& c : B_d::hand_A[side]) out.push_back(c->total_card_number);
    return out;
}

// Shouts in skill order before the board's reactions (the summon settles by itself, no stack
// entry); the played card keeps its hand values.
TEST(CardScenario, PlayedMonsterShoutsThenTheBoardReacts) {
    // The card table gives card 7 attack 2 and health 3, while the play entry carries 4 and 3 for
    // cell 1. An attack of 4 on the board therefore proves that the hand's values won.
    Scenario s(R"({"cards": {"7": ["caller", "monster", 2, [60, 61], 2, 3, false, 0]},
        "skills": {"60": [901, 10], "61": [902, 10], "62": [903, 12]},
        "sides": [{"cells": [{"card": 0, "skills": [62]}, null, null]}, {}]})");
    for (int n : {901, 902, 903}) stand(s, n);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [7, 1, 4, 3], 0]])")));
    // 6 is the play and 2 the summon it leads to. Then come 901 and 902 from the card's own skills
    // 60 and 61, and last 903 from the unit that already stood in cell 0.
    EXPECT_EQ(runs(s), (std::vector<int>{6, 2, 901, 902, 903}));
    const Monster_sprite* m = B_d::monster(0, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->attack, 4);
    EXPECT_EQ(m->health, 3);
    EXPECT_EQ(B_d::used_card_this_turn(), (std::vector<int>{7}));
}

TEST(CardScenario, DoublingAndReplacedShouts) {
    {
        // Skill 478 sits on a unit of the player's own side and has no ability number of its own.
        // Its effect shows as the one shout, 901, running twice.
        Scenario s(R"({"cards": {"7": ["caller", "monster", 2, [60], 2, 3, false, 0]},
            "skills": {"60": [901, 10], "478": [0, 0]},
            "sides": [{"cells": [{"card": 0, "skills": [478]}, null, null]}, {}]})");
        stand(s, 901);
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [7, 2, 2, 3], 0]])")));
        EXPECT_EQ(runs(s), (std::vector<int>{6, 2, 901, 901}));
    }
    {
        // Here the opposing unit carries skill 144, and ability 86 takes the place of 901.
        Scenario s(R"({"cards": {"7": ["caller", "monster", 2, [60], 2, 3, false, 0]},
            "skills": {"60": [901, 10], "144": [0, 0]},
            "sides": [{}, {"cells": [null, {"card": 0, "skills": [144]}, null]}]})");
        stand(s, 86);
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [7, 2, 2, 3], 0]])")));
        const auto run_lines = s.trace_of("run");
        // Runs 0 and 1 are the play and the summon, so the replacement is looked for at index 2.
        // The assertion keeps that index in range.
        ASSERT_GE(run_lines.size(), 3u);
        // The target names side 1, cell 1, where the holder of 144 stands, then side 0, cell 2,
        // where the monster was just played.
        EXPECT_EQ(Value::parse(run_lines[2]), Value::parse("[86, 1, false, [1, 1, 0, 2, 144], 0, 1, 144]"));
    }
}

TEST(CardScenario, SummonByAnAbilityRaisesNoShoutButItsEntrySkill) {
    Scenario s(R"({"cards": {"7": ["caller", "monster", 2, [60, 495], 2, 3, false, 0]},
        "skills": {"60": [901, 10], "495": [905, 0]},
        "sides": [{}, {}]})");
    stand(s, 905);
    s.stand_in(970, [](Ability& a, Ability_step&) {
        // The entry reads card, side, cell and whether the card shouts. With false, skill 60 stays
        // silent, yet 905 still runs through skill 495.
        a.summon_array = Value::parse("[[7, 0, 0, false]]");
        a.summon_monster();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    EXPECT_EQ(runs(s), (std::vector<int>{970, 905}));
}

// A lone shout whose dry run finds nothing to do does not hold the chain for 0.7 s.
TEST(CardScenario, LoneShoutPausesOnlyWhenItWillAct) {
    for (const bool acts : {false, true}) {
        Scenario s(R"({"cards": {"7": ["caller", "monster", 2, [60], 2, 3, false, 0]},
            "skills": {"60": [901, 10]}, "sides": [{}, {}]})");
        stand(s, 901, acts);
        s.stand_in(970, [](Ability& a, Ability_step&) {
            // The last value is true here, so the shout is raised although the summon comes from
            // an ability and not from a play.
            a.summon_array = Value::parse("[[7, 0, 0, true]]");
            a.summon_monster();
            return true;
        });
        // Frames are counted from just before the chain starts. At 50 frames a second the 0.7 s
        // pause is 0.7 * 50 = 35 frames, and the two cases must fall on either side of it.
        const long long start = s.frame();
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
        const long long pause_frames = 35;  // 0.7 s
        if (acts)
            EXPECT_GE(s.frame() - start, pause_frames);
        else
            EXPECT_LT(s.frame() - start, pause_frames);
    }
}

TEST(CardScenario, CancelledCardOnlyQueuesTheCancellation) {
    Scenario s(R"({"skills": {"50": [950, 50], "482": [0, 0]},
        "sides": [{"skills": [], "cells": [{"card": 0, "skills": [50]}, null, null]},
                  {"cells": [null, {"card": 0, "skills": [482]}, null]}]})");
    stand(s, 950);
    stand(s, 348);
    // The enchantment starts with 2 uses, and the check at the end expects 2 again: a cancelled
    // play must not use one up.
    B_d::avatar(0)->enchant_skill = {{52, 100, 2}};
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [1, 2, 3, 4], 0]])")));
    EXPECT_EQ(runs(s), (std::vector<int>{6, 348}));
    EXPECT_EQ(B_d::monster(0, 2), nullptr);
    // The cancelled card still counts among the used cards, but not among those used this turn, so
    // the two lists have to be updated separately.
    EXPECT_EQ(B_d::used_card(), (std::vector<int>{1}));
    EXPECT_TRUE(B_d::used_card_this_turn().empty());
    EXPECT_EQ(B_d::avatar(0)->enchant_skill[0].uses, 2);
}

TEST(CardScenario, SpellTriggersBySideThenTheSpellAndBlessingsLastSkillFirst) {
    Scenario s(R"({"cards": {"8": ["bolt", "spell", 2, [70], 0, 0, false, 0],
                             "9": ["blessed", "monster", 2, [71, 72], 1, 1, false, 0]},
        "skills": {"51": [951, 51], "53": [953, 53], "70": [960, 0], "71": [961, 2], "72": [962, 2]},
        "sides": [{"cells": [{"card": 0, "skills": [51, 53]}, null, null]},
                  {"cells": [{"card": 0, "skills": [51, 53]}, null, null]}]})");
    // Both units carry skills 51 and 53. Triggers that ignored the side would run twice, while the
    // expected list holds 953 and 951 once, ahead of the spell's own 960.
    for (int n : {951, 953, 960, 961, 962}) stand(s, n);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [8, 0, 1, 0], 0]])")));
    EXPECT_EQ(runs(s), (std::vector<int>{6, 953, 951, 960}));
    // runs() reads the whole trace, so the spell's runs have to go before the second play is
    // checked.
    s.clear_trace();
    // The place given is 3, outside the board cells 0 to 2, and no summon 2 follows the 6. The
    // card's skills 71 and 72 run as blessings, in reverse order: 962, then 961.
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[6, 0, false, [9, 3, 0, 0], 0]])")));
    EXPECT_EQ(runs(s), (std::vector<int>{6, 962, 961}));
}

TEST(CardScenario, DiscardOfASkill140CardDiscardsAgainOrLoses) {
    {
        Scenario s(R"({"cards": {"7": ["curse", "spell", 1, [140], 0, 0, false, 0]},
            "sides": [{"hand": [[7, 20], [0, 21], [1, 22]]}, {}]})");
        // Id 20 names the card to discard. Its skill 140 queues another discard after the settle,
        // which gives 7, -1, 7, -1 and takes the hand from three cards to one.
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[7, 0, false, [0, 0, 0, 20], 0]])")));
        EXPECT_EQ(runs(s), (std::vector<int>{7, -1, 7, -1}));
        EXPECT_EQ(B_d::hand_A[0].size(), 1u);
        EXPECT_EQ(s.trace_of("draw").size(), 1u);  // the second discard is a random pick
    }
    {
        Scenario s(R"({"cards": {"7": ["curse", "spell", 1, [140], 0, 0, false, 0]},
            "sides": [{"hand": [[7, 20]]}, {}]})");
        // With no other card left to discard, skill 140 costs side 0 the game. The result of
        // run_entries is not asserted because the game ends inside the chain.
        s.run_entries(Value::parse(R"([[7, 0, false, [0, 0, 0, 20], 0]])"));
        EXPECT_EQ(s.game_ends, (std::vector<int>{0}));
    }
}

// After a discard: the settle, the card's own follow-ups (140 before 494), then the discard
// triggers, then what waited; the follow-up discard runs its own chain in turn.
TEST(CardScenario, DiscardFollowUpsComeBeforeTheTriggers) {
    // The skills are listed as 494, 140 on purpose: list order would run 357 before the second
    // discard, but 140 has to come first.
    Scenario s(R"({"cards": {"7": ["omen", "spell", 1, [494, 140], 0, 0, false, 0]},
        "skills": {"71": [971, 71]},
        "sides": [{"hand": [[7, 20], [0, 21]], "cells": [{"card": 0, "skills": [71]}, null, null]}, {}]})");
    stand(s, 971);
    stand(s, 357);
    B_d::now_discarding(-1);
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[7, 0, false, [0, 0, 0, 20], 0]])")));
    // After the first 7 and -1, skill 140 discards card 0 (7, -1), whose trigger 971 runs at once.
    // Then 357 follows from skill 494, and the last 971 is the trigger for the first card, which
    // had waited under both follow-ups.
    EXPECT_EQ(runs(s), (std::vector<int>{7, -1, 7, -1, 971, 357, 971}));
    EXPECT_TRUE(B_d::hand_A[0].empty());
    EXPECT_EQ(B_d::now_discarding(), 7);  // the first card discarded since it was reset
}

TEST(CardScenario, RandomDiscardPicksBySortedIds) {
    // The hand order is 12, 5, 9 and the sorted order 5, 9, 12. They differ at all three
    // positions, so whatever index is drawn, a pick by hand order would remove the wrong card.
    Scenario s(R"({"seed": 3, "turn": 1, "sides": [{}, {"hand": [[0, 12], [1, 5], [4, 9]]}]})");
    // The id -1 in the entry asks for a random card instead of a named one.
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[7, 1, false, [1, 0, 0, -1], 0]])")));
    const std::string drawn = s.trace_of("draw").at(0);  // "n=3 -> r"
    const int r = std::stoi(drawn.substr(drawn.find("-> ") + 3));
    std::vector<int> ids{5, 9, 12};
    // A draw of 1, for example, means ids[1] = 9 is discarded and 5 and 12 stay.
    const int gone = ids[static_cast<std::size_t>(r)];
    std::erase(ids, gone);
    std::vector<int> left = hand_ids(1);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, ids);
}

TEST(CardScenario, AddedCardsComeMoverFirstWithConsecutiveIds) {
    Scenario s(R"({"turn": 1, "sides": [{}, {}]})");
    // An added card is its number, optionally followed by a cost change that ends up in
    // cost_change_default.
    B_d::add_card_A()[0] = Value::parse("[[0], [1, [50, 50]]]");
    B_d::add_card_A()[1] = Value::parse("[[4]]");
    // The counter is read before the run. Side 1 is to move and takes this id, and side 0's two
    // cards take the next two.
    const int first = B_d::total_card_number();
    s.stand_in(970, [](Ability& a, Ability_step&) {
        a.add_card();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 1, false, null, 0]])")));
    EXPECT_EQ(hand_ids(1), (std::vector<int>{first}));
    EXPECT_EQ(hand_ids(0), (std::vector<int>{first + 1, first + 2}));
    EXPECT_EQ(B_d::hand_A[0][1]->cost_change_default, (std::vector<int>{50, 50}));
    EXPECT_EQ(runs(s).back(), -1);
}

TEST(CardScenario, MillingTakesAtMostTheDeckAndSettlesWithoutDeaths) {
    // Damage 5 is already fatal to card 0 at an ordinary settle, so a unit with 9 survives only
    // because this settle looks for no deaths.
    Scenario s(R"({"sides": [{"deck": [0, 1, 4, 0], "cells": [{"card": 0, "damage": 9}, null, null]}, {}]})");
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[11, 0, false, [0, 0, 0, 1], 0]])")));
    EXPECT_TRUE(B_d::deck()[0].empty());
    EXPECT_NE(B_d::monster(0, 0), nullptr);  // the settle -5 lists no death
}

TEST(CardScenario, OpenTopGivesAnExtraTurnOnlyForAHigherCost) {
    struct Case {
        const char* decks;
        int extra;
    };
    // The pairs are equal cards, a dearer card 1 against side 1's cheaper card 2, and no card to
    // compare with. The revealed card stays in its deck in all three.
    for (const Case& c : {Case{R"([{"deck": [1]}, {"deck": [1]}])", 0}, Case{R"([{"deck": [1]}, {"deck": [2]}])", 1},
                          Case{R"([{"deck": [1]}, {}])", 0}}) {  // an empty deck: nothing happens
        Scenario s(std::string(R"({"sides": )") + c.decks + "}");
        s.stand_in(970, [](Ability& a, Ability_step&) {
            a.open_top(0, 0);
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
        EXPECT_EQ(B_d::add_turn()[0], c.extra) << c.decks;
        EXPECT_EQ(B_d::add_turn()[1], 0) << c.decks;
        EXPECT_EQ(B_d::deck()[0].size(), 1u);
    }
}

TEST(CardScenario, OpenTopEnemySummonsACheapMonsterOrHandsTheCardOver) {
    {
        // The front of the deck list is its top, so card 2 is revealed and card 1 remains.
        Scenario s(R"({"sides": [{"cells": [{"card": 1}, null, null]}, {"deck": [2, 1]}]})");
        s.stand_in(970, [](Ability& a, Ability_step&) {
            a.open_top_enemy(0, 0);
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
        // Cell 0 is taken, so the random cell is drawn from the two free ones: index 0 means cell
        // 1 and index 1 means cell 2. The summoned unit's place tells which index the trace must
        // show.
        EXPECT_EQ(s.trace_of("draw"), (std::vector<std::string>{"n=2 -> " + std::to_string(B_d::monster(0, 1) ? 0 : 1)}));
        int summoned = 0;
        for (int c = 1; c < 3; ++c)
            if (const Monster_sprite* m = B_d::monster(0, c)) summoned += m->card_number == 2;
        EXPECT_EQ(summoned, 1);
        EXPECT_EQ(B_d::deck()[1], (std::vector<int>{1}));
    }
    {
        // With card 1 on top nothing is summoned. The card goes to its owner's hand under the next
        // free id, and no cell has to be drawn.
        Scenario s(R"({"sides": [{}, {"deck": [1, 2]}]})");
        const int id = B_d::total_card_number();
        s.stand_in(970, [](Ability& a, Ability_step&) {
            a.open_top_enemy(0, 0);
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
        ASSERT_EQ(B_d::hand_A[1].size(), 1u);
        EXPECT_EQ(B_d::hand_A[1][0]->card_number, 1);
        EXPECT_EQ(B_d::hand_A[1][0]->total_card_number, id);
        EXPECT_TRUE(s.trace_of("draw").empty());
    }
}

TEST(CardScenario, OpenTopArakuneTakesTheFirstMonsterByManaMax) {
    for (const int mana_max : {5, 3}) {
        // Card 4 lies behind two copies of card 3, so taking the top card would fail. The other
        // cards must keep their order.
        Scenario s(R"({"sides": [{"deck": [3, 3, 4, 0]}, {}]})");
        B_d::mana_max()[0] = mana_max;
        s.stand_in(970, [](Ability& a, Ability_step&) {
            a.open_top_arakune(0, 0);
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
        EXPECT_EQ(B_d::deck()[0], (std::vector<int>{3, 3, 0}));
        // The cell is left open; the test asks only whether the monster reached the board (mana
        // max 5) or the hand (mana max 3).
        const bool on_board = B_d::monster(0, 0) || B_d::monster(0, 1) || B_d::monster(0, 2);
        EXPECT_EQ(on_board, mana_max >= 5) << mana_max;
        EXPECT_EQ(B_d::hand_A[0].size(), mana_max >= 5 ? 0u : 1u);
    }
}

// The shown card is back in the deck and the deck shuffled before the chain goes on, on the
// mover's device (the search's card joins at 2.5 s) and on the other one (the return lands at 2.4 s).
TEST(CardScenario, SearchAndShuffleBackPairing) {
    for (const int local : {0, 1}) {
        Scenario s(R"({"player": 0, "sides": [{"deck": [1, 0, 1, 1], "hand": [[4, 30]]}, {}]})");
        // This replaces the player set in the scenario text, so the same chain runs once as the
        // mover's device and once as the other one.
        B_d::player(local);
        bool deck_had_it = false;
        s.stand_in(970, [](Ability& a, Ability_step&) {
            // Both operations start in the same step. The chain may go on only when both are
            // finished, whichever lands last.
            a.search_card(0, 0, 3, 1.5);
            a.open_and_to_deck(30);
            return true;
        });
        // 971 waits behind 970, so what it finds in the deck is the state at the moment the chain
        // moves on.
        s.stand_in(971, [&deck_had_it](Ability& a, Ability_step&) {
            const auto& deck = B_d::deck()[0];
            deck_had_it = std::count(deck.begin(), deck.end(), 4) == 1;
            a.next_play();
            return true;
        });
        ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0], [971, 0, false, null, 0]])")));
        EXPECT_TRUE(deck_had_it) << local;
        const auto draws = s.trace_of("draw");
        ASSERT_GE(draws.size(), 1u);
        EXPECT_EQ(draws[0].substr(0, 4), "n=3 ") << local;   // three knights of cost 3
        // The deck loses the found card and gains card 4: 4 - 1 + 1 = 4 cards, with one draw for
        // each in the shuffle.
        EXPECT_EQ(draws.size(), 1u + 4u) << local;           // then the shuffle of the 4-card deck
        ASSERT_EQ(B_d::hand_A[0].size(), 1u);
        EXPECT_EQ(B_d::hand_A[0][0]->card_number, 1);
    }
}

TEST(CardScenario, SearchWithoutAMatchOnlyWaits) {
    Scenario s(R"({"sides": [{"deck": [0]}, {}]})");
    s.stand_in(970, [](Ability& a, Ability_step&) {
        a.search_card(0, 0, 3, 1.5);
        return true;
    });
    const long long start = s.frame();
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    // The last argument of the search, 1.5 s, is waited out even without a find: 1.5 * 50 = 75
    // frames.
    EXPECT_GE(s.frame() - start, 75);
    EXPECT_TRUE(s.trace_of("draw").empty());
}

TEST(CardScenario, BouncesSkipGoneUnitsAndGoToTheRightHand) {
    Scenario s(R"({"sides": [{"cells": [{"card": 1}, {"card": 0}, null]}, {"cells": [{"card": 4}, null, null]}]})");
    const int first = B_d::monster(0, 0)->total_field_number;
    const int enemy = B_d::monster(1, 0)->total_field_number;
    s.stand_in(970, [first](Ability& a, Ability_step&) {
        // No unit has id 99, and that entry must not stop the one after it, which also hands a
        // cost change to the returned card.
        a.bounce_array = Value::parse("[[99], [" + std::to_string(first) + ", [51, 51]]]");
        a.bounce();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::monster(0, 0), nullptr);
    ASSERT_EQ(B_d::hand_A[0].size(), 1u);
    EXPECT_EQ(B_d::hand_A[0][0]->cost_change_default, (std::vector<int>{51, 51}));
    s.stand_in(971, [enemy](Ability& a, Ability_step&) {
        a.bounce_array = Value::parse("[[" + std::to_string(enemy) + "]]");
        a.enemy_bounce();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[971, 0, false, null, 0]])")));
    // The first bounce left one card in this hand, so the enemy's unit becomes the second, at
    // index 1.
    ASSERT_EQ(B_d::hand_A[0].size(), 2u);
    EXPECT_EQ(B_d::hand_A[0][1]->card_number, 4);
    EXPECT_TRUE(B_d::hand_A[1].empty());
}

TEST(CardScenario, DeckReturnShufflesOnlyTheReceivingDeck) {
    Scenario s(R"({"sides": [{"deck": [0, 0, 0], "cells": [{"card": 1}, null, null]}, {"deck": [2, 2]}]})");
    s.stand_in(970, [](Ability& a, Ability_step&) {
        // The unit on side 0, cell 0 goes into side 1's deck.
        B_d::deck_bounce_A() = {{0, 0, 1}};
        a.deck_bounce();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::monster(0, 0), nullptr);
    // A shuffle draws once per card, so 2 + 1 cards give 3 draws. Shuffling side 0's deck as well
    // would make it 6.
    EXPECT_EQ(s.trace_of("draw").size(), 3u);  // side 1's deck of 3 after the return
    EXPECT_EQ(std::count(B_d::deck()[1].begin(), B_d::deck()[1].end(), 1), 1);
    EXPECT_TRUE(B_d::destroyed_monster().empty());
}

TEST(CardScenario, SummonsFromHandKeepHandValuesAndFromDeckTakeOneCopy) {
    Scenario s(R"({"sides": [{"hand": [[1, 30]], "deck": [0, 4, 4]}, {}]})");
    // The card is changed in hand before the summon, so 6 and 2 on the board can only come from
    // the hand card.
    B_d::hand_A[0][0]->attack = 6;
    B_d::hand_A[0][0]->health = 2;
    s.stand_in(970, [](Ability& a, Ability_step&) {
        B_d::monster_from_hand() = {{30, 0, 2}};
        a.monster_from_hand();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    ASSERT_NE(B_d::monster(0, 2), nullptr);
    EXPECT_EQ(B_d::monster(0, 2)->attack, 6);
    EXPECT_EQ(B_d::monster(0, 2)->health, 2);
    EXPECT_TRUE(B_d::hand_A[0].empty());
    s.stand_in(971, [](Ability& a, Ability_step&) {
        // Here the first value is a card number, not a card id as in the summon from hand. Two
        // copies of 4 match and one must stay in the deck.
        B_d::monster_from_deck() = {{4, 0, 0}};
        a.monster_from_deck();
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[971, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::deck()[0], (std::vector<int>{0, 4}));
    EXPECT_EQ(B_d::monster(0, 0)->card_number, 4);
}

TEST(CardScenario, DealsStopAtTheDeckAndBothHandsGoBack) {
    Scenario s(R"({"sides": [{"deck": [0, 1]}, {"deck": [4, 4, 4, 4, 4], "hand": [[0, 40]]}]})");
    s.stand_in(970, [](Ability& a, Ability_step&) {
        // Four cards are asked for but the deck holds two, so the deal ends with two in hand.
        a.cards_from_deck(0, 4, false, true);
        return true;
    });
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[970, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::hand_A[0].size(), 2u);
    EXPECT_TRUE(B_d::deck()[0].empty());

    s.stand_in(971, [](Ability& a, Ability_step&) {
        a.all_deck_back_from_hand();
        return true;
    });
    // The draws counted below must come from the return alone.
    s.clear_trace();
    ASSERT_TRUE(s.run_entries(Value::parse(R"([[971, 0, false, null, 0]])")));
    EXPECT_EQ(B_d::hand_A[0].size(), 2u);  // its two cards back, then up to four dealt
    // Side 1 puts its one card back into a deck of 5, making 6; four are dealt and two stay.
    EXPECT_EQ(B_d::hand_A[1].size(), 4u);
    EXPECT_EQ(B_d::deck()[1].size(), 6u - 4u);
    // Shuffles of 2 and 6 cards make 8 draws. Shuffling after the deals would find fewer cards and
    // give a smaller count.
    EXPECT_EQ(s.trace_of("draw").size(), 2u + 6u);  // both decks shuffled before any deal
}

}  // namespace
}  // namespace kolvex
