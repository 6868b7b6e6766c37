/*
 * Draws UTF-8 text into canvases with SDL_ttf. Both the multi-line functions and the single-glyph
 * one go through raw_line, which returns the ink together with em_top, the height inside it that
 * must land on the middle of the target box. lines and glyph then pass the ink through
 * apply_shadows, which adds a margin on every side that the placement has to subtract again; block
 * draws the bare ink after wrapping. Fonts are opened on first use and stay open until the
 * renderer is destroyed, which must happen before TTF_Quit.
 */
#include "tools/atlas/Text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/utf8.h"

namespace kolvex::atlas {

using art::Canvas;

namespace {

// Lines are centred on the ink of a full-width ideograph (U+56FD), so Japanese text sits in the
// middle of its box whatever the font's line metrics.
constexpr Uint32 centre_reference = 0x56FD;

// Characters that may not begin a line, and ones that may not end one.
const std::set<char32_t>& no_line_start() {
    static const std::set<char32_t> s = {U'、', U'。', U'，', U'．', U'）', U'」', U'』', U'】', U'ー',
                                         U'…', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ',
                                         U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ',
                                         U'ョ', U'！', U'？', U'・', U')', U',', U'.', U'!', U'?', U':'};
    return s;
}
const std::set<char32_t>& no_line_end() {
    static const std::set<char32_t> s = {U'（', U'「', U'『', U'【', U'('};
    return s;
}

}  // namespace

Font_map default_font_map() {
    const std::string dir = "/usr/share/fonts/opentype/noto/";
    // A .ttc collection can hold several faces, so each file is paired with a face index.
    return {{"yasashisa", {dir + "NotoSansCJK-Bold.ttc", 0}},
            {"logo", {dir + "NotoSansCJK-Regular.ttc", 0}},
            {"apple_font", {dir + "NotoSansCJK-Regular.ttc", 0}}};
}

Text_renderer::Text_renderer(Font_map fonts) : fonts_(std::move(fonts)) {}

Text_renderer::~Text_renderer() {
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Text_renderer::font(const std::string& family, int size) {
    const auto key = std::make_pair(family, size);
    const auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* f = nullptr;
    const auto face = fonts_.find(family);
    if (face != fonts_.end()) f = TTF_OpenFontIndex(face->second.file.c_str(), size, face->second.index);
    if (!f) std::fprintf(stderr, "atlas: font %s at %d not available (%s)\n", family.c_str(), size, TTF_GetError());
    // A failure is cached as null too, so a missing font is reported once per family and size and
    // callers must check for null.
    open_[key] = f;
    return f;
}

bool Text_renderer::covers(const std::string& family, const std::string& text) {
    // The size is arbitrary here, because which characters an outline font holds does not depend
    // on it.
    TTF_Font* f = font(family, 20);
    if (!f) return false;
    for (const auto& ch : platform::utf8::characters(text)) {
        const char32_t c = platform::utf8::decode_one(ch, 0).code;
        if (c == U'\n' || c == U' ' || c == U'\u3000') continue;
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return false;
    }
    return true;
}

// Returns 0 for empty text, a missing font or a failed measurement; in wrap a width of 0 counts as
// fitting, so without a font a line stays whole.
int Text_renderer::advance(const Text_style& style, const std::string& text) {
    TTF_Font* f = font(style.family, style.size);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

Canvas Text_renderer::raw_line(const Text_style& style, const std::string& text, int& em_top) {
    TTF_Font* f = font(style.family, style.size);
    em_top = 0;
    if (!f || text.empty()) return Canvas();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(f, centre_reference, &minx, &maxx, &miny, &maxy, &adv);
    // em_top: from the surface's top to the reference ink's middle.
    em_top = TTF_FontAscent(f) - (maxy + miny) / 2;
    const SDL_Color c{static_cast<Uint8>(std::lround(style.color.r * 255)),
                      static_cast<Uint8>(std::lround(style.color.g * 255)),
                      static_cast<Uint8>(std::lround(style.color.b * 255)), 255};
    Canvas ink = Canvas::from_surface(TTF_RenderUTF8_Blended(f, text.c_str(), c));
    if (style.bold_twice) {
        // Works on a copy so that the ink is not drawn onto itself while being read. Under
        // ordinary alpha blending an edge pixel of 0.5 becomes 0.75, which makes the strokes look
        // heavier.
        Canvas twice = ink.crop(0, 0, ink.width(), ink.height());
        twice.draw(ink, 0, 0);
        return twice;
    }
    return ink;
}

int Text_renderer::margin_for(const Text_style& style) {
    float m = 0;
    // The shadow with the widest reach sets the margin for all sides. Distance 4, blur 8 and one
    // pass give 4 + 8 / 2 * 0.6 = 6.4, rounded up to 7.
    for (const auto& s : style.shadows) m = std::max(m, s.distance + s.blur / 2.0f * static_cast<float>(s.passes) * 0.6f);
    return static_cast<int>(std::ceil(m));
}

Canvas Text_renderer::apply_shadows(const Text_style& style, const Canvas& ink, int margin) {
    Canvas out(ink.width() + 2 * margin, ink.height() + 2 * margin);
    // Shadows are laid down in list order, later ones over earlier ones, and the ink goes on last
    // so that none of them covers it.
    for (const auto& s : style.shadows) {
        Canvas placed(out.width(), out.height());
        // 0.7071 is 1/√2, which splits the 45 degree distance evenly between x and y: a distance
        // of 4 moves the shadow 3 px right and 3 px down.
        const int off = static_cast<int>(std::lround(s.distance * 0.7071f));
        placed.draw(ink, margin + off, margin + off);
        auto mask = placed.alpha_mask();
        art::blur_mask(mask, placed.width(), placed.height(), s.blur, std::max(1, s.passes));
        // Strength above 1 hardens the soft edge: at strength 3 a blurred alpha of 0.2 becomes
        // 0.6, and 0.5 is clamped to 1.
        for (auto& v : mask) v = std::min(1.0f, v * s.strength);
        out.draw(Canvas::from_mask(mask, out.width(), out.height(), s.color), 0, 0);
    }
    out.draw(ink, margin, margin);
    return out;
}

Canvas Text_renderer::lines(const Text_style& style, const std::string& text, int min_w, int line_h) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty pieces are kept, so "a\n" makes two lines and an empty text still makes one, each
    // taking its full line_h.
    while (true) {
        const size_t nl = text.find('\n', start);
        parts.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int margin = margin_for(style);
    std::vector<Canvas> rendered;
    std::vector<int> tops;
    int width = min_w;
    for (const auto& p : parts) {
        int em_top = 0;
        Canvas ink = raw_line(style, p, em_top);
        rendered.push_back(apply_shadows(style, ink, margin));
        tops.push_back(em_top);
        // Only 1 px of the margin on each side counts towards the width: ink 100 wide with margin
        // 7 renders 114 wide but asks for 102.
        width = std::max(width, rendered.back().width() - 2 * std::max(0, margin - 1));
    }
    Canvas out(width, line_h * static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        const Canvas& r = rendered[i];
        const int x = (width - r.width()) / 2;
        // The em box sits centred in its line box.
        const int y = static_cast<int>(i) * line_h + line_h / 2 - tops[i] - margin;
        out.draw(r, x, y);
    }
    return out;
}

std::vector<std::string> Text_renderer::wrap(const Text_style& style, const std::string& line, int width) {
    const auto chars = platform::utf8::characters(line);
    auto join = [&](size_t from, size_t to) {
        std::string t;
        for (size_t k = from; k < to; ++k) t += chars[k];
        return t;
    };
    std::vector<std::string> out;
    size_t start = 0, i = 0;
    while (i < chars.size()) {
        // The first character of a line is accepted without measuring, so even a width smaller
        // than one character makes progress and the loop ends.
        if (i == start || advance(style, join(start, i + 1)) <= width) {
            ++i;
            continue;
        }
        // Break before i, moved back while it would start a line with a closing mark, end one with
        // an opening mark, or split a run of half-width characters ("+3/+0", "HP").
        auto half_width = [&](size_t k) { return chars[k].size() == 1 && chars[k][0] != ' '; };
        size_t b = i;
        // At least one character stays on the line. If "攻撃力+3/+0" overflows at the slash, the
        // break moves back to before the first plus, and "+3/+0" starts the next line whole.
        while (b - start > 1 && (no_line_start().count(platform::utf8::decode_one(chars[b], 0).code) ||
                                 no_line_end().count(platform::utf8::decode_one(chars[b - 1], 0).code) || (half_width(b) && half_width(b - 1))))
            --b;
        if (b - start == 1 && half_width(b) && half_width(b - 1)) b = i;  // one long run: break it where it overflows
        out.push_back(join(start, b));
        // Characters after the break are measured again, now as part of the new line.
        start = i = b;
    }
    // Adds the unfinished last line; an empty input gives one empty string.
    out.push_back(join(start, chars.size()));
    return out;
}

std::vector<std::string> Text_renderer::wrap_block(const Text_style& style, const std::vector<std::string>& text_lines,
                                                   int width) {
    std::vector<std::string> wrapped;
    for (auto l : text_lines) {
        while (!l.empty() && l.back() == ' ') l.pop_back();  // a trailing separator must not shift the centring
        if (l.empty()) {
            // The empty entry keeps its place in the count, so block leaves one pitch of blank
            // space for it.
            wrapped.emplace_back();
            continue;
        }
        for (auto& w : wrap(style, l, width)) wrapped.push_back(std::move(w));
    }
    return wrapped;
}

Canvas Text_renderer::block(const Text_style& style, const std::vector<std::string>& text_lines,
                            int width, int pitch) {
    const std::vector<std::string> wrapped = wrap_block(style, text_lines, width);
    Canvas out(width, pitch * static_cast<int>(wrapped.size()) + 3);
    for (size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i].empty()) continue;
        int em_top = 0;
        Canvas ink = raw_line(style, wrapped[i], em_top);
        // A line still wider than the block starts at the left edge instead of at a negative x.
        const int x = std::max(0, (width - ink.width()) / 2);
        const int y = static_cast<int>(i) * pitch + 2 + pitch / 2 - em_top;  // clear of the top and bottom edges
        out.draw(ink, x, y);
    }
    return out;
}

Canvas Text_renderer::glyph(const Text_style& style, const std::string& ch, int w, int h) {
    const int margin = margin_for(style);
    int em_top = 0;
    Canvas ink = raw_line(style, ch, em_top);
    Canvas shaded = apply_shadows(style, ink, margin);
    Canvas out(w, h);
    const int x = (w - shaded.width()) / 2;
    // The height comes from the reference ideograph, not from this glyph's own ink, so a comma or
    // small kana keeps its natural position in the line instead of floating to the middle of the
    // box.
    const int y = h / 2 - em_top - margin;
    out.draw(shaded, x, y);
    return out;
}

}  // namespace kolvex::atlas
