#pragma once
// Center_number: a signed number centred on x 0 (a unit's attack and life on the board). A negative
// value draws its magnitude after a minus sign. One batch; redrawn only when the signed value or
// the colour changes. The pop (to 0.8 and back to 0.6) always comes to rest at scale 0.6.
#include <string>
#include <string_view>

#include "platform/display/MeshBatch.h"
#include "utls/digit_strip.h"

namespace kolvex {

class Center_number : public platform::MeshBatch {
public:
    Center_number(int value, const std::string& store, int gap = -10);
    // `page` has no effect. Inline: every unit's two strips are asked at every settle.
    void set_number(int value, std::string_view colour = "white", bool pop = true, int /*page*/ = -1) {
        if (value != before_number || !digit_strip::same_text(colour, tcolor)) redraw(value, colour, pop);
    }

    int number = -1;         // the magnitude drawn last
    int before_number = -1;  // the signed value drawn last
    std::string tcolor = "white";
    std::string atlas;
    int number_aida;

private:
    void draw(int value, const std::string& colour);
    void redraw(int value, std::string_view colour, bool pop);
};

}  // namespace kolvex
