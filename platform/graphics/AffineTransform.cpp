/*
 * Builds, composes, inverts and applies 2D affine maps held as six doubles. Points act as row
 * vectors, so concat() multiplies in the order the maps are applied, and invert() undoes a map
 * laid out the same way. Points take the whole map, sizes drop the translation, and rects go
 * through their four corners.
 */
#include "graphics/AffineTransform.h"

#include "graphics/GeometryHash.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

AffineTransform AffineTransform::makeTranslation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}

AffineTransform AffineTransform::makeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

AffineTransform AffineTransform::makeRotation(double angle) {
    double quarterTurns = angle / (std::numbers::pi / 2);
    double nearest = std::round(quarterTurns);
    double cosine = std::cos(angle);
    double sine = std::sin(angle);
    // A NaN or infinite angle fails this test and keeps the library results, so the integer cast
    // below sees finite values only.
    if (std::abs(quarterTurns - nearest) < 1e-12) {
        constexpr double cosines[] = {1, 0, -1, 0};
        constexpr double sines[] = {0, 1, 0, -1};
        // fmod comes before the cast to keep a large count within int, and it keeps the sign:
        // -pi/2 gives -1, then (-1 + 4) % 4 = 3, so cosine 0 and sine -1.
        auto quarter = static_cast<int>(std::fmod(nearest, 4.0));
        quarter = (quarter + 4) % 4;
        cosine = cosines[quarter];
        sine = sines[quarter];
    }
    return {cosine, sine, -sine, cosine, 0, 0};
}

bool AffineTransform::isInvertible() const {
    double determinant = a * d - b * c;
    // The comparison with 0 is exact, so a tiny determinant still counts as invertible; NaN passes
    // it and is stopped by isfinite.
    return determinant != 0 && std::isfinite(determinant);
}

AffineTransform AffineTransform::concat(const AffineTransform& other) const {
    // Order matters: scale by 2 then move by 10 gives tx = 10, the reverse gives tx = 10 * 2 = 20.
    return {a * other.a + b * other.c,
            a * other.b + b * other.d,
            c * other.a + d * other.c,
            c * other.b + d * other.d,
            tx * other.a + ty * other.c + other.tx,
            tx * other.b + ty * other.d + other.ty};
}

AffineTransform AffineTransform::invert() const {
    if (!isInvertible()) {
        return *this;
    }
    double determinant = a * d - b * c;
    double ia = d / determinant;
    double ib = -b / determinant;
    double ic = -c / determinant;
    double id = a / determinant;
    // The translation is undone after the linear part, so it passes through the inverse first:
    // scale 2 with tx 10 inverts to scale 0.5 with tx -5, and 3 goes to 16 and back to 8 - 5 = 3.
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::applyToPoint(const Point& point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

Size AffineTransform::applyToSize(const Size& size) const {
    return {a * size.width + c * size.height, b * size.width + d * size.height};
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // The null rect's infinite origin times a zero coefficient would be NaN, so it never reaches
    // the corner arithmetic.
    if (rect.isNull()) {
        return rect;
    }
    const Point corners[] = {
        applyToPoint({rect.minX(), rect.minY()}), applyToPoint({rect.maxX(), rect.minY()}),
        applyToPoint({rect.minX(), rect.maxY()}), applyToPoint({rect.maxX(), rect.maxY()})};
    // A rotation or a negative scale can make any corner the extreme one, so all four are
    // compared.
    auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return Rect::make(left, top, right - left, bottom - top);
}

std::string AffineTransform::description() const {
    return fmt::format("[{}, {}, {}, {}, {}, {}]", a, b, c, d, tx, ty);
}

std::size_t std::hash<AffineTransform>::operator()(const AffineTransform& transform) const noexcept {
    std::size_t seed = 0;
    for (double value : {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty}) {
        GeometryHashCombine(seed, value);
    }
    return seed;
}
