// Unit records as views: icons in their slots, number colours, the avatar's attack badge and hurt
// face, the delayed redraw, and the monster operations that change the record in place.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "board_fixture.h"
#include "utls/Center_number.h"

namespace kolvex {
namespace {

class Units : public test::Board_fixture {};

TEST_F(Units, MonsterFromItsCardWithIconsInSlots) {
    B_d::now_turn(0);
    Monster_sprite knight(1, 0);  // taunt knight 3/4, soul cost 1
    EXPECT_EQ(knight.attack, 3);
    EXPECT_EQ(knight.health, 4);
    EXPECT_FALSE(knight.spawn);
    EXPECT_EQ(knight.s_image("taunt")->alpha, 1);
    EXPECT_EQ(knight.s_image("spawn")->alpha, 0);

    knight.skill = {5, 10};
    knight.change_status();
    EXPECT_EQ(knight.shown_icons(), (std::vector<int>{1, 2, 3}));  // entered this turn on the side to move
    const auto& icons = knight.status_icons();
    EXPECT_EQ(icons[0]->x, -28);
    EXPECT_EQ(icons[1]->x, 2);
    EXPECT_EQ(icons[2]->x, 32);
    EXPECT_TRUE(icons[1]->effect);
    EXPECT_FALSE(icons[4]->effect);

    knight.turn_count = 1;  // a turn end passed
    knight.change_status();
    EXPECT_EQ(knight.shown_icons(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(icons[0]->effect);
}

TEST_F(Units, NumbersShowColoursAndNegativeLife) {
    Monster_sprite m(0, 0);  // 1/2
    m.attack = 5;
    m.attack_default = 3;
    m.damage = 2;
    m.change_status();
    EXPECT_EQ(m.attack_text->tcolor, "green");
    EXPECT_EQ(m.health_text->tcolor, "red");
    m.damage = 4;  // life -2
    m.change_status();
    EXPECT_EQ(m.health_text->before_number, -2);
    EXPECT_EQ(m.health_text->tcolor, "red");
}

TEST_F(Units, DelayedRedrawRunsLater) {
    Monster_sprite m(0, 1);
    m.skill = {9};
    m.turn_count = 1;
    m.change_status(0.35);
    EXPECT_TRUE(m.shown_icons().empty());
    frames(17);  // 0.34 s
    EXPECT_TRUE(m.shown_icons().empty());
    frames(1);
    EXPECT_EQ(m.shown_icons(), (std::vector<int>{7}));
}

TEST_F(Units, ChangeCopyDollizeAndControl) {
    B_d::field_A = {};
    auto knight = std::make_shared<Monster_sprite>(1, 1);
    knight->damage = 1;
    knight->enchant_status = {{1, 1, 100}};
    B_d::field_A[1][0] = knight;

    Monster_sprite slime(0, 0);
    slime.total_field_number = 4;
    slime.copy_monster(1, 0);
    EXPECT_EQ(slime.card_number, 1);
    EXPECT_EQ(slime.damage, 1);
    EXPECT_EQ(slime.total_field_number, 4);
    EXPECT_EQ(slime.s_image("taunt")->alpha, 1);
    slime.copy_monster(0, 2);  // an empty cell: logged, nothing changes
    EXPECT_EQ(slime.card_number, 1);

    slime.change_monster(0);  // soul cost 0, not a doll: spawn
    EXPECT_TRUE(slime.spawn);
    EXPECT_EQ(slime.damage, 0);
    EXPECT_TRUE(slime.enchant_status.empty());
    EXPECT_EQ(slime.s_image("spawn")->alpha, 1);
    slime.dollize();
    EXPECT_TRUE(slime.doll);
    EXPECT_FALSE(slime.spawn);
    frames(30);
    EXPECT_EQ(slime.s_image("spawn")->alpha, 0);
    EXPECT_EQ(slime.s_image("doll")->alpha, 1);

    knight->position_number = 0;
    knight->change_control();
    EXPECT_EQ(knight->player, 0);
    EXPECT_EQ(knight->position_number, 2);
    B_d::field_A = {};
}

TEST_F(Units, AvatarAttackBadgeAndHurtFace) {
    B_d::player_life({30, 30});
    Player_sprite avatar(0, 30, 0);
    EXPECT_FALSE(avatar.attack_shown());
    avatar.attack = 3;
    avatar.change_status();
    EXPECT_TRUE(avatar.attack_shown());
    avatar.attack = 0;
    avatar.change_status();
    EXPECT_FALSE(avatar.attack_shown());

    avatar.damage = 4;  // life falls: the hurt face for about a second
    avatar.change_status();
    frames(2);
    EXPECT_EQ(avatar.hurt_face()->alpha, 1);
    frames(50 + 10);
    EXPECT_EQ(avatar.hurt_face()->alpha, 0);
    avatar.damage = 1;  // life rises: no hurt face
    avatar.change_status();
    frames(2);
    EXPECT_EQ(avatar.hurt_face()->alpha, 0);
    EXPECT_EQ(avatar.before_health, 29);

    avatar.skill = {5, 10};
    avatar.change_status();
    EXPECT_EQ(avatar.shown_icons(), (std::vector<int>{2, 3}));
    EXPECT_EQ(avatar.status_icons()[1]->x, -28);
    EXPECT_EQ(avatar.status_icons()[2]->x, 2);
}

// A redraw after one of the things the status icons are read from changed shows the icons the
// rules give for the unit now (a redraw that finds them all unchanged leaves the icons as placed).
struct Icon_change {
    const char* name;
    void (*change)(Monster_sprite& unit);
};

class Unit_icons : public Units, public ::testing::WithParamInterface<Icon_change> {};

TEST_P(Unit_icons, RedrawFollowsEachInput) {
    B_d::now_turn(0);
    Monster_sprite unit(0, 0);
    unit.skill = {unit_skill::last_stand, 5};
    unit.change_status();
    const std::vector<int> before = unit.shown_icons();
    ASSERT_EQ(before, unit_rules::monster_icons(unit, unit, B_d::mover()));
    GetParam().change(unit);
    unit.change_status();
    const std::vector<int> now = unit_rules::monster_icons(unit, unit, B_d::mover());
    EXPECT_NE(now, before) << "the row must change what is shown";
    EXPECT_EQ(unit.shown_icons(), now);
    for (std::size_t i = 0; i < unit.status_icons().size(); ++i) {
        const bool listed = std::find(now.begin(), now.end(), static_cast<int>(i) + 1) != now.end();
        EXPECT_EQ(unit.status_icons()[i]->effect, listed) << "icon " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Unit_icons,
    ::testing::Values(Icon_change{"SkillAdded", [](Monster_sprite& u) { u.skill.push_back(unit_skill::haste); }},
                      Icon_change{"SkillRemoved", [](Monster_sprite& u) { u.skill.pop_back(); }},
                      Icon_change{"SkillReplacedInPlace", [](Monster_sprite& u) { u.skill[1] = 10; }},
                      Icon_change{"TurnPassed", [](Monster_sprite& u) { u.turn_count = 1; }},
                      Icon_change{"OtherSideMoves", [](Monster_sprite&) { B_d::now_turn(1); }},
                      Icon_change{"ChangedHands", [](Monster_sprite& u) { u.player = 1; }},
                      Icon_change{"HurtOnLastStand", [](Monster_sprite& u) { u.damage = 1; }}),
    [](const ::testing::TestParamInfo<Icon_change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex
