// Typed access to the units of B_d::field_A.
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"

namespace kolvex {

// Cells 0-2 only, since index 3 is the avatar's. The is_monster() test must precede the
// static_cast, which checks nothing itself.
Monster_sprite* B_d::monster(int side, int cell) {
    if (side < 0 || side > 1 || cell < 0 || cell > 2) return nullptr;
    Field_sprite* unit = field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)].get();
    return unit && unit->is_monster() ? static_cast<Monster_sprite*>(unit) : nullptr;
}

// Null for a bad side, an empty place or a unit that as_avatar() does not accept.
Player_sprite* B_d::avatar(int side) {
    if (side < 0 || side > 1) return nullptr;
    Field_sprite* unit = field_A[static_cast<std::size_t>(side)][3].get();
    return unit ? unit->as_avatar() : nullptr;
}

}  // namespace kolvex
