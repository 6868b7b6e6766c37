// Effect-clip frames and avatar faces.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/art/Art_painter.h"

namespace kolvex::art {

namespace {

// Paints effect clips as numbered frames and avatar faces as single pictures, both built from
// distance shapes and soft glows laid over each other. A clip gives each frame a fresh canvas and
// derives every size, position and opacity from the frame's progress t and a shared fade, so no
// frame depends on the one before it. Scattered pieces take their direction or offset from a hash
// of their index, which keeps each piece on one path through the whole clip. A face is painted
// from back to front, so the order of its fills decides what covers what.
constexpr float pi = 3.14159265f;
float to_f(int v) { return static_cast<float>(v); }

// Pads the number to four digits so that names sort in frame order: base "fx" and k 7 give
// "fx0007". The clip's limit of 120 frames keeps the number well inside the buffer.
std::string frame_name(const std::string& base, int k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", k);
    return base + buf;
}

// Soft radial glow of colour c, radius r, strength a, centred at (x, y).
void glow(Canvas& c, float x0, float y0, float r, const Rgba& col, float a) {
    // A radius of 0 does occur, for example in the first frame of a growing glow, and it would be
    // a divisor below.
    if (r <= 0 || a <= 0) return;
    // Only the square around the glow is visited, cut to the canvas, so a glow may hang over the
    // edge.
    for (int y = std::max(0, static_cast<int>(y0 - r)); y < std::min(c.height(), static_cast<int>(y0 + r) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(x0 - r)); x < std::min(c.width(), static_cast<int>(x0 + r) + 1); ++x) {
            // Measures from the pixel's centre and as a share of the radius, so 1 is the rim.
            const float d = std::hypot(to_f(x) + 0.5f - x0, to_f(y) + 0.5f - y0) / r;
            // The squared falloff makes the light gather in the middle: halfway out, only a
            // quarter of the strength is left.
            if (d < 1) c.blend(x, y, col, a * (1 - d) * (1 - d));
        }
}

}  // namespace

std::vector<Named_picture> Art_painter::clip(const Manifest_entry& e) {
    // The first argument is the frame count, 10 if absent. The clamp gives at least one frame, so
    // a count of 0 still yields a picture.
    const int frames = std::clamp(e.args.empty() ? 10 : std::stoi(e.args[0]), 1, 120);
    const std::string style = e.args.size() > 1 ? e.args[1] : "";
    const int w = e.width, h = e.height;
    const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy);
    std::vector<Named_picture> out;
    for (int k = 0; k < frames; ++k) {
        // Progress runs from 0 in the first frame to 1 in the last, both included: with 10 frames,
        // frame 3 has t = 0.33. A single frame shows the end state, which also avoids dividing by
        // zero.
        const float t = frames == 1 ? 1.0f : to_f(k) / to_f(frames - 1);
        // The cube holds the picture bright for long and drops late: 0.89 at t = 0.5, then 0.15 at
        // the end.
        const float fade = 1.0f - 0.85f * std::pow(t, 3.0f);  // the last frame still shows a trace
        Canvas c(w, h);
        if (style == "slash") {
            // A bright diagonal cut that opens and fades, with a few sparks.
            const float len = r * std::min(1.0f, t * 3.0f);
            // The cut reaches full length after a third of the clip, then only thins and fades.
            c.fill_sdf([&](float x, float y) {
                return sd_segment(x, y, cx - len * 0.8f, cy + len * 0.8f, cx + len * 0.8f, cy - len * 0.8f,
                                  3.5f * fade + 0.5f);
            }, Rgba{1, 0.95f, 0.7f, fade});
            glow(c, cx, cy, r * (0.5f + t * 0.5f), Rgba{1, 0.6f, 0.2f, 1}, 0.8f * fade);
            for (int s = 0; s < 6; ++s) {
                // Six sparks at steps of 60 degrees, turned by 0.4 radians, drift from 0.2 to 0.9
                // of the radius.
                const float a = to_f(s) * pi / 3 + 0.4f, d = r * (0.2f + 0.7f * t);
                glow(c, cx + d * std::cos(a), cy + d * std::sin(a), 5, Rgba{1, 0.9f, 0.5f, 1}, fade);
            }
        } else if (style == "wlight" || style == "circle") {
            const bool magic = style == "circle";
            const Rgba col = magic ? Rgba{0.5f, 0.85f, 1, 1} : Rgba{1, 1, 0.85f, 1};
            // Growth is complete at t = 0.4; the rest of the clip is rotation and fading.
            const float grow = std::min(1.0f, t * 2.5f);
            glow(c, cx, cy, r * (0.6f + 0.5f * grow), col, 0.7f * fade);
            const float rot = t * pi;
            c.fill_sdf([&](float x, float y) {
                // The absolute value turns the disc into a line along its edge, 1.5 pixels to
                // either side. The other rings here use the same trick.
                return std::fabs(sd_circle(x, y, cx, cy, r * 0.8f * grow)) - 1.5f;
            }, Rgba{col.r, col.g, col.b, fade});
            if (magic) {
                std::vector<std::pair<float, float>> star;
                for (int s = 0; s < 5; ++s) {
                    // Each step advances two fifths of a turn (0, 144, 288, 72, 216 degrees), so
                    // joining neighbours in the list draws a five-pointed star instead of a
                    // pentagon. The rotation adds half a turn over the clip.
                    const float a = rot + to_f(s * 2) * 2 * pi / 5;
                    star.emplace_back(cx + r * 0.75f * grow * std::cos(a), cy + r * 0.75f * grow * std::sin(a));
                }
                for (int s = 0; s < 5; ++s)
                    c.fill_sdf([&](float x, float y) {
                        const auto& p = star[static_cast<size_t>(s)];
                        // The modulo joins the last point back to the first and closes the star.
                        const auto& q = star[static_cast<size_t>((s + 1) % 5)];
                        return sd_segment(x, y, p.first, p.second, q.first, q.second, 1.2f);
                    }, Rgba{col.r, col.g, col.b, fade});
            }
        } else if (style == "ring" || style == "pillar") {
            const Rgba col = style == "ring" ? Rgba{1, 0.8f, 0.3f, 1} : Rgba{0.7f, 0.9f, 1, 1};
            if (style == "ring") {
                c.fill_sdf([&](float x, float y) {
                    return std::fabs(sd_circle(x, y, cx, cy, r * 0.95f * t)) - 4.0f * fade;
                }, Rgba{col.r, col.g, col.b, fade});
                // The glow shrinks to half its size while the ring expands past it.
                glow(c, cx, cy, r * (1 - t * 0.5f), col, 0.6f * fade);
            } else {
                // The beam opens during the first 30% of the clip, then narrows with the fade. At
                // t = 0 its width is 0, and the test on dx below then lets no pixel reach the
                // division.
                const float wdt = r * 0.45f * (t < 0.3f ? t / 0.3f : 1.0f) * fade;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const float dx = std::fabs(to_f(x) - cx);
                        // The light weakens towards the beam's sides and grows from 0.4 at the top
                        // to almost 1 at the foot, before the common factor 0.9.
                        if (dx < wdt) c.blend(x, y, col, (1 - dx / wdt) * 0.9f * (to_f(y) / to_f(h) * 0.6f + 0.4f));
                    }
                c.fill_sdf([&](float x, float y) {
                    // A flat, widening outline at 80% of the height, where the beam meets the
                    // ground.
                    return std::fabs(sd_round_rect(x, y, cx, cy * 1.6f, r * (0.3f + 0.6f * t), r * 0.12f * (0.3f + 0.6f * t), 4)) - 1.5f;
                }, Rgba{1, 1, 1, fade});
            }
        } else if (style == "shatter" || style == "explosion") {
            const bool fire = style == "explosion";
            glow(c, cx, cy, r * (0.3f + 0.7f * std::min(1.0f, t * 2)), fire ? Rgba{1, 0.55f, 0.1f, 1} : Rgba{0.8f, 0.9f, 1, 1},
                 0.95f * fade);
            if (fire) glow(c, cx, cy, r * 0.4f * fade, Rgba{1, 1, 0.7f, 1}, fade);
            for (int s = 0; s < 10; ++s) {
                // The seed holds the piece and the style but not the frame, so a piece keeps its
                // direction throughout; the two styles scatter differently.
                const unsigned hsh = art_hash(static_cast<unsigned>(s) + (fire ? 99u : 7u));
                // 628 hundredths of a radian make one full turn.
                const float a = to_f(static_cast<int>(hsh % 628u)) / 100.0f;
                // Other bits of the hash give each piece its own reach, from 0.70 to 0.99, so the
                // pieces do not form an even circle.
                const float d = r * (0.15f + 0.8f * t) * (0.7f + to_f(static_cast<int>((hsh >> 10) % 30u)) / 100.0f);
                const float px = cx + d * std::cos(a), py = cy + d * std::sin(a), sz = r * 0.07f * (1 - t * 0.5f);
                if (fire) {
                    glow(c, px, py, sz * 2.5f, Rgba{1, 0.4f, 0.05f, 1}, fade);
                } else {
                    c.fill_sdf([&](float x, float y) {
                        return sd_polygon(x, y, {{px, py - sz}, {px + sz, py + sz * 0.6f}, {px - sz * 0.8f, py + sz * 0.4f}});
                    }, Rgba{0.85f, 0.95f, 1, fade});
                }
            }
        } else if (style == "buff" || style == "debuff") {
            const bool up = style == "buff";
            const Rgba col = up ? Rgba{0.45f, 1, 0.45f, 1} : Rgba{0.75f, 0.35f, 1, 1};
            glow(c, cx, cy, r * 0.9f, col, 0.35f * fade);
            for (int s = 0; s < 5; ++s) {
                const float ox = cx + (to_f(s) - 2) * r * 0.35f;
                // Each arrow starts at its own point of the path and wraps round: t = 0.6 with an
                // offset of 0.7 gives 0.3.
                const float phase = std::fmod(t + to_f(static_cast<int>(art_hash(static_cast<unsigned>(s) + 3u) % 100u)) / 100.0f, 1.0f);
                // y grows downwards, so a buff travels from 0.9 of the height up to 0.1 and a
                // debuff the other way.
                const float oy = up ? to_f(h) * (0.9f - 0.8f * phase) : to_f(h) * (0.1f + 0.8f * phase);
                const float sz = r * 0.13f;
                const float dir = up ? -1.0f : 1.0f;
                // The sine in the opacity is 0 at both ends of the path, which hides the jump when
                // an arrow wraps.
                c.fill_sdf([&](float x, float y) {
                    return sd_polygon(x, y, {{ox, oy + dir * sz}, {ox + sz, oy}, {ox + sz * 0.4f, oy},
                                             {ox + sz * 0.4f, oy - dir * sz}, {ox - sz * 0.4f, oy - dir * sz},
                                             {ox - sz * 0.4f, oy}, {ox - sz, oy}});
                }, Rgba{col.r, col.g, col.b, fade * std::sin(phase * pi)});
            }
        } else if (style == "ghost") {
            const float rise = t * to_f(h) * 0.35f;
            Canvas g = glyphs_.emoji("1F47B");
            // A glyph without width is skipped; the glow below still gives the frame some content.
            if (g.width() > 0) c.draw_fit(g, cx - r * 0.5f, to_f(h) * 0.35f - rise, r, r, fade);
            glow(c, cx, to_f(h) * 0.6f - rise, r * 0.8f, Rgba{0.6f, 0.5f, 1, 1}, 0.5f * fade);
        } else if (style == "blood") {
            for (int s = 0; s < 8; ++s) {
                const unsigned hsh = art_hash(static_cast<unsigned>(s) + 321u);
                const float a = to_f(static_cast<int>(hsh % 628u)) / 100.0f;
                const float d = r * (0.1f + 0.75f * t);
                // The squared term pulls the drops down more and more, like gravity, by up to 0.3
                // of the radius.
                const float px = cx + d * std::cos(a), py = cy + d * std::sin(a) + t * t * r * 0.3f;
                // Counting down from 1.1 leaves each drop a small radius even in the last frame.
                c.fill_sdf([&](float x, float y) { return sd_circle(x, y, px, py, r * 0.1f * (1.1f - t)); },
                           Rgba{0.75f, 0.05f, 0.1f, fade});
            }
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r * 0.3f * fade); },
                       Rgba{0.8f, 0.05f, 0.1f, fade});
        } else {
            // Any other style, or none, gets a white glow that grows from nothing, so a clip of
            // several frames starts with an empty one.
            glow(c, cx, cy, r * t, Rgba{1, 1, 1, 1}, fade);
        }
        out.push_back({frame_name(e.name, k), std::move(c)});
    }
    return out;
}

