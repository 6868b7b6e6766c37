#pragma once
// Turns the hue of what an object draws, as a colour matrix would: every texture drawn under the
// filtered object is replaced by a hue-rotated copy (made once per texture and angle on the CPU)
// and plain colours are turned the same way. `hue` uses the game's scale: 1 is half a turn
// (180 degrees), so 1.2 turns by 216 degrees. Assign it to DisplayObject::filter.
#include "platform/display/Color.h"
#include "platform/display/TextureSource.h"

namespace kolvex::platform {

class HueFilter {
public:
    explicit HueFilter(double hue_value = 0) : hue(hue_value) {}
    double hue;
    double degrees() const { return hue * 180.0; }

    // The hue-rotation matrix applied to one colour (alpha untouched).
    static Color rotate(Color color, double degrees);
    // In place, on every pixel of `source`.
    static void rotate_pixels(TextureSource& source, double degrees);
};

}  // namespace kolvex::platform
