/*
 * Interpolates between two 4x4 transforms and inverts single ones. TKInterpolateTransform() has
 * decompose() split both ends into Parts, blends these part by part, the rotation with slerp(),
 * and has compose() multiply them back together; when an end cannot be split it falls back to
 * interpolateElements(). decompose() and compose() must keep to the same order of factors, or even
 * a fraction of 0 would not give back the start. TKInvertTransform() does not use Parts and works
 * on the plain matrix by row elimination.
 */
#include "toolkit/TKTransformInterpolation.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;
using Vector3 = std::array<double, 3>;
using Quaternion = std::array<double, 4>; // x, y, z, w

Matrix matrixOf(const Transform3D& t) {
    return {{{t.m11, t.m12, t.m13, t.m14},
             {t.m21, t.m22, t.m23, t.m24},
             {t.m31, t.m32, t.m33, t.m34},
             {t.m41, t.m42, t.m43, t.m44}}};
}

Transform3D transformOf(const Matrix& m) {
    return {m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
            m[2][0], m[2][1], m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]};
}

double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// a + factor b
Vector3 combine(const Vector3& a, const Vector3& b, double factor) {
    return {a[0] + factor * b[0], a[1] + factor * b[1], a[2] + factor * b[2]};
}

Vector3 scaled(const Vector3& a, double factor) {
    return {a[0] * factor, a[1] * factor, a[2] * factor};
}

double lerp(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

// With points as row vectors, the upper 3x3 part A = diag(scale) K R, where
// K is unit lower triangular (skew: K21 = skew[0], K31 = skew[1],
// K32 = skew[2]) and R a rotation; the whole matrix is
//     [A 0; t 1] x [I c; 0 w]
// for the translation t and the perspective column c, w.
struct Parts {
    // Only the first scale can be negative, which marks a mirror.
    Vector3 scale;
    Vector3 skew;
    // Of unit length; q and -q stand for the same rotation, which slerp() has to allow for.
    Quaternion rotation;
    Vector3 translation;
    // c first, then w; a transform without perspective has 0, 0, 0, 1.
    std::array<double, 4> perspective;
};

// Needs orthonormal rows with determinant +1, which the mirror step in decompose() provides. In
// each branch s is four times one component, chosen large enough to divide by, and the others
// follow from sums or differences of opposite elements.
Quaternion quaternionOfRows(const std::array<Vector3, 3>& rows) {
    // The rotation of column vectors is the transpose of the rows.
    auto r = [&](int i, int j) { return rows[j][i]; };
    double trace = r(0, 0) + r(1, 1) + r(2, 2);
    if (trace > 0) {
        double s = 2 * std::sqrt(trace + 1);
        return {(r(2, 1) - r(1, 2)) / s, (r(0, 2) - r(2, 0)) / s, (r(1, 0) - r(0, 1)) / s, s / 4};
    }
    // Here w may be zero, so the largest diagonal element picks x, y or z instead. A half turn
    // about x has the diagonal 1, -1, -1: the trace is -1, s is 4 and x is 1, where the first
    // branch would have divided by zero.
    if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
        double s = 2 * std::sqrt(1 + r(0, 0) - r(1, 1) - r(2, 2));
        return {s / 4, (r(0, 1) + r(1, 0)) / s, (r(0, 2) + r(2, 0)) / s, (r(2, 1) - r(1, 2)) / s};
    }
    if (r(1, 1) > r(2, 2)) {
        double s = 2 * std::sqrt(1 + r(1, 1) - r(0, 0) - r(2, 2));
        return {(r(0, 1) + r(1, 0)) / s, s / 4, (r(1, 2) + r(2, 1)) / s, (r(0, 2) - r(2, 0)) / s};
    }
    double s = 2 * std::sqrt(1 + r(2, 2) - r(0, 0) - r(1, 1));
    return {(r(0, 2) + r(2, 0)) / s, (r(1, 2) + r(2, 1)) / s, s / 4, (r(1, 0) - r(0, 1)) / s};
}

// Undoes quaternionOfRows(). The formulas give a rotation only for a quaternion of unit length.
std::array<Vector3, 3> rowsOfQuaternion(const Quaternion& q) {
    const auto [x, y, z, w] = q;
    // Rows of the transpose of the usual column-vector rotation.
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
             {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
             {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}}};
}

