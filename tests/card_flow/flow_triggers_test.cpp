// The triggers of draws, discards, moves, card plays, Jewel use and summons, and the small pure
// rules of those operations (cancellation, cost-reduction use, random hand pick, deck sort, fan).
#include "battle/Flow_triggers.h"

#include <numbers>

#include "flow_fixture.h"

namespace kolvex {
namespace {

using test::Flow_fixture;
namespace card = test::card;

class Triggers : public Flow_fixture {
protected:
    static std::vector<int> abilities(const Value& list) {
        std::vector<int> out;
        for (const Value& e : list) out.push_back(e[0].get<int>());
        return out;
    }
};

// Both sides hold skill 70 and it is side 0's turn, so the single result shows that the side
// passed in decides, not the side to move.
TEST_F(Triggers, DrawWakesOnlyTheDrawersUnits) {
    skill(70, 170, 70);
    B_d::now_turn(0);
    put(0, 0, card::knight, {70});
    Monster_sprite& b = put(1, 2, card::knight, {70});
    const Value list = Flow_triggers::draw(1);
    ASSERT_EQ(list.size(), 1u);
    // A trigger holds the ability number, the side, a flag, the data (side and cell first, skill
    // last), a zero, and then the check ids: the unit's id and the skill.
    EXPECT_EQ(list[0], Value::array({170, 1, false, Value::array({1, 2, nullptr, nullptr, 70}), 0,
                                     b.total_field_number, 70}));
}

// 463 has timing 0 in the table, so it is found by its skill number, and it answers just its own
// side's discard. The two lists look alike but 163 comes from side 0 in the first and from side 1
// in the second.
TEST_F(Triggers, DiscardWakesAllOfTimingSeventyOneAndOwnSkill463) {
    skill(71, 171, 71);
    skill(463, 163, 0);
    B_d::now_turn(1);
    put(0, 0, card::knight, {463, 71});
    put(1, 1, card::knight, {463});
    EXPECT_EQ(abilities(Flow_triggers::discard(0)), (std::vector<int>{163, 171}));  // side 1 scanned first
    EXPECT_EQ(abilities(Flow_triggers::discard(1)), (std::vector<int>{163, 171}));
    EXPECT_EQ(Flow_triggers::discard(1)[0][3], Value::array({1, 1, 1, nullptr, 463}));
}

// The mover already stands on its new cell. Cell c faces enemy cell 2 - c, so moving from 0 to 1
// wakes 13 on enemy cell 1 and 44 on enemy cell 2. The mover's own 45 stays silent, as it answers
// other monsters.
TEST_F(Triggers, MoveSortsDashMovesAndReactions) {
    skill(43, 143, 43);  // dash
    skill(40, 140, 40);  // moves
    skill(45, 145, 45);  // another own monster moves
    skill(41, 141, 41);  // another monster moves
    skill(13, 113, 13);  // a monster comes in front
    skill(44, 144, 44);  // the monster in front leaves
    Monster_sprite& mover = put(0, 1, card::knight, {43, 40, 45});  // moved from cell 0 to 1
    put(0, 2, card::knight, {45, 41});
    put(1, 1, card::knight, {13, 41});
    put(1, 2, card::knight, {44});
    const Move_triggers action = Flow_triggers::move(0, 0, 1, true);
    EXPECT_TRUE(action.dash);
    EXPECT_EQ(abilities(action.first), (std::vector<int>{143, 140}));
    EXPECT_EQ(action.first[0][3], Value::array({0, 1, nullptr, 0, 43}));  // element 3: the cell it left
    EXPECT_EQ(abilities(action.second), (std::vector<int>{145, 141, 113, 141, 144}));
    EXPECT_EQ(action.second[2].size(), 8u);
    EXPECT_EQ(action.second[2][7], mover.total_field_number);

    const Move_triggers by_spell = Flow_triggers::move(0, 0, 1, false);
    EXPECT_FALSE(by_spell.dash);
    EXPECT_EQ(abilities(by_spell.first), (std::vector<int>{140}));
}

// 52 answers own cards of either kind, 53 and 54 own spells, 51 an enemy spell and 50 an enemy
// monster. 246 goes by the cost paid: the knight's printed cost is 3 in both calls, yet just the
// one paying 4 wakes it.
TEST_F(Triggers, CardUseBySidesAndPaidCost) {
    skill(51, 151, 51);
    skill(53, 153, 53);
    skill(54, 154, 54);
    skill(52, 152, 52);
    skill(50, 150, 50);
    skill(246, 146, 0);
    put(0, 0, card::knight, {51, 53, 54, 52, 246});
    put(1, 0, card::knight, {51, 53, 50});
    EXPECT_EQ(abilities(Flow_triggers::card_use(0, card::spell, 2)), (std::vector<int>{153, 154, 152, 151}));
    EXPECT_EQ(abilities(Flow_triggers::card_use(0, card::knight, 3)), (std::vector<int>{152, 150}));
    EXPECT_EQ(abilities(Flow_triggers::card_use(0, card::knight, 4)), (std::vector<int>{152, 146, 150}));
    EXPECT_EQ(Flow_triggers::card_use(0, card::spell, 2)[3][3], Value::array({1, 0, nullptr, card::spell, 51}));
}

// Both enemy units hold 482, and cell 1 wins though it was filled second. 482 answers a monster
// with 348 and 483 a spell with 349, so a unit's first listed skill isn't simply taken.
TEST_F(Triggers, CancellationByTheLowestOpposingCellOfTheRightKind) {
    put(1, 2, card::knight, {482});
    Monster_sprite& low = put(1, 1, card::knight, {483, 482});
    const std::optional<Value> monster = Flow_triggers::cancellation(0, card::knight);
    ASSERT_TRUE(monster);
    EXPECT_EQ(*monster, Value::array({348, 1, false, Value::array({1, 1, nullptr, nullptr, 482}), 0,
                                      low.total_field_number, 482}));
    EXPECT_EQ((*Flow_triggers::cancellation(0, card::spell))[0], 349);
    EXPECT_FALSE(Flow_triggers::cancellation(1, card::knight));
}

// The last entry of skill 52 goes first and is erased when its single use is spent. The next call
// passes over skill 7 and lowers the older entry from 2 to 1.
TEST_F(Triggers, CostReductionTakesTheNewestEntry) {
    avatar(0).enchant_skill = {{52, 100, 2}, {7, 1, -1}, {52, 100, 1}};
    EXPECT_TRUE(Flow_triggers::use_cost_reduction(0));
    EXPECT_EQ(avatar(0).enchant_skill, (std::vector<Enchant_skill>{{52, 100, 2}, {7, 1, -1}}));
    EXPECT_TRUE(Flow_triggers::use_cost_reduction(0));
    EXPECT_EQ(avatar(0).enchant_skill[0].uses, 2 - 1);
    EXPECT_FALSE(Flow_triggers::use_cost_reduction(1));
}

// The side comes from now_turn and the order from the cell: cell 0 is listed before cell 2 though
// it was filled later.
TEST_F(Triggers, JewelUseWakesTheMoversUnits) {
    skill(80, 180, 80);
    B_d::now_turn(1);
    put(0, 0, card::knight, {80});
    put(1, 2, card::knight, {80});
    put(1, 0, card::knight, {80});
    const Value list = Flow_triggers::jewel_use();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0][3][1], 0);
    EXPECT_EQ(list[1][3][1], 2);
}

