#pragma once

#include "graphics/AffineTransform.h"

#include <cstddef>
#include <functional>
#include <string>

// A 4x4 transform of layers in space. Points are row vectors multiplied on the
// left, so the translation sits in m41...m43 and a transform made from an
// affine one keeps a, b, c, d, tx, ty in m11, m12, m21, m22, m41, m42.
// Perspective is set by the caller in m34 (-1 / eye distance is the usual
// choice). A default-constructed transform is the identity.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeScale(double sx, double sy, double sz);
    // Turns by `angle` about the axis (x, y, z), which need not be of unit
    // length; a zero or non-finite axis turns about nothing (the identity).
    // About (0, 0, 1) this matches AffineTransform::makeRotation.
    static Transform3D makeRotation(double angle, double x, double y, double z);
    static Transform3D makeAffine(const AffineTransform& transform);

    bool isIdentity() const { return *this == Transform3D{}; }
    // True when the transform keeps the plane z = 0 in place and has no
    // perspective, so that affine() loses nothing.
    bool isAffine() const;
    // The 2D part; meaningful only when isAffine().
    AffineTransform affine() const;

    // This transform followed by `other`.
    Transform3D concat(const Transform3D& other) const;

    // "[[m11, m12, m13, m14], [m21, ...], [m31, ...], [m41, ...]]".
    std::string description() const;
    friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

template <> struct std::hash<Transform3D> {
    std::size_t operator()(const Transform3D& transform) const noexcept;
};
