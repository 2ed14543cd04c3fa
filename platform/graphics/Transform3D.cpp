/*
 * Builds, combines, prints and hashes 4x4 transforms. The makers start from the identity and
 * overwrite only the fields they need, except the rotation, which fills a whole matrix. Code that
 * walks elements goes through a row-by-row array copy of the sixteen named fields, and results
 * return to the fields the same way.
 */
#include "graphics/Transform3D.h"

#include "graphics/GeometryHash.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;

Matrix MatrixOf(const Transform3D& t) {
    return {{{t.m11, t.m12, t.m13, t.m14},
             {t.m21, t.m22, t.m23, t.m24},
             {t.m31, t.m32, t.m33, t.m34},
             {t.m41, t.m42, t.m43, t.m44}}};
}

// Fills the struct by position, so this order must match the order in which the fields are
// declared.
Transform3D TransformOf(const Matrix& m) {
    return {m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
            m[2][0], m[2][1], m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]};
}

} // namespace

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D transform;
    transform.m41 = tx;
    transform.m42 = ty;
    transform.m43 = tz;
    return transform;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D transform;
    transform.m11 = sx;
    transform.m22 = sy;
    transform.m33 = sz;
    return transform;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that NaN, which fails every comparison, is caught too; the
    // divisions below need a positive finite length.
    if (!(length > 0) || !std::isfinite(length)) {
        return {};
    }
    x /= length;
    y /= length;
    z /= length;
    // The 2D rotation supplies the cosine and sine, with its exact quarter turns.
    AffineTransform turn = AffineTransform::makeRotation(angle);
    double cosine = turn.a;
    double sine = turn.b;
    double rest = 1 - cosine;
    // The diagonal as k^2 + (1 - k^2) cos rather than cos + (1 - cos) k^2: the
    // same value, but exactly 1 on the axis, so a turn about z stays affine.
    auto diagonal = [cosine](double k) { return k * k + (1 - k * k) * cosine; };
    // Laid out for row vectors: a quarter turn about z (cosine 0, sine 1) gives the first row 0,
    // 1, 0, 0, taking (1, 0, 0) to (0, 1, 0).
    return TransformOf({{{diagonal(x), rest * x * y + sine * z, rest * x * z - sine * y, 0},
                         {rest * x * y - sine * z, diagonal(y), rest * y * z + sine * x, 0},
                         {rest * x * z + sine * y, rest * y * z - sine * x, diagonal(z), 0},
                         {0, 0, 0, 1}}});
}

Transform3D Transform3D::makeAffine(const AffineTransform& transform) {
    Transform3D result;
    result.m11 = transform.a;
    result.m12 = transform.b;
    result.m21 = transform.c;
    result.m22 = transform.d;
    result.m41 = transform.tx;
    result.m42 = transform.ty;
    return result;
}

// Compares exactly, with no tolerance: even a tiny m34 or a z translation in m43 makes it false.
bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

AffineTransform Transform3D::affine() const {
    return {m11, m12, m21, m22, m41, m42};
}

Transform3D Transform3D::concat(const Transform3D& other) const {
    Matrix left = MatrixOf(*this);
    Matrix right = MatrixOf(other);
    // Must start at zero, as the loop adds into it. With this transform on the left, scaling by 2
    // then moving by 10 gives m41 = 10; the other order gives 20.
    Matrix product{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            for (std::size_t k = 0; k < 4; ++k) {
                product[row][column] += left[row][k] * right[k][column];
            }
        }
    }
    return TransformOf(product);
}

std::string Transform3D::description() const {
    Matrix m = MatrixOf(*this);
    std::string rows;
    for (const auto& row : m) {
        rows += fmt::format("{}[{}, {}, {}, {}]", rows.empty() ? "" : ", ", row[0], row[1], row[2], row[3]);
    }
    return "[" + rows + "]";
}

// Covers the same sixteen fields that equality compares, in row order.
std::size_t std::hash<Transform3D>::operator()(const Transform3D& transform) const noexcept {
    std::size_t seed = 0;
    for (const auto& row : MatrixOf(transform)) {
        for (double value : row) {
            GeometryHashCombine(seed, value);
        }
    }
    return seed;
}
