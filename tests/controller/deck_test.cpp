// Deck building: the expansion order, the mulligan bonus, the rebuild, the shuffle's draws and the
// CPU's opening arrangement, and the order of every generator draw of a battle's build.
#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "scenes/Deck_shuffle.h"

namespace kolvex {
namespace {

using test::Controller_fixture;

class Deck : public Controller_fixture {};

TEST_F(Deck, ExpansionIsSortedAndCountsTheBonusCopies) {
    int extra = 0;
    // Two copies of card 4 (the mulligan-bonus skill) and one of card 1.
    const std::vector<int> pile = Deck_shuffle::expand({0, 1, 0, 0, 2, 1}, S_d::card_data(), &extra);
    EXPECT_EQ(pile, (std::vector<int>{1, 4, 4, 5}));
    EXPECT_EQ(extra, 2);
}

TEST_F(Deck, RebuildIgnoresTheHandOrderAndUnknownNumbers) {
    const std::vector<int> counts{2, 1, 0, 3};
    const std::vector<int> a = Deck_shuffle::rebuild(counts, {3, 0, 3, 40});
    const std::vector<int> b = Deck_shuffle::rebuild(counts, {40, 3, 3, 0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 3}));
}

TEST_F(Deck, ShuffleDrawsOncePerPositionOverTheWholePile) {
    for (const int n : {0, 1, 7}) {
        std::vector<int> pile(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) pile[static_cast<std::size_t>(i)] = i;
        Sfmt a(5), b(5);
        Deck_shuffle::shuffle(pile, a);
        std::vector<int> expected(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) expected[static_cast<std::size_t>(i)] = i;
        for (int i = 0; i < n; ++i) std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(b.nextInt(n))]);
        EXPECT_EQ(pile, expected) << n;
        EXPECT_EQ(a.nextInt(1000), b.nextInt(1000)) << "both generators made " << n << " draws";
    }
}

TEST_F(Deck, CpuArrangementPushesExpensiveAndRepeatedCostsDown) {
    // Giant (5), imp (2), imp (2), fire (spell 1), slime (1), knight (3), slime (1).
    std::vector<int> pile{2, 5, 5, 3, 0, 1, 0};
    Sfmt random(1), reference(1);
    Deck_shuffle::arrange_cpu(pile, 3, S_d::card_data(), random);
    // k = 3: the giant goes down (k 2), the first imp sets cost 2, the second goes down (k 1), the
    // fire stays, slime sets cost 1, knight sets 3, the last slime repeats cost 1 and goes down (k 0).
    // Top four: imp, fire, slime, knight; the rest [giant, imp, slime] reshuffled with 3 draws.
    std::vector<int> tail{2, 5, 0};
    Deck_shuffle::shuffle(tail, reference);
    std::vector<int> expected{5, 3, 0, 1};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(pile, expected);
    EXPECT_EQ(random.nextInt(1000), reference.nextInt(1000));
}

TEST_F(Deck, CpuArrangementEndsAtALastSpellAndLeavesShortPilesUnshuffled) {
    std::vector<int> pile{0, 3};  // slime, fire at the last position: k becomes 0
    Sfmt random(1), reference(1);
    Deck_shuffle::arrange_cpu(pile, 3, S_d::card_data(), random);
    EXPECT_EQ(pile, (std::vector<int>{0, 3}));
    EXPECT_EQ(random.nextInt(1000), reference.nextInt(1000)) << "no draw for a pile of four or fewer";
    std::vector<int> empty;
    Deck_shuffle::arrange_cpu(empty, 3, S_d::card_data(), random);
    EXPECT_TRUE(empty.empty());
}

// The build's draws: side 0's pile, then the CPU's arrangement tail when the CPU is side 0, then
// side 1's pile, then its tail when the CPU is side 1.
TEST_F(Deck, BuildDrawOrderForEachCpuSide) {
    for (const int local : {0, 1}) {
        SetUp();
        B_d::player(local);
        B_d::moto_deck(B_d::Lists{std::vector<int>{3, 2, 1, 2}, std::vector<int>{0, 4, 0, 3, 2, 1}});  // 8 and 10 cards
        Battle battle(false);
        Sfmt reference(seed);
        const int A = 8, B = 10;
        for (int i = 0; i < A; ++i) reference.nextInt(A);
        if (local == 1) for (int i = 0; i < A - 4; ++i) reference.nextInt(A - 4);
        for (int i = 0; i < B; ++i) reference.nextInt(B);
        if (local == 0) for (int i = 0; i < B - 4; ++i) reference.nextInt(B - 4);
        EXPECT_EQ(S_d::random()->nextInt(100000), reference.nextInt(100000)) << "local side " << local;
        EXPECT_EQ(B_d::marigan_enable()[1], 3 + 2) << "two bonus copies in side 1's deck";
        EXPECT_EQ(B_d::marigan_enable()[0], 3);
        TearDown();
    }
}

TEST_F(Deck, TutorialPilesReplaceTheShuffledOnes) {
    S_d::tutorial(true);
    Battle battle(false);
    ASSERT_EQ(B_d::deck()[1].size(), 26u);
    ASSERT_EQ(B_d::deck()[0].size(), 22u);
    EXPECT_EQ((std::vector<int>(B_d::deck()[1].begin(), B_d::deck()[1].begin() + 6)),
              (std::vector<int>{287, 287, 288, 288, 237, 23}));
    EXPECT_EQ(B_d::player_life(), (B_d::Sides{15, 15}));
    EXPECT_EQ(B_d::player(), 0);
    S_d::tutorial(false);
}

}  // namespace
}  // namespace kolvex