std::optional<Parts> decompose(const Transform3D& transform) {
    const Matrix m = matrixOf(transform);
    std::array<Vector3, 3> rows = {
        {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}}};
    const double determinant = dot(rows[0], cross(rows[1], rows[2]));
    // Dependent rows would leave a row of zero length below, and Cramer's rule divides by this
    // determinant.
    if (determinant == 0 || !std::isfinite(determinant)) {
        return std::nullopt;
    }
    Parts parts;
    parts.translation = {m[3][0], m[3][1], m[3][2]};

    // c solves A c = p: Cramer's rule with the columns of A.
    const Vector3 p = {m[0][3], m[1][3], m[2][3]};
    const Vector3 column0 = {rows[0][0], rows[1][0], rows[2][0]};
    const Vector3 column1 = {rows[0][1], rows[1][1], rows[2][1]};
    const Vector3 column2 = {rows[0][2], rows[1][2], rows[2][2]};
    const Vector3 c = {dot(p, cross(column1, column2)) / determinant,
                       dot(column0, cross(p, column2)) / determinant,
                       dot(column0, cross(column1, p)) / determinant};
    // In the product the bottom right element is t . c + w, so t . c is taken off to leave w.
    parts.perspective = {c[0], c[1], c[2], m[3][3] - dot(parts.translation, c)};

    // Gram-Schmidt on the rows gives the scales, the skews and R.
    parts.scale[0] = std::sqrt(dot(rows[0], rows[0]));
    rows[0] = scaled(rows[0], 1 / parts.scale[0]);
    // Still multiplied by the second scale, which is known only once the first direction is
    // removed, hence the division further down. Rows {2, 0, 0} and {3, 3, 0} give scales 2 and 3
    // and a skew of 3 / 3 = 1.
    parts.skew[0] = dot(rows[0], rows[1]);
    rows[1] = combine(rows[1], rows[0], -parts.skew[0]);
    parts.scale[1] = std::sqrt(dot(rows[1], rows[1]));
    rows[1] = scaled(rows[1], 1 / parts.scale[1]);
    parts.skew[0] /= parts.scale[1];
    parts.skew[1] = dot(rows[0], rows[2]);
    rows[2] = combine(rows[2], rows[0], -parts.skew[1]);
    parts.skew[2] = dot(rows[1], rows[2]);
    // The third row must lose both earlier directions before its length can count as a scale.
    rows[2] = combine(rows[2], rows[1], -parts.skew[2]);
    parts.scale[2] = std::sqrt(dot(rows[2], rows[2]));
    rows[2] = scaled(rows[2], 1 / parts.scale[2]);
    parts.skew[1] /= parts.scale[2];
    parts.skew[2] /= parts.scale[2];
    if (determinant < 0) {
        // A mirror: carried by the first scale, so a flip in x stays a
        // negative x scale rather than becoming a half turn.
        parts.scale[0] = -parts.scale[0];
        rows[0] = scaled(rows[0], -1);
        // These two skews multiply the first row of R, which has just changed sign; changing
        // theirs too keeps the second and third rows of A as they were.
        parts.skew[0] = -parts.skew[0];
        parts.skew[1] = -parts.skew[1];
    }
    parts.rotation = quaternionOfRows(rows);
    return parts;
}

Transform3D compose(const Parts& parts) {
    const std::array<Vector3, 3> r = rowsOfQuaternion(parts.rotation);
    // Builds K R from the unscaled rows; the scales are the leftmost factor, so they are applied
    // afterwards to whole rows, skew included.
    std::array<Vector3, 3> a = {r[0], combine(r[1], r[0], parts.skew[0]),
                                combine(combine(r[2], r[0], parts.skew[1]), r[1], parts.skew[2])};
    for (int i = 0; i < 3; ++i) {
        a[i] = scaled(a[i], parts.scale[i]);
    }
    const Vector3 c = {parts.perspective[0], parts.perspective[1], parts.perspective[2]};
    const Vector3& t = parts.translation;
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        // The fourth column of the upper rows is A c, the reverse of the solving step in
        // decompose().
        m[i] = {a[i][0], a[i][1], a[i][2], dot(a[i], c)};
    }
    m[3] = {t[0], t[1], t[2], dot(t, c) + parts.perspective[3]};
    return transformOf(m);
}

