#pragma once
// The planner's board model: the field snapshot of a request in fixed-size typed form.
//
// A board is copied for every candidate line of play, thousands of times per request, so every
// record is a plain struct with its skill list inline: copying a Board is one memberwise copy with
// no heap traffic. The positions of a received cell record map onto the members below (position
// numbers in the comments); all numbers are 32-bit integers.
//
// Sides are 0 and 1; a side's places are the cells 0 to 2 and its avatar at place 3. Cell c of
// side s faces cell 2 - c of side 1 - s; the avatar faces nothing.
#include <array>
#include <cstdint>

namespace kolvex::worker {

inline constexpr int kSides = 2;
inline constexpr int kCells = 3;     // places 0..2 hold monsters
inline constexpr int kPlaces = 4;    // place 3 is the avatar
inline constexpr int kAvatar = 3;

// The kind of a hit (`_type` of `damage`).
enum DamageKind : int {
    kCombatMonster = 0,  // a monster's strike or counter-strike, and the overflow of skill 8
    kAbility = 1,        // on-play, death, move and turn-end rules, and the splash of skill 239
    kCombatAvatar = 2,   // an avatar's strike or counter-strike
    kSpell = 3,          // spells and Jewel powers
};

// The unit's effective skill ids, in received order; a skill is present when its id appears at
// least once, and the rules that count per entry count every entry. A request may carry at most
// kReceived entries per record, which leaves room for the entries the model appends itself
// (skill 122 adds a 5 per hit); an append past capacity is dropped.
struct SkillList {
    static constexpr int kCapacity = 48;
    static constexpr int kReceived = 32;

    std::array<std::int16_t, kCapacity> id{};
    std::int32_t size = 0;

    bool has(int skill) const {
        for (int i = 0; i < size; ++i)
            if (id[static_cast<std::size_t>(i)] == skill) return true;
        return false;
    }
    int count(int skill) const {
        int n = 0;
        for (int i = 0; i < size; ++i) n += id[static_cast<std::size_t>(i)] == skill ? 1 : 0;
        return n;
    }
    bool push(int skill) {
        if (size >= kCapacity) return false;
        id[static_cast<std::size_t>(size++)] = static_cast<std::int16_t>(skill);
        return true;
    }
    int operator[](int i) const { return id[static_cast<std::size_t>(i)]; }
    void clear() { size = 0; }
};

// One place of a side: a monster cell or the avatar.
struct Cell {
    std::int32_t attack = 0;          // 0: cells recomputed by buff_update; the avatar's as received
    std::int32_t health = 0;          // 1
    std::int32_t damage = 0;          // 2: never below 0
    SkillList skills;                 // 3
    std::int32_t attacks = 0;         // 4: attacks this turn
    std::int32_t moves = 0;           // 5: moves this turn
    std::int32_t turns = 0;           // 6: turn ends passed on the board
    bool doll = false;                // 7
    std::int32_t unit_id = -1;        // 8: -1 empty cell, -100 avatar
    std::int32_t card_number = -1;    // 9: -1 empty cell, -100 avatar
    bool empty = true;                // 10: no unit here; the other values stay as they were
    bool dying = false;               // 11: removed at the next death check
    std::int32_t timed_attack = 0;    // 12: left out when scoring the end of the turn
    std::int32_t timed_health = 0;
    std::int32_t lasting_attack = 0;  // 13: the model's permanent changes go here
    std::int32_t lasting_health = 0;
    std::int32_t base_attack = 0;     // 14
    std::int32_t base_health = 0;     // 15

    bool occupied() const { return !empty; }
    bool live() const { return !empty && !dying; }
    int life() const { return health - damage; }

    // The record move_field and control_change leave behind.
    static Cell empty_record() { return Cell{}; }
};

struct Side {
    std::array<Cell, kPlaces> place{};
    Cell& operator[](int p) { return place[static_cast<std::size_t>(p)]; }
    const Cell& operator[](int p) const { return place[static_cast<std::size_t>(p)]; }
};

// A field snapshot: both sides, then per side the draw counter (extra cards modelled to be drawn
// in the simulated turn) and the value adjustment (evaluation points for effects not played out).
struct Board {
    std::array<Side, kSides> side{};
    std::array<std::int32_t, kSides> draw{};
    std::array<std::int32_t, kSides> adjust{};

    Side& operator[](int s) { return side[static_cast<std::size_t>(s)]; }
    const Side& operator[](int s) const { return side[static_cast<std::size_t>(s)]; }
    Cell& at(int s, int p) { return side[static_cast<std::size_t>(s)][p]; }
    const Cell& at(int s, int p) const { return side[static_cast<std::size_t>(s)][p]; }
};

inline constexpr int facing(int cell) { return 2 - cell; }

}  // namespace kolvex::worker
