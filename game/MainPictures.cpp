/*
 * Paints two pictures pixel by pixel: a gem on a dark glowing ground with a title below it, and a
 * brick wall of a given size. Both start from a blank 32-bit surface and set their pixels through
 * one blending helper; the title is blitted on afterwards with SDL_ttf. A surface that cannot be
 * created comes back null, while a missing font costs the splash only its text.
 */
#include "game/MainPictures.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/log/Log.h"

namespace kolvex {

namespace {
constexpr const char* kTitleFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Pixels off the surface are dropped, so shapes may overhang its edges. The written pixel is
// always opaque: alpha only weighs the new colour against the old, so 200 over 100 at 0.25 gives
// 125.
void put(SDL_Surface* s, int x, int y, Rgb c, double alpha = 1.0) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    auto* px = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch) + x;
    std::uint8_t r0, g0, b0, a0;
    SDL_GetRGBA(*px, s->format, &r0, &g0, &b0, &a0);
    auto blend = [alpha](double under, double over) {
        return static_cast<std::uint8_t>(std::clamp(under + (over - under) * alpha, 0.0, 255.0));
    };
    *px = SDL_MapRGBA(s->format, blend(r0, c.r), blend(g0, c.g), blend(b0, c.b), 255);
}

// Fills a triangle with one colour, pixel centres inside the edges.
void triangle(SDL_Surface* s, std::array<double, 6> p, Rgb c, double alpha = 1.0) {
    const double minx = std::min({p[0], p[2], p[4]}), maxx = std::max({p[0], p[2], p[4]});
    const double miny = std::min({p[1], p[3], p[5]}), maxy = std::max({p[1], p[3], p[5]});
    auto edge = [](double ax, double ay, double bx, double by, double x, double y) {
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    // Its sign follows the winding. Dividing the edge values by it makes all three weights
    // non-negative inside, whichever way round the corners are given; zero means the corners lie
    // on one line, and the division would fail.
    const double area = edge(p[0], p[1], p[2], p[3], p[4], p[5]);
    if (area == 0) return;
    for (int y = static_cast<int>(miny); y <= static_cast<int>(maxy); ++y) {
        for (int x = static_cast<int>(minx); x <= static_cast<int>(maxx); ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double w0 = edge(p[2], p[3], p[4], p[5], cx, cy) / area;
            const double w1 = edge(p[4], p[5], p[0], p[1], cx, cy) / area;
            const double w2 = edge(p[0], p[1], p[2], p[3], cx, cy) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) put(s, x, y, c, alpha);
        }
    }
}

void draw_text(SDL_Surface* target, TTF_Font* font, const char* utf8, int centre_x, int top, SDL_Color colour) {
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, utf8, colour);
    if (!text) return;
    SDL_Rect at{centre_x - text->w / 2, top, text->w, text->h};
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, target, &at);
    SDL_FreeSurface(text);
}

// A zero or negative size is raised to 1; the result is null when SDL fails, which callers test
// before drawing.
MainPictures::Surface blank(int w, int h) {
    return MainPictures::Surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                                SDL_PIXELFORMAT_RGBA32));
}
}  // namespace

