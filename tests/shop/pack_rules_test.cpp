// Pack drawing, dealing and crediting, the single-card list and its filter, the end of pack
// buying and the video's reward, on small hand-made card tables and on many seeded packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "scenes/Shop_rules.h"

namespace kolvex::test {
namespace {

using namespace shop_rules;

// Starts from 22 zero columns and fills only the four the shop rules read here, so a test names
// just what it is about. The defaults, yellow and cost 1, matter only to the filter tests.
Value row(int rarity, int period, const std::string& colour = "yellow", int cost = 1) {
    Value r = Value::array();
    for (int c = 0; c < 22; ++c) r.push_back(0);
    r[kColourColumn] = colour;
    r[kCostColumn] = cost;
    r[kRarityColumn] = rarity;
    r[kPeriodColumn] = period;
    return r;
}

// A table of `pool` pack cards (ids 0..pool-1) followed by a token, a special card and a period-1
// card, padded with tokens up to id 299 so the gold card ids exist.
Value table_with_pool(int pool) {
    // With a pool of 40 the token gets id 40, the special card 41 and the period-1 card 42. Tokens
    // then fill 43 to 299, so counts sized from this table can be indexed with both gold card ids.
    Value t = Value::array();
    for (int i = 0; i < pool; ++i) t.push_back(row(0, 0));
    t.push_back(row(-1, 0));
    t.push_back(row(-2, 0));
    t.push_back(row(0, 1));
    while (t.size() < 300) t.push_back(row(-1, 0));
    return t;
}

// The engine sits behind a shared pointer, so copies of the returned function advance one sequence
// instead of each restarting it. A fixed seed makes every run of a test see the same packs.
Random seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// A source that gives the listed numbers in turn, then 0.5.
Random scripted(std::vector<double> values) {
    // List and position are both shared, so a copy of the source carries on where the last draw
    // stopped. Running off the end is allowed and gives 0.5, which lets a test script only the
    // draws it cares about.
    auto list = std::make_shared<std::vector<double>>(std::move(values));
    auto at = std::make_shared<std::size_t>(0);
    return [list, at] { return *at < list->size() ? (*list)[(*at)++] : 0.5; };
}

// |observed - expected| within five standard deviations of a binomial count.
void expect_frequency(int hits, int trials, double p, const std::string& what) {
    // For 200000 trials at 0.006 the mean is 1200 and the deviation about 34.5, so counts from
    // roughly 1027 to 1373 pass. The extra 1 keeps the band open when the expected count is tiny.
    const double sd = std::sqrt(trials * p * (1 - p));
    EXPECT_NEAR(hits, trials * p, 5 * sd + 1) << what;
}

TEST(PackDraw, PatternsComeWithTheirChancesWithAndWithoutAGoldCard) {
    constexpr int trials = 200000;
    const Random random = seeded(1);
    std::map<int, int> plain, gold;
    for (int i = 0; i < trials; ++i) {
        ++plain[dealing_pattern(false, random)];
        ++gold[dealing_pattern(true, random)];
    }
    // Each row sums to 1. The plain row equals 0.9, 0.1 * 0.8, 0.1 * 0.2 * 0.7 and 0.1 * 0.2 *
    // 0.3. The gold row equals 0.6 for pattern 3, 0.4 * 0.6 for 2 and 0.4 * 0.4 * 0.6 for 1, with
    // the remaining 0.064 split by the plain row: pattern 0 gets 0.064 * 0.9 = 0.0576.
    const double plain_p[4] = {0.9, 0.08, 0.014, 0.006};
    const double gold_p[4] = {0.0576, 0.10112, 0.240896, 0.600384};
    for (int k = 0; k < 4; ++k) {
        expect_frequency(plain[k], trials, plain_p[k], "plain pattern " + std::to_string(k));
        expect_frequency(gold[k], trials, gold_p[k], "gold pattern " + std::to_string(k));
    }
}

TEST(PackDraw, GoldCardsComeWithTheirChancesAndNeverInTheFirstRun) {
    const Value table = table_with_pool(40);
    const std::vector<int> counts(table.size(), 0);
    constexpr int trials = 60000;
    const Random random = seeded(2);
    int big = 0, small = 0, both = 0;
    // Counts patterns only for packs that hold a gold card, about 780 of the 60000. Near 0.6 of
    // them should be pattern 3 and 0.06 pattern 0, so the comparison below has a wide margin.
    std::map<int, int> patterns_with_gold;
    for (int i = 0; i < trials; ++i) {
        const Pack p = draw_pack(table, counts, false, random);
        ASSERT_EQ(p.box.size(), 9u);
        const bool b = std::count(p.box.begin(), p.box.end(), kGoldBig) > 0;
        const bool s = std::count(p.box.begin(), p.box.end(), kGoldSmall) > 0;
        big += b;
        small += s;
        both += b && s;
        if (b || s) ++patterns_with_gold[p.pattern];
    }
    expect_frequency(big, trials, 0.003, "card 299");
    // The factor 0.997 says card 298 gets its 1 percent chance only when card 299 was not drawn.
    // That is also why no pack may hold both.
    expect_frequency(small, trials, 0.997 * 0.01, "card 298");
    EXPECT_EQ(both, 0);
    EXPECT_GT(patterns_with_gold[3], patterns_with_gold[0]) << "a gold card mostly deals in the spiral";

    // With the third argument true no gold card may appear. At the normal chances 5000 packs would
    // hold about 65 of them, so an empty result is not luck.
    const Random again = seeded(3);
    for (int i = 0; i < 5000; ++i) {
        const Pack p = draw_pack(table, counts, true, again);
        ASSERT_EQ(std::count_if(p.box.begin(), p.box.end(), [](int id) { return id >= kGoldSmall; }), 0);
    }
}

TEST(PackDraw, AGoldCardTakesTheNinthPlaceAndTheBoxIsReshuffled) {
    const Value table = table_with_pool(40);
    const std::vector<int> counts(table.size(), 0);
    // Nine-card box first (40 + 40 shuffle draws of 0.5), then the gold draw, then the reshuffle.
    std::vector<double> draws(80, 0.0);
    // The 81st draw runs past the script and gives 0.5, which brings no gold card. This pack shows
    // the nine cards the same first 80 draws produce, as the reference for the next one.
    const Pack without = draw_pack(table, counts, false, scripted(draws));
    draws.push_back(0.999);  // card 299
    const Pack with = draw_pack(table, counts, false, scripted(draws));
    ASSERT_EQ(with.box.size(), 9u);
    EXPECT_EQ(std::count(with.box.begin(), with.box.end(), kGoldBig), 1);
    // Membership is checked rather than position, because the reshuffle moves the cards. All 40
    // pool cards are unowned, so the nine are different and the missing ninth cannot turn up as
    // another copy.
    for (int k = 0; k < 8; ++k) EXPECT_NE(std::find(with.box.begin(), with.box.end(), without.box[static_cast<std::size_t>(k)]), with.box.end());
    EXPECT_EQ(std::find(with.box.begin(), with.box.end(), without.box[8]), with.box.end()) << "the ninth card is not given";
    EXPECT_EQ(std::find(with.fresh.begin(), with.fresh.end(), kGoldBig), with.fresh.end()) << "no NEW badge on a gold card";
}

TEST(PackDraw, AShortWantedListComesFirstAndTheWholeListFillsTheRest) {
    const Value table = table_with_pool(20);
    std::vector<int> counts(table.size(), 0);
    // Wanted means owned fewer than twice. Cards 0 to 4 qualify, but only 0, 2 and 4 are unowned,
    // so cards 1 and 3 must lead the box without being listed as fresh.
    for (int i = 0; i < 20; ++i) counts[static_cast<std::size_t>(i)] = i < 5 ? (i % 2) : 2;  // five wanted: 0, 1, 0, 1, 0
    const Random random = seeded(4);
    for (int n = 0; n < 200; ++n) {
        const Pack p = draw_pack(table, counts, true, random);
        ASSERT_EQ(p.box.size(), 9u);
        std::set<int> head(p.box.begin(), p.box.begin() + 5);
        EXPECT_EQ(head, (std::set<int>{0, 1, 2, 3, 4}));
        // The last four places come from the whole pool, where the five wanted cards are included
        // again. Repeats are therefore legal, and both the head and the fresh list are compared as
        // sets.
        for (std::size_t k = 5; k < 9; ++k) EXPECT_LT(p.box[k], 20) << "only pool cards";
        EXPECT_EQ(std::set<int>(p.fresh.begin(), p.fresh.end()), (std::set<int>{0, 2, 4}));
    }
}

TEST(PackDraw, ALongWantedListGivesNineDifferentCardsOwnedAtMostOnce) {
    const Value table = table_with_pool(30);
    std::vector<int> counts(table.size(), 0);
    // Every third card is already owned twice, which leaves 20 wanted cards for nine places. The
    // whole list is not needed as filler, so no repeat and no card with two copies may appear.
    for (int i = 0; i < 30; ++i) counts[static_cast<std::size_t>(i)] = i % 3;  // 20 wanted
    const Random random = seeded(5);
    for (int n = 0; n < 500; ++n) {
        const Pack p = draw_pack(table, counts, true, random);
        EXPECT_EQ(std::set<int>(p.box.begin(), p.box.end()).size(), 9u);
        for (const int id : p.box) EXPECT_LE(counts[static_cast<std::size_t>(id)], 1);
    }
}

TEST(PackDraw, TheShuffleSwapsWithAnyPlace) {
    // Each draw times the list size, rounded down, picks the partner. The list goes 13 11 12 10,
    // then 11 13 12 10, stays for i=2, and ends as 11 10 12 13.
    std::vector<int> list{10, 11, 12, 13};
    // i=0 with j=3, i=1 with j=0 (behind it), i=2 with itself, i=3 with j=1
    shuffle(list, scripted({0.99, 0.0, 0.5, 0.25}));
    EXPECT_EQ(list, (std::vector<int>{11, 10, 12, 13}));
}

// One entry per card in each vector: the slot it lands in, the x it starts from and its turn in
// the deal. GoogleTest finds PrintTo through the type and prints the name on failure.
struct Deal_case {
    const char* name;
    int pattern;
    std::vector<int> slots;
    std::vector<double> start_x;
    std::vector<int> steps;
    friend void PrintTo(const Deal_case& c, std::ostream* os) { *os << c.name; }
};

class Dealing : public ::testing::TestWithParam<Deal_case> {};

TEST_P(Dealing, PutsEveryCardInItsSlotFromItsSideAndTheLastArrivesAfterOnePointEightSeconds) {
    const Deal_case& c = GetParam();
    int last = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(deal_slot(c.pattern, i), c.slots[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(deal_start_x(c.pattern, i), c.start_x[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(deal_step(c.pattern, i), c.steps[static_cast<std::size_t>(i)]) << i;
        last = std::max(last, deal_step(c.pattern, i));
    }
    // A card waits 0.5 seconds plus 0.1 per step and then flies for 0.5. Every pattern's highest
    // step is 8, so the sum is 0.5 + 0.8 + 0.5; a pattern with a ninth step would break it.
    EXPECT_DOUBLE_EQ(0.5 + 0.1 * last + 0.5, 1.8);
}

// Start positions for the right and left side. In the snake the middle three cards start at -140
// and run through slots 5, 4, 3. The spiral keeps the slots in order and changes only the steps:
// slot 2 is dealt first and slot 4, the centre of three rows of three, last.
const double R = 620, L = -140;
INSTANTIATE_TEST_SUITE_P(
    Patterns, Dealing,
    ::testing::Values(Deal_case{"rows", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {R, R, R, R, R, R, R, R, R}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      Deal_case{"mirrored", 1, {2, 1, 0, 5, 4, 3, 8, 7, 6}, {L, L, L, L, L, L, L, L, L}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      Deal_case{"snake", 2, {0, 1, 2, 5, 4, 3, 6, 7, 8}, {R, R, R, L, L, L, R, R, R}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      Deal_case{"spiral", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {R, R, R, R, R, R, R, R, R}, {2, 1, 0, 3, 8, 7, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Credit_case {
    const char* name;
    int owned_before;  // of card 0 (rarity 0)
    int copies_in_box;
    int owned_after;
    int crystals;
    friend void PrintTo(const Credit_case& c, std::ostream* os) { *os << c.name; }
};

class Surplus : public ::testing::TestWithParam<Credit_case> {};

// Conversion repeats while more than six copies are owned, taking five each time. So 6 + 1 = 7
// becomes 2, 5 + 1 = 6 stays, and 8 + 9 = 17 goes through 12 and 7 to 2 for three crystals.
TEST_P(Surplus, TurnsFiveCopiesIntoACrystalDownToTwoToSix) {
    const Credit_case& c = GetParam();
    const Value table = table_with_pool(3);
    std::vector<int> counts(table.size(), 0);
    counts[0] = c.owned_before;
    std::vector<int> box(static_cast<std::size_t>(c.copies_in_box), 0);
    const Credit credit = credit_pack(table, counts, box);
    EXPECT_EQ(credit.counts[0], c.owned_after);
    EXPECT_EQ(credit.crystals, c.crystals);
    EXPECT_EQ(credit.gold, 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, Surplus,
                         ::testing::Values(Credit_case{"six_and_one_more", 6, 1, 2, 1}, Credit_case{"five_and_one", 5, 1, 6, 0},
                                           Credit_case{"eleven", 10, 1, 6, 1}, Credit_case{"twelve", 10, 2, 2, 2},
                                           Credit_case{"seventeen", 8, 9, 7 - 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackCredit, GoldCardsPayGoldAndOnlyRarityZeroCardsAreConvertedAnywhereInTheTable) {
    const Value table = table_with_pool(3);
    std::vector<int> counts(table.size(), 0);
    counts[1] = 9;   // rarity 0, not in this pack: still converted
    counts[3] = 9;   // token (rarity -1): kept
    counts[4] = 9;   // special (rarity -2): kept
    counts[5] = 9;   // period 1, rarity 0: converted too
    // The two gold cards pay 800 together and leave no copy. Cards 1 and 5 each drop from 9 to 4
    // for one crystal, while the five copies of card 2 stay under the limit, giving two crystals
    // in all.
    const Credit c = credit_pack(table, counts, {0, 0, kGoldSmall, kGoldBig, 2, 2, 2, 2, 2});
    EXPECT_EQ(c.gold, 800);
    EXPECT_EQ(c.counts[0], 2) << "a card twice in the box adds two";
    EXPECT_EQ(c.counts[kGoldSmall], 0);
    EXPECT_EQ(c.counts[kGoldBig], 0);
    EXPECT_EQ(c.counts[1], 4);
    EXPECT_EQ(c.counts[3], 9);
    EXPECT_EQ(c.counts[4], 9);
    EXPECT_EQ(c.counts[5], 4);
    EXPECT_EQ(c.counts[2], 5);
    EXPECT_EQ(c.crystals, 2);
}

TEST(PackPool, BuyingEndsOnlyWhenEveryPoolCardIsOwnedTwice) {
    const Value table = table_with_pool(4);
    std::vector<int> counts(table.size(), 0);
    // Only ids 0 to 3 are filled; the token, special and period-1 cards stay at zero copies and
    // must not hold the answer back.
    for (int i = 0; i < 4; ++i) counts[static_cast<std::size_t>(i)] = 2;
    EXPECT_TRUE(all_pool_owned_twice(table, counts)) << "tokens, specials and later periods do not count";
    counts[3] = 1;
    EXPECT_FALSE(all_pool_owned_twice(table, counts));
    EXPECT_FALSE(all_pool_owned_twice(table, {})) << "a short saved list owns nothing";
}

// The first six flags stand for colours and the next eight for costs. In these cases costs 0 and 1
// share flag 6, cost 2 uses 7, cost 7 uses 12, and 8 and above share 13.
struct Filter_case {
    const char* name;
    std::string colour;
    int cost;
    std::size_t flag_off;     // the cost flag
    std::size_t colour_flag;  // the colour flag
    friend void PrintTo(const Filter_case& c, std::ostream* os) { *os << c.name; }
};

class FilterFlags : public ::testing::TestWithParam<Filter_case> {};

TEST_P(FilterFlags, ACardNeedsItsColourAndItsCostFlag) {
    const Filter_case& c = GetParam();
    const Value r = row(0, 0, c.colour, c.cost);
    Filter f = all_admitted();
    EXPECT_TRUE(passes(f, r));
    f[c.flag_off] = false;
    EXPECT_FALSE(passes(f, r));
    // Switches off one flag at a time. The row must fail for exactly its own two flags and pass
    // for the other twelve, which catches an index shifted by one.
    for (std::size_t i = 0; i < 14; ++i) {
        Filter one = all_admitted();
        one[i] = false;
        EXPECT_EQ(passes(one, r), i != c.flag_off && i != c.colour_flag) << "flag " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FilterFlags,
    ::testing::Values(Filter_case{"cost_0", "blue", 0, 6, 1}, Filter_case{"cost_1", "blue", 1, 6, 1},
                      Filter_case{"cost_2", "red", 2, 7, 2}, Filter_case{"cost_7", "green", 7, 12, 3},
                      Filter_case{"cost_8", "purple", 8, 13, 4}, Filter_case{"cost_12", "grey", 12, 13, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterFlags, EachColourHasItsFlag) {
    const char* colours[6] = {"yellow", "blue", "red", "green", "purple", "grey"};
    for (std::size_t i = 0; i < 6; ++i) {
        Filter f = all_admitted();
        f[i] = false;
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(passes(f, row(0, 0, colours[k], 3)), k != i) << colours[k];
    }
}

TEST(SingleList, ListsEveryPeriodButNeverTokensSpecialsOrCardsOwnedTwice) {
    Value rows = Value::array({row(0, 0), row(0, 3), row(-1, 0), row(-2, 2), row(0, 1), row(0, 2, "red", 9)});
    Value ids = Value::array({0, 1, 2, 3, 4, 5});
    const std::vector<int> counts{1, 0, 0, 0, 2, 0};
    // The result keeps one entry per row: the owned count for a card on sale, or -1 for a row left
    // out. Zero therefore means listed and unowned, not missing.
    EXPECT_EQ(card_array(rows, ids, counts, all_admitted()), (std::vector<int>{1, 0, -1, -1, -1, 0}));
    Filter f = all_admitted();
    // Flag 13 covers cost 8 and up, so only the cost 9 card changes from 0 to -1.
    f[13] = false;
    EXPECT_EQ(card_array(rows, ids, counts, f), (std::vector<int>{1, 0, -1, -1, -1, -1}));
}

TEST(Prices, FollowThePeriod) {
    const int gold[4] = {30, 100, 200, 6000};
    const int crystals[4] = {2, 5, 10, 500};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gold_price(row(0, p)), gold[p]);
        EXPECT_EQ(crystal_price(row(0, p)), crystals[p]);
    }
}

TEST(VideoReward, ComparesStrictly) {
    // Both limits belong to the lower reward: 0.97 still gives 3 and 0.99 still gives 5, and only
    // a draw above them moves up.
    EXPECT_EQ(video_reward(0.0), 3);
    EXPECT_EQ(video_reward(0.97), 3);
    EXPECT_EQ(video_reward(0.9700001), 5);
    EXPECT_EQ(video_reward(0.99), 5);
    EXPECT_EQ(video_reward(0.9900001), 7);
}

TEST(SavedCounts, ReadAShortOrUnreadableListAsZeros) {
    // Entries that are not usable counts, here a string and a negative number, become zero, and
    // the list is padded to the requested size. Callers can then index by any card id below that
    // size.
    EXPECT_EQ(counts_from(Value::parse("[1, \"x\", -3]"), 5), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(counts_from(Value(), 2), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace kolvex::test