// Both newcomers are on the board before the call, so n2 can react to n1's arrival. 127 gives
// ability 102, not the 27 of its table row, and n2, with printed attack 1, doesn't wake it.
TEST_F(Triggers, SummonReactionsPerNewcomer) {
    skill(11, 111, 11);
    skill(12, 112, 12);
    skill(14, 114, 14);
    skill(16, 116, 16);
    skill(127, 27, 0);
    Monster_sprite& old = put(1, 0, card::knight, {12, 14, 127});
    Monster_sprite& n1 = put(0, 0, card::brute, {11});
    Monster_sprite& n2 = put(0, 1, card::spawn, {12, 16});
    const Value list = Flow_triggers::summon_reactions(
        {{card::brute, 0, 0, true, n1.total_field_number}, {card::spawn, 0, 1, false, n2.total_field_number}});
    // n1: its own 11, n2's 12 and 16, old's 12, 14 and 127 (printed attack 5: ability 102);
    // n2: n2 is the newcomer; old's 12 and 14.
    EXPECT_EQ(abilities(list), (std::vector<int>{111, 112, 116, 112, 114, 102, 112, 114}));
    EXPECT_EQ(list[5][7], n1.total_field_number);
    EXPECT_EQ(list[5][5], old.total_field_number);
}

// The ids are sorted to 5, 9, 12 before the index is applied, so their order in the hand doesn't
// affect the pick. No ids give -1.
TEST_F(Triggers, RandomPickIndexesSortedIds) {
    EXPECT_EQ(Flow_triggers::pick_from_ids({12, 5, 9}, 0), 5);
    EXPECT_EQ(Flow_triggers::pick_from_ids({12, 5, 9}, 2), 12);
    EXPECT_EQ(Flow_triggers::pick_from_ids({}, 0), -1);
}

// The costs 3, 1, 4, 1, 2 become 1, 1, 2, 3, 4. Spawn and cheap both cost 1, and spawn stays ahead
// because it came first.
TEST_F(Triggers, DeckSortKeepsOrderWithinACost) {
    // knight (3), spawn (1), brute (4), cheap (1), knight
    EXPECT_EQ(Flow_triggers::deck_sort({card::knight, card::spawn, card::brute, card::cheap, card::doll}),
              (std::vector<int>{card::spawn, card::cheap, card::doll, card::knight, card::brute}));
}

TEST_F(Triggers, FanSteps) {
    const double pi = std::numbers::pi;
    // The step shrinks as the hand grows, and neighbours lie 1.5 steps apart: 1.5 * 180 / 40 =
    // 6.75 degrees with 5 cards.
    for (const auto& [m, step] : std::vector<std::pair<int, double>>{{5, pi / 40}, {6, pi / 50}, {8, pi / 70}}) {
        const std::vector<Fan_place> fan = Flow_triggers::hand_fan(m, 1700, 0);
        ASSERT_EQ(static_cast<int>(fan.size()), m);
        EXPECT_NEAR(fan[1].rotation - fan[0].rotation, 1.5 * step, 1e-9) << m;
        EXPECT_LT(fan[0].x, 240);  // the first card on its owner's left
    }
    // A lone card sits straight above the given centre, at y = 700.
    const std::vector<Fan_place> one = Flow_triggers::hand_fan(1, 1700, 0);
    EXPECT_NEAR(one[0].x, 240, 1e-9);
    EXPECT_NEAR(one[0].y, 1700 - 1000, 1e-9);
    EXPECT_GT(Flow_triggers::hand_fan(3, -980, pi)[0].x, 240);  // the other side's left is on the right
}

}  // namespace
}  // namespace kolvex
