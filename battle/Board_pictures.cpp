/*
 * Turns a family and its numbers into a picture, remembering answers in one flat table per thread.
 * The shapes give each family a block in that table, the offsets say where the block starts, and
 * find() refills a slot when the root list's stamp differs from the one stored with it. Numbers
 * outside a block are looked up by name each time.
 */
#include "battle/Board_pictures.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "battle/B_d.h"
#include "utls/New_Sprite.h"

namespace kolvex::board_pictures {

namespace {

struct Shape {
    const char* prefix;
    int dims;     // numbers in the name: 0, 1 or 2
    int a_count;  // kept slots for a (0..a_count-1)
    int b_count;  // kept slots for b (0..b_count-1)
};

// Rows must follow the order of Family, whose value is the index; the assertion below checks the
// count, not the order.
constexpr std::array<Shape, 10> shapes{{
    {"selectable_", 2, 2, 6},
    {"effecting_", 2, 2, 5},
    {"line_selectable_", 1, 3, 1},
    {"voice_", 1, 25, 1},
    {"mana_", 2, 2, 16},
    {"mana_case_", 2, 2, 16},
    {"soul_", 2, 2, 4},
    {"deck_", 1, 2, 1},
    {"arrow", 0, 1, 1},
    {"turnend_selectable", 0, 1, 1},
}};

static_assert(shapes.size() == static_cast<std::size_t>(Family::turnend_selectable) + 1, "one shape per family");

// Running totals of the block sizes: 12, 10 and 3 put the second family at 12, the third at 22 and
// voice_ at 25. The last entry is the table's full size.
constexpr std::array<int, shapes.size() + 1> offsets = [] {
    std::array<int, shapes.size() + 1> out{};
    for (std::size_t i = 0; i < shapes.size(); ++i) out[i + 1] = out[i] + shapes[i].a_count * shapes[i].b_count;
    return out;
}();

// An answer and the contents of the list it was found in. Zero-initialised: stamp 0 is the
// never-filled list, whose answer is null.
struct Kept {
    std::uint64_t stamp = 0;
    platform::Image* image = nullptr;
};
thread_local std::array<Kept, offsets.back()> kept{};

}  // namespace

std::string name(Family family, int a, int b) {
    const Shape& shape = shapes[static_cast<std::size_t>(family)];
    std::string out = shape.prefix;
    if (shape.dims >= 1) out += std::to_string(a);
    if (shape.dims == 2) out += "_" + std::to_string(b);
    return out;
}

platform::Image* find(Family family, int a, int b) {
    const auto& root = B_d::total_sprite();
    if (!root) return nullptr;
    const std::size_t f = static_cast<std::size_t>(family);
    const Shape& shape = shapes[f];
    if (a < 0 || a >= shape.a_count || b < 0 || b >= shape.b_count) return root->s_image(name(family, a, b)).get();
    // For effecting_1_3 this is 12 + 1 * 5 + 3 = 20.
    Kept& slot = kept[static_cast<std::size_t>(offsets[f] + a * shape.b_count + b)];
    const std::uint64_t stamp = root->image_A.stamp();
    // A null answer is kept too, so an unregistered name is not searched again until the stamp
    // changes.
    if (slot.stamp != stamp) slot = {stamp, root->s_image(name(family, a, b)).get()};
    assert(slot.image == root->s_image(name(family, a, b)).get());
    return slot.image;
}

}  // namespace kolvex::board_pictures
