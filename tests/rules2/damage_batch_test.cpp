// One damage batch: the order of the modifiers, pierce and splash, the heal cap, the marks a hit
// leaves and the order in which the damage triggers will run.
#include "battle/Damage_batch.h"

#include "flow_fixture.h"
#include "support/test_names.h"

namespace kolvex {
namespace {

using test::Flow_fixture;
namespace card = test::card;

class Damage : public Flow_fixture {
protected:
    Damage_outcome batch(Value entries) { return Damage_batch::run(entries); }
    static Value hit(int amount, int side, int place, int type, int source = 0) {
        Value e = Value::array({amount, side, place, type});
        if (source != 0) e.push_back(source);
        return e;
    }
};

TEST_F(Damage, EmptyPlaceIsDroppedAndEmptyBatchIsEmpty) {
    put(0, 0, card::knight, {170});
    const Damage_outcome out = batch(Value::array({hit(3, 1, 1, 1)}));
    EXPECT_TRUE(out.popups.empty());
    EXPECT_EQ(out.pending, (std::array<std::array<int, 4>, 2>{}));
    EXPECT_TRUE(batch(Value::array()).triggers.empty());
}

TEST_F(Damage, ZeroIsDamageAndTakesTheBoardBonus) {
    put(0, 0, card::knight, {170});
    put(1, 2, card::knight, {235, 235});
    Monster_sprite& target = put(1, 0, card::brute);
    const Damage_outcome out = batch(Value::array({hit(0, 1, 0, 1)}));
    const int bonus = 2 * 1 + 1 * 2;
    EXPECT_EQ(out.pending[1][0], bonus);
    EXPECT_EQ(out.popups, (std::vector<Damage_popup>{{1, 0, bonus, false}}));
    Damage_batch::apply(out);
    EXPECT_EQ(target.damage, bonus);
}

// Each row: target skills, damage type, queued amount, what lands, shields shown.
struct Modifier_case {
    std::vector<int> skills;
    int type;
    int amount;
    int lands;
    int shields;
};
void PrintTo(const Modifier_case& c, std::ostream* os) { *os << "type " << c.type << " amount " << c.amount << " skills " << c.skills.size(); }

class Modifiers : public Damage, public ::testing::WithParamInterface<Modifier_case> {};

TEST_P(Modifiers, LandAsTheRulesSay) {
    const Modifier_case& c = GetParam();
    put(1, 1, card::brute, c.skills);  // 5/5, undamaged
    const Damage_outcome out = batch(Value::array({hit(c.amount, 1, 1, c.type)}));
    EXPECT_EQ(out.pending[1][1], c.lands);
    EXPECT_EQ(static_cast<int>(out.shields.size()), c.shields);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Modifiers,
    ::testing::Values(Modifier_case{{9, 10}, 1, 4, 0, 1},            // invincible still shows the shield
                      Modifier_case{{10}, 1, 4, 4 - 1, 1},            // armour alone
                      Modifier_case{{11}, 1, 4, 4 - 2, 1},            // great armour alone
                      Modifier_case{{12}, 1, 4, 4 - 3, 1},            // super armour alone
                      Modifier_case{{10, 11, 12}, 1, 4, 4 - 3, 1},    // only the strongest armour
                      Modifier_case{{11}, 0, 1, 0, 1},                // armour never heals
                      Modifier_case{{361}, 3, 4, 0, 0}, Modifier_case{{361}, 1, 4, 4, 0},
                      Modifier_case{{132}, 1, 5, 0, 0}, Modifier_case{{132}, 1, 4, 4, 0},
                      Modifier_case{{23}, 2, 4, 0, 0}, Modifier_case{{23}, 1, 4, 4, 0},
                      Modifier_case{{456}, 1, 7, 5 - 1, 1},          // survives with 1 life
                      Modifier_case{{456}, 1, 4, 4, 0}),
    [](const auto& info) {
        std::string name = "type " + std::to_string(info.param.type) + " amount " + std::to_string(info.param.amount) +
                           " skills";
        for (const int skill : info.param.skills) name += " " + std::to_string(skill);
        return test::test_name(name);
    });

TEST_F(Damage, LastStandOnlyWhileUndamagedAndBothHitsReadTheOldLife) {
    Monster_sprite& m = put(1, 1, card::brute, {456});
    const Damage_outcome out = batch(Value::array({hit(7, 1, 1, 1), hit(7, 1, 1, 1)}));
    EXPECT_EQ(out.pending[1][1], 2 * (5 - 1));  // both read damage 0 from before the batch
    m.damage = 1;
    EXPECT_EQ(batch(Value::array({hit(7, 1, 1, 1)})).pending[1][1], 7);
}

TEST_F(Damage, SourceWithNoCombatSkillDealsNone) {
    Monster_sprite& src = put(0, 0, card::knight, {23});
    put(1, 2, card::brute);
    EXPECT_EQ(batch(Value::array({hit(3, 1, 2, 0, src.total_field_number)})).pending[1][2], 0);
}

TEST_F(Damage, HealsAreCappedByTheOldDamageAndTwoCanPassTheMaximum) {
    Monster_sprite& m = put(0, 1, card::brute);
    m.damage = 2;
    skill(50, 77, 32);
    put(1, 0, card::knight, {50});
    Damage_outcome out = batch(Value::array({hit(-5, 0, 1, 1), hit(-5, 0, 1, 1)}));
    EXPECT_EQ(out.pending[0][1], -2 * 2);
    EXPECT_EQ(out.popups[0], (Damage_popup{0, 1, 2, true}));
    EXPECT_EQ(out.triggers.size(), 2u);  // each heal that restored something
    Damage_batch::apply(out);
    EXPECT_EQ(m.damage, 2 - 2 * 2);
    EXPECT_GT(m.life(), m.health);

    Monster_sprite& whole = put(0, 2, card::brute);
    out = batch(Value::array({hit(-3, 0, 2, 1)}));
    EXPECT_EQ(out.popups, (std::vector<Damage_popup>{{0, 2, 0, true}}));
    EXPECT_TRUE(out.triggers.empty());
    EXPECT_EQ(whole.damage, 0);
}

TEST_F(Damage, PierceSendsTheExcessToTheAvatar) {
    skill(60, 61, 33);  // own avatar damaged
    Monster_sprite& src = put(0, 0, card::knight, {8});
    src.attack = 6;
    Monster_sprite& target = put(1, 2, card::knight);  // 4 health
    target.damage = 2;
    put(1, 0, card::spawn, {60});
    const Damage_outcome out = batch(Value::array({hit(6, 1, 2, 0, src.total_field_number)}));
    const int life = 4 - 2;
    EXPECT_EQ(out.pending[1][2], life);
    EXPECT_EQ(out.pending[1][3], 6 - life);
    ASSERT_EQ(out.triggers.size(), 1u);
    EXPECT_EQ(out.triggers[0][0], 61);

    // The strike back of the side not to move never pierces.
    B_d::now_turn(1);
    const Damage_outcome back = batch(Value::array({hit(6, 1, 2, 0, src.total_field_number)}));
    EXPECT_EQ(back.pending[1][2], 6);
    EXPECT_EQ(back.pending[1][3], 0);
}

TEST_F(Damage, SplashHalvesTheQueuedStrikeOntoOccupiedNeighbours) {
    Monster_sprite& src = put(0, 1, card::brute, {239});
    put(1, 0, card::knight, {10});
    put(1, 1, card::brute);
    put(1, 2, card::knight);
    const int strike = 5;
    Damage_outcome out = batch(Value::array({hit(strike, 1, 1, 0, src.total_field_number)}));
    EXPECT_EQ(out.pending[1][1], strike);
    EXPECT_EQ(out.pending[1][0], strike / 2 - 1);  // its own armour applies
    EXPECT_EQ(out.pending[1][2], strike / 2);

    B_d::field_A[1][2].reset();
    out = batch(Value::array({hit(1, 1, 1, 0, src.total_field_number), hit(strike, 1, 1, 1, src.total_field_number)}));
    EXPECT_EQ(out.pending[1][0], 0);  // a strike of 1 and an ability hit never splash
}

TEST_F(Damage, CombatMarksAndPalsy) {
    Monster_sprite& doom = put(0, 0, card::knight, {163, 101});
    Monster_sprite& fragile = put(1, 0, card::brute, {284});
    Monster_sprite& doomed = put(1, 2, card::brute);
    batch(Value::array({hit(1, 1, 0, 1)}));
    EXPECT_FALSE(fragile.dead);  // ability damage leaves it
    batch(Value::array({hit(1, 1, 0, 0)}));
    EXPECT_TRUE(fragile.dead);
    batch(Value::array({hit(1, 1, 2, 0, doom.total_field_number)}));
    EXPECT_TRUE(doomed.dead);
    ASSERT_EQ(doomed.enchant_skill.size(), 1u);
    EXPECT_EQ(doomed.enchant_skill[0], (Enchant_skill{5, lasting_turns, -1}));
}

// Golden order: the side to move first, places ascending (avatar last), one unit's triggers in the
// reverse of their collection order, all before the after-damage step the engine adds.
TEST_F(Damage, TriggersRunSideToMoveFirstPlacesAscending) {
    skill(40, 140, 30);  // damaged
    skill(41, 141, 30);
    skill(42, 142, 31);  // another monster damaged
    skill(43, 143, 33);  // own avatar damaged
    B_d::now_turn(1);
    Monster_sprite& a0 = put(0, 0, card::brute, {40, 41});
    Monster_sprite& b2 = put(1, 2, card::brute, {42});
    Monster_sprite& b0 = put(1, 0, card::brute, {43, 40});
    avatar(1).skill = {40};
    const Damage_outcome out = batch(Value::array({hit(1, 0, 0, 1), hit(1, 1, 3, 1), hit(1, 1, 0, 1)}));
    // Collected: a0 140, a0 141, b2 142 (a0 hit); b0 143 (avatar hit), avatar 140; b0 140, b2 142 (b0 hit).
    std::vector<std::array<int, 2>> order;  // [ability, unit id]
    for (const Value& e : out.triggers) order.push_back({e[0].get<int>(), e.size() > 5 ? e[5].get<int>() : 0});
    const int b0_id = b0.total_field_number, b2_id = b2.total_field_number, a0_id = a0.total_field_number;
    EXPECT_EQ(order, (std::vector<std::array<int, 2>>{{140, b0_id}, {143, b0_id}, {142, b2_id}, {142, b2_id},
                                                      {140, 0}, {141, a0_id}, {140, a0_id}}));
    EXPECT_EQ(out.triggers[0][3], Value::array({1, 0, nullptr, nullptr, 40}));
}

TEST_F(Damage, StrikeTriggersOnAvatarsCarryTheAmount) {
    Monster_sprite& src = put(0, 1, card::knight, {136, 490, 488});
    B_d::soul_now({0, 3});
    const Damage_outcome out = batch(Value::array({hit(3, 1, 3, 0, src.total_field_number)}));
    ASSERT_EQ(out.triggers.size(), 1u);  // 490: the opponent holds no card; 488: it has 3 soul
    EXPECT_EQ(out.triggers[0], Value::array({109, 0, false, Value::array({0, 1, nullptr, 3}), 0,
                                             src.total_field_number, 136}));
}

TEST_F(Damage, BadEntriesAreDroppedWithALogLine) {
    put(1, 0, card::brute);
    const Damage_outcome out = batch(Value::array({Value("x"), Value::array({1, 7, 0, 1}), hit(2, 1, 0, 1)}));
    EXPECT_EQ(out.pending[1][0], 2);
    EXPECT_EQ(out.popups.size(), 1u);
}

}  // namespace
}  // namespace kolvex
