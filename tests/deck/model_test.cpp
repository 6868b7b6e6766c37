// The deck rules of the editor's model: addability, colours, the automatic save, the Jewel
// exclusion, listing, the filter, the mana curve, the stored values and the repair on load.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "deck_world.h"
#include "utls/card_rules.h"

namespace kolvex::test {
namespace {

using Copies = std::vector<std::pair<int, int>>;

// Puts the case's record in slot 0 of sixteen and opens it. The record must need no repair: a
// count above the owned copies, for example, would give a note and fail here. notes.front() is
// evaluated only when the check fails, so the empty list is never read.
Decking_model loaded(int gem, const Copies& copies, bool show_all = false) {
    Decking_model m = deck_world();
    const auto notes = m.load(sixteen(record(gem, copies)), 0, owned_cards(), show_all);
    EXPECT_TRUE(notes.empty()) << notes.front();
    return m;
}

// Twelve grey copies plus what the case adds: a deck of n cards that obeys every rule.
Copies greys(int pairs) {
    // At most 8 pairs, since the catalogue has eight plain grey cards from grey_first on. Seven
    // pairs are 14 copies of costs 2 to 8 and leave grey_first + 7 free for a test to add.
    Copies c;
    for (int i = 0; i < pairs; ++i) c.push_back({grey_first + i, 2});
    return c;
}

// ---- addability ---------------------------------------------------------------------------------

struct Rule_case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // The Jewel number is a place in the catalogue's colour list: 1 is blue, 2 red, 3 green; -1
    // means no Jewel.
    int gem;
    Copies copies;
    // A catalogue position, not a card id; the id is 10 higher.
    int card;
    bool addable;
};
// googletest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it has to stay in the namespace of the type.
void PrintTo(const Rule_case& c, std::ostream* os) { *os << c.name; }

class AddRule : public ::testing::TestWithParam<Rule_case> {};

TEST_P(AddRule, DecidesTheBlackCells) {
    const Rule_case& c = GetParam();
    // Show-all is on, so an unowned card is listed too and its refusal comes from having no copy
    // left.
    Decking_model m = loaded(c.gem, c.copies, true);
    EXPECT_EQ(m.can_add(c.card), c.addable);
}

// Each refusal is set up so that one rule decides it. Blue is already a colour of the ruby deck,
// for example, so its blue soul card fails on the soul colour alone, and blue_2 passes.
const Rule_case rule_cases[] = {
    {"red_blue_deck_refuses_green", -1, {{red_2, 1}, {blue_2, 1}}, green_9, false},
    {"red_blue_deck_refuses_yellow", -1, {{red_2, 1}, {blue_2, 1}}, yellow_1, false},
    {"red_blue_deck_takes_grey", -1, {{red_2, 1}, {blue_2, 1}}, grey_spell, true},
    {"red_blue_deck_takes_more_red", -1, {{red_2, 1}, {blue_2, 1}}, red_doll, true},
    {"one_colour_deck_takes_a_second", -1, {{red_2, 1}}, green_9, true},
    {"two_copies_are_the_limit", -1, {{red_2, 2}}, red_2, false},
    {"grey_two_copies_are_the_limit", -1, {{grey_spell, 2}}, grey_spell, false},
    {"no_copy_left", -1, {}, purple_unowned, false},
    {"ruby_refuses_a_blue_soul_card", 2, {{red_2, 1}, {blue_2, 1}}, blue_soul, false},
    {"ruby_takes_a_blue_plain_card", 2, {{red_2, 1}, {blue_2, 1}}, blue_2, true},
    {"ruby_takes_a_red_soul_card", 2, {}, red_soul, true},
    {"ruby_takes_a_grey_soul_card", 2, {}, grey_soul, true},
    {"no_jewel_green_soul_refuses_red_soul", -1, {{green_soul, 1}}, red_soul, false},
    {"no_jewel_green_soul_takes_red_plain", -1, {{green_soul, 1}}, red_2, true},
    {"no_jewel_grey_soul_sets_no_soul_colour", -1, {{grey_soul, 1}}, red_soul, true},
    {"twenty_five_cards_take_nothing_more", -1, [] { Copies c = greys(8); c.push_back({grey_spell, 2});
                                                     // 16 grey copies + 2 + 2 + 2 + 2 + 1 make 25.
                                                     // red_soul has one copy in the deck and two left, so
                                                     // the full deck is the sole reason to refuse it.
                                                     c.push_back({red_2, 2}); c.push_back({red_doll, 2});
                                                     c.push_back({grey_soul, 2}); c.push_back({red_soul, 1});
                                                     return c; }(), red_soul, false},
    {"twenty_four_cards_take_one_more", -1, [] { Copies c = greys(8); c.push_back({grey_spell, 2});
                                                 // The same deck without its red_soul: 16 + 8 = 24,
                                                 // and one place is open.
                                                 c.push_back({red_2, 2}); c.push_back({red_doll, 2});
                                                 c.push_back({grey_soul, 2});
                                                 return c; }(), red_soul, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddRule, ::testing::ValuesIn(rule_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Colours are gathered in catalogue order, not in the order the cards are given. Blue (position 1)
// and red (position 4) fill the two places before green (position 6) is reached; red then moves to
// the front because it holds the soul card.
TEST(DeckColours, TheSoulColourStandsFirstAndTheWalkStopsAtTwo) {
    Decking_model m = loaded(-1, {{blue_2, 1}, {red_soul, 1}, {green_9, 1}});
    // Only two colours are walked (blue, red); red holds the soul card.
    EXPECT_EQ(m.color_A, (std::vector<std::string>{"red", "blue"}));
    // Without a soul card the catalogue order stays: blue_2 at position 1 comes before red_2 at
    // position 3.
    m = loaded(-1, {{blue_2, 1}, {red_2, 1}});
    EXPECT_EQ(m.color_A, (std::vector<std::string>{"blue", "red"}));
    // Grey never takes one of the two colour places.
    m = loaded(-1, {{grey_spell, 2}});
    EXPECT_TRUE(m.color_A.empty());
}

// ---- adding, removing and the automatic save ------------------------------------------------------

TEST(DeckEdit, TheTwentyFifthCardOfADeckWithAJewelSavesItAndBlackensEveryCard) {
    Copies c = greys(7);  // 14
    // 14 + 2 + 2 + 2 + 2 + 1 = 23, so the second grey_soul makes 24 and the next card 25.
    c.insert(c.end(), {{grey_spell, 2}, {red_2, 2}, {red_doll, 2}, {red_soul, 2}, {grey_soul, 1}});
    Decking_model m = loaded(2, c);
    ASSERT_EQ(m.deck_maisu, 23);
    // add() returns whether this card completed the deck and a save is due, not whether the card
    // went in: grey_soul is added here although the result is false.
    EXPECT_FALSE(m.add(grey_soul));
    EXPECT_TRUE(m.can_add(grey_first + 7));
    EXPECT_TRUE(m.add(grey_first + 7)) << "the 25th card";
    EXPECT_TRUE(m.complete());
    for (int p = 0; p < m.positions(); ++p) EXPECT_FALSE(m.can_add(p)) << p;

    Value stored = sixteen(record(2, c, "mine"));
    stored.push_back(record(4, {}, "seventeenth"));
    // written_deck() builds the full list to store from the stored one and replaces just the open
    // slot's Jewel and counts. Passing an outdated list would bring back old records in the other
    // slots.
    const Value written = m.written_deck(stored);
    ASSERT_EQ(written.size(), 17u) << "a deck the editor does not show is kept";
    EXPECT_EQ(written[16], stored[16]);
    EXPECT_EQ(written[0][0], 2);
    EXPECT_EQ(written[0][2], "mine") << "the name stays as stored";
    EXPECT_EQ(written[0][1].size(), static_cast<std::size_t>(world_ids));
    // Counts are stored by card id, so position 19 lands at index 29, the last of the 30.
    EXPECT_EQ(written[0][1][10 + grey_first + 7], 1);
    EXPECT_EQ(written[0][1][10 + grey_soul], 2);
    EXPECT_EQ(written[0][1][3], 0) << "an id without a position";
    EXPECT_EQ(m.sort_deck[0].counts, m.deck_maisu_A) << "the working copy equals what was written";
}

TEST(DeckEdit, TwentyFiveCardsWithoutAJewelAreNotComplete) {
    Copies c = greys(7);
    // 14 + 5 * 2 = 24 copies; the next card makes 25, yet without a Jewel add() reports nothing to
    // save.
    c.insert(c.end(), {{grey_spell, 2}, {red_2, 2}, {red_doll, 2}, {red_soul, 2}, {grey_soul, 2}});
    Decking_model m = loaded(-1, c);
    EXPECT_FALSE(m.add(grey_first + 7));
    EXPECT_EQ(m.deck_maisu, 25);
    EXPECT_FALSE(m.complete());
}

TEST(DeckEdit, RemovingRecomputesTheColoursAndReturnsTheCopy) {
    // Red and blue fill both colour places, so green is refused until the last blue copy leaves.
    Decking_model m = loaded(-1, {{red_2, 1}, {blue_2, 1}});
    EXPECT_FALSE(m.can_add(green_9));
    m.remove(blue_2);
    EXPECT_EQ(m.color_A, std::vector<std::string>{"red"});
    EXPECT_EQ(m.book_maisu_A[blue_2], 3);
    EXPECT_EQ(m.deck_maisu, 1);
    EXPECT_TRUE(m.can_add(green_9));
    m.remove(blue_2);  // none left: nothing changes
    EXPECT_EQ(m.book_maisu_A[blue_2], 3);
    EXPECT_EQ(m.deck_maisu, 1);
}

TEST(DeckEdit, AJewelChangeSendsOtherSoulColoursBackWhole) {
    // Five copies in slot 0. Jewel 1 is blue, so both copies of red_soul return, 1 + 2 = 3 in the
    // collection, and 5 - 2 = 3 remain in the deck.
    Decking_model m = loaded(2, {{red_soul, 2}, {red_2, 2}, {grey_soul, 1}});
    EXPECT_TRUE(m.deck_exclude(1));
    EXPECT_EQ(m.now_gem, 1);
    EXPECT_EQ(m.deck_maisu_A[red_soul], 0);
    EXPECT_EQ(m.book_maisu_A[red_soul], 3);
    EXPECT_EQ(m.deck_maisu_A[red_2], 2) << "plain red cards stay";
    EXPECT_EQ(m.deck_maisu_A[grey_soul], 1) << "grey soul cards stay";
    EXPECT_EQ(m.deck_maisu, 3);
    // The result says whether any card went back, which lets a caller tell a plain Jewel change
    // from one that altered the deck.
    EXPECT_FALSE(m.deck_exclude(1)) << "nothing more to send back";
}

TEST(DeckEdit, ACompleteDeckLosingFourCardsHoldsTwentyOneAndTakesCardsAgain) {
    Copies c = greys(7);
    // 14 + 2 + 2 + 2 + 2 + 1 = 23. load() accepts the mixed soul colours without a note, so such a
    // deck loses cards only when deck_exclude() runs.
    c.insert(c.end(), {{grey_spell, 2}, {red_2, 2}, {red_soul, 2}, {blue_soul, 2}, {grey_soul, 1}});
    Decking_model m = loaded(1, c);  // a stored deck that mixes soul colours
    ASSERT_EQ(m.deck_maisu, 23);
    m.add(blue_2);
    m.add(blue_2);
    ASSERT_TRUE(m.complete());
    EXPECT_FALSE(m.can_add(red_doll));
    // Jewel 3 is green and matches neither soul colour: two red and two blue soul copies go, 25 -
    // 4 = 21. The total must drop with them, or the deck would still count as full and refuse
    // red_doll.
    EXPECT_TRUE(m.deck_exclude(3));  // red and blue soul cards go: 4 copies
    EXPECT_EQ(m.deck_maisu, 21);
    EXPECT_FALSE(m.complete());
    EXPECT_TRUE(m.can_add(red_doll));
    EXPECT_TRUE(m.can_add(grey_first + 5) == false) << "two copies already";
}

TEST(DeckEdit, ResetEmptiesTheDeckAndMarksHiddenCards) {
    Decking_model m = loaded(3, {{green_soul, 2}});
    m.reset();
    EXPECT_EQ(m.now_gem, -1);
    EXPECT_EQ(m.deck_maisu, 0);
    EXPECT_TRUE(m.color_A.empty());
    EXPECT_EQ(m.book_maisu_A[green_soul], 3);
    // A hidden card holds the marker -1 in place of a count, although two copies are owned, so
    // code that sums the collection has to skip negative values.
    EXPECT_EQ(m.book_maisu_A[yellow_hidden], -1);
    // sort_deck mirrors what is stored and stays as it was until something is written; reset()
    // clears just the working copy.
    EXPECT_EQ(m.sort_deck[0].counts[green_soul], 2) << "the stored state is untouched";
}

// ---- listing, the kinds counter and the filter ----------------------------------------------------

TEST(DeckListing, HiddenCardsNeverShowUnownedOnlyWithShowAll) {
    Decking_model m = loaded(-1, {});
    EXPECT_FALSE(m.listed(yellow_hidden));
    EXPECT_FALSE(m.listed(purple_unowned));
    EXPECT_TRUE(m.listed(red_2));
    // Show-all lifts the ownership condition alone. The hidden card stays out, and the unowned one
    // is listed but cannot be added.
    m = loaded(-1, {}, true);
    EXPECT_FALSE(m.listed(yellow_hidden));
    EXPECT_TRUE(m.listed(purple_unowned));
    EXPECT_FALSE(m.can_add(purple_unowned));
    EXPECT_EQ(m.book_maisu_A[purple_unowned], 0);
}

TEST(DeckListing, TheKindsCounterCountsOwnedKindsThatPassIgnoringShowAll) {
    Decking_model m = loaded(-1, {});
    // 20 positions less the purple card make 19.
    const int owned_kinds = world_size - 1;  // all but the unowned purple card; the hidden one counts
    EXPECT_EQ(m.card_count(), owned_kinds);
    m.show_all = true;
    EXPECT_EQ(m.card_count(), owned_kinds);
    // Ten grey kinds fail the filter, so 19 - 10 = 9 are counted.
    m.limit_A[5] = false;  // grey: 1 soul, 1 spell, 8 plain
    EXPECT_EQ(m.card_count(), owned_kinds - 10);
}

struct Filter_case {
    const char* name;
    // Flags 0 to 4 are the colours and 5 is grey. The costs follow: 6 is cost 1 or less, 13 is
    // cost 8 or more, and between them cost c has flag c + 5, so cost 5 is flag 10.
    int flag;
    int card;
};
void PrintTo(const Filter_case& c, std::ostream* os) { *os << c.name; }

class FilterFlag : public ::testing::TestWithParam<Filter_case> {};

TEST_P(FilterFlag, OffHidesItsCardsOnly) {
    const Filter_case& c = GetParam();
    Decking_model m = loaded(-1, {});
    // The filter ignores ownership: purple_unowned passes here with every flag on, although
    // listed() refuses it.
    EXPECT_TRUE(m.check_limited(c.card));
    m.limit_A[static_cast<std::size_t>(c.flag)] = false;
    EXPECT_FALSE(m.check_limited(c.card));
    // The bounds catch a flag that hides the whole catalogue as well as one that hides nothing.
    int hidden = 0;
    for (int p = 0; p < m.positions(); ++p) hidden += m.check_limited(p) ? 0 : 1;
    EXPECT_GE(hidden, 1);
    EXPECT_LT(hidden, m.positions());
}

INSTANTIATE_TEST_SUITE_P(Flags, FilterFlag,
                         ::testing::Values(Filter_case{"yellow", 0, yellow_1}, Filter_case{"blue", 1, blue_2},
                                           Filter_case{"red", 2, red_doll}, Filter_case{"green", 3, green_soul},
                                           Filter_case{"purple", 4, purple_unowned}, Filter_case{"grey", 5, grey_soul},
                                           Filter_case{"cost_1_or_less", 6, grey_spell},
                                           Filter_case{"cost_2", 7, red_2}, Filter_case{"cost_5", 10, green_soul},
                                           Filter_case{"cost_7", 12, grey_first + 5},
                                           Filter_case{"cost_8_or_more", 13, green_9}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the mana curve -------------------------------------------------------------------------------

TEST(ManaCurve, BarsCountCostsPlainMonstersAndSoulPoints) {
    Decking_model m = loaded(-1, {});
    EXPECT_EQ(m.mana_curve().counter[0] + m.mana_curve().level(9), 0) << "an empty deck draws nothing";
    // Bars 0 to 7 count copies by cost: cost c goes to bar c - 1, and cost 8 or more to bar 7. Bar
    // 8 counts plain monsters and bar 9 adds up soul points. The two yellow cards and the grey
    // spell, all of cost 1, give bar 0 its 3.
    m = loaded(-1, {{yellow_1, 2}, {grey_spell, 1}, {green_9, 2}, {red_soul, 2}, {grey_soul, 1}, {red_doll, 1},
                    {red_2, 2}});
    const Mana_bars bars = m.mana_curve();
    EXPECT_EQ(bars.counter[0], 3);
    EXPECT_EQ(bars.counter[7], 2);
    EXPECT_EQ(bars.counter[1], 3);  // cost 2: grey soul and two red
    EXPECT_EQ(bars.counter[3], 2);  // cost 4
    EXPECT_EQ(bars.counter[5], 1);  // cost 6 doll
    EXPECT_EQ(bars.counter[8], 2 + 2 + 2) << "neither spells, dolls nor soul cards";
    // Soul points are multiplied by copies: two red_soul of soul 2 and one grey_soul of soul 1
    // make 5, which level() halves to 2.5 and rounds up to 3.
    EXPECT_EQ(bars.counter[9], 2 * 2 + 1);
    EXPECT_EQ(bars.level(9), 3) << "halved and rounded up";
    EXPECT_EQ(bars.level(8), 3);
    // A level stops at 7. Bar 7 is cut from 9 without halving; bar 8 is halved first, 15 to 8, and
    // then cut.
    Mana_bars capped;
    capped.counter[7] = 9;
    capped.counter[8] = 15;
    EXPECT_EQ(capped.level(7), 7);
    EXPECT_EQ(capped.level(8), 7);
}

// ---- stored values of the commands ----------------------------------------------------------------

TEST(DeckStore, CopyRenameAndStartNames) {
    Decking_model m = deck_world();
    Value stored = sixteen(record(2, {{red_2, 2}}, "source"));
    m.load(stored, 0, owned_cards(), false);
    m.add(red_doll);  // an unsaved edit
    // A null result means there is nothing to store, so a caller has to test for it before saving.
    EXPECT_TRUE(m.copied_deck(stored, 3, 3).is_null()) << "a copy onto its own slot copies nothing";
    const Value copied = m.copied_deck(stored, 0, 5);
    EXPECT_EQ(copied[5], stored[0]) << "the stored record, not the working copy";
    // copied_deck() also updates the target slot in sort_deck, which keeps the model in step with
    // the list it returns.
    EXPECT_EQ(m.sort_deck[5].counts[red_2], 2);
    EXPECT_EQ(m.sort_deck[5].counts[red_doll], 0);

    EXPECT_TRUE(m.renamed_deck(stored, 4, "").is_null());
    const Value renamed = m.renamed_deck(stored, 4, "Fire");
    EXPECT_EQ(renamed[4][2], "Fire");
    EXPECT_EQ(renamed[0], stored[0]);

    // Slots count from 0 but names from 1, so slot 11 is number 12. The last argument selects the
    // English form, and a name already given is returned unchanged.
    EXPECT_EQ(Decking_model::start_name("", 11, false), "デッキ\u3000ナンバー12");
    EXPECT_EQ(Decking_model::start_name("", 11, true), "Deck No12");
    EXPECT_EQ(Decking_model::start_name("Fire", 11, false), "Fire");
    // Length is counted in characters, not bytes: 3 + 1 + 4 + 2 digits = 10, while the same text
    // takes 26 bytes in UTF-8.
    EXPECT_EQ(card_rules::text_length(Decking_model::start_name("", 9, false)), 10u);
}

// ---- repair on load -------------------------------------------------------------------------------

struct Repair_case {
    const char* name;
    Value deck;
    Value deck_number;
    // The slot expected to be open after load(), which differs from deck_number when that value
    // cannot be used.
    int opened;
    std::vector<std::pair<int, int>> expect;  // copies by position in the opened deck
    int gem;
};
void PrintTo(const Repair_case& c, std::ostream* os) { *os << c.name; }

class LoadRepair : public ::testing::TestWithParam<Repair_case> {};

// Each damaged record has to leave a note, open the expected slot and still give a consistent
// model of sixteen decks.
TEST_P(LoadRepair, IsLoggedAndNeverTouchesOwnedCards) {
    const Repair_case& c = GetParam();
    Decking_model m = deck_world();
    const Value owned = owned_cards();
    const auto notes = m.load(c.deck, c.deck_number, owned, false);
    EXPECT_FALSE(notes.empty());
    EXPECT_EQ(m.now_deck, c.opened);
    EXPECT_EQ(m.now_gem, c.gem);
    int total = 0;
    for (auto [p, n] : c.expect) {
        EXPECT_EQ(m.deck_maisu_A[static_cast<std::size_t>(p)], n) << p;
        total += n;
    }
    // Comparing with the sum of the listed copies also shows that no unlisted card slipped into
    // the deck.
    EXPECT_EQ(m.deck_maisu, total);
    EXPECT_EQ(m.sort_deck.size(), 16u);
    for (int p = 0; p < m.positions(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        EXPECT_GE(m.book_maisu_A[i], m.card(p).rarity < 0 ? -1 : 0) << p;
        if (m.book_maisu_A[i] >= 0) {
            // Deck and collection together must equal the owned copies, so a repair neither
            // creates nor loses any. Hidden cards are skipped because their -1 is no count.
            EXPECT_EQ(m.book_maisu_A[i] + m.deck_maisu_A[i], m.sort_card[i]) << p;
        }
    }
    const Value written = m.written_deck(c.deck);
    // Lists shorter than sixteen are filled up and longer ones keep their length: the ten
    // malformed records give 16, the seventeen decks 17, and a value that is no list 16.
    EXPECT_EQ(written.size(), std::max<std::size_t>(16, c.deck.is_array() ? c.deck.size() : 0));
}

Value short_counts() {
    Value d = record(2, {{red_2, 2}});
    // Leaves ids 0 to 14. red_2 is position 3, id 13, so its two copies survive the cut and the
    // missing ids count as 0.
    d[1].erase(d[1].begin() + 15, d[1].end());  // ids 15 and on missing
    d[1][10 + red_2] = 2;
    return sixteen(d);
}

Value unknown_ids() {
    Value d = record(-1, {{red_2, 1}});
    d[1][3] = 2;                         // an id without a catalogue position
    // The table ends at id 29, so these four are ids 30 to 33. Together with the two copies of id
    // 3 they are dropped, which leaves the one red_2.
    for (int i = 0; i < 4; ++i) d[1].push_back(1);  // ids past the table
    return sixteen(d);
}

// Counts are cut to the owned copies, not to the two a deck may take: 5 becomes 3, the unowned
// card goes from 1 to 0, and -2 becomes 0.
Value above_owned() { return sixteen(record(2, {{red_2, 5}, {purple_unowned, 1}, {blue_2, -2}})); }

Value seventeen() {
    Value d = sixteen(record(-1, {{red_2, 1}}));
    // Slot 16 lies past the sixteen the editor shows, so deck_number 16 falls back to slot 0,
    // while the record itself is kept when the list is written.
    d.push_back(record(2, {{red_soul, 2}}));
    return d;
}

Value malformed() {
    Value d = sixteen();
    d[0] = "deck";
    // Three faults in one record: a Jewel outside 0 to 4, counts that are no list and a name that
    // is no text. It loads as an empty deck without a Jewel, and slot 1 still opens because the
    // deck number itself is valid.
    d[1] = Value::array({7, "many", 5});
    d.erase(d.begin() + 10, d.end());
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Records, LoadRepair,
    ::testing::Values(Repair_case{"counts_list_too_short", short_counts(), 0, 0, {{red_2, 2}}, 2},
                      Repair_case{"unknown_card_numbers", unknown_ids(), 0, 0, {{red_2, 1}}, -1},
                      Repair_case{"counts_above_owned", above_owned(), 0, 0, {{red_2, 3}, {purple_unowned, 0}, {blue_2, 0}}, 2},
                      Repair_case{"more_than_sixteen_decks", seventeen(), 16, 0, {{red_2, 1}}, -1},
                      Repair_case{"malformed_decks_and_jewel", malformed(), 1, 1, {}, -1},
                      Repair_case{"deck_list_not_a_list", Value("broken"), "x", 0, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test
