/*
 * Turns code points or short text into trimmed canvases through SDL_ttf. The emoji font is opened
 * once and kept for the object's life, while text opens its font for each call because size and
 * weight vary. Both paths render a surface, let Canvas take it over and cut away the empty margin.
 */
#include "tools/art/Glyph_source.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "platform/utf8.h"

namespace kolvex::art {

Canvas trim(const Canvas& c) {
    // The box starts inside out, so x1 remains -1 when no pixel passes and an empty canvas is
    // returned.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y)[3] > 0.004f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Canvas();
    return c.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Glyph_source::Glyph_source(const std::string& emoji_font, const std::string& text_font)
    : text_font_(text_font) {
    // 109 px is the colour font's one bitmap strike.
    emoji_ = TTF_OpenFont(emoji_font.c_str(), 109);
    // A missing font is not fatal: emoji_ stays null and emoji() returns empty canvases.
    if (!emoji_) std::fprintf(stderr, "art: colour-emoji font %s not usable (%s); drawing shapes\n",
                              emoji_font.c_str(), TTF_GetError());
}

Glyph_source::~Glyph_source() {
    if (emoji_) TTF_CloseFont(emoji_);
}

Canvas Glyph_source::emoji(const std::string& hex) {
    if (!emoji_) return Canvas();
    std::istringstream in(hex);
    std::string text;
    for (std::string part; in >> part;) {
        try {
            platform::utf8::append(text, static_cast<char32_t>(std::stoul(part, nullptr, 16)));
        } catch (const std::exception&) {
            return Canvas();
        }
    }
    SDL_Color white{255, 255, 255, 255};
    return trim(Canvas::from_surface(TTF_RenderUTF8_Blended(emoji_, text.c_str(), white)));
}

Canvas Glyph_source::text(const std::string& utf8, const Rgba& color, int size, bool bold) {
    std::string path = text_font_;
    // The regular weight is found by file name, so a path without "Bold" is used unchanged.
    if (!bold) {
        const auto p = path.find("Bold");
        if (p != std::string::npos) path.replace(p, 4, "Regular");
    }
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (!f) return Canvas();
    // Only the RGB part of the colour is used; glyphs are rendered opaque.
    SDL_Color c{static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                static_cast<Uint8>(color.b * 255), 255};
    Canvas out = trim(Canvas::from_surface(TTF_RenderUTF8_Blended(f, utf8.c_str(), c)));
    TTF_CloseFont(f);
    return out;
}

}  // namespace kolvex::art
