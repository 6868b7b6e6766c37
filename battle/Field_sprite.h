#pragma once
// Field_sprite: a unit on the board, one display object that also holds the unit's game values
// (Unit_record). Its two kinds are Monster_sprite (a monster on a cell) and Player_sprite (a
// side's avatar); the board keeps both in B_d::field_A and calls change_status on any unit without
// asking its kind. The rules engine reads and writes the values directly; the settle step and the
// damage step call change_status, the damage step add_shield.
//
// Display children, back to front: "main" (the kind's pictures), "back" (attack and life plates
// and their numbers), "effect" (the status icons shown now), "shield" (the shield picture and the
// damage pop-up). The ten icons "status_1".."status_10" are made once and registered; the redraw
// puts the shown ones into "effect" and sets their shown mark (Image::effect), which the battle
// screen uses to pulse them while the player chooses.
//
// A unit made while a battle runs without a board (Flow_motion::still) builds none of these
// pictures: it is its values only, its pointers to them stay null (attack_text, health_text and
// damage_text included), status_icons() is empty and shown() is false. change_status then redraws
// only what a kind keeps for the rules (the avatar's drawn life, which the settle compares).
#include <memory>
#include <vector>

#include "battle/Unit_record.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Center_number;
class Damage_number;
class Monster_sprite;
class Player_sprite;

class Field_sprite : public New_Sprite, public Unit_record {
public:
    Field_sprite();
    ~Field_sprite() override;

    std::shared_ptr<Center_number> attack_text;
    std::shared_ptr<Center_number> health_text;
    std::shared_ptr<Damage_number> damage_text;

    // Redraws the status icons and numbers; with a delay the same call runs that many seconds
    // later on the animation clock and nothing happens now.
    void change_status(double delay = 0);
    // Whether the unit's pictures were built (false in a battle without a board).
    bool shown() const { return main_ != nullptr; }
    // The shield pops at half size and fades while growing (a hit on armour).
    void add_shield();

    // Status icons 1..10 (index 0 is icon 1).
    const std::vector<std::shared_ptr<platform::Image>>& status_icons() const { return status_; }
    // Numbers of the icons in the "effect" layer now, in slot order.
    std::vector<int> shown_icons() const;

    // The unit as its kind, or null when it is the other kind (the rules ask this many times a
    // step; a virtual call is far cheaper than a cast through the display hierarchy).
    virtual Monster_sprite* as_monster() { return nullptr; }
    virtual Player_sprite* as_avatar() { return nullptr; }
    // The same question without the virtual call, for B_d::monster (asked for every cell many
    // times a settle): true for a Monster_sprite.
    bool is_monster() const { return monster_kind_; }

protected:
    virtual void redraw() = 0;
    // Whether redraw() keeps values the rules read even when nothing is shown.
    virtual bool redraws_unshown() const { return false; }
    // Puts the given icons into the "effect" layer, slot by slot, marking them shown.
    void place_icons(const std::vector<int>& icons);
    std::shared_ptr<New_Sprite> main_, back_, effect_, shield_layer_;
    std::shared_ptr<platform::Image> attack_plate_, health_plate_, shield_;
    std::vector<std::shared_ptr<platform::Image>> status_;
    bool monster_kind_ = false;  // set by Monster_sprite
};

}  // namespace kolvex
