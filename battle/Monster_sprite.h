#pragma once
// Monster_sprite: a monster standing on a cell, with its card, cell, doll and spawn flags and its
// counters for the turn. Made by the summon step, changed in place by the operations below, and
// taken off the board by the death step after death() or vanish().
#include <memory>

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
};

}  // namespace kolvex
