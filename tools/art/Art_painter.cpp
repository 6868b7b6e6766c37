/*
 * Paints the picture that a manifest entry asks for. paint chooses a routine by the entry's kind,
 * reads the text arguments through small helpers that supply fallbacks, and returns the canvas
 * under the entry's name. Most pictures are built in layers from signed distance functions, where
 * a negative distance means inside and later fills cover earlier ones, so the order of the fills
 * matters. Emoji and text come from the shared glyphs_ member. Scattered details take their places
 * from a fixed hash instead of a random generator, so they stay put from run to run.
 */
#include "tools/art/Art_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kolvex::art {

namespace {

constexpr float pi = 3.14159265f;

float to_f(int v) { return static_cast<float>(v); }

// Ranges are left to the caller, which clamps where a value must stay within bounds.
int arg_int(const std::vector<std::string>& a, size_t i, int fallback) {
    if (i >= a.size()) return fallback;
    try {
        // stoi accepts leading digits, so "12px" reads as 12. It throws when there is no number or
        // when the number does not fit an int, and both cases end in the fallback.
        return std::stoi(a[i]);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The fallback stands in for a missing argument only; one that is present but empty is returned
// empty.
std::string arg(const std::vector<std::string>& a, size_t i, const std::string& fallback = "") {
    return i < a.size() ? a[i] : fallback;
}

// Card colours and Jewel colours by name, so manifest lines can say "red" or "topaz".
Rgba named_color(const std::string& s) {
    // Built once, on the first call. A string that is not a key goes to parse_color unchanged, so
    // "topaz" becomes f2b632 while "4a90d9" is used as written. Keys match exactly, including
    // case.
    static const std::map<std::string, std::string> names = {
        {"yellow", "f0b030"}, {"blue", "5050c0"},     {"red", "f06050"},      {"green", "30b030"},
        {"purple", "b020b0"}, {"grey", "a0a0a0"},     {"topaz", "f2b632"},    {"sapphire", "2f6fe0"},
        {"ruby", "e0304a"},   {"emerald", "2fb86a"},  {"amethyst", "9a4fd6"}, {"rate", "8a2d2d"},
        {"free", "2d5a8a"},   {"friend", "2d7a4a"},   {"match", "5a2d8a"}};
    const auto it = names.find(s);
    return parse_color(it == names.end() ? s : it->second);
}

// Emoji for the named pictures (menu icons, stamps, modes).
std::string emoji_code(const std::string& what) {
    // A key that is not listed is returned as it came, which lets a caller pass a codepoint
    // directly. The keys "1" to "4" are picture names too, so "2" yields 1F916.
    static const std::map<std::string, std::string> codes = {
        {"battle", "2694"},     {"deck_make", "1F0CF"}, {"shop", "1F6D2"},    {"option", "2699"},
        {"sound", "1F50A"},     {"yougosyu", "1F4D6"},  {"present", "1F381"}, {"news", "1F4F0"},
        {"chara", "1F642"},     {"name", "270F"},       {"ranking", "1F3C6"}, {"replay", "1F3AC"},
        {"other", "1F4C4"},     {"rule", "1F4DC"},      {"league", "1F3C5"},  {"tokusyo", "1F9FE"},
        {"mail", "2709"},       {"support", "1F6DF"},   {"share", "1F4E3"},   {"data", "1F4BE"},
        {"store", "1F3EA"},     {"follow", "2795"},     {"rate", "1F3C6"},    {"free", "2694"},
        {"friend", "1F91D"},    {"laugh", "1F606"},     {"sad", "1F622"},     {"hatena", "2753"},
        {"bikkuri", "2757"},    {"kinsi", "1F507"},     {"kaizyo", "1F50A"},  {"1", "1F310"},
        {"2", "1F916"},         {"3", "1F9E9"},         {"4", "1F3A5"}};
    const auto it = codes.find(what);
    return it == codes.end() ? what : it->second;
}

}  // namespace

// Mixes the bits so that neighbouring inputs give unrelated values; unsigned overflow wraps by
// definition. Zero maps to zero, but the inputs that ground passes start at 5.
unsigned art_hash(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

Canvas Art_painter::panel(int w, int h, const Rgba& fill, const Rgba& edge, float radius,
                          float border) {
    Canvas c(w, h);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2;
    // Leaves a one-pixel margin. The fills use hh - 1, which makes room for the shadow: with h =
    // 40 the edge spans y = 2 to 38 and the shadow, one pixel lower, 3 to 39.
    const float hw = cx - 1, hh = cy - 1;
    // Soft drop shadow, then the edge, then the face with a light-to-dark vertical gradient.
    c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy + 1, hw, hh - 1, radius); },
               Rgba{0, 0, 0, 0.35f * fill.a});
    // The edge colour fills the whole shape; the face drawn over it leaves a rim as wide as the
    // border.
    c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, hw, hh - 1, radius); },
               edge);
    const Rgba top = shade(fill, 1.25f), bottom = shade(fill, 0.85f);
    c.fill_sdf(
        [&](float x, float y) {
            // Reducing the radius by the border keeps inner and outer corners concentric: radius
            // 12 and border 3 give 9. The max stops it going negative when the border is wider
            // than the radius.
            return sd_round_rect(x, y, cx, cy, hw - border, hh - 1 - border,
                                 std::max(0.0f, radius - border));
        },
        [&](float, float y) { return mix(top, bottom, y / to_f(h)); });
    // A thin highlight along the top edge gives the panels their raised look.
    c.fill_sdf(
        [&](float x, float y) {
            // The max of two distances is their overlap: the face shrunk by a pixel, and all that
            // lies above a horizontal line. With border 3 and h = 40 that line is y = 3 + 1 + 5 =
            // 9; from h = 48 on, the strip stops growing.
            return std::max(sd_round_rect(x, y, cx, cy, hw - border - 1, hh - 2 - border,
                                          std::max(0.0f, radius - border)),
                            y - (border + 1 + std::min(6.0f, to_f(h) / 8)));
        },
        Rgba{1, 1, 1, 0.25f * fill.a});
    return c;
}

