#pragma once
// Draws the game's pictures procedurally: interface pieces from the manifest, card art for every
// picture number of the card table, avatar faces and effect-clip frames. Every picture depends only
// on its manifest line (or number), so the same inputs give the same pixels on every run.
// Called by the asset generator (tools/atlas/main.cpp).
#include <string>
#include <utility>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/Glyph_source.h"
#include "tools/art/Manifest.h"

namespace kolvex::art {

struct Named_picture {
    std::string name;
    Canvas picture;
};

class Art_painter {
public:
    explicit Art_painter(Glyph_source& glyphs) : glyphs_(glyphs) {}

    // The pictures of one manifest entry: one, or a clip's frames (name + 4-digit frame index).
    // An unknown kind gives a plain panel and a line on stderr.
    std::vector<Named_picture> paint(const Manifest_entry& e);

    // Card art: "monster_" + n (a creature on a coloured ground) and "spell_" + n. The picture
    // shows what the card's English name names (Art_names.h); a name it cannot read, or none,
    // leaves the choice to the number.
    // A creature lays out at creature_width x creature_height (the card's art region) and is
    // painted at creature_density pixels per layout unit: the largest view of a card (the battle's
    // card preview, about 2.1 pixels per unit) then still shows it reduced, never enlarged. The game
    // reads the density back from the picture's width.
    Canvas creature(int n, const std::string& english_name = {});
    Canvas spell(int n, const std::string& english_name = {});
    static constexpr int creature_width = 80, creature_height = 74;
    static constexpr double creature_density = 2.5;
    static constexpr int creature_pixel_width = static_cast<int>(creature_width * creature_density);
    static constexpr int creature_pixel_height = static_cast<int>(creature_height * creature_density);

    // Avatar face n in state "0" (calm), "1" (winning), "2" (hurt) or "circle" (round portrait).
    Canvas face(int n, const std::string& state, int w, int h);

private:
    Canvas panel(int w, int h, const Rgba& fill, const Rgba& edge, float radius, float border);
    Canvas window_tile(const Manifest_entry& e);
    Canvas emoji_picture(const std::string& what, int w, int h, const std::string& backdrop);
    Canvas gem(const std::string& jewel, int w, int h, bool awake);
    Canvas ground(const std::string& style, int w, int h);
    Canvas frame(const Manifest_entry& e);
    Canvas status(int n, int w, int h);
    std::vector<Named_picture> clip(const Manifest_entry& e);

    Glyph_source& glyphs_;
};

// Deterministic small hash for per-picture variation (never the game's generators).
unsigned art_hash(unsigned x);

}  // namespace kolvex::art
