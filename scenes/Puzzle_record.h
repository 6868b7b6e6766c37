#pragma once
// The one-turn puzzle as the save record "tumemasu" holds it: [0] the hand's card numbers, [1] six
// board cards (card number or -1; entry i is side i / 3, cell i % 3), [2] the opponent's life, [3]
// the own mana capacity, [4] the own soul, [5] the own Jewel, [6] skills of the own avatar.
// The battle screen reads it when it builds a puzzle battle and again when the puzzle starts.
#include <array>
#include <vector>

namespace kolvex {

struct Puzzle_record {
    std::vector<int> hand;
    std::array<int, 6> board{-1, -1, -1, -1, -1, -1};
    int enemy_life = 30;
    int mana = 0;
    int soul = 0;
    int gem = 2;
    std::vector<int> skills;

    // The record of the save. A missing or short record reads as an empty hand and board with
    // the defaults above; card numbers and skill ids outside the tables are dropped (logged),
    // numbers are held to their ranges.
    static Puzzle_record read();
};

}  // namespace kolvex
