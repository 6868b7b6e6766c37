/*
 * Keeps pictures as premultiplied float RGBA and draws shapes and other pictures into them. A
 * shape goes through fill_sdf, which turns a signed distance into edge coverage and hands the
 * touched pixels to blend; whole pictures go through draw or draw_fit, which use the same
 * source-over rule. Colours passed in are straight and are multiplied by alpha as they are stored,
 * so code that writes pixels directly has to keep that scaling. Eight-bit data is straight, and
 * from_rgba8 and to_rgba8 convert at that border.
 */
#include "tools/art/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kolvex::art {

Rgba parse_color(const std::string& hex) {
    auto ok = hex.size() == 6 || hex.size() == 8;
    for (char ch : hex) ok = ok && std::isxdigit(static_cast<unsigned char>(ch));
    // Returning here also keeps std::stoul from throwing, since it then sees only six or eight hex
    // digits.
    if (!ok) return {1, 0, 1, 1};
    const unsigned long v = std::stoul(hex, nullptr, 16);
    Rgba c;
    // Alpha is the top byte of the long form: "80FF0000" gives a = 128/255, about 0.5, and r = 1.
    c.a = hex.size() == 8 ? static_cast<float>((v >> 24) & 0xff) / 255.0f : 1.0f;
    c.r = static_cast<float>((v >> 16) & 0xff) / 255.0f;
    c.g = static_cast<float>((v >> 8) & 0xff) / 255.0f;
    c.b = static_cast<float>(v & 0xff) / 255.0f;
    return c;
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba shade(const Rgba& c, float factor) {
    // Lightening mixes towards a white that carries c's own alpha, so opacity stays put. A factor
    // of 1.25 goes a quarter of the way (0.4 becomes 0.55), and 2 or more gives plain white.
    if (factor >= 1.0f) return mix(c, {1, 1, 1, c.a}, std::min(1.0f, factor - 1.0f));
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Negative sizes become 0, and the pixels start as transparent black. px_ is sized from w_ and h_,
// so those two must stay declared before it in the class.
Canvas::Canvas(int width, int height)
    : w_(std::max(0, width)), h_(std::max(0, height)),
      px_(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}

void Canvas::blend(int x, int y, const Rgba& c, float cover) {
    // Pixels outside are ignored, so shapes may hang over the border without clipping by the
    // caller.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = at(x, y);
    // The straight colour is premultiplied here. White at half coverage over an empty pixel stores
    // 0.5 in all four channels.
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill_sdf(const std::function<float(float, float)>& sdf,
                      const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Distances must be in pixels for this ramp: -0.5 or less is full cover, 0 at the
            // pixel centre is half, and 0.5 or more is none.
            const float cover = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
            if (cover > 0.0f) blend(x, y, paint(fx, fy), cover);
        }
}

void Canvas::fill_sdf(const std::function<float(float, float)>& sdf, const Rgba& c) {
    fill_sdf(sdf, [&c](float, float) { return c; });
}

void Canvas::draw(const Canvas& src, int ox, int oy, float alpha) {
    for (int y = 0; y < src.h_; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.at(x, y);
            const float a = s[3] * alpha;
            if (a <= 0.0f) continue;
            float* p = at(tx, ty);
            // The source colour already contains its own alpha, so it is scaled by `alpha` alone;
            // using a here would darken translucent pixels.
            for (int k = 0; k < 3; ++k) p[k] = s[k] * alpha + p[k] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

void Canvas::draw_fit(const Canvas& src, float bx, float by, float bw, float bh, float alpha) {
    if (src.w_ == 0 || src.h_ == 0) return;
    // The tighter side decides the scale. A 100x50 picture in a 40x40 box gets s = 0.4, is drawn
    // 40x20 and sits 10 pixels below the top of the box.
    const float s = std::min(bw / static_cast<float>(src.w_), bh / static_cast<float>(src.h_));
    const float dw = static_cast<float>(src.w_) * s, dh = static_cast<float>(src.h_) * s;
    const float dx = bx + (bw - dw) / 2, dy = by + (bh - dh) / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(dx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dy)));
    const int x1 = std::min(w_, static_cast<int>(std::ceil(dx + dw)));
    const int y1 = std::min(h_, static_cast<int>(std::ceil(dy + dh)));
    // Area-average when shrinking a lot (emoji strikes are large), bilinear otherwise.
    const int taps = std::max(1, static_cast<int>(std::ceil(1.0f / s)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    // Maps a sub-sample of the target pixel back into the source. The final 0.5 is
                    // taken off because source pixel centres lie at half coordinates, so a whole
                    // sx hits one pixel exactly.
                    const float sx = (static_cast<float>(x) + (i + 0.5f) / taps - dx) / s - 0.5f;
                    const float sy = (static_cast<float>(y) + (j + 0.5f) / taps - dy) / s - 0.5f;
                    const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                    const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
                    // The low bit of q picks the left or right neighbour and the high bit the
                    // upper or lower one; the four weights add up to 1.
                    for (int q = 0; q < 4; ++q) {
                        const int qx = ix + (q & 1), qy = iy + (q >> 1);
                        // Neighbours off the source count as transparent, because the sum is still
                        // divided by the full number of taps. This fades the picture's outer edge
                        // softly.
                        if (qx < 0 || qy < 0 || qx >= src.w_ || qy >= src.h_) continue;
                        const float wgt = ((q & 1) ? fx : 1 - fx) * ((q >> 1) ? fy : 1 - fy);
                        const float* sp = src.at(qx, qy);
                        for (int k = 0; k < 4; ++k) acc[k] += sp[k] * wgt;
                    }
                }
            const float n = static_cast<float>(taps * taps);
            const float a = acc[3] / n * alpha;
            if (a <= 0.0f) continue;
            float* p = at(x, y);
            for (int k = 0; k < 3; ++k) p[k] = acc[k] / n * alpha + p[k] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

std::vector<float> Canvas::alpha_mask() const {
    std::vector<float> m(static_cast<size_t>(w_) * h_);
    for (size_t i = 0; i < m.size(); ++i) m[i] = px_[i * 4 + 3];
    return m;
}

Canvas Canvas::from_mask(const std::vector<float>& mask, int w, int h, const Rgba& c) {
    Canvas out(w, h);
    // Stops at the shorter of mask and canvas, so a short mask leaves the remaining pixels
    // transparent.
    for (size_t i = 0; i < mask.size() && i < out.px_.size() / 4; ++i) {
        const float a = std::clamp(mask[i], 0.0f, 1.0f) * c.a;
        out.px_[i * 4 + 0] = c.r * a;
        out.px_[i * 4 + 1] = c.g * a;
        out.px_[i * 4 + 2] = c.b * a;
        out.px_[i * 4 + 3] = a;
    }
    return out;
}

Canvas Canvas::flipped_x() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            std::copy_n(at(x, y), 4, out.at(w_ - 1 - x, y));
    return out;
}

// Scaling premultiplied colour tints the straight colour equally, so no division by alpha is
// needed. Alpha stays as it is, and c.a is not used.
void Canvas::multiply(const Rgba& c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] *= c.r;
        px_[i + 1] *= c.g;
        px_[i + 2] *= c.b;
    }
}

std::vector<uint8_t> Canvas::to_rgba8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplication: colour 0.25 at alpha 0.5 is straight 0.5 and is stored
            // as 128. A fully transparent pixel becomes black instead of dividing by zero.
            const float v = a > 0 ? std::clamp(px_[i + k] / a, 0.0f, 1.0f) : 0.0f;
            out[i + k] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    return out;
}