// One 50 x 50 tile of a nine-part window: the corner, edge or middle piece of a 150 x 150 panel.
// Middle pieces are flat so that they repeat without seams.
Canvas Art_painter::window_tile(const Manifest_entry& e) {
    // The name must end in a column digit, one character of any kind and a row digit, each digit
    // from 0 to 2. A name ending in "0_2" takes the bottom left tile, cut at x = 0, y = 100.
    const int col = e.name[e.name.size() - 3] - '0', row = e.name.back() - '0';
    // These go straight to parse_color, so the colour names known to named_color are not looked up
    // here.
    const Rgba fill = parse_color(arg(e.args, 0)), edge = parse_color(arg(e.args, 1));
    Canvas big(150, 150);
    // Half size and radius shrink together (74/22, 69/17, 66/14), which keeps the three outlines
    // concentric. The corner curve ends 23 pixels in, well inside a 50-pixel tile, so the edge
    // tiles hold straight bands.
    big.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, 75, 75, 74, 74, 22); }, edge);
    big.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, 75, 75, 69, 69, 17); },
                 shade(edge, 1.35f));
    big.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, 75, 75, 66, 66, 14); }, fill);
    return big.crop(col * 50, row * 50, 50, 50);
}

Canvas Art_painter::emoji_picture(const std::string& what, int w, int h,
                                  const std::string& backdrop) {
    Canvas c(w, h);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy) - 1;
    if (backdrop == "circle") {
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r); },
                   parse_color("6b4a2b"));
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r - 3); },
                   [&](float, float y) {
                       return mix(parse_color("fff6df"), parse_color("e8d7b0"), y / to_f(h));
                   });
    }
    Canvas g = glyphs_.emoji(emoji_code(what));
    // The wider inset keeps a square glyph inside the disc. At 100 x 100 its box runs from 18 to
    // 82, so its corners lie about 45.3 from the centre, within the inner disc's radius of 46.
    const float inset = backdrop == "circle" ? 0.18f : 0.04f;
    if (g.width() > 0) {
        c.draw_fit(g, to_f(w) * inset, to_f(h) * inset, to_f(w) * (1 - 2 * inset),
                   to_f(h) * (1 - 2 * inset));
    } else {
        // Without a glyph, a plain blue disc keeps the picture from being blank.
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r * 0.6f); },
                   parse_color("4a90d9"));
    }
    return c;
}

