#pragma once
// A screen place on the board: the centre of a cell, an avatar or a Jewel, and the turn a card or
// unit standing there takes (pi on the opponent's cells, so their cards face the local player).
namespace kolvex {

struct Place {
    int x = 0;
    int y = 0;
    double rotation = 0.0;

    Place() = default;
    Place(int x_, int y_, double rotation_) : x(x_), y(y_), rotation(rotation_) {}

    bool operator==(const Place&) const = default;
};

}  // namespace kolvex
