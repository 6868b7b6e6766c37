// Unit values: card values, copies, control change, enchantment ageing, icons and colours.
#include <gtest/gtest.h>

#include "battle/Unit_record.h"

namespace kolvex {
namespace {

using namespace unit_rules;

// Checks the unit rules on plain values, with no board or sprites. Test_monster joins the common
// record and the monster-only fields in one object, which is why the rule functions receive the
// same variable twice; an avatar is a bare Unit_record. Values come from a card row or are set by
// hand, a rule is applied, and the fields or the derived icons and colours are compared. Ageing
// only edits the enchantment lists, so a rebuild must follow before attack, health and skills
// reflect it.
struct Test_monster : Unit_record, Monster_fields {};

// A card row with the columns the units read: name, -, type, cost, English, soul, skills, atk, hp, doll.
Value card_row(int soul, std::vector<int> skills, int attack, int health, bool doll) {
    return Value::array({"x", "", "monster", 2, "x", soul, skills, attack, health, doll, 1});
}

TEST(UnitValues, TakeCardFromTheRow) {
    Test_monster m;
    // The same object fills both parameters, once as the record and once as the monster fields.
    take_card(m, m, 12, card_row(1, {2, 8}, 3, 4, false));
    EXPECT_EQ(m.card_number, 12);
    EXPECT_EQ(m.attack, 3);
    EXPECT_EQ(m.attack_default, 3);
    EXPECT_EQ(m.health, 4);
    EXPECT_EQ(m.health_default, 4);
    EXPECT_EQ(m.skill, (std::vector<int>{2, 8}));
    EXPECT_EQ(m.default_skill, m.skill);
    m.skill.push_back(5);  // the two lists are separate copies
    EXPECT_EQ(m.default_skill.size(), 2u);
    EXPECT_FALSE(m.spawn);

    struct Case {
        int soul;
        bool doll, spawn;
    };
    // spawn needs a soul of 0 and no doll flag: soul 0 alone gives true, while a doll with soul 0
    // or a soul of 2 gives false.
    for (const Case& c : std::vector<Case>{{0, false, true}, {0, true, false}, {2, false, false}}) {
        Test_monster s;
        take_card(s, s, 1, card_row(c.soul, {}, 1, 1, c.doll));
        EXPECT_EQ(s.doll, c.doll);
        EXPECT_EQ(s.spawn, c.spawn) << c.soul << c.doll;
    }
}

TEST(UnitValues, CopyKeepsIdentityAndCopiesDamage) {
    Test_monster from;
    take_card(from, from, 7, card_row(1, {10}, 2, 5, true));
    from.damage = 3;
    from.enchant_status = {{1, 1, lasting_turns}};
    from.enchant_skill = {{2, 0}};
    from.turn_count = 4;

    // The target starts with values unlike the source's, so a field that is wrongly copied or
    // wrongly kept is noticed.
    Test_monster to;
    to.player = 1;
    to.position_number = 2;
    to.total_field_number = 9;
    to.spawn = true;
    to.attack_count = 1;
    copy_values(to, to, from, from);
    EXPECT_EQ(to.card_number, 7);
    EXPECT_EQ(to.damage, 3);
    EXPECT_EQ(to.enchant_status, from.enchant_status);
    EXPECT_TRUE(to.doll);
    EXPECT_EQ(to.player, 1);
    EXPECT_EQ(to.position_number, 2);
    EXPECT_EQ(to.total_field_number, 9);
    // The source has soul 1 and so spawn false; the target's own true must survive the copy.
    EXPECT_TRUE(to.spawn);
    // The counters restart: neither the target's attack_count of 1 nor the source's turn_count of
    // 4 remains.
    EXPECT_EQ(to.attack_count + to.move_count + to.turn_count, 0);
    from.enchant_status[0].attack = 50;  // a deep copy
    EXPECT_EQ(to.enchant_status[0].attack, 1);
}

TEST(UnitValues, ChangeControlFacesTheOtherSide) {
    Test_monster m;
    m.player = 1;
    m.position_number = 0;
    m.turn_count = 3;
    m.move_count = 1;
    change_control(m, m);
    EXPECT_EQ(m.player, 0);
    // Slot 0 becomes slot 2, because the row is seen from the opposite side.
    EXPECT_EQ(m.position_number, 2);
    EXPECT_EQ(m.turn_count, 0);
    EXPECT_EQ(m.move_count, 0);
}

TEST(UnitValues, EnchantmentsAgeAtTurnEnds) {
    Test_monster m;
    m.attack_default = 2;
    m.health_default = 3;
    m.default_skill = {8};
    // Entries are attack, health and turns left; in the skill list below, the skill id comes first
    // and the turns second.
    m.enchant_status = {{2, 0, 0}, {0, 2, 1}, {1, 1, lasting_turns}};
    m.enchant_skill = {{1, 0}, {2, 1}, {52, 0, 1}};

    // Totals start from the defaults and not from the current values, so repeated rebuilds don't
    // pile up bonuses and an expired one simply drops out.
    m.rebuild_from_enchantments(true);
    EXPECT_EQ(m.attack, 2 + 2 + 0 + 1);
    EXPECT_EQ(m.health, 3 + 0 + 2 + 1);
    EXPECT_EQ(m.skill, (std::vector<int>{8, 1, 2, 52}));

    // Entries already at 0 are removed and the others lose a turn: {0, 2, 1} survives this call
    // with 0 turns left and goes at the next one.
    m.age_enchantments(true);  // this turn's end: the 0-turn entries go before the rebuild
    m.rebuild_from_enchantments(true);
    EXPECT_EQ(m.attack, 2 + 1);
    EXPECT_EQ(m.health, 3 + 2 + 1);
    EXPECT_EQ(m.skill, (std::vector<int>{8, 2}));
    EXPECT_EQ(m.enchant_status.back().turns, lasting_turns - 1);

    m.age_enchantments(true);  // the next turn's end: the 1-turn entries go
    m.rebuild_from_enchantments(true);
    EXPECT_EQ(m.health, 3 + 1);
    EXPECT_EQ(m.skill, (std::vector<int>{8}));
}

TEST(UnitValues, AvatarAgesOnlySkillsAndKeepsItsLife) {
    Unit_record avatar;
    avatar.health = 30;
    avatar.attack = 2;
    avatar.enchant_skill = {{9, 0}};
    avatar.enchant_status = {{5, 5, 0}};  // not used on avatars; left alone
    // With false the status list is skipped, so its 0-turn entry stays, and the rebuild leaves
    // attack and health as they were set.
    avatar.age_enchantments(false);
    avatar.rebuild_from_enchantments(false);
    EXPECT_TRUE(avatar.enchant_skill.empty());
    EXPECT_EQ(avatar.enchant_status.size(), 1u);
    EXPECT_EQ(avatar.health, 30);
    EXPECT_EQ(avatar.attack, 2);
}

TEST(UnitValues, PalsyGoesWhateverItsTurnsAndHealStopsAtZero) {
    Unit_record u;
    // Skill 5 is the palsy: both of its entries must go, with 40 turns left or with none, while
    // skill 1 keeps its 3 turns.
    u.enchant_skill = {{5, 40}, {1, 3}, {5, 0}};
    u.remove_palsy();
    EXPECT_EQ(u.enchant_skill, (std::vector<Enchant_skill>{{1, 3}}));
    u.damage = 2;
    // The return value is the damage really removed, here 2 of the 5 offered, so damage can't drop
    // below 0.
    EXPECT_EQ(u.heal(5), 2);
    EXPECT_EQ(u.damage, 0);
    EXPECT_EQ(u.heal(3), 0);  // healing an undamaged unit shows plus 0
}

TEST(UnitIcons, MonsterIconsInSlotOrder) {
    struct Case {
        std::vector<int> skills;
        int turn_count, owner, mover, damage;
        std::vector<int> icons;
    };
    // Icon 1 needs a turn_count of 0, an owner who is the mover, and no skill 1. Icons follow slot
    // order and not skill order: {17, 3, 9, 6, 21, 5} comes out as {2, 5, 6, 7, 8, 10}.
    const std::vector<Case> cases{
        {{}, 0, 0, 0, 0, {1}},                 // entered this turn on the side to move
        {{}, 0, 1, 0, 0, {}},                  // entered during the opponent's turn
        {{1}, 0, 0, 0, 0, {}},                 // haste
        {{}, 1, 0, 0, 0, {}},                  // after a turn end
        {{10, 456}, 1, 0, 0, 0, {3}},          // one armour icon
        {{456}, 1, 0, 0, 1, {}},               // damaged: no armour from 456
        {{456}, 1, 0, 0, 0, {3}},
        {{5, 10}, 0, 0, 0, 0, {1, 2, 3}},
        {{17, 3, 9, 6, 21, 5}, 2, 0, 1, 0, {2, 5, 6, 7, 8, 10}},
        {{999, 9}, 2, 0, 1, 0, {7}},           // an unknown skill shows nothing
    };
    for (const Case& c : cases) {
        Test_monster m;
        m.skill = c.skills;
        m.turn_count = c.turn_count;
        m.player = c.owner;
        // The mover is not part of the unit, so it is passed to monster_icons separately.
        m.damage = c.damage;
        EXPECT_EQ(monster_icons(m, m, c.mover), c.icons) << testing::PrintToString(c.skills);
    }
    // Slots are 30 apart, starting at -28.
    EXPECT_EQ(icon_x(0), -28);
    EXPECT_EQ(icon_x(1), 2);
    EXPECT_EQ(icon_x(2), 32);
}

TEST(UnitIcons, AvatarIconsAndTheBlessingRule) {
    // The caller decides which skills are blessings, so this test needs no skill table; here only
    // 600 counts.
    const auto blessing = [](int id) { return id == 600; };
    struct Case {
        std::vector<int> skills;
        std::vector<int> icons;
    };
    // The order is by slot and not by icon number, so {9, 107} gives 7 before 4. Skills 399 and
    // 600 both lead to icon 4, which must not appear twice.
    for (const Case& c : std::vector<Case>{{{5, 10}, {2, 3}},
                                           {{9, 107}, {7, 4}},
                                           {{600, 6}, {6, 4}},        // blessing icon after the rest
                                           {{399, 600, 20}, {4, 5}},  // shown once, in the earlier slot
                                           {{1, 2}, {}}}) {
        Unit_record avatar;
        avatar.skill = c.skills;
        EXPECT_EQ(avatar_icons(avatar, blessing), c.icons) << testing::PrintToString(c.skills);
    }
}

TEST(UnitColours, AttackAndLife) {
    struct Case {
        int attack, attack_default, health, health_default, damage;
        const char *attack_colour, *life_colour;
    };
    // Attack is compared with its default: higher is green, lower is blue, equal is white. Life
    // follows the same scheme, but any damage turns it red first, even when health 6 is above its
    // default of 4.
    for (const Case& c : std::vector<Case>{{5, 3, 4, 4, 2, "green", "red"},
                                           {1, 3, 2, 4, 0, "blue", "blue"},
                                           {3, 3, 6, 4, 0, "white", "green"},
                                           {3, 3, 6, 4, 8, "white", "red"},  // life -2 in red
                                           {3, 3, 4, 4, 0, "white", "white"}}) {
        Unit_record u;
        u.attack = c.attack;
        u.attack_default = c.attack_default;
        u.health = c.health;
        u.health_default = c.health_default;
        u.damage = c.damage;
        EXPECT_EQ(attack_colour(u), c.attack_colour);
        EXPECT_EQ(life_colour(u), c.life_colour);
    }
}

}  // namespace
}  // namespace kolvex
