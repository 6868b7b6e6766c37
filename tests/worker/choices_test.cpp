// The summon choice, the on-play ability of a card and the targets an ability may take.
#include <gtest/gtest.h>

#include "worker/planner_fixture.h"

namespace kolvex::worker {
namespace {

using testing::avatar;
using testing::monster;

// The id is what summon() hands back in its first slot, while the card number indexes
// tables.cards. Keep the two different in a case, so that a mix-up shows in the result.
HandEntry entry(int id, int cost, int card) {
    HandEntry e;
    e.instance_id = id;
    e.kind = CardKind::monster;
    e.cost = cost;
    e.card_number = card;
    return e;
}

// CPU side 0; cards 10.. are plain monsters of health 3 unless a case changes them.
std::unique_ptr<Main> summoner() {
    auto m = testing::planner(0);
    for (int k = 10; k < 20; ++k) m->tables.cards[static_cast<std::size_t>(k)].health = 3;
    // The cases place monsters on default_field, so it has to start as the field the planner was
    // built with.
    m->default_field = m->now_field;
    return m;
}

TEST(Summon, FullOrBlockedCellsPlayNothing) {
    auto m = summoner();
    for (int c = 0; c < 3; ++c) m->default_field.at(0, c) = monster(1, 1);
    m->hand_enable = {entry(1, 1, 10)};
    EXPECT_EQ(m->summon(), (std::array<int, 2>{-1, 0}));

    auto blocked = summoner();
    // Side 0 stays empty here, so the refusal comes from the opposing monsters alone: 149, 236 and
    // 149 across the three cells.
    for (int c = 0; c < 3; ++c) blocked->default_field.at(1, c) = monster(1, 1, {c == 1 ? 236 : 149});
    blocked->hand_enable = {entry(1, 1, 10)};
    EXPECT_EQ(blocked->summon(), (std::array<int, 2>{-1, 0}));
}

TEST(Summon, OneFreeCellIsAnsweredAtOnce) {
    auto m = summoner();
    m->default_field.at(0, 1) = monster(1, 1);
    m->default_field.at(0, 2) = monster(1, 1);
    m->default_field.at(1, 2) = monster(1, 1, {231});  // would draw the card to cell 0 anyway
    m->hand_enable = {entry(5, 1, 10)};
    EXPECT_EQ(m->summon(), (std::array<int, 2>{5, 0}));
}

TEST(Summon, CardChoiceEqualCostsHeldBackAndSkill118) {
    auto m = summoner();
    m->hand_enable = {entry(1, 2, 10), entry(2, 2, 11)};
    EXPECT_EQ(m->summon()[0], 1) << "equal costs: the earlier entry";

    auto held = summoner();
    held->tables.cards[10].play_hint = 2;  // wants an own target: none on the board, held back
    // The held-back card costs more, yet the free one wins because its score of 0 beats -0.1.
    held->hand_enable = {entry(1, 1, 10), entry(2, 0, 11)};
    EXPECT_EQ(held->summon()[0], 2) << "held back at cost 1 scores -0.1, below 0";
    held->hand_enable = {entry(3, 0, 10)};
    EXPECT_EQ(held->summon(), (std::array<int, 2>{-1, 0})) << "held back at cost 0 is never chosen";

    auto ogre = summoner();
    ogre->default_field.at(1, 0) = monster(1, 5, {118});
    ogre->default_field.at(1, 1) = monster(1, 5, {118});
    // Two opposing entries 118 make a count of 2. The usual health of 3 would exceed it, so health
    // is lowered to 2 to sit exactly on the limit.
    ogre->tables.cards[10].health = 2;
    ogre->hand_enable = {entry(1, 3, 10)};
    EXPECT_EQ(ogre->summon(), (std::array<int, 2>{-1, 0})) << "health equal to the count is not enough";
}

TEST(Summon, SapphireDollAndTheBoardThatCoversIt) {
    auto m = summoner();
    m->_gem = 1;
    m->gem_enable = {{0, 1}};
    m->sapphire_monster = {14, 15};
    // -2 takes the place of an instance id when the gem is chosen over a hand card; -1 still means
    // that nothing is played.
    EXPECT_EQ(m->summon(), (std::array<int, 2>{-2, 1}));
    m->default_field.at(1, 0) = monster(1, 5, {118});
    EXPECT_EQ(m->summon(), (std::array<int, 2>{-1, 0})) << "level 0 below one skill-118 monster";
    // The skill-118 monster from the previous check is still on the board, so this own monster is
    // the only change that brings the gem back.
    m->default_field.at(0, 2) = monster(1, 5, {164});
    EXPECT_EQ(m->summon()[0], -2) << "covered by skill 164";
}

TEST(Summon, PlacementRules) {
    auto m = summoner();
    m->default_field.at(1, 0) = monster(1, 5, {231});
    m->hand_enable = {entry(1, 1, 10)};
    // Cells face each other mirrored: cell c looks at 2 - c, so a monster in cell 0 of side 1
    // draws the card to cell 2, ahead of the usual centre.
    EXPECT_EQ(m->summon(), (std::array<int, 2>{1, 2})) << "in front of the skill-231 monster";

    auto card40 = summoner();
    card40->default_field.at(1, 0) = monster(1, 5);
    card40->default_field.at(0, 2) = monster(1, 5);
    // Card 40 lies outside the range summoner() prepares, so its health is set by hand. The centre
    // is free in this case, yet cell 0 is expected.
    card40->tables.cards[40].health = 3;
    card40->hand_enable = {entry(1, 1, 40)};
    EXPECT_EQ(card40->summon(), (std::array<int, 2>{1, 0}));

    auto plain = summoner();
    plain->hand_enable = {entry(1, 1, 10)};
    EXPECT_EQ(plain->summon(), (std::array<int, 2>{1, 1})) << "the centre first";
}

TEST(Choices, SakebiAndTheRecordOfANewMonster) {
    auto m = summoner();
    m->tables.cards[10].skills = {0};
    EXPECT_EQ(m->sakebi(10), -1);
    m->tables.skills[300].timing = 15;
    m->tables.skills[300].ability = 77;
    m->tables.skills[301].timing = 10;
    m->tables.skills[301].ability = 91;
    // Skill 300 comes first in the list but has timing 15, so it is passed over until gem_level is
    // raised. Then it wins by its place and 77 replaces 91.
    m->tables.cards[11].skills = {300, 301};
    EXPECT_EQ(m->sakebi(11), 91) << "resonance only while awakened";
    m->gem_level = {1, 0};
    EXPECT_EQ(m->sakebi(11), 77);

    m->tables.cards[12].attack = 4;
    m->tables.cards[12].health = 5;
    m->tables.cards[12].doll = true;
    const Cell c = m->make_monster(12);
    EXPECT_EQ(c.unit_id, 12);
    EXPECT_EQ(c.base_attack, 4);
    EXPECT_EQ(c.base_health, 5);
    EXPECT_TRUE(c.doll);
    EXPECT_EQ(c.attack, 0) << "the next recomputation fills it in";
}

TEST(Choices, EffectTargets) {
    auto m = summoner();
    m->default_field.at(0, kAvatar) = avatar();
    m->default_field.at(1, kAvatar) = avatar(0, 30, 0, {6});
    m->default_field.at(0, 0) = monster(1, 1);
    m->default_field.at(1, 1) = monster(9, 1);
    // Cell 0 of side 0 also holds a monster, but it is left out of this call, whose second
    // argument is 0 as well.
    EXPECT_EQ(m->make_effect_choice_A(20, 0), (std::vector<Target>{{0, 3}, {1, 1}})) << "avatars count, skill 6 hides";
    EXPECT_EQ(m->make_effect_choice_A(104, 2), (std::vector<Target>{{1, 1}}));
    EXPECT_TRUE(m->make_effect_choice_A(5000, 0).empty());

    auto lone = summoner();
    lone->default_field.at(1, 2) = monster(1, 1);
    // The target is an empty cell, as the only monster placed stands at (1, 2). Code that uses
    // this list must not assume that a target holds a monster.
    EXPECT_EQ(lone->make_effect_choice_A(141, 1), (std::vector<Target>{{0, 0}}));
}

}  // namespace
}  // namespace kolvex::worker
