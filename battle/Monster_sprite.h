#pragma once
// Monster_sprite: a monster standing on a cell, with its card, cell, doll and spawn flags and its
// counters for the turn. Made by the summon step, changed in place by the operations below, and
// taken off the board by the death step after death() or vanish().
#include <memory>
#include <vector>

#include "battle/Field_sprite.h"

namespace kolvex {

class Monster_sprite : public Field_sprite, public Monster_fields {
public:
    explicit Monster_sprite(int card_number, int owner = 0);
    Monster_sprite* as_monster() override { return this; }

    // Becomes a copy of the monster on [side][cell] (values, skills, enchantments, damage).
    void copy_monster(int side, int cell);
    // Turns into another card: its printed values, no enchantments, no damage.
    void change_monster(int card_number);
    void tauntize();
    void untauntize();
    void dollize();
    void change_control();
    void death();
    void vanish();

protected:
    void redraw() override;

private:
    void show_card_picture();
    // The taunt plate, doll and spawn marks as the values say.
    void show_marks();
    void show_numbers_plain();
    std::shared_ptr<platform::Image> taunt_, picture_, doll_, spawn_;
    // What the status icons were last placed from: unit_rules::monster_icons reads the skills, a
    // fresh unit's owner against the mover and whether it is unhurt. Unchanged, they stand as placed
    // (only place_icons moves them), so a settle that changed nothing skips the icons.
    struct Icon_inputs {
        bool placed = false, fresh = false, movers = false, unhurt = false;
        bool operator==(const Icon_inputs&) const = default;
    };
    Icon_inputs icon_inputs_;
    std::vector<int> icon_skills_;
};

}  // namespace kolvex
