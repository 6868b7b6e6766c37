#pragma once
// Renders single characters into canvases for the art generator: colour emoji (creatures, icons)
// from the colour-emoji font and plain symbols from the Japanese font. Owns its fonts; needs
// TTF_Init to have run. A missing font or glyph gives an empty canvas (the caller draws a shape).
#include <string>

#include "tools/art/Canvas.h"

struct _TTF_Font;

namespace kolvex::art {

class Glyph_source {
public:
    Glyph_source(const std::string& emoji_font, const std::string& text_font);
    ~Glyph_source();
    Glyph_source(const Glyph_source&) = delete;
    Glyph_source& operator=(const Glyph_source&) = delete;

    bool has_emoji() const { return emoji_ != nullptr; }
    // The colour picture of one code point sequence ("1F409" or "2694 FE0F"), trimmed to its ink.
    Canvas emoji(const std::string& codepoints_hex);
    // One character of text in a colour at a pixel size, trimmed to its ink.
    Canvas text(const std::string& utf8, const Rgba& color, int size, bool bold = true);

private:
    _TTF_Font* emoji_ = nullptr;
    std::string text_font_;
};

Canvas trim(const Canvas& c);  // the smallest sub-canvas that holds every visible pixel

}  // namespace kolvex::art