Canvas Art_painter::gem(const std::string& jewel, int w, int h, bool awake) {
    Canvas c(w, h);
    const Rgba base = named_color(jewel);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy) * (awake ? 0.78f : 0.72f);
    if (awake) {
        // One strength per pixel, row by row. The cast comes before the multiplication so that the
        // product is computed in size_t and not in int.
        std::vector<float> glow(static_cast<size_t>(w) * h, 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(to_f(x) - cx, to_f(y) - cy) / (std::min(cx, cy));
                // The glow falls from 0.9 at the centre to zero at the nearest canvas side; the
                // clamp keeps the corners, where d exceeds 1, from going negative.
                glow[static_cast<size_t>(y) * w + x] = std::clamp(1.0f - d, 0.0f, 1.0f) * 0.9f;
            }
        // Drawn before the stone, which then covers the bright middle and leaves a halo.
        c.draw(Canvas::from_mask(glow, w, h, shade(base, 1.6f)), 0, 0);
    }
    // An octagonal cut stone: outline, then eight facets lit from the upper left.
    std::vector<std::pair<float, float>> outer;
    for (int k = 0; k < 8; ++k) {
        // Starting at 22.5 degrees puts flat sides, not points, at the top, bottom, left and
        // right.
        const float a = pi / 8 + to_f(k) * pi / 4;
        outer.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // Subtracting 2 from the distance grows the octagon by two pixels all round; the facets cover
    // the inside and leave this as a dark outline.
    c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, outer) - 2.0f; }, shade(base, 0.45f));
    for (int k = 0; k < 8; ++k) {
        const auto& a = outer[static_cast<size_t>(k)];
        // The modulo joins the last corner back to the first, which closes the ring of facets.
        const auto& b = outer[static_cast<size_t>((k + 1) % 8)];
        const float mid = pi / 8 + (to_f(k) + 0.5f) * pi / 4;
        // y grows downwards, so 1.25 pi points to the upper left. The facet at k = 4 has its
        // middle at 225 degrees and gets 0.75 + 0.5 = 1.25; the opposite one, k = 0 at 45 degrees,
        // gets 0.25.
        const float light = 0.75f + 0.5f * std::cos(mid - 1.25f * pi);
        std::vector<std::pair<float, float>> tri = {{cx, cy}, a, b};
        c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, tri); }, shade(base, light));
    }
    std::vector<std::pair<float, float>> table;
    for (int k = 0; k < 8; ++k) {
        const float a = pi / 8 + to_f(k) * pi / 4;
        // Same angles at half the radius, so the flat top's sides run parallel to the outline.
        table.emplace_back(cx + r * 0.5f * std::cos(a), cy + r * 0.5f * std::sin(a));
    }
    c.fill_sdf([&](float x, float y) { return sd_polygon(x, y, table); },
               [&](float x, float y) {
                   // Runs along the diagonal from upper left to lower right, with 0.5 at the
                   // centre. Within this smaller octagon it stays between about 0.17 and 0.83.
                   return mix(shade(base, 1.45f), shade(base, 0.95f), ((x - cx) + (y - cy)) / (2 * r) + 0.5f);
               });
    c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx - r * 0.3f, cy - r * 0.35f, r * 0.1f); },
               Rgba{1, 1, 1, 0.85f});
    return c;
}

