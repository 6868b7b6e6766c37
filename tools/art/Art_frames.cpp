// The "frame" pictures (frames, plates, badges, captions) and the card art.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/art/Art_names.h"
#include "tools/art/Art_painter.h"

namespace kolvex::art {

namespace {

// Paints the interface pictures and the card art from distance shapes, gradients, text and emoji.
// For frames, the first manifest argument picks the style and the second, where used, a variant
// such as a colour or a number; each style lays fills over each other from back to front, or
// replaces the canvas with one made by a helper. Creatures and spells do not use the manifest:
// they take an emoji by English name, or by number if the name gives none, and set it on a ground
// coloured from a hash of the number. All of them return a finished canvas.
constexpr float pi = 3.14159265f;
float to_f(int v) { return static_cast<float>(v); }

// A word drawn in a colour with a dark outline, fitted into the box.
void outlined_text(Glyph_source& g, Canvas& c, const std::string& text, const Rgba& fill,
                   const Rgba& outline, float x, float y, float w, float h, int size) {
    // The text is rendered first on its own canvas, because the halo is made from its shape.
    Canvas t = g.text(text, fill, size);
    // Text that renders to no width draws nothing.
    if (t.width() == 0) return;
    // The margin gives the outline room to spread: 10 pixels at size 120, and never less than 2.
    const int pad = std::max(2, size / 12);
    Canvas halo(t.width() + 2 * pad, t.height() + 2 * pad);
    halo.draw(t, pad, pad);
    auto m = halo.alpha_mask();
    blur_mask(m, halo.width(), halo.height(), static_cast<float>(2 * pad), 2);
    // The blur leaves a soft edge; multiplying by 6 makes everything with at least a sixth of
    // coverage solid, which turns the blur into a firm outline with a narrow soft rim.
    for (auto& v : m) v = std::min(1.0f, v * 6.0f);
    Canvas out = Canvas::from_mask(m, halo.width(), halo.height(), outline);
    // The same offset as in the halo, so the outline is even on all sides.
    out.draw(t, pad, pad);
    // The scaling comes last and covers text and outline together, so their proportions hold in
    // any box.
    c.draw_fit(out, x, y, w, h);
}

// Returns a two-tone ring whose outer edge stays a pixel inside the picture. Both strokes share
// one centre line: with a thickness of 8 the outer colour is 8 wide and the inner stripe 3.2,
// leaving 2.4 of the outer colour on each side.
Canvas ring(int w, int h, const Rgba& outer, const Rgba& inner, float thick) {
    Canvas c(w, h);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy) - 1;
    c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, r - thick / 2)) - thick / 2; },
               outer);
    c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, r - thick / 2)) - thick / 5; },
               inner);
    return c;
}

void triangle(Canvas& c, bool right, const Rgba& col) {
    const float w = to_f(c.width()), h = to_f(c.height());
    std::vector<std::pair<float, float>> p = right
        ? std::vector<std::pair<float, float>>{{w * 0.25f, h * 0.15f}, {w * 0.85f, h * 0.5f}, {w * 0.25f, h * 0.85f}}
        : std::vector<std::pair<float, float>>{{w * 0.75f, h * 0.15f}, {w * 0.15f, h * 0.5f}, {w * 0.75f, h * 0.85f}};
    // Subtracting from the distance grows the shape, so this dark copy sticks out 2.5 pixels round
    // the coloured one. It has to be drawn first.
    c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, p) - 2.5f; }, parse_color("1d2b40"));
    c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, p); }, col);
}

}  // namespace