Quaternion slerp(const Quaternion& from, Quaternion to, double fraction) {
    double cosine = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
    // A negative cosine means the long way round; the negated quaternion is the same rotation on
    // the shorter arc. `to` is taken by value so that it can be changed here.
    if (cosine < 0) {
        for (double& component : to) {
            component = -component;
        }
        cosine = -cosine;
    }
    double fromWeight = 1 - fraction;
    double toWeight = fraction;
    // For nearly equal rotations the sine is close to zero, so the plain linear weights stay.
    // Otherwise, halfway from no turn to 90 degrees about z, the angle is 45 degrees, both weights
    // are about 0.541 and the result is a 45 degree turn.
    if (cosine < 0.9995) {
        double angle = std::acos(cosine);
        double sine = std::sin(angle);
        fromWeight = std::sin((1 - fraction) * angle) / sine;
        toWeight = std::sin(fraction * angle) / sine;
    }
    Quaternion result;
    double length = 0;
    for (int i = 0; i < 4; ++i) {
        result[i] = fromWeight * from[i] + toWeight * to[i];
        length += result[i] * result[i];
    }
    // Linear weights give a slightly short quaternion, and rowsOfQuaternion() needs unit length.
    length = std::sqrt(length);
    for (double& component : result) {
        component /= length;
    }
    return result;
}

Transform3D interpolateElements(const Transform3D& from, const Transform3D& to, double fraction) {
    const Matrix a = matrixOf(from);
    const Matrix b = matrixOf(to);
    Matrix result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result[i][j] = lerp(a[i][j], b[i][j], fraction);
        }
    }
    return transformOf(result);
}

} // namespace

Transform3D TKInterpolateTransform(const Transform3D& from, const Transform3D& to, double fraction) {
    // Equal ends skip the trip through Parts, whose rounding could alter the matrix slightly.
    if (from == to) {
        return from;
    }
    std::optional<Parts> start = decompose(from);
    // Empty when either end failed, so one test covers both.
    std::optional<Parts> end = start ? decompose(to) : std::nullopt;
    if (!end) {
        return interpolateElements(from, to, fraction);
    }
    Parts parts;
    for (int i = 0; i < 3; ++i) {
        // The fraction is not clamped: 1.5 between scales 1 and 3 gives 4.
        parts.scale[i] = lerp(start->scale[i], end->scale[i], fraction);
        parts.skew[i] = lerp(start->skew[i], end->skew[i], fraction);
        parts.translation[i] = lerp(start->translation[i], end->translation[i], fraction);
    }
    for (int i = 0; i < 4; ++i) {
        parts.perspective[i] = lerp(start->perspective[i], end->perspective[i], fraction);
    }
    parts.rotation = slerp(start->rotation, end->rotation, fraction);
    return compose(parts);
}

std::optional<Transform3D> TKInvertTransform(const Transform3D& transform) {
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    Matrix m = matrixOf(transform);
    Matrix inverse = matrixOf(Transform3D::identity());
    double largest = 0;
    for (const auto& row : m) {
        for (double element : row) {
            largest = std::fmax(largest, std::fabs(element));
        }
    }
    // A zero matrix has no inverse, and an infinite element would make the pivot limit below
    // useless.
    if (!(largest > 0) || !std::isfinite(largest)) {
        return std::nullopt;
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            // Taking the largest candidate keeps rounding errors small and gets past a zero on the
            // diagonal. Rows above are finished and are not searched.
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column])) {
                pivot = row;
            }
        }
        // The limit is relative to the largest element: with 1000 as the largest, a pivot of 1e-11
        // or less counts as zero.
        if (std::fabs(m[pivot][column]) <= largest * 1e-14) {
            return std::nullopt;
        }
        std::swap(m[pivot], m[column]);
        // Every row operation is done on both matrices; that is what turns the identity into the
        // inverse.
        std::swap(inverse[pivot], inverse[column]);
        // Computed ahead of the loop, which overwrites the pivot itself.
        const double scale = 1 / m[column][column];
        for (int j = 0; j < 4; ++j) {
            m[column][j] *= scale;
            inverse[column][j] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column || m[row][column] == 0) {
                continue;
            }
            // A copy, since the loop sets m[row][column] to zero on its way and later columns
            // still need the old value.
            const double factor = m[row][column];
            for (int j = 0; j < 4; ++j) {
                m[row][j] -= factor * m[column][j];
                inverse[row][j] -= factor * inverse[column][j];
            }
        }
    }
    // The left matrix is now reduced to the identity, up to rounding.
    return transformOf(inverse);
}
