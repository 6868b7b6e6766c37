// The settle keeps one hand-facts record per side and refills it: a refill must give exactly what a
// fresh read gives, whatever the record held before (a longer destroyed list, a living avatar, a
// fuller board, the other side's facts). It also keeps what its last redraw of each hand card left,
// and leaves a card alone only when the redraw would change nothing.
#include <functional>

#include "battle/Hand_facts.h"
#include "flow_fixture.h"
#include "support/test_names.h"
#include "utls/Big_number.h"
#include "utls/Card.h"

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

// What happens to a hand card between the redraw the settle noted and the next settle.
struct Redraw_case {
    const char* name;
    std::function<void(Card&)> change;
    bool left_alone;  // the next settle may leave the card as it is
    std::vector<int> skills = {};  // the card's own skill list
};
std::ostream& operator<<(std::ostream& o, const Redraw_case& c) { return o << c.name; }

class Hand_redraw_test : public Flow_fixture, public ::testing::WithParamInterface<Redraw_case> {};

TEST_P(Hand_redraw_test, LeavesACardAloneOnlyWhenItsRedrawWouldChangeNothing) {
    const Redraw_case& c = GetParam();
    Card card(card::knight, 1, false, 0);
    card.skill = c.skills;
    card.cost_change = {24};  // a monster costs one less
    card.change_status(card.hand_context());
    ASSERT_EQ(card.cost, 2);
    Hand_redraw kept;
    kept.note(card);
    c.change(card);
    EXPECT_EQ(kept.unchanged(card), c.left_alone);
    if (!c.left_alone) return;
    // Left alone, the card holds exactly what a redraw leaves.
    const int cost = card.cost;
    const int shown = card.cost_number ? card.cost_number->before_number : -1;
    card.change_status(card.hand_context());
    EXPECT_EQ(card.cost, cost);
    EXPECT_EQ(card.cost_number ? card.cost_number->before_number : -1, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Hand_redraw_test,
    ::testing::Values(
        Redraw_case{"nothing", [](Card&) {}, true},
        Redraw_case{"the facts change for a card that reads none", [](Card&) { B_d::now_turn(1); }, true},
        Redraw_case{"a cost code more", [](Card& k) { k.cost_change.push_back(60); }, false},
        Redraw_case{"a cost code less", [](Card& k) { k.cost_change.clear(); }, false},
        Redraw_case{"an own skill more", [](Card& k) { k.skill.push_back(7); }, false},
        Redraw_case{"a value change", [](Card& k) { k.buff_A.push_back(Value::array({false, 1, 0})); }, false},
        Redraw_case{"a printed value", [](Card& k) { k.cost_default = 5; }, false},
        Redraw_case{"the cost written elsewhere", [](Card& k) { k.cost = 9; }, false},
        Redraw_case{"the cost number redrawn elsewhere",
                    [](Card& k) {
                        if (k.cost_number) k.cost_number->set_number(3, "white", false);
                        else k.cost = 3;
                    },
                    false},
        Redraw_case{"the card turned into another", [](Card& k) { k.change_card(card::brute); }, false},
        Redraw_case{"the card redrawn as printed", [](Card& k) { k.change_card(card::knight); }, false},
        // A card whose cost reads the hand size is redrawn at every settle.
        Redraw_case{"a card that reads the battle", [](Card&) {}, false, {61}}),
    [](const ::testing::TestParamInfo<Redraw_case>& i) { return test::test_name(i.param.name); });

TEST_F(Hand_redraw_test, AnotherCardInTheSlotIsRedrawn) {
    Card first(card::knight, 1, false, 0);
    Card second(card::knight, 1, false, 0);
    for (Card* k : {&first, &second}) k->change_status(k->hand_context());
    Hand_redraw kept;
    kept.note(first);
    EXPECT_TRUE(kept.unchanged(first));
    EXPECT_FALSE(kept.unchanged(second));
}

}  // namespace
}  // namespace kolvex::test
