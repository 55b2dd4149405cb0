// Colours, points, bounds and 2D affine transforms of the display tree, in content units.
#pragma once

#include <algorithm>
#include <cmath>

namespace hb {

// A colour as red, green, blue and alpha fractions 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

// An axis-aligned box; empty when xMin > xMax.
struct Bounds {
    float xMin = 1, yMin = 1, xMax = 0, yMax = 0;

    bool empty() const { return xMin > xMax || yMin > yMax; }
    float width() const { return empty() ? 0 : xMax - xMin; }
    float height() const { return empty() ? 0 : yMax - yMin; }
    Vec2 centre() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    void add(Vec2 p) {
        if (empty()) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            return;
        }
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    void add(const Bounds& o) {
        if (o.empty()) return;
        add(Vec2{o.xMin, o.yMin});
        add(Vec2{o.xMax, o.yMax});
    }
};

// x' = a x + c y + tx, y' = b x + d y + ty. Rotation is in degrees, clockwise on screen (y down).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The transform that applies `inner` first and then this one.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }
    // The inverse; a degenerate transform (a scale of 0) has none and gives false.
    bool invert(Affine& out) const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        return true;
    }
};

}  // namespace hb
