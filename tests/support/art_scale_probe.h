#pragma once
// A painter that draws nothing and measures how much the card-art pictures are enlarged: for every
// triangle whose texture coordinates lie inside one of the watched regions, the largest stretch of
// its texels on the screen (the larger singular value of the texel-to-screen map). 1 means one
// picture pixel per stage pixel; more means the picture is shown enlarged.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/display/AssetStore.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"

namespace kolvex::test {

class Art_scale_probe : public platform::Painter {
public:
    // Watches the region of `texture` (under `name`, for the report).
    void watch(const std::string& name, const platform::TexturePtr& texture) {
        if (!texture || !texture->source()) return;
        const auto* s = texture->source().get();
        const platform::Rect& r = texture->region();
        watched_.push_back({name, s, r.x / s->width(), r.y / s->height(), r.right() / s->width(),
                            r.bottom() / s->height()});
    }
    // Watches every picture of the store whose name starts with `prefix`.
    void watch_all(const platform::AssetStore& store, const std::string& prefix) {
        for (const auto& name : store.texture_names(prefix)) watch(name, store.texture(name));
    }

    // Draws `root` (stage coordinates) and gives the largest stretch seen since the last reset.
    double measure(platform::DisplayObject& root) {
        render_tree(root, platform::Matrix{}, false);
        return largest;
    }
    void reset() {
        largest = 0;
        worst.clear();
        drawn = 0;
    }

    void draw_triangles(platform::TextureSource* source, const std::vector<Vertex>& v, const std::vector<int>& idx,
                        bool, Blend) override {
        if (!source) return;
        for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
            const Vertex& a = v[static_cast<std::size_t>(idx[k])];
            const Vertex& b = v[static_cast<std::size_t>(idx[k + 1])];
            const Vertex& c = v[static_cast<std::size_t>(idx[k + 2])];
            const Watched* w = watched_region(source, a, b, c);
            if (!w) continue;
            ++drawn;
            const double s = stretch(*source, a, b, c);
            if (s > largest) {
                largest = s;
                worst = w->name;
            }
        }
    }

    double largest = 0;
    std::string worst;  // the picture of the largest stretch
    int drawn = 0;      // watched triangles drawn

protected:
    void clear_screen() override {}

private:
    struct Watched {
        std::string name;
        const platform::TextureSource* source;
        double u0, v0, u1, v1;
    };

    const Watched* watched_region(const platform::TextureSource* source, const Vertex& a, const Vertex& b,
                                  const Vertex& c) const {
        constexpr double slack = 1e-4;
        for (const Watched& w : watched_) {
            if (w.source != source) continue;
            bool inside = true;
            for (const Vertex* p : {&a, &b, &c})
                inside = inside && p->u >= w.u0 - slack && p->u <= w.u1 + slack && p->v >= w.v0 - slack &&
                         p->v <= w.v1 + slack;
            if (inside) return &w;
        }
        return nullptr;
    }

    // Screen pixels per texel along the most stretched direction of the triangle.
    static double stretch(const platform::TextureSource& s, const Vertex& a, const Vertex& b, const Vertex& c) {
        const double du1 = (b.u - a.u) * s.width(), dv1 = (b.v - a.v) * s.height();
        const double du2 = (c.u - a.u) * s.width(), dv2 = (c.v - a.v) * s.height();
        const double det = du1 * dv2 - du2 * dv1;
        if (std::fabs(det) < 1e-9) return 0;
        const double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
        // J maps texel offsets to screen offsets: J * [du dv]^T = [dx dy]^T.
        const double j11 = (dx1 * dv2 - dx2 * dv1) / det, j12 = (dx2 * du1 - dx1 * du2) / det;
        const double j21 = (dy1 * dv2 - dy2 * dv1) / det, j22 = (dy2 * du1 - dy1 * du2) / det;
        const double p = j11 * j11 + j21 * j21, q = j12 * j12 + j22 * j22, r = j11 * j12 + j21 * j22;
        return std::sqrt((p + q) / 2 + std::sqrt((p - q) * (p - q) / 4 + r * r));
    }

    std::vector<Watched> watched_;
};

}  // namespace kolvex::test
