/*
 * Collects textured and plain quads as four already transformed corners, then draws neighbours
 * that share a source and smoothing as one triangle list. The add calls funnel into push, which
 * bakes the object's matrix and texture region into the entry; render then applies the screen
 * matrix, outer opacity and hue. Bounds and hit testing read the same stored corners. Entry order
 * is drawing order and is not sorted, so sources A, A, B, A take three draws.
 */
#include "platform/display/MeshBatch.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"

namespace kolvex::platform {

void MeshBatch::push(const TexturePtr& texture, const Rect& box, const Matrix& m, Color tint, double alpha,
                     bool smoothing, const std::array<Color, 4>* corner_colors) {
    Entry e;
    e.texture = texture;
    e.smoothing = smoothing;
    const double xs[4] = {box.x, box.right(), box.x, box.right()};
    const double ys[4] = {box.y, box.y, box.bottom(), box.bottom()};
    // Texture coordinates are fractions of the whole source, not of the region: a region 16 wide
    // at x 32 in a source 64 wide gives u0 = 0.5 and u1 = 0.75.
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->source()) {
        const double sw = texture->source()->width(), sh = texture->source()->height();
        const Rect& r = texture->region();
        u0 = r.x / sw;
        v0 = r.y / sh;
        u1 = r.right() / sw;
        v1 = r.bottom() / sh;
    }
    const double us[4] = {u0, u1, u0, u1};
    const double vs[4] = {v0, v0, v1, v1};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = m.apply(xs[i], ys[i]);
        e.corners[i] = {p.x, p.y, us[i], vs[i], corner_colors ? (*corner_colors)[i] : tint, alpha};
    }
    entries_.push_back(std::move(e));
}

void MeshBatch::add_image(const Image& image) { add_image(image, image.transformation_matrix(), image.alpha); }

// The image's own alpha is not read here; the caller's value replaces it. An image without a
// texture adds no entry, so num_entries() may stay unchanged.
void MeshBatch::add_image(const Image& image, const Matrix& matrix, double alpha) {
    const TexturePtr& t = image.texture();
    if (!t) return;
    push(t, t->draw_rect(), matrix, image.color, alpha, image.smoothing, nullptr);
}

void MeshBatch::add_quad(const Quad& quad) { add_quad(quad, quad.transformation_matrix(), quad.alpha); }

void MeshBatch::add_quad(const Quad& quad, const Matrix& matrix, double alpha) {
    // The white tint has no effect, because push prefers the corner colours when they are given.
    push(nullptr, {0, 0, quad.quad_width(), quad.quad_height()}, matrix, colors::white, alpha, true,
         &quad.corner_colors());
}

void MeshBatch::add_texture(const TexturePtr& texture, double px, double py, double scale, Color tint, double alpha) {
    if (!texture) return;
    const Matrix m{scale, 0, 0, scale, px, py};
    push(texture, texture->draw_rect(), m, tint, alpha, true, nullptr);
}

void MeshBatch::clear() { entries_.clear(); }

Rect MeshBatch::local_bounds() const {
    if (entries_.empty()) return {};
    // Starts from a real corner instead of zero; otherwise a batch lying at x 100 to 150 would
    // report bounds reaching back to 0.
    double l = entries_[0].corners[0].x, t = entries_[0].corners[0].y, r = l, b = t;
    for (const Entry& e : entries_) {
        for (const Vertex& v : e.corners) {
            l = std::min(l, v.x);
            t = std::min(t, v.y);
            r = std::max(r, v.x);
            b = std::max(b, v.y);
        }
    }
    return {l, t, r - l, b - t};
}

// Tests the box around the entries, so a point in a gap between two pictures still hits the batch.
DisplayObject* MeshBatch::hit_test(Point local) {
    if (!visible || !touchable || entries_.empty()) return nullptr;
    return local_bounds().contains(local.x, local.y) ? this : nullptr;
}

void MeshBatch::render(Painter& painter, const Matrix& to_screen, double alpha) {
    // Consecutive entries of one source (and smoothing) go out as one list of triangles.
    std::vector<Painter::Vertex> verts;
    std::vector<int> idx;
    TextureSource* run_source = nullptr;
    bool run_smooth = true;
    bool run_open = false;
    auto flush = [&] {
        if (run_open && !verts.empty()) painter.draw_triangles(run_source, verts, idx, run_smooth);
        verts.clear();
        idx.clear();
        run_open = false;
    };
    std::vector<TexturePtr> keep;  // filtered copies, alive until the batch has gone out
    for (const Entry& e : entries_) {
        TextureSource* src = e.texture ? e.texture->source().get() : nullptr;
        // A null src means untextured further down, so a texture without a source would come out
        // as a plain rectangle if it were not skipped.
        if (e.texture && !src) continue;
        // Under a hue filter each picture is drawn from its own turned copy, which spans 0..1.
        bool whole = false;
        if (src && painter.hue() != 0) {
            if (TexturePtr turned = e.texture->hue_rotated(painter.hue())) {
                src = turned->source().get();
                keep.push_back(std::move(turned));
                whole = true;
            }
        }
        if (!run_open || src != run_source || e.smoothing != run_smooth) {
            // The old run must go out before run_source and run_smooth change, as flush reads them
            // by reference.
            flush();
            run_source = src;
            run_smooth = e.smoothing;
            run_open = true;
        }
        const int base = static_cast<int>(verts.size());
        for (std::size_t k = 0; k < e.corners.size(); ++k) {
            const Vertex& v = e.corners[k];
            const Point p = to_screen.apply(v.x, v.y);
            // The corner order makes k % 2 the right side and k / 2 the bottom: k = 2 gives (0,
            // 1), bottom-left.
            const double u = whole ? static_cast<double>(k % 2) : v.u;
            const double w = whole ? static_cast<double>(k / 2) : v.v;
            const Color c = src ? v.color : painter.filter_color(v.color);
            const double a = std::clamp(v.alpha * alpha, 0.0, 1.0);
            verts.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(u),
                             static_cast<float>(w), red_of(c), green_of(c), blue_of(c),
                             static_cast<std::uint8_t>(a * 255.0 + 0.5)});
        }
        // base shifts the indices past the corners already in the run: its second entry has base 4
        // and adds 4, 5, 6 and 5, 7, 6.
        for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(base + k);
    }
    flush();
}

}  // namespace kolvex::platform
