#pragma once
// The board set-up shared by the gallery's battle scenes: a fresh battle state of the local side 0,
// units and hand cards put straight onto the board, the rules engine with its effect layer, and
// the scene that shows the whole board.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "tools/shot/Gallery.h"

namespace kolvex {
class Ability;
class Card;
class Monster_sprite;
namespace platform {
class Sprite;
}
}  // namespace kolvex

namespace kolvex::shot {

// The first `wanted` monster cards of the card table (by row), padded with card 0.
std::vector<int> monster_cards(std::size_t wanted);

// A fresh battle state: no replay, tutorial, puzzle or mulligan, a CPU opponent (or an online one),
// side 0 the local player, the Jewels and avatars every battle scene shows.
void reset_board(bool cpu);

// A unit of `card` in side's cell, at the cell's place and angle (as a summon puts it),
// with the next unit id; `set` writes its numbers before its badges are drawn.
void summon_unit(int card, int side, int cell, const std::function<void(Monster_sprite&)>& set);

// A card of side's hand with the next card id, on the hand layer (where the fan is not laid out).
std::shared_ptr<Card> add_hand_card(int card, int side, bool face_down);

// Side 0 to move on turn 2 after the mulligan, with four mana, two soul and an avatar that may
// attack; the mana and soul slots redrawn.
void local_turn_state();

// The rules engine of the board, with its effect layer on the board.
std::unique_ptr<Ability> board_engine();

// The scene of a battle scene: the whole board.
std::shared_ptr<platform::Sprite> board_stage();

// A gallery scene in the toolkit world whose first scene `build` makes.
GalleryScene battle_scene(std::function<std::shared_ptr<platform::Sprite>()> build);

}  // namespace kolvex::shot