// Dispatches on the style. The sizes come from the manifest entry, and most styles scale with
// them, though a few are laid out in fixed pixels.
Canvas Art_painter::frame(const Manifest_entry& e) {
    const int w = e.width, h = e.height;
    const float fw = to_f(w), fh = to_f(h), cx = fw / 2, cy = fh / 2;
    const std::string style = e.args.empty() ? "" : e.args[0];
    const std::string p1 = e.args.size() > 1 ? e.args[1] : "";
    Canvas c(w, h);
    const Rgba gold = parse_color("e0b040"), dark_gold = parse_color("7a5a18");
    if (style == "logo") {
        // A translucent dark plate that goes down before both lines of text, so they stay readable
        // on any background.
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, cx - 4, cy - 30, 30); },
                   Rgba{0, 0, 0, 0.35f});
        outlined_text(glyphs_, c, "KOLVEX", parse_color("ffd54a"), parse_color("5a2d0c"), 20, 10,
                      fw - 40, fh * 0.62f, 120);
        outlined_text(glyphs_, c, "カードバトル", parse_color("ffffff"), parse_color("1d2b40"), 80,
                      fh * 0.64f, fw - 160, fh * 0.3f, 48);
    } else if (style == "loading_str") {
        outlined_text(glyphs_, c, "Now Loading…", parse_color("ffffff"), parse_color("1d2b40"), 0, 0,
                      fw, fh, 40);
    } else if (style == "bar_front") {
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 2, cy - 2, 12)) - 2.0f;
        }, gold);
        // A faint gloss: the maximum cuts the inner plate off just above the middle, so only its
        // upper half is lightened.
        c.fill_sdf([&](float x, float y) {
            return std::max(sd_round_rect(x, y, cx, cy, cx - 6, cy - 6, 8), y - cy + 2);
        }, Rgba{1, 1, 1, 0.18f});
    } else if (style == "com_bar") {
        // A constant negative distance counts as deep inside everywhere, so the gradient fills the
        // whole picture. The strips and card grounds below do the same.
        c.fill_sdf([](float, float) { return -10.0f; },
                   [&](float, float y) { return mix(parse_color("34476e"), parse_color("1b2438"), y / fh); });
        // A gold line three pixels thick along the bottom edge; the menu bar has its line along
        // the top instead.
        c.fill_sdf([&](float, float y) { return std::fabs(y - (fh - 3)) - 1.5f; }, gold);
    } else if (style == "menu_bar") {
        c.fill_sdf([](float, float) { return -10.0f; },
                   [&](float, float y) { return mix(parse_color("1b2438"), parse_color("0e1320"), y / fh); });
        c.fill_sdf([&](float, float y) { return std::fabs(y - 2) - 1.5f; }, gold);
    } else if (style == "icon_waku" || style == "ring_gold" || style == "color_waku") {
        // The helper's canvas replaces the empty one. Two of the styles scale the thickness with
        // the width but keep at least 6: a width of 140 gives 10, and anything under 84 gives 6.
        c = ring(w, h, dark_gold, gold, style == "color_waku" ? 8.0f : std::max(6.0f, fw / 14));
    } else if (style == "ring") {
        // An outline only, so what it frames (a mana gem, a button) shows through the middle.
        const Rgba col = parse_color(p1.empty() ? "ffffff" : p1);
        const float thick = e.args.size() > 2 ? std::stof(e.args[2]) : 3.0f;
        // Pulling the radius in by half the thickness keeps the outer edge at the same place
        // however thick the line is.
        const float r = std::min(cx, cy) - 1 - thick / 2;
        c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, r)) - thick / 2; }, col);
    } else if (style == "field_waku") {
        // Two strokes on the same outline, 8 pixels dark and then 4 gold, leave a dark edge of 2
        // on both sides. The taunt style is built the same way in silver.
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 16)) - 4.0f;
        }, dark_gold);
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 16)) - 2.0f;
        }, gold);
    } else if (style == "taunt") {
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 16)) - 4.0f;
        }, parse_color("9aa4b0"));
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 16)) - 1.5f;
        }, parse_color("eef2f6"));
    } else if (style == "arrow" || style == "yazirusi") {
        // One style points up and the other right; both are seven-point outlines, given in order
        // around the shape.
        const bool up = style == "arrow";
        std::vector<std::pair<float, float>> p = up
            ? std::vector<std::pair<float, float>>{{cx, 2}, {fw - 2, fh * 0.3f}, {cx + fw * 0.2f, fh * 0.3f},
                                                   {cx + fw * 0.2f, fh - 2}, {cx - fw * 0.2f, fh - 2},
                                                   {cx - fw * 0.2f, fh * 0.3f}, {2, fh * 0.3f}}
            : std::vector<std::pair<float, float>>{{fw - 2, cy}, {fw * 0.6f, 2}, {fw * 0.6f, fh * 0.3f},
                                                   {2, fh * 0.3f}, {2, fh * 0.7f}, {fw * 0.6f, fh * 0.7f},
                                                   {fw * 0.6f, fh - 2}};
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, p) - 1.5f; }, parse_color("8a1c1c"));
        // The inner shape is shrunk by 1 and the one beneath grown by 1.5, which leaves a dark red
        // border of 2.5 pixels.
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, p) + 1.0f; },
                   [&](float, float y) { return mix(parse_color("ff8a65"), parse_color("e53935"), y / fh); });
    } else if (style == "tri_right" || style == "tri_left") {
        triangle(c, style == "tri_right", parse_color("ffd54a"));
    } else if (style == "vs") {
        outlined_text(glyphs_, c, "VS", parse_color("ffd54a"), parse_color("8a1c1c"), 0, 0, fw, fh, 90);
    } else if (style == "soft_dot") {
        const Rgba col = parse_color(p1.empty() ? "ffffff" : p1);
        std::vector<float> m(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distance from the centre as a share of half the width, so the dot touches the
                // left and right edges.
                const float d = std::hypot(to_f(x) + 0.5f - cx, to_f(y) + 0.5f - cy) / cx;
                // The clamp makes everything outside the circle fully clear. The power tightens
                // the bright middle: halfway out, 0.33 is left instead of 0.5.
                m[static_cast<size_t>(y) * w + x] = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.6f);
            }
        c = Canvas::from_mask(m, w, h, col);
    } else if (style == "soul") {
        std::vector<std::pair<float, float>> flame;
        for (int k = 0; k <= 40; ++k) {
            const float t = to_f(k) / 40.0f * 2 * pi;
            // The radius is 0.56 at the top, where the sine is -1, and 0.14 at the bottom, so the
            // outline is drawn out upwards into a flame.
            const float r = 0.42f * (1 - std::sin(t)) * 0.5f + 0.14f;
            flame.emplace_back(cx + fw * r * std::cos(t) * 0.9f, fh * 0.58f + fh * r * std::sin(t) * 1.1f);
        }
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, flame) - 1.5f; }, parse_color("4a148c"));
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, flame); },
                   [&](float, float y) { return mix(parse_color("e1bee7"), parse_color("8e24aa"), y / fh); });
    } else if (style == "pack") {
        // The number picks both the tone and the label; without an argument it is pack 1.
        const int n = p1.empty() ? 1 : std::stoi(p1);
        static const char* const tones[] = {"c0392b", "2980b9", "27ae60", "8e44ad", "d35400", "b7950b", "1abc9c"};
        // Adding 7 keeps the index from going negative for 0, which takes the last tone; 8 starts
        // again at the first.
        const Rgba tone = parse_color(tones[(n - 1 + 7) % 7]);
        c = panel(w, h, tone, dark_gold, 14, 4);
        // Packs 6 and 7 have their own emoji, and from 6 on the label drops the number.
        Canvas g = glyphs_.emoji(n == 6 ? "1FA99" : n == 7 ? "1F48E" : "1F0CF");
        c.draw_fit(g, fw * 0.2f, fh * 0.2f, fw * 0.6f, fh * 0.45f);
        outlined_text(glyphs_, c, n >= 6 ? "PACK" : "PACK " + std::to_string(n), parse_color("ffffff"),
                      parse_color("1b1b1b"), 10, fh * 0.7f, fw - 20, fh * 0.2f, 40);
    } else if (style == "waku") {
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 16)) - 3.0f;
        }, gold);
    } else if (style == "mana_curve_number") {
        // The cost labels 1 to 8 under the bars, spaced like the bars.
        for (int k = 0; k < 8; ++k)
            outlined_text(glyphs_, c, std::to_string(k + 1), parse_color("ffffff"), parse_color("1b2433"),
                          to_f(k) * 35.0f + 4, 2, 28, fh - 4, 32);
    } else if (style == "deck_back") {
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 3, cy - 3, 16)) - 3.0f;
        }, gold);
    } else if (style == "band_half" || style == "band_full") {
        const bool half = style == "band_half";
        c.fill_sdf([&](float x, float y) {
            const float band = sd_round_rect(x, y, cx, cy, cx - 6, cy - 6, 12);
            // The second term is negative where the two shares add up to less than 1, so half a
            // band is the upper left triangle: (0.2, 0.5) lies inside, (0.8, 0.5) outside.
            return half ? std::max(band, (x / fw + y / fh) - 1.0f) : band;
        }, Rgba{1, 1, 1, 0.9f});
    } else if (style == "strip") {
        const Rgba col = parse_color(p1.empty() ? "2d3e57" : p1);
        // The one given colour yields both ends of the gradient, lighter at the top and darker at
        // the bottom.
        c.fill_sdf([](float, float) { return -10.0f; },
                   [&](float, float y) { return mix(shade(col, 1.3f), shade(col, 0.8f), y / fh); });
    } else if (style == "how_to_deck") {
        c = panel(w, h, parse_color("2d3e57"), dark_gold, 14, 3);
        for (int k = 0; k < 3; ++k)
            c.fill_sdf([&](float x, float y) {
                // These positions are pixels, not shares of the size: the cards are centred at x
                // 60, 150 and 240 and reach to 278, and the blue box below ends at y 340. A
                // smaller picture would cut them off.
                return sd_round_rect(x, y, 60 + to_f(k) * 90, 90, 38, 54, 6);
            }, parse_color("e8d7b0"));
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, 280, cx - 30, 60, 8); },
                   parse_color("4a90d9"));
    } else if (style == "bubble") {
        // The dark shape is the outline; the white one below repeats it about three pixels further
        // in.
        c.fill_sdf([&](float x, float y) {
            const float body = sd_round_rect(x, y, cx, fh * 0.42f, cx - 3, fh * 0.4f, 18);
            // The tail starts at 0.7 of the height while the body reaches to 0.82, so the two
            // overlap and join without a seam.
            std::vector<std::pair<float, float>> tail = {{cx - 12, fh * 0.7f}, {cx + 12, fh * 0.7f}, {cx - 4, fh - 2}};
            return std::min(body, sd_polygon(x, y, tail));
        }, parse_color("3b3b3b"));
        c.fill_sdf([&](float x, float y) {
            const float body = sd_round_rect(x, y, cx, fh * 0.42f, cx - 6, fh * 0.4f - 3, 15);
            std::vector<std::pair<float, float>> tail = {{cx - 9, fh * 0.7f}, {cx + 9, fh * 0.7f}, {cx - 4, fh - 6}};
            return std::min(body, sd_polygon(x, y, tail));
        }, parse_color("ffffff"));
    } else if (style == "card_main") {
        // The card frame: a bevelled border, the art window (34, 36)-(154, 147), the name bar and
        // the text plate (14..174, 149..253), which holds the large card's effect field (18..170,
        // 150..252) as well as the compact card's effect picture; the tint shows through the rim.
        c.fill_sdf([&](float x, float y) {
            // The border is the outer plate with the inner one cut out, a band 7 pixels wide.
            const float outer = sd_round_rect(x, y, cx, cy, cx - 1, cy - 1, 14);
            const float inner = sd_round_rect(x, y, cx, cy, cx - 8, cy - 8, 8);
            return std::max(outer, -inner);
        }, Rgba{0, 0, 0, 0.35f});
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 2, cy - 2, 13)) - 1.5f;
        }, parse_color("2b2b2b"));
        // Centre and half sizes: the bar covers 6 to 182 across and 5 to 29 down.
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, 94, 17, 88, 12, 6); },
                   Rgba{0.08f, 0.08f, 0.12f, 0.85f});
        c.fill_sdf([&](float x, float y) {
            // The outline runs round 32 to 156 and 34 to 149, and its stroke takes 2 pixels
            // inwards, which leaves exactly the art window named above. Changing the stroke moves
            // the window's edge.
            return std::fabs(sd_round_rect(x, y, 94, 91.5f, 62, 57.5f, 4)) - 2.0f;
        }, parse_color("2b2b2b"));
        // The gradient's 149 and 104 are the top and the height of this plate, so they have to
        // change together with its position and size.
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, 94, 201, 80, 52, 8); },
                   [&](float, float y) { return mix(parse_color("fbf7ea"), parse_color("e9e0c8"), (y - 149) / 104); });
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, 94, 201, 80, 52, 8)) - 1.0f;
        }, parse_color("8a6d47"));
    } else if (style == "card_back") {
        // The back; 1 to 4 are the deck pictures by cards left (a few, some, many, none).
        const int n = p1.empty() ? 0 : std::stoi(p1);
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, cx - 1, cy - 1, 14); },
                   parse_color("1b1b2b"));
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, cx - 8, cy - 8, 9); },
                   [&](float x, float y) { return mix(parse_color("3a4f8a"), parse_color("1d2b55"), (x + y) / (fw + fh)); });
        c.fill_sdf([&](float x, float y) {
            return std::fabs(sd_round_rect(x, y, cx, cy, cx - 14, cy - 14, 6)) - 1.5f;
        }, gold);
        // The gem is 90 pixels square, so half of that centres it.
        c.draw(gem("topaz", 90, 90, false), static_cast<int>(cx) - 45, static_cast<int>(cy) - 45);
        if (n == 4) {
            // The empty deck discards the back painted so far and leaves only a pale outline.
            c = Canvas(w, h);
            c.fill_sdf([&](float x, float y) {
                return std::fabs(sd_round_rect(x, y, cx, cy, cx - 4, cy - 4, 14)) - 2.0f;
            }, Rgba{1, 1, 1, 0.35f});
        } else if (n >= 1) {
            // Thicker stacks show more card edges under the top card.
            const int layers = n == 1 ? 1 : n == 2 ? 3 : 6;
            Canvas stack(w, h);
            // From the farthest edge to the nearest, so that each covers the one behind it.
            // Farther edges sit lower and are slightly lighter, which keeps them apart.
            for (int k = layers; k >= 1; --k) {
                const float off = to_f(k) * 2.0f;
                stack.fill_sdf([&](float x, float y) {
                    return sd_round_rect(x, y, cx + off / 2, cy + off, cx - 3, cy - 3 - to_f(layers), 14);
                }, shade(parse_color("1b1b2b"), 1.0f + 0.05f * to_f(k)));
            }
            // A full-size crop serves as a copy of the finished back, to be drawn again at a
            // smaller height.
            Canvas top = c.crop(0, 0, w, h);
            // The top card is shortened by two pixels per layer, which frees the strip where the
            // edges show: 12 pixels for six layers.
            stack.draw_fit(top, 0, 0, fw, fh - to_f(layers) * 2);
            c = stack;
        }
    } else if ((style == "badge_attack" || style == "badge_health" || style == "badge_cost") && w != h) {
        // A badge is square, centred in a wider picture: the card face places the badge by its
        // corner and its digits by their centre, and the margin brings the two centres together.
        Manifest_entry square = e;
        // Both sides become equal, so the nested call takes the square branch below and the
        // recursion ends after one step.
        square.width = square.height = std::min(w, h);
        // Half of the spare room goes on each side: in a picture of 60 by 40 the badge is 40 wide
        // and starts at x 10.
        c.draw(frame(square), (w - square.width) / 2, (h - square.height) / 2);
    } else if (style == "badge_attack" || style == "badge_health" || style == "badge_cost") {
        const Rgba col = parse_color(style == "badge_attack" ? "c0392b" : style == "badge_health" ? "27ae60" : "2f6fe0");
        if (style == "badge_cost") {
            c = gem("sapphire", w, h, false);
        } else if (style == "badge_health") {
            // A heart joined from two circles and a triangle; the minimum merges them, so the
            // overlaps leave no lines.
            c.fill_sdf([&](float x, float y) {
                return std::min(sd_circle(x, y, cx - fw * 0.18f, fh * 0.38f, fw * 0.24f),
                                std::min(sd_circle(x, y, cx + fw * 0.18f, fh * 0.38f, fw * 0.24f),
                                         sd_polygon(x, y, {{fw * 0.1f, fh * 0.45f}, {fw * 0.9f, fh * 0.45f}, {cx, fh * 0.92f}})));
            }, col);
        } else {
            // A diamond, with a pale stroke across it from lower left to upper right.
            c.fill_sdf([&](float x, float y) {
                return sd_polygon(x, y, {{cx, 3}, {fw - 4, cy}, {cx, fh - 3}, {4, cy}});
            }, col);
            c.fill_sdf([&](float x, float y) { return sd_segment(x, y, fw * 0.25f, fh * 0.75f, fw * 0.75f, fh * 0.25f, 3); },
                       Rgba{1, 1, 1, 0.6f});
        }
    } else if (style == "rare") {
        const int n = p1.empty() ? 1 : std::stoi(p1);
        static const char* const cols[] = {"b0b0b0", "e0b040", "40c0e0", "e040c0"};
        std::vector<std::pair<float, float>> star;
        for (int k = 0; k < 10; ++k) {
            // Even points lie on the outer radius and odd ones at 0.45 of it, which makes five
            // tips from ten points.
            const float r = (k % 2 == 0) ? cx - 1 : (cx - 1) * 0.45f;
            // y grows downwards, so starting at minus a quarter turn puts the first tip at the
            // top; each step is 36 degrees.
            const float t = -pi / 2 + to_f(k) * pi / 5;
            star.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
        }
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, star); }, parse_color(cols[(n - 1) % 4]));
    } else if (style == "shield") {
        c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, cx - 6)) - 4.0f; },
                   Rgba{0.5f, 0.85f, 1.0f, 0.75f});
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 8); }, Rgba{0.5f, 0.85f, 1.0f, 0.18f});
    } else if (style == "burst") {
        const Rgba col = parse_color(p1);
        std::vector<std::pair<float, float>> star;
        for (int k = 0; k < 16; ++k) {
            // Shallower notches than the rarity star: eight tips, with the points between them at
            // 0.7 of the radius.
            const float r = (k % 2 == 0) ? cx - 1 : (cx - 1) * 0.7f;
            const float t = to_f(k) * pi / 8;
            star.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
        }
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, star); }, parse_color("ffffff"));
        // Shrinking the coloured star by 3 leaves the white one showing as a rim.
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, star) + 3.0f; }, col);
    } else if (style == "turn_end" || style == "turn_end_glow") {
        if (style == "turn_end") {
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 4); }, dark_gold);
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 12); },
                       [&](float, float y) { return mix(parse_color("4a90d9"), parse_color("1d4f8a"), y / fh); });
            // Centred in the dark gold band between the radii cx - 12 and cx - 4 and 6 pixels
            // wide, so a thin dark line remains on either side.
            c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, cx - 8)) - 3; }, gold);
        } else {
            // The glow is the rim alone, with a clear middle, so it can lie over the button
            // without hiding its face.
            c = ring(w, h, Rgba{1, 1, 1, 0.9f}, Rgba{1, 1, 1, 1}, std::max(6.0f, fw / 12));
        }
    } else if (style == "result") {
        const std::string t = p1 == "win" ? "YOU WIN" : p1 == "lose" ? "YOU LOSE" : p1 == "draw" ? "DRAW" : "";
        // This variant shows a single mark instead of a word, so it is handled apart from the
        // texts chosen above.
        if (p1 == "lose_piece") {
            outlined_text(glyphs_, c, "!", parse_color("9fb3c8"), parse_color("1d2b40"), 0, 0, fw, fh, 100);
        } else {
            outlined_text(glyphs_, c, t, parse_color(p1 == "win" ? "ffd54a" : p1 == "lose" ? "9fb3c8" : "ffffff"),
                          parse_color(p1 == "win" ? "8a3a00" : "1d2b40"), 0, 0, fw, fh, 96);
        }
    } else {
        // An unknown style does not stop the run: it is reported with its manifest line, and a
        // grey panel takes the picture's place.
        std::fprintf(stderr, "art: line %d: unknown frame style %s\n", e.line, style.c_str());
        c = panel(w, h, parse_color("808080"), parse_color("404040"), 8, 2);
    }
    return c;
}

