#pragma once
// Slash_number: two numbers in white digits left and right of a slash, each centred `each_center`
// from it (page over page count, deck size over 25, copy counts). Draws nothing until the first
// set_number; redrawn only when either value changes.
#include <string>

#include "platform/display/MeshBatch.h"

namespace kolvex {

class Slash_number : public platform::MeshBatch {
public:
    explicit Slash_number(const std::string& store, int each_center = 50);
    // `page` has no effect.
    void set_number(int left, int right, int page = -1);

    int before_number_1 = -1;
    int before_number_2 = -1;
    std::string atlas;
    int number_aida = -5;
    int each_center;
};

}  // namespace kolvex
