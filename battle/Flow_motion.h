#pragma once
// Flow_motion: the display-only tweens of the card-flow operations (a hand card going to its
// place in the fan, a unit sliding to a new cell, a newcomer growing in). Each tween keeps its
// object alive until it ends, so an object disposed meanwhile is never written after it is gone.
// None of them touches a rule value or continues the chain.
#include <memory>

namespace kolvex::platform {
class DisplayObject;
}

namespace kolvex {

class Flow_motion {
public:
    Flow_motion() = delete;

    // Moves the object to (x, y) and `rotation` over `seconds` on the given transition.
    static void move_to(const std::shared_ptr<platform::DisplayObject>& object, double seconds, const char* transition,
                        double x, double y, double rotation);
    // Puts the object on the board layer of that name; nothing when no board is up.
    static void put_on(const std::shared_ptr<platform::DisplayObject>& object, const char* layer);
    // After `delay`, grows the object from nothing to full size and opacity (a unit appearing).
    static void appear(const std::shared_ptr<platform::DisplayObject>& object, double delay);
};

}  // namespace kolvex