// Creature pictures: a creature emoji on a round ground whose colour varies with the number. The
// picture is exactly the card's art region (at the table's crop offset 0, 0), so the card shows the
// whole creature, and on the board it leaves the cell highlight a margin to show.
Canvas Art_painter::creature(int n, const std::string& english_name) {
    // The position in this list is what ties a number to its emoji, so inserting or reordering
    // entries changes the picture of cards whose name gives none.
    static const char* const beasts[] = {
        "1F409", "1F432", "1F98A", "1F43A", "1F981", "1F42F", "1F43B", "1F428", "1F43C", "1F438",
        "1F419", "1F991", "1F980", "1F99E", "1F40D", "1F98E", "1F996", "1F995", "1F422", "1F433",
        "1F42C", "1F988", "1F41D", "1F98B", "1F41E", "1F577", "1F982", "1F985", "1F989", "1F99C",
        "1F426", "1F427", "1F986", "1F9A2", "1F99A", "1F414", "1F987", "1F40E", "1F984", "1F98C",
        "1F417", "1F418", "1F98F", "1F99B", "1F42A", "1F992", "1F998", "1F9AC", "1F403", "1F410",
        "1F407", "1F43F", "1F994", "1F9A8", "1F9A6", "1F9A5", "1F412", "1F98D", "1F9A7", "1F415",
        "1F408", "1F47B", "1F47E", "1F916", "1F479", "1F47A", "1F480", "1F9DF", "1F9DB", "1F9D9",
        "1F9DD", "1F9DE", "1F9DC", "1F9DA", "1F977", "1F9B8", "1F9B9", "1F934", "1F478", "1F482",
        "1F335", "1F344", "1F33B", "1F490", "1F525", "1F30A", "26A1", "2744", "1F311", "1F31F",
        "1F5FF", "1F3F0", "2694", "1F6E1", "1F52E", "1F3BA", "1F9F8", "1F9ED", "1F300", "1F9CC"};
    // Counted from the list itself, so the modulo below follows when entries are added.
    constexpr int count = static_cast<int>(sizeof beasts / sizeof beasts[0]);
    const int w = creature_pixel_width, h = creature_pixel_height;
    const float fw = to_f(w), fh = to_f(h), cx = fw / 2, cy = fh / 2;
    // Margins are given in layout units and multiplied by this, so they keep their proportion if
    // the density changes.
    const auto unit = static_cast<float>(creature_density);  // pixels per layout unit
    // The product is unsigned, so it wraps round without harm for large numbers; the same number
    // always enters the hash the same way.
    const unsigned hsh = art_hash(static_cast<unsigned>(n) * 2654435761U + 7U);
    const float hue = to_f(static_cast<int>(hsh % 360u));
    // Converts a hue in degrees, with saturation and value from 0 to 1, into a colour. For hue 120
    // and both others 1, x is 0 and only green is set, giving pure green.
    auto hsv = [](float h, float sat, float val) {
        const float c = val * sat, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = val - c;
        float r = 0, g = 0, b = 0;
        // Each sixth of the colour circle sets two channels and leaves the third at 0; adding m
        // afterwards lifts all three to the wanted value.
        if (h < 60) r = c, g = x; else if (h < 120) r = x, g = c; else if (h < 180) g = c, b = x;
        else if (h < 240) g = x, b = c; else if (h < 300) r = x, b = c; else r = c, b = x;
        return Rgba{r + m, g + m, b + m, 1};
    };
    Canvas c(w, h);
    c.fill_sdf([](float, float) { return -10.0f; },
               [&](float x, float y) {
                   // The light is centred slightly above the middle of the picture and reaches its
                   // darkest at 1.4 times half the width.
                   const float d = std::hypot(x - cx, y - cy * 0.9f) / (cx * 1.4f);
                   return mix(hsv(hue, 0.35f, 0.95f), hsv(hue, 0.6f, 0.45f), std::clamp(d, 0.0f, 1.0f));
               });
    // A shadow on the ground at 86% of the height, drawn before the creature so that it lies
    // beneath it.
    c.fill_sdf([&](float x, float y) {
        return sd_round_rect(x, y, cx, fh * 0.86f, cx * 0.7f, fh * 0.06f, fh * 0.06f);
    }, Rgba{0, 0, 0, 0.25f});
    const std::string named = creature_emoji_for(english_name);
    // The name decides first; only if it gives no emoji does the number choose from the list,
    // wrapped so that negative numbers also land inside it.
    Canvas g = glyphs_.emoji(named.empty() ? beasts[((n % count) + count) % count] : named);
    if (g.width() > 0) {
        // One bit of the hash mirrors the picture, so two cards with the same emoji can still look
        // different.
        Canvas pic = (hsh >> 12) & 1 ? g.flipped_x() : g;
        c.draw_fit(pic, 6 * unit, 4 * unit, fw - 12 * unit, fh - 8 * unit);
    } else {
        // Without a glyph, a disc in the card's own hue keeps the picture from being an empty
        // ground.
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cy * 0.5f); }, hsv(hue, 0.7f, 0.7f));
    }
    return c;
}

