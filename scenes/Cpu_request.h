#pragma once
// Cpu_request: the battle's side of the exchange with the CPU planner. Each builder describes the
// battle as it stands now, in plain values (numbers, texts, Booleans, lists) that the worker
// channel copies; the CPU side c is a parameter so that either side of a battle can be planned
// (the game plans side 1 - player, the simulator may plan both).
//
// Requests: kind 0 [0, c, c's Jewel, skill table, card table] once per battle; kind 1 [1, field
// snapshot, side-state record, awakening allowed, Jewel targets, playable hand, hands, monster
// costs]; kind 2 kind 1's eight items followed by [ability number, source cell] of the pending
// step at the front of the effect stack.
#include "platform/value.h"

namespace kolvex {

class Ability;

namespace cpu_request {

// A 16-item cell record: a monster, an avatar (ids -100) or an empty cell (ids -1).
Value cell_record(int side, int place);
// [[side 0's four records], [side 1's], [0, 0], [0, 0]].
Value make_field_data();
// The 11-item side-state record, pairs in side order; item 10 is about side c's avatar.
Value make_other_data(int c);
bool make_awake_enable(int c);
// [side, place] pairs the Jewel power of c may aim at now (asked in check mode).
Value make_gem_enable(Ability& ability, int c);
// One entry per distinct playable card of c's hand, in hand order.
Value make_hand_enable(Ability& ability, int c);
Value make_hand_array();
// [card number, cost, soul] per monster card of c's hand, copies included.
Value make_monster_cost(int c);

Value kind0(int c);
Value kind1(Ability& ability, int c);
// Kind 1 plus the pending step's [ability number, source cell]; null when no step is pending.
Value kind2(Ability& ability, int c);

}  // namespace cpu_request
}  // namespace kolvex
