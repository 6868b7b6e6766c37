// The check of outside entries: every code's form, the side, the places, the card in that side's
// hand and affordability. A refused entry becomes a turn end (or keeps a choice's default).
#include <gtest/gtest.h>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// Side 0 to move with 3 mana and 1 soul; hand: slime id 11 (1), giant id 12 (5), fire id 13 (spell
// 1); side 1 holds knight id 21. Side 0's cell 0 holds a slime, side 1's cell 2 a knight.
class Entries : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        B_d::moto_deck(B_d::Lists{std::vector<int>{5}, std::vector<int>{5}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(0);
        B_d::mana_now({3, 3});
        B_d::soul_now({1, 0});
        B_d::gem_cost({2, 2});
        give(0, 0, 11);
        give(0, 2, 12);
        give(0, 3, 13);
        give(1, 1, 21);
        place(0, 0, 0);
        place(1, 2, 1);
    }
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    void give(int side, int card, int id) {
        auto c = std::make_shared<Card>(card, 1, side == 1, side);
        c->total_card_number = id;
        B_d::hand_A[static_cast<std::size_t>(side)].push_back(c);
    }
    void place(int side, int cell, int card) {
        auto m = std::make_shared<Monster_sprite>(card, side);
        m->position_number = cell;
        B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = m;
    }
    std::unique_ptr<Battle> battle;
};

struct Entry_case {
    const char* entry;
    bool ok;
};

TEST_F(Entries, EveryCodeAndItsFaults) {
    const Entry_case cases[] = {
        // summon: card in the mover's hand, a monster, affordable, a free cell in range
        {"[1, 0, 11, 0, 1]", true},
        {"[1, 0, 11, 0, 0]", false},   // cell taken
        {"[1, 0, 11, 0, 3]", false},   // not a cell
        {"[1, 0, 12, 0, 1]", false},   // 5 mana, 3 at hand
        {"[1, 0, 13, 0, 1]", false},   // a spell
        {"[1, 0, 21, 0, 1]", false},   // the other side's card
        {"[1, 1, 21, 0, 1]", false},   // not the side to move
        {"[1, 2, 11, 0, 1]", false},   // no such side
        {"[1, 0, 11, 0]", false},      // four items
        {"[1, 0, \"11\", 0, 1]", false},
        // turn end
        {"[2, 0, 0, 0, 0]", true},
        // move: own unit, in range, to a free cell
        {"[3, 0, 0, 0, 1]", true},
        {"[3, 0, 1, 0, 2]", false},    // no unit there
        {"[3, 0, 0, 1, 1]", false},    // onto the other side
        {"[3, 0, 0, 0, 5]", false},
        // attack: attacker present, target on the other side and present
        {"[4, 0, 0, 1, 2]", true},
        {"[4, 0, 0, 1, 3]", true},     // the avatar
        {"[4, 0, 0, 1, 0]", false},    // empty cell
        {"[4, 0, 1, 1, 3]", false},    // no attacker
        {"[4, 0, 0, 0, 3]", false},    // own side
        // Jewel power: untargeted or targeted, available and affordable
        {"[5, 0, 0, -1, -1]", true},
        {"[5, 0, 3, 1, 2]", true},
        {"[5, 0, 3, 1, 4]", false},
        {"[5, 0, 1, -1, -1]", false},
        // choices: a place, a lane or card number, or keep the default
        {"[6, 0, 0, 1, 3]", true},
        {"[6, 0, 0, -1, -1]", true},
        {"[6, 0, 0, -1, 2]", false},
        {"[6, 0, 0, 2, 0]", false},
        {"[6, 0, 0, 1, 2147483647]", true},   // the largest 32-bit number
        {"[6, 0, 0, 1, 2147483648]", false},  // past 32 bits
        {"[6, 0, 0, 1, -2147483649]", false},
        {"[6, 0, 0, 1, 1.0]", false},         // not a whole number
        // spell: in the mover's hand, a spell, affordable, target in range
        {"[7, 0, 13, 0, 0]", true},
        {"[7, 0, 13, 1, 3]", true},
        {"[7, 0, 11, 0, 0]", false},   // a monster
        {"[7, 0, 13, 1, 7]", false},
        // older discards: listed cards in that side's hand
        {"[8, 0, [11, 13], 0, 0]", true},
        {"[8, 0, [11, 21], 0, 0]", false},
        // hand card chosen
        {"[9, 0, 13, 0, 0]", true},
        {"[9, 0, -1, 0, 0]", true},
        {"[9, 0, 21, 0, 0]", false},
        // awaken: Jewel cost and 2 soul (side 0 holds 1)
        {"[10, 0, 3, 0, 4]", false},
        // blessing: a monster in hand, affordable
        {"[11, 0, 11, 0, 3]", true},
        {"[11, 0, 13, 0, 3]", false},
        // ends and unknown codes
        {"[14, 1]", true},
        {"[14, 2]", false},
        {"[13, 0]", true},
        {"[12, 0, 0, 0, 0]", false},
        {"[0, 0, 0, 0, 0]", false},
        {"[]", false},
        {"\"x\"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(Battle::check_entry(Value::parse(c.entry), &why), c.ok) << c.entry << " (" << why << ")";
    }
    B_d::soul_now()[0] = 2;
    EXPECT_TRUE(Battle::check_entry(Value::parse("[10, 0, 3, 0, 4]")));
    B_d::gem_available()[0] = false;
    EXPECT_FALSE(Battle::check_entry(Value::parse("[5, 0, 0, -1, -1]")));
}

TEST_F(Entries, RefusedOutsideEntryRunsAsATurnEnd) {
    // A CPU-side summon of a card it does not hold, waiting in the log on side 1's turn.
    B_d::now_turn(1);
    B_d::surrender_enable(true);
    B_d::phase(Value::parse("[[], [], [1, 1, 11, 0, 0]]"));
    B_d::now_phase(2);
    battle->execute_message();
    EXPECT_EQ(B_d::now_phase(), 3);
    B_d::no_draw(false);
    ASSERT_TRUE(run_until([] { return B_d::hand_A[0].size() == 3u + 1u; })) << "side 0 draws at its turn start";
    EXPECT_EQ(B_d::now_turn(), 2);
    EXPECT_EQ(B_d::hand_A[1].size(), 1u) << "the CPU kept its card";
    EXPECT_EQ(B_d::monster(1, 0), nullptr);
    EXPECT_TRUE(quiet.contains("refused"));
}

}  // namespace
}  // namespace kolvex