// Avatar faces: a head with hair, eyes and mouth; the hair colour, skin and hair shape follow n.
// State "1" smiles wide, "2" winces; "circle" is the portrait in a round frame for menus.
Canvas Art_painter::face(int n, const std::string& state, int w, int h) {
    static const char* const hair[] = {"3b2a1e", "e0b040", "c0392b", "2c3e50", "8e44ad", "16a085",
                                       "d35400", "ecf0f1", "7f8c8d", "1abc9c", "e84393", "2980b9", "27ae60"};
    static const char* const skin[] = {"f6d7b8", "f1c6a1", "e0ac7e", "f8e0c8", "c68e5e"};
    static const char* const ground[] = {"34476e", "6e3434", "346e4a", "5a346e", "6e5a34"};
    // The hash settles skin and hair length, while the hair colour comes straight from n, so
    // neighbouring numbers always differ in hair.
    const unsigned hsh = art_hash(static_cast<unsigned>(n) + 17u);
    // The second modulo keeps negative numbers in range: -1 becomes 12, the last colour.
    const Rgba hc = parse_color(hair[((n % 13) + 13) % 13]);
    const Rgba sc = parse_color(skin[hsh % 5u]);
    Canvas c(w, h);
    const float cx = to_f(w) / 2, cy = to_f(h) / 2, r = std::min(cx, cy);
    const bool circle = state == "circle";
    if (circle) {
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r - 1); }, parse_color("e0b040"));
        // Six pixels smaller than the gold disc beneath it, which leaves the frame as a rim.
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, cx, cy, r - 7); },
                   [&](float, float y) { return mix(shade(parse_color(ground[n % 5]), 1.3f), parse_color(ground[n % 5]), y / to_f(h)); });
    }
    // The head shrinks in the round portrait to leave ground visible between hair and frame.
    const float s = circle ? 0.78f : 1.0f;
    const float hx = cx, hy = cy + r * 0.08f * s, hr = r * 0.62f * s;
    // Hair behind, head, fringe.
    const float long_hair = (hsh >> 4) & 1 ? 1.0f : 0.0f;
    // The minimum joins two shapes into one. For short hair the huge distance stands for a shape
    // that is nowhere near, so only the round part remains.
    c.fill_sdf([&](float x, float y) {
        return std::min(sd_circle(x, y, hx, hy - hr * 0.1f, hr * 1.08f),
                        long_hair > 0 ? sd_round_rect(x, y, hx, hy + hr * 0.4f, hr * 1.02f, hr * 0.7f, hr * 0.4f) : 1e9f);
    }, hc);
    c.fill_sdf([&](float x, float y) { return sd_circle(x, y, hx, hy + hr * 0.08f, hr * 0.88f); }, sc);
    c.fill_sdf([&](float x, float y) {
        // Taking the maximum with a negated distance cuts the lower disc out of the upper one,
        // leaving a fringe across the forehead.
        return std::max(sd_circle(x, y, hx, hy - hr * 0.25f, hr * 0.95f), -(sd_circle(x, y, hx, hy + hr * 0.35f, hr * 0.85f)));
    }, hc);
    const Rgba ink = parse_color("2b1d14");
    const float ey = hy + hr * 0.12f, ex = hr * 0.34f, er = hr * 0.11f;
    for (int side = -1; side <= 1; side += 2) {
        const float x0 = hx + to_f(side) * ex;
        if (state == "2") {
            // Squeezed eyes: a ">" and a "<".
            c.fill_sdf([&](float x, float y) {
                // Multiplying by side mirrors the two strokes, so the tips of the pair point away
                // from each other.
                return std::min(sd_segment(x, y, x0 - er * to_f(side), ey - er, x0 + er * to_f(side), ey, er * 0.3f),
                                sd_segment(x, y, x0 + er * to_f(side), ey, x0 - er * to_f(side), ey + er, er * 0.3f));
            }, ink);
        } else if (state == "1") {
            // Happy closed eyes: upward arcs.
            c.fill_sdf([&](float x, float y) {
                // The second term keeps only what lies above a line just under the eye, which
                // leaves the top of the ring.
                return std::max(std::fabs(sd_circle(x, y, x0, ey + er * 0.5f, er)) - er * 0.28f, y - (ey + er * 0.4f));
            }, ink);
        } else {
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, x0, ey, er); }, ink);
            // The highlight sits up and to the left in both eyes, not mirrored, as if lit from one
            // side.
            c.fill_sdf([&](float x, float y) { return sd_circle(x, y, x0 - er * 0.3f, ey - er * 0.35f, er * 0.35f); },
                       parse_color("ffffff"));
        }
    }
    const float my = hy + hr * 0.5f;
    if (state == "1") {
        c.fill_sdf([&](float x, float y) {
            // Keeps the part of the disc below its middle, giving an open, flat-topped smile.
            return std::max(sd_circle(x, y, hx, my - hr * 0.05f, hr * 0.25f), my - hr * 0.05f - y);
        }, parse_color("b03030"));
    } else if (state == "2") {
        c.fill_sdf([&](float x, float y) { return sd_round_rect(x, y, hx, my + hr * 0.05f, hr * 0.16f, hr * 0.07f, hr * 0.07f); },
                   parse_color("7a2020"));
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, hx + hr * 0.75f, hy - hr * 0.3f, hr * 0.1f); },
                   Rgba{0.6f, 0.85f, 1.0f, 0.9f});
    } else {
        c.fill_sdf([&](float x, float y) {
            // Only the lower part of a thin ring survives, a small closed smile.
            return std::max(std::fabs(sd_circle(x, y, hx, my - hr * 0.2f, hr * 0.22f)) - hr * 0.035f, my - hr * 0.1f - y);
        }, ink);
    }
    // The cheeks come last and are mostly transparent, so they tint the skin instead of covering
    // it.
    for (int side = -1; side <= 1; side += 2)
        c.fill_sdf([&](float x, float y) { return sd_circle(x, y, hx + to_f(side) * hr * 0.55f, my - hr * 0.12f, hr * 0.1f); },
                   Rgba{1, 0.45f, 0.45f, 0.35f});
    return c;
}

}  // namespace kolvex::art