Canvas Canvas::from_surface(SDL_Surface* surface) {
    if (!surface) return Canvas();
    // RGBA32 means the bytes lie in R, G, B, A order on any machine, which is what from_rgba8
    // reads. The result is a separate surface, so the original can be freed before the conversion
    // is checked and is released on failure too.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return Canvas();
    SDL_LockSurface(rgba);
    Canvas out = from_rgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Canvas Canvas::from_rgba8(const uint8_t* data, int w, int h, int pitch) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w *
            // 4.
            const uint8_t* s = data + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
            const float a = static_cast<float>(s[3]) / 255.0f;
            float* p = out.at(x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(s[k]) / 255.0f * a;
            p[3] = a;
        }
    return out;
}

// The result keeps the requested size; parts that fall outside the source stay transparent.
Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            std::copy_n(at(sx, sy), 4, out.at(i, j));
        }
    return out;
}

static void box_pass(std::vector<float>& m, int w, int h, int r, bool horizontal) {
    std::vector<float> line;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    line.resize(static_cast<size_t>(n));
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
        };
        // Works from a copy, because the sum must later drop original values that have already
        // been overwritten in m.
        for (int i = 0; i < n; ++i) line[i] = m[idx(i)];
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? line[i] : 0.0f;
        for (int i = 0; i < n; ++i) {
            m[idx(i)] = sum / static_cast<float>(2 * r + 1);
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[out];
            if (in < n) sum += line[in];
        }
    }
}

void blur_mask(std::vector<float>& mask, int w, int h, float width, int passes) {
    // The box is centred, so it spans 2r+1 pixels: width 4 gives r = 2 and a 5-pixel box. A
    // horizontal and a vertical pass make a square blur, and repeating them brings it close to a
    // Gaussian.
    const int r = static_cast<int>(std::lround(width / 2.0f));
    if (r <= 0 || w == 0 || h == 0) return;
    for (int pass = 0; pass < passes; ++pass) {
        box_pass(mask, w, h, r, true);
        box_pass(mask, w, h, r, false);
    }
}

float sd_round_rect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // Limiting the radius to the half sizes keeps the inner rectangle from turning negative; a
    // large r then gives a capsule or a circle.
    r = std::min({r, hw, hh});
    // Distances are measured from the inner rectangle left after taking off r. With hw = 10, r = 2
    // and a point 13 to the right of the centre, qx is 5 and the result is 5 - 2 = 3.
    const float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sd_circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float sd_segment(float x, float y, float ax, float ay, float bx, float by, float hw) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // The nearest point is held between the two ends, which gives the stroke round caps. A segment
    // of length zero becomes a dot of radius hw.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - hw;
}

float sd_polygon(float x, float y, const std::vector<std::pair<float, float>>& v) {
    // Fewer than three corners enclose nothing, so the point is reported as far outside and
    // fill_sdf paints nothing.
    if (v.size() < 3) return 1e9f;
    float d = 1e9f, s = 1.0f;
    // j trails i and starts at the last corner, so the outline closes itself. d holds the smallest
    // squared distance until the root at the end.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
        const float wx = x - v[i].first, wy = y - v[i].second;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // Flips the sign for each edge that a horizontal ray from the point crosses; an odd count
        // means inside, whichever way the corners run. The half-open test on y keeps a corner
        // shared by two edges from being counted twice.
        const bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace kolvex::art