Canvas Art_painter::ground(const std::string& style, int w, int h) {
    Canvas c(w, h);
    // These two colours remain when the style matches none of the names below.
    Rgba a = parse_color("2a3550"), b = parse_color("1c2438");
    if (style == "title") a = parse_color("3b5d99"), b = parse_color("141c33");
    if (style == "loading") a = parse_color("34476e"), b = parse_color("26344f");
    if (style == "curtain") a = parse_color("1b2233"), b = parse_color("0f141f");
    if (style == "option") a = parse_color("3d3327"), b = parse_color("2b241b");
    if (style == "shop") a = parse_color("3a2a44"), b = parse_color("281d30");
    if (style == "battle") a = parse_color("2c4a3a"), b = parse_color("1e3328");
    if (style == "lava") a = parse_color("ff5a1f"), b = parse_color("b3200a");
    if (style == "poison") a = parse_color("8f3fd6"), b = parse_color("4b1a80");
    // A constant negative distance counts every pixel as inside, so the gradient covers the whole
    // canvas.
    c.fill_sdf([](float, float) { return -10.0f; },
               [&](float, float y) { return mix(a, b, y / to_f(h)); });
    if (style == "lava" || style == "poison") {
        for (int k = 0; k < 7; ++k) {
            // The two styles use separate seed ranges, 11 to 17 and 37 to 43, and so get different
            // layouts. Position and radius are taken from the hash at different shifts, with a
            // radius of 6 to 15. w and h must not be zero, since both are divisors here.
            const unsigned hsh = art_hash(static_cast<unsigned>(k + (style == "lava" ? 11 : 37)));
            const float bx = to_f(static_cast<int>(hsh % static_cast<unsigned>(w)));
            const float by = to_f(static_cast<int>((hsh >> 8) % static_cast<unsigned>(h)));
            const float br = 6.0f + to_f(static_cast<int>((hsh >> 16) % 10u));
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, bx, by, br); },
                       Rgba{1, 1, 0.6f, 0.35f});
        }
        return c;
    }
    // Faint diamond lattice; tiles repeat seamlessly because the pattern follows the tile size.
    const Rgba line{1, 1, 1, style == "title" ? 0.08f : 0.05f};
    c.fill_sdf(
        [&](float x, float y) {
            const float u = std::fmod(x / to_f(w) + y / to_f(h), 0.5f) * to_f(w);
            // Adding 2 keeps the argument of fmod positive, as x/w - y/h can fall to nearly -1.
            // Being a multiple of 0.5, it does not move the lines.
            const float v = std::fmod(x / to_f(w) - y / to_f(h) + 2.0f, 0.5f) * to_f(w);
            // The min joins both line directions. For w = 100, u runs from 0 to 50 and a line lies
            // at u = 25; 0.6 is half its thickness.
            return std::min(std::fabs(u - to_f(w) / 4), std::fabs(v - to_f(w) / 4)) - 0.6f;
        },
        line);
    if (style == "title") {
        for (int k = 0; k < 60; ++k) {
            const unsigned hsh = art_hash(static_cast<unsigned>(k) + 5u);
            const float sx = to_f(static_cast<int>(hsh % static_cast<unsigned>(w)));
            const float sy = to_f(static_cast<int>((hsh >> 10) % static_cast<unsigned>(h)));
            // Gives one of three star radii: 0.8, 1.4 or 2.0.
            const float sr = 0.8f + to_f(static_cast<int>((hsh >> 20) % 3u)) * 0.6f;
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, sx, sy, sr); },
                       Rgba{1, 1, 0.9f, 0.7f});
        }
    }
    return c;
}

Canvas Art_painter::status(int n, int w, int h) {
    // Status badges: a coloured disc with a small emblem, readable at 32 px.
    static const char* const colors[] = {"7f8c8d", "f1c40f", "95a5a6", "8e44ad", "27ae60",
                                         "34495e", "f39c12", "7f8c8d", "bdc3c7", "e84393"};
    // Runs parallel to colors: entry i of both describes the same badge, so they must keep the
    // same length and order.
    static const char* const marks[] = {"1F4A4", "26A1", "1F6E1", "2620", "1F922",
                                        "1F47B", "2728", "1F512", "2753", "1F300"};
    // Badges count from 1. Clamping first keeps the index within 0 to 9: n = 0 shows the first
    // badge and n = 12 the last.
    const int i = std::clamp(n, 1, 10) - 1;
    Canvas c(w, h);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2;
    c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 1); }, parse_color("ffffff"));
    c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 3); }, parse_color(colors[i]));
    Canvas g = glyphs_.emoji(marks[i]);
    // The emblem keeps five pixels free on each side, 22 x 22 on a 32-pixel badge. Without a glyph
    // the coloured disc stands alone.
    if (g.width() > 0) c.draw_fit(g, 5, 5, to_f(w) - 10, to_f(h) - 10);
    (void)cy;
    return c;
}

