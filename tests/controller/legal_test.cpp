// What the side to move may do: the actions left to a unit, attack targets with taunt and
// straight attack, move targets around lava.
#include <gtest/gtest.h>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"

namespace kolvex {
namespace {

class Legal : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        B_d::moto_deck(B_d::Lists{std::vector<int>{}, std::vector<int>{}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(0);
    }
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    Monster_sprite& unit(int side, int cell, std::vector<int> skills = {}, int attack = 1) {
        auto m = std::make_shared<Monster_sprite>(0, side);
        m->position_number = cell;
        m->skill = std::move(skills);
        m->attack = attack;
        m->turn_count = 1;
        B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)] = m;
        return *m;
    }
    std::unique_ptr<Battle> battle;
};

struct Action_case {
    std::vector<int> avatar;  // side 0's avatar skills
    std::vector<int> skills;
    int attacks, moves, turn_count;
    bool attack, move;
};

TEST_F(Legal, ActionsLeftToAUnit) {
    const Action_case cases[] = {
        {{}, {}, 0, 0, 1, true, true},
        {{}, {}, 1, 0, 1, false, false},
        {{}, {}, 0, 1, 1, false, false},
        {{}, {}, 0, 0, 0, false, false},          // arrived this turn
        {{}, {1}, 0, 0, 0, true, true},           // haste
        {{}, {3}, 0, 0, 1, false, false},         // immovable
        {{}, {5}, 0, 0, 1, false, false},         // palsy
        {{}, {388}, 1, 0, 1, true, false},        // attacks twice
        {{}, {388}, 2, 0, 1, false, false},
        {{}, {388}, 0, 1, 1, false, false},
        {{}, {174}, 3, 0, 1, true, false},        // keeps attacking while it has not moved
        {{}, {174}, 0, 1, 1, false, false},
        {{107}, {}, 0, 1, 1, false, true},        // second move, no attack
        {{107}, {}, 0, 2, 1, false, false},
        {{107}, {}, 1, 0, 1, false, false},
        {{107}, {388}, 1, 0, 1, true, false},
        {{107}, {174}, 2, 0, 1, true, false},
        {{107}, {174}, 0, 2, 1, false, false},
    };
    for (const auto& c : cases) {
        B_d::avatar(0)->skill = c.avatar;
        Monster_sprite& m = unit(0, 1, c.skills);
        m.attack_count = c.attacks;
        m.move_count = c.moves;
        m.turn_count = c.turn_count;
        const Battle::Actions r = Battle::action_enable(0, 1);
        EXPECT_EQ(r.attack, c.attack) << "skills " << ::testing::PrintToString(c.skills) << " a=" << c.attacks << " m=" << c.moves;
        EXPECT_EQ(r.move, c.move) << "skills " << ::testing::PrintToString(c.skills) << " a=" << c.attacks << " m=" << c.moves;
    }
}

TEST_F(Legal, EdgeUnitReachesTheCentreTheFacingCellAndTheAvatar) {
    unit(0, 0);
    unit(1, 0);
    unit(1, 1);
    unit(1, 2);
    // Cell 0 faces the other side's cell 2; the far edge cell 0 is out of reach.
    EXPECT_EQ(Battle::attack_targets(0, 0), (std::vector<int>{1, 2, 3}));
}

TEST_F(Legal, TauntInReachHidesTheOthersAndTheAvatar) {
    unit(0, 1);
    unit(1, 0);
    unit(1, 2, {2});
    EXPECT_EQ(Battle::attack_targets(0, 1), (std::vector<int>{2}));
    // A taunt unit the attacker may not attack does not stop the others.
    unit(1, 2, {2, 24});
    EXPECT_EQ(Battle::attack_targets(0, 1), (std::vector<int>{0, 3}));
    // A taunt out of an edge attacker's reach does not either: cell 2 faces cell 0.
    unit(0, 2);
    unit(1, 2, {2});
    EXPECT_EQ(Battle::attack_targets(0, 2), (std::vector<int>{0, 3}));
}

TEST_F(Legal, StraightAttackTakesTheFacingUnitOrTheAvatar) {
    unit(0, 0, {4, 175});
    EXPECT_EQ(Battle::attack_targets(0, 0), (std::vector<int>{3})) << "empty facing cell: the avatar, 175 or not";
    B_d::avatar(1)->skill = {399};
    EXPECT_EQ(Battle::attack_targets(0, 0), (std::vector<int>{3}));
    unit(1, 2, {24});
    unit(1, 1, {2});
    EXPECT_EQ(Battle::attack_targets(0, 0), (std::vector<int>{2})) << "taunt and 24 play no part";
}

TEST_F(Legal, AvatarAndCellRules) {
    unit(0, 1, {175});
    B_d::avatar(1)->skill = {};
    EXPECT_TRUE(Battle::attack_targets(0, 1).empty()) << "175 and no unit in reach";
    unit(1, 1, {244}, 1);
    EXPECT_TRUE(Battle::attack_targets(0, 1).empty()) << "244: only a doll may attack it";
    B_d::avatar(0)->attack = 2;
    EXPECT_EQ(Battle::attack_targets(0, 3), (std::vector<int>{1, 3})) << "the avatar may attack a 244 unit";
    unit(1, 1, {}, 1);
    unit(0, 1, {95}, 3);
    EXPECT_EQ(Battle::attack_targets(0, 1), (std::vector<int>{3})) << "95: no weaker unit";
    unit(0, 1, {95}, 1);
    EXPECT_EQ(Battle::attack_targets(0, 1), (std::vector<int>{1, 3})) << "95: an equal attack is no weaker";
    // Moves: lava is never a target, poison is.
    B_d::field_type()[0][0] = 1;
    B_d::field_type()[0][2] = 2;
    EXPECT_EQ(Battle::move_targets(0, 1), (std::vector<int>{2}));
    B_d::field_A[0][1] = nullptr;
    unit(0, 2);
    EXPECT_EQ(Battle::move_targets(0, 2), (std::vector<int>{1}));
}

}  // namespace
}  // namespace kolvex
