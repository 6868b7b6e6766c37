/*
 * Works out unit values without any display. Enchantments are kept as lists beside the printed
 * defaults: ageing and palsy removal edit the lists, and rebuild_from_enchantments() then derives
 * attack, health and skills from them. The unit_rules functions fill, copy or hand over a
 * monster's values and choose the icons and colours its view shows.
 */
#include "battle/Unit_record.h"

#include "utls/card_rules.h"

namespace kolvex {

int Unit_record::heal(int n) {
    // With damage 3, healing 5 gives 3 and a negative n gives 0. The clamp needs damage to be 0 or
    // more.
    const int healed = std::clamp(n, 0, damage);
    damage -= healed;
    return healed;
}

void Unit_record::age_enchantments(bool with_status) {
    if (with_status) {
        // Walking backwards keeps the index valid, as an erase shifts only entries already
        // visited. An entry with 0 turns left drops to -1 and goes; one with 1 stays at 0.
        for (auto i = enchant_status.size(); i-- > 0;)
            if (--enchant_status[i].turns < 0) enchant_status.erase(enchant_status.begin() + static_cast<long>(i));
    }
    for (auto i = enchant_skill.size(); i-- > 0;)
        if (--enchant_skill[i].turns < 0) enchant_skill.erase(enchant_skill.begin() + static_cast<long>(i));
}

// The skill list still holds palsy until the next rebuild_from_enchantments().
void Unit_record::remove_palsy() {
    std::erase_if(enchant_skill, [](const Enchant_skill& e) { return e.skill == unit_skill::palsy; });
}

// Starts from the defaults each time, so repeated calls do not add up: attack_default 2 with
// deltas +1 and +3 gives 6 however often it runs. An avatar keeps its attack and health, and
// damage is untouched.
void Unit_record::rebuild_from_enchantments(bool monster) {
    skill = default_skill;
    if (monster) {
        attack = attack_default;
        health = health_default;
        for (const auto& e : enchant_status) {
            attack += e.attack;
            health += e.health;
        }
    }
    for (const auto& e : enchant_skill) skill.push_back(e.skill);
}

namespace unit_rules {

void take_card(Unit_record& unit, Monster_fields& monster, int card_number, const Value& card_row) {
    using card_rules::cell_int;
    monster.card_number = card_number;
    unit.attack = unit.attack_default = cell_int(card_row, card_column::attack);
    unit.health = unit.health_default = cell_int(card_row, card_column::health);
    monster.doll = cell_int(card_row, card_column::doll) != 0;
    unit.default_skill = card_rules::cell_int_list(card_row, card_column::skills);
    unit.skill = unit.default_skill;
    // Reads the doll flag set above: a doll never gets the spawn mark, and another card gets it
    // when its soul cell reads 0.
    monster.spawn = !monster.doll && cell_int(card_row, card_column::soul) == 0;
}

void copy_values(Unit_record& unit, Monster_fields& monster, const Unit_record& from_unit,
                 const Monster_fields& from) {
    monster.card_number = from.card_number;
    unit.attack = from_unit.attack;
    unit.attack_default = from_unit.attack_default;
    unit.health = from_unit.health;
    unit.health_default = from_unit.health_default;
    monster.doll = from.doll;
    unit.skill = from_unit.skill;
    unit.default_skill = from_unit.default_skill;
    unit.enchant_status = from_unit.enchant_status;
    unit.enchant_skill = from_unit.enchant_skill;
    unit.damage = from_unit.damage;
    // The copy starts its own turn count, so it is fresh even when the source is not.
    monster.attack_count = monster.move_count = monster.turn_count = 0;
}

void change_control(Unit_record& unit, Monster_fields& monster) {
    unit.player = 1 - unit.player;
    // Each side counts cells from its owner's left, so the facing cell is mirrored: 0 becomes 2, 1
    // stays 1, 2 becomes 0.
    monster.position_number = 2 - monster.position_number;
    monster.attack_count = monster.move_count = monster.turn_count = 0;
}

// Beyond the skill list this reads only whether turn_count is 0, whether the owner is the mover
// and whether damage is 0. Monster_sprite::redraw() skips placing icons on the strength of exactly
// these inputs, so a new one must be added there too.
std::vector<int> monster_icons(const Unit_record& unit, const Monster_fields& monster, int mover) {
    using namespace unit_skill;
    // Every unit is redrawn at every settle: one walk over the skill list marks what each icon asks.
    bool hasty = false, palsied = false, armoured = false, standing = false, ill = false, hidden = false,
         untouchable = false, fixed = false, turned = false;
    for (const int id : unit.skill) {
        hasty = hasty || id == haste;
        palsied = palsied || id == palsy;
        armoured = armoured || id == armour || id == great_armour || id == super_armour;
        standing = standing || id == last_stand;
        ill = ill || id == illness || id == great_illness || id == super_illness;
        hidden = hidden || id == camouflage;
        untouchable = untouchable || id == invincible;
        fixed = fixed || id == immovable;
        turned = turned || id == brainwash;
    }
    std::vector<int> icons;
    if (monster.turn_count == 0 && !hasty && unit.player == mover) icons.push_back(1);
    if (palsied) icons.push_back(2);
    // last_stand shows the armour icon only while the unit is unhurt; together with real armour
    // the icon still appears once.
    if (armoured || (standing && unit.damage == 0)) icons.push_back(3);
    if (ill) icons.push_back(5);
    if (hidden) icons.push_back(6);
    if (untouchable) icons.push_back(7);
    if (fixed) icons.push_back(8);
    if (turned) icons.push_back(10);
    return icons;
}

std::string_view attack_colour(const Unit_record& unit) {
    if (unit.attack > unit.attack_default) return "green";
    if (unit.attack < unit.attack_default) return "blue";
    return "white";
}

// Damage outranks the other cases: health 6 over a default of 4 with 1 damage is red, although
// life 5 is above the default.
std::string_view life_colour(const Unit_record& unit) {
    if (unit.damage > 0) return "red";
    if (unit.health < unit.health_default) return "blue";
    if (unit.health > unit.health_default) return "green";
    return "white";
}

}  // namespace unit_rules

}  // namespace kolvex