std::vector<Named_picture> Art_painter::paint(const Manifest_entry& e) {
    const int w = e.width, h = e.height;
    const auto& a = e.args;
    // Handled first because a clip returns its own list of pictures; every other kind ends below
    // with exactly one.
    if (e.kind == "clip") return clip(e);
    Canvas c;
    if (e.kind == "panel") {
        c = panel(w, h, named_color(arg(a, 0, "4a90d9")), named_color(arg(a, 1, "1d4f8a")),
                  to_f(arg_int(a, 2, 12)), to_f(arg_int(a, 3, 3)));
    } else if (e.kind == "rect") {
        c = Canvas(w, h);
        c.fill_sdf([](float, float) { return -10.0f; }, named_color(arg(a, 0, "ffffff")));
    } else if (e.kind == "round") {
        c = Canvas(w, h);
        const float r = to_f(arg_int(a, 1, 10));
        c.fill_sdf([&](float x, float y) {
            return sd_round_rect(x, y, to_f(w) / 2, to_f(h) / 2, to_f(w) / 2, to_f(h) / 2, r);
        }, named_color(arg(a, 0, "ffffff")));
    } else if (e.kind == "circle") {
        c = Canvas(w, h);
        const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy) - 1;
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r); },
                   named_color(arg(a, 1, "ffffff")));
        // The ring is a twelfth of the radius but at least two pixels: 5 for r = 60, 2 for r = 24.
        // Argument 0 colours the disc and argument 1 the ring.
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r - std::max(2.0f, r / 12)); },
                   named_color(arg(a, 0, "4a90d9")));
    } else if (e.kind == "win9") {
        c = window_tile(e);
    } else if (e.kind == "emoji") {
        c = emoji_picture(arg(a, 0), w, h, arg(a, 1));
    } else if (e.kind == "symbol") {
        c = Canvas(w, h);
        const float cx = to_f(w) / 2, cy = to_f(h) / 2;
        if (arg(a, 2) == "box") {
            c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, cx - 2, cy - 2, 6); },
                       parse_color("6b4a2b"));
            c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, cx, cy, cx - 5, cy - 5, 4); },
                       parse_color("fffaf0"));
        } else if (arg(a, 2) == "dark") {
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, cx - 1); },
                       Rgba{0, 0, 0, 0.75f});
        }
        // A single dot asks for the backdrop alone, without a symbol.
        if (arg(a, 0) != ".") {
            Canvas g = glyphs_.text(arg(a, 0), named_color(arg(a, 1, "ffffff")), h);
            c.draw_fit(g, to_f(w) * 0.15f, to_f(h) * 0.15f, to_f(w) * 0.7f, to_f(h) * 0.7f);
        }
    } else if (e.kind == "gem") {
        c = gem(arg(a, 0), w, h, arg(a, 1) == "awake");
    } else if (e.kind == "gem_small") {
        c = gem(arg(a, 0), w, h, false);
    } else if (e.kind == "ground") {
        c = ground(arg(a, 0), w, h);
    } else if (e.kind == "bar") {
        const int level = std::clamp(arg_int(a, 1, 1), 1, 7);
        c = Canvas(w, h);
        // The bar stands on the bottom edge and grows upwards in sevenths: at h = 70, level 3 is
        // 30 high, centred on y = 55, and spans 40 to 70.
        const float bh = to_f(h) * to_f(level) / 7.0f;
        const Rgba col = named_color(arg(a, 0));
        c.fill_sdf([&](float x, float y) {
            return sd_round_rect(x, y, to_f(w) / 2, to_f(h) - bh / 2, to_f(w) / 2 - 1, bh / 2, 3);
        }, [&](float x, float) { return mix(shade(col, 1.3f), shade(col, 0.8f), x / to_f(w)); });
    } else if (e.kind == "frame") {
        c = frame(e);
    } else if (e.kind == "face") {
        c = face(arg_int(a, 0, 0), arg(a, 1, "0"), w, h);
    } else if (e.kind == "status") {
        c = status(arg_int(a, 0, 1), w, h);
    } else {
        // An unknown kind is reported but does not stop the run; the entry still gets a picture
        // under its name.
        std::fprintf(stderr, "art: line %d: unknown kind %s, drawing a plain panel\n", e.line,
                     e.kind.c_str());
        c = panel(w, h, parse_color("808080"), parse_color("404040"), 8, 2);
    }
    return {{e.name, std::move(c)}};
}

}  // namespace kolvex::art
