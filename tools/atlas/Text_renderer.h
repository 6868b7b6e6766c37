#pragma once
// Renders the text pictures of the atlases: words, texts, prompts, headings, card names, card
// effect texts and the glyph sets (shout letters, name glyphs, digits, pixel letters), with the
// shadow and halo looks the screens expect. Fonts come from the font map (family -> file).
// Used by Make_atlas; needs TTF_Init.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/art/Canvas.h"

struct _TTF_Font;

namespace kolvex::atlas {

struct Font_face {
    std::string file;
    int index = 0;
};
using Font_map = std::map<std::string, Font_face>;  // "yasashisa", "logo", "apple_font"

// The fonts of this installation (Debian's Noto CJK) under the game's family names.
Font_map default_font_map();

// A drop-shadow filter: offset `distance` at 45 degrees, box blur `blur` px, `strength` times the
// blurred alpha (clamped), `passes` box passes.
struct Shadow {
    float distance = 0;
    art::Rgba color;
    float blur = 0;
    float strength = 1;
    int passes = 1;
};

struct Text_style {
    std::string family = "yasashisa";
    int size = 35;
    art::Rgba color{1, 1, 1, 1};
    std::vector<Shadow> shadows;
    bool bold_twice = false;  // draw the text twice over itself (card effect texts)
};

class Text_renderer {
public:
    explicit Text_renderer(Font_map fonts);
    ~Text_renderer();
    Text_renderer(const Text_renderer&) = delete;
    Text_renderer& operator=(const Text_renderer&) = delete;

    // One or more lines (split at '\n'), each line centred in a box `line_h` high; the picture is
    // at least min_w wide and grows to hold the widest line with its shadows (never clipped).
    art::Canvas lines(const Text_style& style, const std::string& text, int min_w, int line_h);
    // Effect-text block: lines at a fixed pitch, centred across `width`; lines wider than it are
    // wrapped with the Japanese line-breaking rules. Height = pitch x lines + 3.
    art::Canvas block(const Text_style& style, const std::vector<std::string>& text_lines,
                      int width, int pitch);
    // The lines block() draws: each text line wrapped to `width`, blank lines kept.
    std::vector<std::string> wrap_block(const Text_style& style, const std::vector<std::string>& text_lines,
                                        int width);
    // Wraps one line to `width` px for the style (used by block; public for the tests).
    std::vector<std::string> wrap(const Text_style& style, const std::string& line, int width);
    // One glyph centred in a w x h box (shout letters, name glyphs, digits).
    art::Canvas glyph(const Text_style& style, const std::string& ch, int w, int h);
    // Whether the family's font has a glyph for every character of the text.
    bool covers(const std::string& family, const std::string& text);
    // Pixel width of the text's advance in the style.
    int advance(const Text_style& style, const std::string& text);

    const Font_map& fonts() const { return fonts_; }

private:
    _TTF_Font* font(const std::string& family, int size);
    art::Canvas raw_line(const Text_style& style, const std::string& text, int& em_top);
    art::Canvas apply_shadows(const Text_style& style, const art::Canvas& ink, int margin);
    static int margin_for(const Text_style& style);

    Font_map fonts_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
};

}  // namespace kolvex::atlas
