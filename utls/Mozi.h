#pragma once
// Mozi: one line of text drawn glyph by glyph from the "mozi_" pictures (player names, ratings,
// deck names). Characters without a picture draw the "_" glyph of their set and prefix. Glyph set
// n comes from the store "asset_manager_" + n (1 in the menus, 2 on the battle board); the
// prefix "black_" selects the black glyphs. A centred line's position is its centre.
#include <string>

#include "platform/display/MeshBatch.h"

namespace kolvex {

class Mozi : public platform::MeshBatch {
public:
    explicit Mozi(const std::string& text, int set = 1, bool centred = false, const std::string& prefix = "");

    // Draws a new text with no prefix and leaves the pivot as it is.
    void reset(const std::string& text);
    // One-call placement: position and scale.
    void setting(double px, double py, double sx = 1, double sy = 1);

    int asset;  // the glyph set
    const std::string& text() const { return text_; }

private:
    void draw(const std::string& text, const std::string& prefix);
    std::string text_;
};

}  // namespace kolvex
