/*
 * Inverts 2D affine matrices and computes the axis-aligned box around a transformed rectangle.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace kolvex::platform {

Matrix Matrix::inverted() const {
    const double det = a * d - b * c;
    // A matrix that cannot be inverted, such as one with zero scale, sends every point to (-1e9,
    // -1e9), far outside ordinary bounds.
    if (std::abs(det) < 1e-12 || !std::isfinite(det)) return {0, 0, 0, 0, -1e9, -1e9};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed, because rotation or skew can make any of them the extreme.
Rect Matrix::transform_rect(const Rect& r) const {
    const Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace kolvex::platform
