// The settle keeps one hand-facts record per side and refills it: a refill must give exactly what a
// fresh read gives, whatever the record held before (a longer destroyed list, a living avatar, a
// fuller board, the other side's facts).
#include "battle/Hand_facts.h"
#include "flow_fixture.h"

namespace kolvex::test {
namespace {

void expect_same(const card_rules::HandContext& got, const card_rules::HandContext& want) {
    EXPECT_EQ(got.owner, want.owner);
    EXPECT_EQ(got.units_on_board, want.units_on_board);
    EXPECT_EQ(got.own_occupied_cells, want.own_occupied_cells);
    EXPECT_EQ(got.own_hand_size, want.own_hand_size);
    EXPECT_EQ(got.owners_turn, want.owners_turn);
    EXPECT_EQ(got.used_card_this_turn, want.used_card_this_turn);
    EXPECT_EQ(got.own_avatar_life, want.own_avatar_life);
    ASSERT_EQ(got.destroyed.size(), want.destroyed.size());
    for (std::size_t i = 0; i < want.destroyed.size(); ++i) {
        EXPECT_EQ(got.destroyed[i].card_id, want.destroyed[i].card_id) << i;
        EXPECT_EQ(got.destroyed[i].owner, want.destroyed[i].owner) << i;
        EXPECT_EQ(got.destroyed[i].doll, want.destroyed[i].doll) << i;
        EXPECT_EQ(got.destroyed[i].printed_health, want.destroyed[i].printed_health) << i;
    }
}

card_rules::HandContext fresh(int side) {
    card_rules::HandContext ctx;
    read_hand_facts(side, ctx);
    return ctx;
}

class Hand_facts_test : public Flow_fixture {};

TEST_F(Hand_facts_test, RefillAfterTheBattleShrankEqualsAFreshRead) {
    put(0, 0, card::knight);
    put(0, 1, card::doll);
    put(1, 2, card::brute);
    avatar(0).damage = 4;
    B_d::destroyed_monster({{card::spawn, 0, 0, false}, {card::doll, 0, 1, true}, {card::brute, 0, 1, false},
                            {99, 0, 0, false}});  // 99: a card number the table does not hold
    card_rules::HandContext kept;
    read_hand_facts(0, kept);
    expect_same(kept, fresh(0));
    EXPECT_EQ(kept.destroyed[2].printed_health, 5);
    EXPECT_EQ(kept.destroyed[3].printed_health, 0);

    // Units gone, the destroyed list shorter, the avatar gone: nothing of the first read may stay.
    B_d::field_A[0][0] = nullptr;
    B_d::field_A[1][2] = nullptr;
    B_d::field_A[0][3] = nullptr;
    B_d::destroyed_monster({{card::doll, 0, 1, true}});
    B_d::now_turn(1);
    read_hand_facts(0, kept);
    expect_same(kept, fresh(0));
    EXPECT_EQ(kept.own_avatar_life, 0);
    EXPECT_EQ(kept.units_on_board, 1);

    // The same record refilled for the other side.
    read_hand_facts(1, kept);
    expect_same(kept, fresh(1));
    EXPECT_EQ(kept.owner, 1);
    EXPECT_TRUE(kept.owners_turn);

    // The other side's record of the same settle takes the destroyed list read by the first.
    card_rules::HandContext other;
    other.destroyed = {{7, 1, false, 9}, {8, 0, true, 1}};
    read_hand_facts(0, other, &kept);
    expect_same(other, fresh(0));
}

}  // namespace
}  // namespace kolvex::test