MainPictures::Surface MainPictures::I_ruby() {
    Surface s = blank(kSplashWidth, kSplashHeight);
    if (!s) return s;
    SDL_LockSurface(s.get());
    // Night-blue at the top to black at the bottom, with a faint glow behind the gem.
    const Rgb top{18, 20, 44}, bottom{2, 2, 6}, glow{120, 20, 48};
    const double gx = kSplashWidth / 2.0, gy = kSplashHeight * 0.42;
    for (int y = 0; y < kSplashHeight; ++y) {
        const Rgb row = mix(top, bottom, static_cast<double>(y) / (kSplashHeight - 1));
        for (int x = 0; x < kSplashWidth; ++x) {
            // The glow is 0.35 strong at the centre and gone 220 pixels to the side; the 0.9
            // stretches it to about 244 pixels up and down.
            const double d = std::hypot(x - gx, (y - gy) * 0.9) / 220.0;
            put(s.get(), x, y, mix(row, glow, std::max(0.0, 0.35 * (1.0 - d))));
        }
    }
    // A brilliant-cut ruby seen from above: a crown of facets around a table.
    const double r = 92, t = 46;  // outer radius, table radius
    const int kSides = 8;
    const Rgb light{236, 64, 96}, mid{176, 18, 52}, dark{96, 6, 28}, table{214, 40, 74};
    for (int i = 0; i < kSides; ++i) {
        // Facet 0 spans -112.5 to -67.5 degrees, so a flat side, not a corner, is at the top (y
        // grows downwards).
        const double a0 = (i - 0.5) * 2 * M_PI / kSides - M_PI / 2, a1 = (i + 0.5) * 2 * M_PI / kSides - M_PI / 2;
        const double ox0 = gx + r * std::cos(a0), oy0 = gy + r * std::sin(a0);
        const double ox1 = gx + r * std::cos(a1), oy1 = gy + r * std::sin(a1);
        const double ix0 = gx + t * std::cos(a0), iy0 = gy + t * std::sin(a0);
        const double ix1 = gx + t * std::cos(a1), iy1 = gy + t * std::sin(a1);
        // Light comes from the upper left: facets facing it are brighter.
        const double facing = std::cos((a0 + a1) / 2 + 3 * M_PI / 4);
        // Facet 7 has its middle at 225 degrees; plus 135 makes 360, cosine 1, so it is fully
        // light. Facet 3, at 45, gets cosine -1 and is fully dark.
        const Rgb c = facing > 0 ? mix(mid, light, facing) : mix(mid, dark, -facing);
        triangle(s.get(), {ox0, oy0, ox1, oy1, ix1, iy1}, c);
        triangle(s.get(), {ox0, oy0, ix1, iy1, ix0, iy0}, mix(c, dark, 0.2));
        triangle(s.get(), {gx, gy, ix0, iy0, ix1, iy1}, table);
    }
    // A glint on the table.
    triangle(s.get(), {gx - 26, gy - 10, gx - 6, gy - 30, gx - 2, gy - 22}, {255, 220, 230}, 0.8);
    // SDL must not blit to a locked surface, so the lock ends before the text is drawn.
    SDL_UnlockSurface(s.get());

    // Remembered so that TTF_Quit below undoes only a start made here and leaves SDL_ttf running
    // for a caller that already uses it.
    const bool ttf_was_up = TTF_WasInit() > 0;
    if (!ttf_was_up && TTF_Init() != 0) return s;
    if (TTF_Font* big = TTF_OpenFont(kTitleFont, 54)) {
        TTF_SetFontKerning(big, 1);
        draw_text(s.get(), big, "KOLVEX", kSplashWidth / 2, static_cast<int>(gy + r + 40), {236, 232, 240, 255});
        TTF_CloseFont(big);
        if (TTF_Font* small = TTF_OpenFont(kTitleFont, 18)) {
            draw_text(s.get(), small, "コルヴェクス", kSplashWidth / 2, static_cast<int>(gy + r + 122),
                      {170, 160, 190, 255});
            TTF_CloseFont(small);
        }
    } else {
        platform::Log::info(std::string("MainPictures") + ": " + "title font not installed: splash without its name");
    }
    if (!ttf_was_up) TTF_Quit();
    return s;
}

MainPictures::Surface MainPictures::I_renga(int width, int height) {
    Surface s = blank(width, height);
    if (!s) return s;
    SDL_LockSurface(s.get());
    const int brick_w = 40, brick_h = 18, mortar = 2;
    const Rgb clay{148, 62, 40}, shade{112, 44, 30}, joint{70, 60, 56};
    for (int y = 0; y < s->h; ++y) {
        const int row = y / brick_h;
        // Odd rows shift by half a brick, 20 pixels, so upright joints do not line up between
        // neighbouring rows.
        const int offset = (row % 2) * (brick_w / 2);
        for (int x = 0; x < s->w; ++x) {
            const int bx = (x + offset) % brick_w, by = y % brick_h;
            const bool in_joint = bx < mortar || by < mortar;
            // Each brick gets its own shade from its position, so the wall does not look printed.
            const int id = row * 131 + (x + offset) / brick_w * 71;
            // The unsigned product wraps; its top four bits give 0 to 15, scaled to 0 to 1. Row 0,
            // brick 1: id 71 gives 14, tone 0.93, so the colour goes 56% of the way to shade.
            const double tone = ((id * 2654435761u) >> 28) / 15.0;
            put(s.get(), x, y, in_joint ? joint : mix(clay, shade, tone * 0.6));
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

}  // namespace kolvex
