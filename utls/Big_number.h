#pragma once
// Big_number: the large digits of card costs, attack and health and of the Jewel's cost badge,
// centred on x 0, from the battle store. The card view copies its glyphs into its own face
// (r_length, image_a, image_p). Redrawn only when the value or the colour changes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MeshBatch.h"
#include "platform/display/Texture.h"
#include "utls/digit_strip.h"

namespace kolvex {

class Big_number : public platform::MeshBatch {
public:
    explicit Big_number(int value, const std::string& colour = "white", bool gem = false);
    // Pop: the Jewel badge to 1.0 and back to 0.7, any other strip to 1.2 and back to 1.0.
    // Inline: a settle asks every hand card's three strips, and almost none of them changes.
    void set_number(int value, std::string_view colour = "white", bool pop = false) {
        if (value != before_number || !digit_strip::same_text(colour, now_color)) redraw(value, colour, pop);
    }

    int r_length() const { return static_cast<int>(glyphs_.size()); }
    platform::TexturePtr image_a(int k) const;
    double image_p(int k) const;

    int before_number = -1;
    std::string now_color;
    int number_aida = -20;
    bool gem = false;

private:
    void draw(int value, const std::string& colour);
    void redraw(int value, std::string_view colour, bool pop);
    std::vector<platform::TexturePtr> glyphs_;
    std::vector<double> xs_;
};

}  // namespace kolvex
