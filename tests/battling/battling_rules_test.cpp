// The battle tab's pure rules: the automatic deck choice, the tile colours, the opening order of
// opponents and levels, the room password and league list, the hidden unlock and the tap test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scenes/Battling_rules.h"

namespace kolvex::battling {
namespace {

// A deck of `cards` copies of card 0 with the given Jewel.
Value deck(int jewel, int cards) { return Value::array({jewel, Value::array({cards}), "d"}); }
// A deck record is [jewel, counts, text], with counts indexed by card number and -1 for no Jewel.
// This one meets both conditions of the deck rule, while `empty_deck` meets neither.
const Value complete = deck(1, 25);
const Value empty_deck = deck(-1, 0);

// Fills `deck_slots` slots with empty decks and writes the given ones over them, so a case names
// just the slots that matter. A slot must be below deck_slots; one given twice keeps the later
// deck.
Value sixteen(std::vector<std::pair<int, Value>> set) {
    Value decks = Value::array();
    for (int i = 0; i < deck_slots; ++i) decks.push_back(empty_deck);
    for (auto& [slot, d] : set) decks[static_cast<std::size_t>(slot)] = d;
    return decks;
}

// ---- deck rule ---------------------------------------------------------------------------------

struct Deck_case {
    // Also the suffix of the generated test's name, so it must be unique in its list and use just
    // letters, digits and underscores. The other case structs follow the same rule.
    const char* name;
    Value deck;
    bool complete;
};
// GoogleTest finds this overload by the argument's type and prints the case name on a failure, in
// place of the struct's bytes.
void PrintTo(const Deck_case& c, std::ostream* os) { *os << c.name; }
class DeckCheck : public ::testing::TestWithParam<Deck_case> {};
TEST_P(DeckCheck, CompleteOnlyWithJewelAndExactly25) { EXPECT_EQ(deck_check(GetParam().deck), GetParam().complete); }
// The count is a sum over the cards: 3 + 0 + 22 = 25. {26, -1} also sums to 25 yet must fail, so a
// negative count can't offset a card too many. Jewel 4 passes and 5 doesn't, which pins the upper
// end of the range.
INSTANTIATE_TEST_SUITE_P(
    Decks, DeckCheck,
    ::testing::Values(Deck_case{"jewel_and_25", complete, true},
                      Deck_case{"spread_over_cards", Value::array({4, Value::array({3, 0, 22}), ""}), true},
                      Deck_case{"no_jewel", deck(-1, 25), false}, Deck_case{"24_cards", deck(0, 24), false},
                      Deck_case{"26_cards", deck(0, 26), false}, Deck_case{"jewel_out_of_range", deck(5, 25), false},
                      Deck_case{"negative_count_does_not_pay_for_extra",
                                Value::array({0, Value::array({26, -1}), ""}), false},
                      Deck_case{"not_a_record", Value("deck"), false},
                      Deck_case{"counts_missing", Value::array({0}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- automatic deck choice ---------------------------------------------------------------------

struct Choice_case {
    const char* name;
    Value decks;
    // A Value and not an int, so that a case can pass null for a missing slot.
    Value deck_number;
    // In order: how many decks are complete, the slot to use, and whether it differs from the slot
    // that was read.
    Deck_choice want;
};
void PrintTo(const Choice_case& c, std::ostream* os) { *os << c.name; }
class AutomaticChoice : public ::testing::TestWithParam<Choice_case> {};
TEST_P(AutomaticChoice, CountsAndPicksTheFirstCompleteWhenTheCurrentIsNot) {
    const Deck_choice got = choose_deck(GetParam().decks, GetParam().deck_number);
    EXPECT_EQ(got.deck_kosu, GetParam().want.deck_kosu);
    EXPECT_EQ(got.deck_number, GetParam().want.deck_number);
    EXPECT_EQ(got.changed, GetParam().want.changed);
}
// With slots 3 and 12 complete, current slot 7 moves to 3, the lowest complete one, while current
// slot 12 stays although 3 comes before it. With nothing complete the slot is kept, even when
// there is no list at all. A missing slot is read as 0 and then judged like any other, so it
// reports a change just when slot 0 is incomplete and another is complete.
INSTANTIATE_TEST_SUITE_P(
    Choices, AutomaticChoice,
    ::testing::Values(
        Choice_case{"current_complete_alone_stays", sixteen({{10, complete}}), 10, {1, 10, false}},
        Choice_case{"incomplete_current_moves_to_first_complete", sixteen({{3, complete}, {12, complete}}), 7,
                    {2, 3, true}},
        Choice_case{"complete_current_after_others_stays", sixteen({{3, complete}, {12, complete}}), 12,
                    {2, 12, false}},
        Choice_case{"none_complete_keeps_the_slot", sixteen({}), 4, {0, 4, false}},
        Choice_case{"25_cards_without_jewel_is_skipped", sixteen({{2, deck(-1, 25)}, {9, complete}}), 2,
                    {1, 9, true}},
        Choice_case{"slot_out_of_range_moves", sixteen({{5, complete}}), 40, {1, 5, true}},
        Choice_case{"slot_missing_reads_slot_0", sixteen({{0, complete}}), Value(), {1, 0, false}},
        Choice_case{"slot_missing_and_slot_0_incomplete", sixteen({{6, complete}}), Value(), {1, 6, true}},
        Choice_case{"short_deck_list", Value::array({empty_deck, complete}), 0, {1, 1, true}},
        Choice_case{"no_deck_list", Value(), 3, {0, 3, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- tile colours ------------------------------------------------------------------------------

// Card rows with only the colour (column 1) and the soul value (column 5) filled.
Value card_rows(const std::vector<std::pair<std::string, int>>& rows) {
    Value out = Value::array();
    for (const auto& [colour, soul] : rows) out.push_back(Value::array({"n", colour, "monster", 1, "", soul}));
    return out;
}
// A row's position is its card id, which also indexes a case's counts. Blue has two cards, 2
// without soul and 3 with it, so a case can meet the colour first through either.
const Value rows = card_rows({{"grey", 0}, {"red", 0}, {"blue", 0}, {"blue", 2}, {"green", 1}, {"yellow", 0}});

struct Colour_case {
    const char* name;
    std::vector<int> counts;
    std::vector<std::string> want;
};
void PrintTo(const Colour_case& c, std::ostream* os) { *os << c.name; }
class ColourList : public ::testing::TestWithParam<Colour_case> {};
TEST_P(ColourList, SoulColourFirst) {
    Value counts = Value::array();
    for (int c : GetParam().counts) counts.push_back(c);
    EXPECT_EQ(color_count(counts, rows), GetParam().want);
}
// Cards with a count are walked by id, and a colour is added when first met. In {0, 5, 0, 5, 5,
// 10} red comes at id 1 and blue, with soul, at id 3; two colours including a soul colour end the
// walk before green and yellow. In {0, 5, 5, 5, 5, 5} blue is known from id 2, so the soul of id 3
// doesn't count; green is then the third colour, the walk goes on to yellow, and green moves to
// the front.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourList,
    ::testing::Values(Colour_case{"grey_only_gives_none", {25}, {}},
                      Colour_case{"one_colour", {0, 25}, {"red"}},
                      Colour_case{"two_colours_in_id_order", {0, 10, 15}, {"red", "blue"}},
                      Colour_case{"second_colour_soul_card_goes_first", {0, 10, 0, 15}, {"blue", "red"}},
                      Colour_case{"soul_card_ends_the_walk_at_two", {0, 5, 0, 5, 5, 10}, {"blue", "red"}},
                      Colour_case{"a_colour_met_again_as_soul_is_not_soul", {0, 5, 5, 5, 5, 5},
                                  {"green", "red", "blue", "yellow"}},
                      Colour_case{"the_last_soul_found_goes_first", {0, 0, 0, 5, 5, 0}, {"green", "blue"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourTint, KnownColoursAndGreyForTheRest) {
    EXPECT_EQ(color_tint("red"), 0xF06050);
    EXPECT_EQ(color_tint("yellow"), 0xF0B030);
    EXPECT_EQ(color_tint("blue"), 0x5050C0);
    EXPECT_EQ(color_tint("green"), 0x30B030);
    EXPECT_EQ(color_tint("purple"), 0xB020B0);
    EXPECT_EQ(color_tint("grey"), 0xA0A0A0);
    EXPECT_EQ(color_tint(""), 0xA0A0A0);
}

// ---- opponents and levels ----------------------------------------------------------------------

Value wins(std::vector<std::pair<int, Value>> set) {
    // Starts with zero for each opponent, so a case gives just those with wins. The key is the
    // opponent number and must be below cpu_count.
    Value out = Value::array();
    for (int i = 0; i < cpu_count; ++i) out.push_back(0);
    for (auto& [n, v] : set) out[static_cast<std::size_t>(n)] = v;
    return out;
}

struct Open_case {
    const char* name;
    Value win_cpu;
    std::vector<bool> open;  // opponents 0-11
};
void PrintTo(const Open_case& c, std::ostream* os) { *os << c.name; }
class OpeningOrder : public ::testing::TestWithParam<Open_case> {};
TEST_P(OpeningOrder, OneOpensWhenTheOneBeforeIsBeaten) {
    for (int n = 0; n < cpu_count; ++n)
        EXPECT_EQ(cpu_open(n, GetParam().win_cpu), GetParam().open[static_cast<std::size_t>(n)]) << "opponent " << n;
}
// `k` may not exceed cpu_count, since the writes aren't bounds-checked.
std::vector<bool> open_first(int k) {
    std::vector<bool> v(cpu_count, false);
    for (int i = 0; i < k; ++i) v[static_cast<std::size_t>(i)] = true;
    return v;
}
// Opponent n depends on the wins over n - 1 alone: three wins over 5 open 6 while 1 to 5 stay
// closed. Opponent 0 has no one before it and is open even with a null record. In {"1", -3} the
// text counts as a win and opens 1, while the negative number doesn't open 2.
INSTANTIATE_TEST_SUITE_P(
    Opponents, OpeningOrder,
    ::testing::Values(Open_case{"all_zero_only_the_first", wins({}), open_first(1)},
                      Open_case{"first_beaten_once", wins({{0, 1}}), open_first(2)},
                      Open_case{"four_at_two_opens_five_not_six", wins({{0, 5}, {1, 1}, {2, 1}, {3, 1}, {4, 2}}),
                                open_first(6)},
                      Open_case{"a_gap_opens_only_the_next", wins({{5, 3}}),
                                {true, false, false, false, false, false, true, false, false, false, false, false}},
                      Open_case{"all_beaten", Value::array({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), open_first(12)},
                      Open_case{"missing_record", Value(), open_first(1)},
                      Open_case{"short_record_reads_zero", Value::array({2}), open_first(2)},
                      Open_case{"text_and_negative_elements", Value::array({"1", -3}), open_first(2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stars, OnePerLevelBeatenAtMostFive) {
    EXPECT_EQ(wins_of(wins({{3, 5}}), 3), 5);
    EXPECT_EQ(wins_of(wins({{3, 9}}), 3), 5);
    EXPECT_EQ(wins_of(wins({{3, -1}}), 3), 0);
    // Opponent 12 lies past the end of the record and reads as zero.
    EXPECT_EQ(wins_of(wins({}), 12), 0);
}

struct Level_case {
    const char* name;
    int wins;
    int level;  // the page's level after opening and the steps below
    std::vector<int> steps;  // +1 up, -1 down, each allowed only while its arrow shows
    Level_arrows want;
};
void PrintTo(const Level_case& c, std::ostream* os) { *os << c.name; }
class LevelPage : public ::testing::TestWithParam<Level_case> {};
TEST_P(LevelPage, OpensAtTheHighestOpenLevelAndStepsWithinRange) {
    const Level_case& c = GetParam();
    // The page opens one level above the wins, capped at 5: 0 wins give 1, 2 give 3, and both 4
    // and 5 give 5.
    int level = first_level(c.wins);
    EXPECT_FALSE(level_arrows(level, c.wins).up) << "the page never opens with the up arrow";
    for (int step : c.steps) {
        const Level_arrows a = level_arrows(level, c.wins);
        // The test moves `level` itself, so the arrow at the level being left must allow each
        // step. The check is fatal because the levels after a forbidden step would mean nothing.
        ASSERT_TRUE(step > 0 ? a.up : a.down) << "step " << step << " at level " << level << " has no arrow";
        level += step;
    }
    EXPECT_EQ(level, c.level);
    const Level_arrows got = level_arrows(level, c.wins);
    EXPECT_EQ(got.down, c.want.down);
    EXPECT_EQ(got.up, c.want.up);
}
// The upper bound is the highest open level, not 5: with 2 wins the page opens at 3, goes 2, 1, 2,
// 3, and there shows no up arrow. With no wins level 1 is both bounds, so neither arrow shows.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPage,
    ::testing::Values(Level_case{"never_beaten_level_1_no_arrows", 0, 1, {}, {false, false}},
                      Level_case{"beaten_once_opens_at_2_down_only", 1, 2, {}, {true, false}},
                      Level_case{"one_step_down_to_1_up_only", 1, 1, {-1}, {false, true}},
                      Level_case{"all_beaten_opens_at_5_down_only", 5, 5, {}, {true, false}},
                      Level_case{"from_5_down_to_3_both", 5, 3, {-1, -1}, {true, true}},
                      Level_case{"four_beaten_opens_at_5", 4, 5, {}, {true, false}},
                      Level_case{"down_and_back_up_to_the_top", 2, 3, {-1, -1, 1, 1}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- room password and league list -------------------------------------------------------------

struct Password_case {
    const char* name;
    std::string text;
    Password want;
};
void PrintTo(const Password_case& c, std::ostream* os) { *os << c.name; }
class RoomPassword : public ::testing::TestWithParam<Password_case> {};
TEST_P(RoomPassword, SixCharactersWithoutFiveZeros) { EXPECT_EQ(password_check(GetParam().text), GetParam().want); }
// Five zeros are refused as a run at the start or the end. "0000a0" has five in all, but the
// letter breaks both runs, so it is accepted. "delete" has a valid form, six lowercase letters,
// and so needs a result of its own to be told apart from a normal password.
INSTANTIATE_TEST_SUITE_P(
    Passwords, RoomPassword,
    ::testing::Values(Password_case{"empty", "", Password::refused}, Password_case{"five", "abcde", Password::refused},
                      Password_case{"six", "abc123", Password::accepted},
                      Password_case{"first_five_zeros", "00000a", Password::refused},
                      Password_case{"last_five_zeros", "a00000", Password::refused},
                      Password_case{"six_zeros", "000000", Password::refused},
                      Password_case{"four_zeros", "0000a0", Password::accepted},
                      Password_case{"match_room", "match1", Password::accepted},
                      Password_case{"delete_is_reserved", "delete", Password::erase},
                      Password_case{"upper_case", "ABC123", Password::refused},
                      Password_case{"seven", "abcdefg", Password::refused},
                      Password_case{"symbol", "abc-12", Password::refused}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter looks at the outer list alone: `first` and `second` stay whole although they hold
// texts, while the bare "match9" between them goes. Input that isn't a list gives an empty list.
TEST(LeagueList, PlainTextsGoListsKeepTheirOrder) {
    const Value first = Value::array({"match1", "AAAAAA"});
    const Value second = Value::array({"match2"});
    EXPECT_EQ(clean_league(Value::array({first, "match9", second})), Value::array({first, second}));
    EXPECT_EQ(clean_league(Value::array({"a", "b"})), Value::array());
    EXPECT_EQ(clean_league(Value("match1")), Value::array());
    EXPECT_EQ(clean_league(Value()), Value::array());
}

// ---- hidden unlock -----------------------------------------------------------------------------

// Rows with only the rarity (column 15) filled.
Value rarity_rows(const std::vector<int>& rarities) {
    Value out = Value::array();
    for (int r : rarities) {
        Value row = Value::array();
        for (int c = 0; c < 15; ++c) row.push_back("");
        row.push_back(r);
        out.push_back(row);
    }
    return out;
}

TEST(HiddenUnlock, CollectableCardsReachTwoAndProgressOneWithoutLoweringAnything) {
    // Card 0 rises from 0 to 2, 1 keeps its 3, 4 rises from 1 to 2, and 5, absent from `owned`, is
    // added with 2. Cards 2 and 3 have negative rarity and keep 4 and 0. In the progress list the
    // 0 becomes 1, higher values stay, and the missing opponents are added with 1.
    const Value table = rarity_rows({0, 1, -1, -2, 2, 0});
    const Value owned = Value::array({0, 3, 4, 0, 1});  // one short of the table
    const Value progress = Value::array({4, 0, 5, 1});  // short too
    const Unlock u = hidden_unlock(table, owned, progress);
    EXPECT_EQ(u.card, Value::array({2, 3, 4, 0, 2, 2}));
    EXPECT_EQ(u.win_cpu, Value::array({4, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// Both results get their full length even from null records. The card of rarity -1 still takes a
// place, with 0, so that positions keep matching card ids.
TEST(HiddenUnlock, MissingRecordsStartFromNothing) {
    const Unlock u = hidden_unlock(rarity_rows({0, -1}), Value(), Value());
    EXPECT_EQ(u.card, Value::array({2, 0}));
    EXPECT_EQ(u.win_cpu.size(), static_cast<std::size_t>(cpu_count));
}

// ---- tap test ----------------------------------------------------------------------------------

TEST(TapTest, FourteenPixelsIsATapFifteenIsADrag) {
    // The squared distance decides, with both axes counted together: 10 across and 11 down is a
    // drag, though neither reaches 14 alone.
    EXPECT_TRUE(is_tap({100, 100}, {114, 100}));   // 196
    EXPECT_FALSE(is_tap({100, 100}, {115, 100}));  // 225
    EXPECT_TRUE(is_tap({100, 100}, {110, 110}));   // 200 exactly
    EXPECT_FALSE(is_tap({100, 100}, {110, 111}));  // 221
}

}  // namespace
}  // namespace kolvex::battling
