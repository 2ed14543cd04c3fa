#pragma once

#include "graphics/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>

// A 2D affine transform: a point (x, y) maps to
//   (a * x + c * y + tx, b * x + d * y + ty).
// A default-constructed transform is the identity. Positive angles turn
// clockwise on screen (y grows downwards).
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(double tx, double ty);
    static AffineTransform makeScale(double sx, double sy);
    // Quarter turns are exact (no 6e-17 left where a 0 belongs), so rotated
    // rects keep whole-number edges.
    static AffineTransform makeRotation(double angle);

    bool isIdentity() const { return *this == AffineTransform{}; }
    bool isInvertible() const;

    // This transform followed by `other`.
    AffineTransform concat(const AffineTransform& other) const;
    // The inverse; a transform that has none (it flattens the plane) is
    // returned unchanged, so callers that care ask isInvertible() first.
    AffineTransform invert() const;

    Point applyToPoint(const Point& point) const;
    // The linear part only: sizes are distances, translation does not move them.
    Size applyToSize(const Size& size) const;
    // The bounding box of the transformed corners; the null rect stays null.
    Rect applyToRect(const Rect& rect) const;

    // "[a, b, c, d, tx, ty]".
    std::string description() const;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

template <> struct std::hash<AffineTransform> {
    std::size_t operator()(const AffineTransform& transform) const noexcept;
};