// Spell art (drawn at half scale on the card): a glowing sigil on a dark ground.
Canvas Art_painter::spell(int n, const std::string& english_name) {
    static const char* const sigils[] = {"1F525", "2744", "26A1", "1F32A", "1F4A7", "2728", "1F31F",
                                         "1F52E", "1F4DC", "1F9EA", "2620", "1F300", "1F319", "2604",
                                         "1F5E1", "1F3F9", "1F6E1", "1FA84", "1F496", "1F480"};
    constexpr int count = static_cast<int>(sizeof sigils / sizeof sigils[0]);
    // The centre 120, 111 in the fills below is half of these sizes, so they have to change
    // together.
    const int w = 240, h = 222;
    const unsigned hsh = art_hash(static_cast<unsigned>(n) * 40503U + 3U);
    Canvas c(w, h);
    // The lowest bit of the hash picks one of two dark tints for the middle; the edge colour is
    // the same for all spells.
    const Rgba a = parse_color((hsh & 1) ? "2b1d4a" : "1d2f4a"), b = parse_color("0c0f1a");
    c.fill_sdf([](float, float) { return -10.0f; }, [&](float x, float y) {
        // Even the corners are only about 163 pixels from the centre, so the gradient ends just
        // short of its darkest colour.
        return mix(a, b, std::clamp(std::hypot(x - 120, y - 111) / 170.0f, 0.0f, 1.0f));
    });
    // Two concentric gold rings, the inner one thinner and fainter; the symbol is drawn over them.
    c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, 120, 111, 92)) - 2.0f; },
               Rgba{1.0f, 0.85f, 0.4f, 0.7f});
    c.fill_sdf([&](float x, float y) { return std::fabs(sd_circle(x, y, 120, 111, 80)) - 1.0f; },
               Rgba{1.0f, 0.85f, 0.4f, 0.5f});
    // The same choice as for creatures: the emoji for the name if there is one, otherwise one from
    // the list by number.
    const std::string named = spell_emoji_for(english_name);
    Canvas g = glyphs_.emoji(named.empty() ? sigils[((n % count) + count) % count] : named);
    // A box of 140 starting at 50, 41 is centred on the rings. Without a glyph the rings stand
    // alone.
    if (g.width() > 0) c.draw_fit(g, 50, 41, 140, 140);
    return c;
}

}  // namespace kolvex::art
