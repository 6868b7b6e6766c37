#pragma once
// A 2D affine transform [a c tx; b d ty; 0 0 1]: maps a local point (x, y) to
// (a x + c y + tx, b x + d y + ty). Display objects build theirs from position, pivot, scale,
// skew and rotation; the renderer and hit testing chain them.
#include "platform/display/Geometry.h"

namespace kolvex::platform {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }

    // this after `first`: (m1 * m2).apply(p) == m1.apply(m2.apply(p)).
    Matrix operator*(const Matrix& first) const {
        return {a * first.a + c * first.b,   b * first.a + d * first.b,
                a * first.c + c * first.d,   b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    // The inverse; a singular matrix (a scale of 0) inverts to one that maps everything to
    // (0, 0) far outside any object, so hit tests through it simply miss.
    Matrix inverted() const;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Bounds of a local rectangle after this transform.
    Rect transform_rect(const Rect& r) const;
};

}  // namespace kolvex::platform
