#pragma once
// The game values a unit on the board carries, and the rules over them that need no display.
// Field_sprite (the unit's view) is built on Unit_record, Monster_sprite adds Monster_fields, so the
// rules engine reads and writes `unit->attack`, `unit->skill`... directly on the board's objects.
// The settle step (rules engine) rebuilds attack, health and skill from these values; the helpers
// here are the pieces of that rebuild which belong to the record itself.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"
#include "utls/card_rules.h"

namespace kolvex {

// [attack delta, health delta, turns left] of a monster: turns left 0 lasts to the end of this
// turn, 1 to the end of the next, 100 for the rest of the battle.
struct Enchant_status {
    int attack = 0;
    int health = 0;
    int turns = 0;
    bool operator==(const Enchant_status&) const = default;
};

// [skill id, turns left] or [skill id, turns left, uses left]; uses < 0 means the entry has none.
struct Enchant_skill {
    int skill = 0;
    int turns = 0;
    int uses = -1;
    bool operator==(const Enchant_skill&) const = default;
};

// Turns left of an enchantment that lasts for the rest of the battle.
inline constexpr int lasting_turns = 100;

namespace unit_skill {
inline constexpr int haste = 1;
inline constexpr int taunt = 2;
inline constexpr int immovable = 3;
inline constexpr int palsy = 5;
inline constexpr int camouflage = 6;
inline constexpr int invincible = 9;
inline constexpr int armour = 10;
inline constexpr int great_armour = 11;
inline constexpr int super_armour = 12;
inline constexpr int brainwash = 17;
inline constexpr int illness = 20;
inline constexpr int great_illness = 21;
inline constexpr int super_illness = 22;
inline constexpr int last_stand = 456;  // keeps an undamaged unit alive at 1; shown as armour
// What limits where a unit may go and strike.
inline constexpr int straight = 4;        // strikes only the cell in front
inline constexpr int untouchable = 24;
inline constexpr int avatar_only = 64;    // strikes only the avatar
inline constexpr int no_weaker = 95;
inline constexpr int double_move = 107;
inline constexpr int keep_attacking = 174;
inline constexpr int no_avatar = 175;     // never strikes the avatar
inline constexpr int dolls_only = 244;
inline constexpr int twice = 388;         // strikes twice a turn
inline constexpr int avatar_guard = 399;
}  // namespace unit_skill

struct Unit_record {
    int player = 0;
    int attack = 0;
    int attack_default = 0;
    int health = 0;
    int health_default = 0;
    int damage = 0;
    int before_attack = 0;
    int before_health = 0;
    int total_field_number = 0;  // unit id; 0 for avatars
    int addchild_number = 0;     // fight drawing rank: 2 attacker, 1 defender, 0 other
    std::vector<int> skill;
    std::vector<Enchant_skill> enchant_skill;
    std::vector<int> default_skill;
    std::vector<Enchant_status> enchant_status;

    int life() const { return health - damage; }
    bool has_skill(int id) const { return std::find(skill.begin(), skill.end(), id) != skill.end(); }

    // Heals n, never below 0 damage; returns what was healed (the pop-up shows it).
    int heal(int n);

    // Turn-end ageing: every entry loses one turn left and entries below 0 go, each list walked
    // from its last entry to its first. Monsters age both lists, avatars only enchant_skill.
    void age_enchantments(bool with_status);
    // Removes every palsy entry, whatever its turns left (end of the holder side's own turn).
    void remove_palsy();
    // Attack and health from the defaults plus the status deltas (monsters), and the skill list
    // from default_skill followed by the granted skills; statics of the settle come after.
    void rebuild_from_enchantments(bool monster);
};

// What a monster adds to the record.
struct Monster_fields {
    int card_number = 0;
    int position_number = 0;
    bool dead = false;
    bool doll = false;
    bool spawn = false;
    int attack_count = 0;
    int move_count = 0;
    int turn_count = 0;
};

namespace unit_rules {

// A monster's values as the card row prints them (construction and change_monster): attack,
// health and their defaults, doll, both skill lists, spawn; enchantments and damage are left.
void take_card(Unit_record& unit, Monster_fields& monster, int card_number, const Value& card_row);

// copy_monster's values: card, stats and defaults, doll, skill lists, deep copies of the
// enchantments, damage; counters to 0. Owner, cell, unit id, dead and spawn stay.
void copy_values(Unit_record& unit, Monster_fields& monster, const Unit_record& from_unit,
                 const Monster_fields& from);

// change_control: the other side owns it, in the facing cell, summoning-sick again.
void change_control(Unit_record& unit, Monster_fields& monster);

// Status icon numbers (1-10) a monster shows, in slot order. `mover` is the side to move.
std::vector<int> monster_icons(const Unit_record& unit, const Monster_fields& monster, int mover);
// The same for an avatar; `is_blessing` says whether a skill id has timing 2 in the skill table.
template <class IsBlessing>
std::vector<int> avatar_icons(const Unit_record& unit, IsBlessing is_blessing);

// Slot k (from 0) of the status icons.
constexpr double icon_x(int k) { return -28 + 30 * k; }
constexpr double icon_y = -28;

// Digit colours of the two numbers (constant names).
std::string_view attack_colour(const Unit_record& unit);
std::string_view life_colour(const Unit_record& unit);

// ---- template definition ---------------------------------------------------------------------
template <class IsBlessing>
std::vector<int> avatar_icons(const Unit_record& unit, IsBlessing is_blessing) {
    using namespace unit_skill;
    // An avatar is redrawn at every settle: one walk over the skill list marks what each icon asks.
    bool palsied = false, armoured = false, untouchable = false, boon = false, ill = false, hidden = false;
    for (const int id : unit.skill) {
        palsied = palsied || id == palsy;
        armoured = armoured || id == armour || id == great_armour || id == super_armour;
        untouchable = untouchable || id == invincible;
        boon = boon || id == 384 || id == 107 || id == 396 || id == 399;
        ill = ill || id == illness || id == great_illness || id == super_illness;
        hidden = hidden || id == camouflage;
    }
    std::vector<int> icons;
    if (palsied) icons.push_back(2);
    if (armoured) icons.push_back(3);
    if (untouchable) icons.push_back(7);
    if (boon) icons.push_back(4);
    if (ill) icons.push_back(5);
    if (hidden) icons.push_back(6);
    // A blessing in the skill list shows the same boon icon; once is enough, in its earlier slot.
    if (!boon && std::any_of(unit.skill.begin(), unit.skill.end(), is_blessing)) icons.push_back(4);
    return icons;
}

}  // namespace unit_rules

}  // namespace kolvex
