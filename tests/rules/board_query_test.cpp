// Board queries, random picks and unit changes: neighbours of a cell, random target lists, the
// skill finders, the deck shuffle and the random card picks with their exact draws, and the
// transformation that keeps a unit already of that card.
#include <gtest/gtest.h>

#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "support/scenario/Scenario.h"
#include "utls/Sfmt.h"

namespace kolvex {
namespace {

using test::Scenario;
using Places = std::vector<std::array<int, 2>>;

// Every cell holds a monster; side 1 cell 1 is a doll at 0 life, side 0 cell 2 is damaged.
constexpr const char* full_board = R"({"seed": 11, "turn": 1,
  "sides": [{"cells": [{"card": 0, "skills": [40]}, {"card": 0}, {"card": 1, "damage": 1, "skills": [40]}]},
            {"cells": [{"card": 0}, {"card": 2, "damage": 2}, {"card": 0, "dead": true, "skills": [40]}]}]})";

TEST(BoardQuery, AroundAnEdgeCellAndTheCentre) {
    Scenario s(full_board);
    EXPECT_EQ(Ability::around_effect(0, 0), (Places{{0, 1}, {1, 1}, {1, 2}}));
    EXPECT_EQ(Ability::around_effect(1, 2), (Places{{1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Ability::around_effect(0, 1), (Places{{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    // Living only leaves out the doll at 0 life (the dead flag is not looked at).
    EXPECT_EQ(Ability::around_effect(0, 1, true), (Places{{0, 0}, {0, 2}, {1, 0}, {1, 2}}));
    EXPECT_EQ(Ability::limit_around_effect(0, 1, 0), (Places{{0, 0}, {0, 2}, {1, 0}, {1, 2}}));
    EXPECT_EQ(Ability::limit_around_effect(0, 1, 1), (Places{{0, 2}, {1, 1}}));
    EXPECT_EQ(Ability::limit_around_effect(0, 1, 5), Ability::around_effect(0, 1));
    B_d::field_A[0][1] = nullptr;
    EXPECT_EQ(Ability::around_effect(0, 0), (Places{{1, 1}, {1, 2}}));
}

TEST(BoardQuery, RandomTargetsAreTheLivingAndOnRequestTheAvatars) {
    Scenario s(full_board);
    EXPECT_EQ(Ability::random_effect(), (Places{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
    EXPECT_EQ(Ability::random_effect(true, 1), (Places{{1, 0}, {1, 3}}));
    Scenario empty("{}");
    EXPECT_TRUE(Ability::random_effect().empty());
    EXPECT_EQ(Ability::random_effect(true), (Places{{0, 3}, {1, 3}}));
}

TEST(BoardQuery, SkillFindersAndUnitIds) {
    Scenario s(full_board);
    EXPECT_TRUE(Ability::detect_skill(40));
    EXPECT_FALSE(Ability::detect_skill(41));
    EXPECT_EQ(Ability::detect_skill_position(40), (std::vector<int>{1, 2}));  // side 1 is to move
    B_d::now_turn(2);
    EXPECT_EQ(Ability::detect_skill_position(40), (std::vector<int>{0, 0}));
    EXPECT_TRUE(Ability::detect_skill_position(41).empty());
    EXPECT_EQ(Ability::detect_monster_position(5), (std::array<int, 2>{1, 1}));
    EXPECT_FALSE(Ability::detect_monster_position(42).has_value());
}

TEST(BoardQuery, ShuffleSwapsEachPositionWithOneDraw) {
    for (const std::vector<int>& deck : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{0, 1, 2, 3, 4, 5, 6}}) {
        Scenario s(R"({"seed": 21})");
        B_d::deck()[1] = deck;
        Sfmt ref(21);
        std::vector<int> expected = deck;
        const int n = static_cast<int>(deck.size());
        for (int i = 0; i < n; ++i)
            std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(ref.nextInt(n))]);
        s.ability().shuffle(1);
        EXPECT_EQ(B_d::deck()[1], expected);
        EXPECT_EQ(s.trace_of("draw").size(), deck.size());
    }
}

struct Random_case {
    int type;
    int card;
    int mana;
    std::vector<int> candidates;
};

TEST(BoardQuery, RandomCardPicksTakeOneDrawOverTheirCandidates) {
    // The harness table: 0 slime (1), 1 knight (3), 2 doll (2, doll), 3 spell, 4 ogre (5),
    // 5 sprite (1, never picked); here also 6 imp (1) and 7 rare spell.
    const char* tables = R"({"seed": 5, "cards": {"6": ["imp", "monster", 1, [], 1, 1], "7": ["rare", "spell", 1, [], 0, 0, false, 1]}})";
    const std::vector<Random_case> cases{
        {0, -1, 0, {4}},
        {1, -1, 0, {2}},
        {2, -1, 0, {0, 6}},
        {3, 0, 0, {6}},
        {3, 1, 0, {1}},  // no other monster of cost 3: the card itself
        {4, -1, 0, {3}},
        {5, 4, 1, {0, 6}},
        {5, 4, 9, {4}},  // none of that cost
        {6, -1, 0, {0, 1, 2, 4, 6}},
        {7, -1, 0, {102, 103, 104, 105, 106, 231}},
    };
    for (const Random_case& c : cases) {
        Scenario s(tables);
        Sfmt ref(5);
        const int expected = c.candidates[static_cast<std::size_t>(ref.nextInt(static_cast<int>(c.candidates.size())))];
        EXPECT_EQ(s.ability().choose_random(c.type, c.card, c.mana), expected) << "type " << c.type;
        EXPECT_EQ(s.trace_of("draw"), (std::vector<std::string>{"n=" + std::to_string(c.candidates.size()) + " -> " +
                                                               std::to_string(std::find(c.candidates.begin(),
                                                                                        c.candidates.end(), expected) -
                                                                              c.candidates.begin())}))
            << "type " << c.type;
    }
}

TEST(BoardQuery, ARandomHandCardIsPickedByAscendingId) {
    Scenario s(R"({"seed": 9, "sides": [{}, {"hand": [[0, 30], [1, 12], [2, 21]]}]})");
    Sfmt ref(9);
    const std::vector<int> ids{12, 21, 30};
    EXPECT_EQ(s.ability().make_random(1), ids[static_cast<std::size_t>(ref.nextInt(3))]);
    EXPECT_EQ(s.ability().make_random(0), -1);
    EXPECT_EQ(s.trace_of("draw").size(), 2u);  // an empty hand still draws
}

TEST(BoardQuery, ChangeMonsterContinuesOnceAndKeepsAUnitAlreadyOfThatCard) {
    Scenario s(R"({"sides": [{"cells": [{"card": 0, "damage": 1, "status": [[2, 2, 100]]}, {"card": 1}]}]})");
    ASSERT_TRUE(s.run([&] { s.ability().change_monster(0, 0, 0); }));
    EXPECT_EQ(B_d::monster(0, 0)->damage, 1);
    EXPECT_EQ(B_d::monster(0, 0)->enchant_status.size(), 1u);
    EXPECT_EQ(s.handed_back, 1);

    const long long start = s.frame();
    ASSERT_TRUE(s.run([&] { s.ability().change_monster(0, 0, 4); }));
    EXPECT_EQ(s.frame() - start, 25);  // the 0.5 s squash
    const Monster_sprite& m = *B_d::monster(0, 0);
    EXPECT_EQ(m.card_number, 4);
    EXPECT_EQ(m.damage, 0);
    EXPECT_TRUE(m.enchant_status.empty());
    EXPECT_EQ(m.total_field_number, 1);  // its unit id stays

    ASSERT_TRUE(s.run([&] { s.ability().copy_monster(0, 1, 0, 0); }));
    EXPECT_EQ(B_d::monster(0, 1)->card_number, 4);
    EXPECT_EQ(B_d::monster(0, 1)->total_field_number, 2);
}

}  // namespace
}  // namespace kolvex
