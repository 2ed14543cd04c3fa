/*
 * Implements the plane geometry value types: rect queries and set operations, edge insets, pixel
 * grid rounding, printing and hashing. The edge methods absorb negative sizes, and most rect
 * operations are built on them rather than on the raw origin and size. Null rects are usually
 * handled first, because arithmetic on an infinite origin can yield NaN. Scalar rounding goes
 * through one shared helper, which the point, size and rect versions reach component by component.
 */
#include "graphics/Geometry.h"

#include "graphics/GeometryHash.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

std::string Point::description() const {
    // A doubled brace prints as one literal brace in fmt, so the innermost pair is the
    // placeholder.
    return fmt::format("{{{}, {}}}", x, y);
}

std::string Size::description() const {
    return fmt::format("{{{}, {}}}", width, height);
}

Rect Rect::null() {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The zero size keeps the max edges at infinity too, and since infinity equals itself, two
    // null rects compare equal.
    return {{infinity, infinity}, {0, 0}};
}

double Rect::minX() const {
    // With origin 10 and width -10 the far side is 0, so the min edge is 0 and maxX() returns 10.
    return std::min(origin.x, origin.x + size.width);
}

double Rect::midX() const {
    // The signed half width needs no min or max: 10 + -10 / 2 = 5 is the centre either way.
    return origin.x + size.width / 2;
}

double Rect::maxX() const {
    return std::max(origin.x, origin.x + size.width);
}

double Rect::minY() const {
    return std::min(origin.y, origin.y + size.height);
}

double Rect::midY() const {
    return origin.y + size.height / 2;
}

double Rect::maxY() const {
    return std::max(origin.y, origin.y + size.height);
}

double Rect::width() const {
    return std::abs(size.width);
}

double Rect::height() const {
    return std::abs(size.height);
}

bool Rect::isNull() const {
    // One infinite coordinate, of either sign, is enough to make a rect null.
    return std::isinf(origin.x) || std::isinf(origin.y);
}

bool Rect::isEmpty() const {
    return isNull() || size.width == 0 || size.height == 0;
}

Rect Rect::standardized() const {
    if (isNull()) {
        return *this;
    }
    return make(minX(), minY(), width(), height());
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    Rect inset = make(minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy);
    // The check is strict: a 10 wide rect inset by 5 keeps width 0 and is empty but not null,
    // while 6 gives -2 and becomes null.
    return inset.size.width < 0 || inset.size.height < 0 ? null() : inset;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    // Only the origin moves, so a negative size stays negative here, unlike in insetBy() and
    // integral().
    return {{origin.x + dx, origin.y + dy}, size};
}

Rect Rect::integral() const {
    if (isNull()) {
        return *this;
    }
    double left = std::floor(minX());
    double top = std::floor(minY());
    // The size comes from the rounded edges, not from a rounded width: x 0.5 with width 1 spans
    // 0.5 to 1.5 and needs 0 to 2, though ceil(1) is only 1.
    return make(left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top);
}

Rect Rect::unionWith(const Rect& other) const {
    if (isNull()) {
        // The surviving rect is standardized so that both shortcuts return a non-negative size,
        // like the general path. An empty but non-null rect gets no shortcut and still stretches
        // the union to its position.
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    return make(left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top);
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    double left = std::max(minX(), other.minX());
    double top = std::max(minY(), other.minY());
    double right = std::min(maxX(), other.maxX());
    double bottom = std::min(maxY(), other.maxY());
    // Equality passes, so 0 to 10 and 10 to 20 meet in a zero-width rect at 10.
    if (right < left || bottom < top) {
        return null();
    }
    return make(left, top, right - left, bottom - top);
}

bool Rect::intersects(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    // Strict comparisons make this false for rects that merely touch, even though intersection()
    // returns a non-null rect for them.
    return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() && other.minY() < maxY();
}

bool Rect::containsPoint(const Point& point) const {
    // Of two adjacent rects, 0 to 10 and 10 to 20, only the second contains x = 10, so a point on
    // a shared edge has one owner.
    return !isNull() && point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::containsRect(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    // Both ends are inclusive here, unlike in containsPoint(), so a non-null rect with finite
    // edges contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

RectDivision Rect::divide(double amount, RectEdge edge) const {
    if (isNull()) {
        return {null(), null()};
    }
    // std::clamp below needs its upper bound to be at least 0, which the standardized size
    // provides for a negative width or height.
    Rect rect = standardized();
    bool horizontal = edge == RectEdge::MinX || edge == RectEdge::MaxX;
    double extent = horizontal ? rect.size.width : rect.size.height;
    // For extent 10, an amount of 3 at MaxX cuts a slice from 7 to 10 and leaves 0 to 7; an amount
    // of 15 is cut to 10 and leaves a remainder of width 0.
    double cut = std::clamp(amount, 0.0, extent);
    double rest = extent - cut;
    switch (edge) {
    case RectEdge::MinX:
        return {make(rect.origin.x, rect.origin.y, cut, rect.size.height),
                make(rect.origin.x + cut, rect.origin.y, rest, rect.size.height)};
    case RectEdge::MaxX:
        return {make(rect.origin.x + rest, rect.origin.y, cut, rect.size.height),
                make(rect.origin.x, rect.origin.y, rest, rect.size.height)};
    case RectEdge::MinY:
        return {make(rect.origin.x, rect.origin.y, rect.size.width, cut),
                make(rect.origin.x, rect.origin.y + cut, rect.size.width, rest)};
    case RectEdge::MaxY:
        return {make(rect.origin.x, rect.origin.y + rest, rect.size.width, cut),
                make(rect.origin.x, rect.origin.y, rect.size.width, rest)};
    }
    // Reached only by a value outside the enumeration: nothing is cut and the whole rect comes
    // back as the slice.
    return {rect, null()};
}

std::string Rect::description() const {
    return fmt::format("{{{}, {}}}", origin.description(), size.description());
}

Rect EdgeInsets::insetRect(const Rect& rect) const {
    if (rect.isNull()) {
        return rect;
    }
    Rect base = rect.standardized();
    // Standardizing first makes left and top apply to the min edges. Unlike insetBy(), an
    // overshoot is kept: width 10 with 6 on both sides gives width -2 at x + 6.
    return Rect::make(base.origin.x + left, base.origin.y + top, base.size.width - left - right,
                      base.size.height - top - bottom);
}

std::string EdgeInsets::description() const {
    return fmt::format("{{{}, {}, {}, {}}}", top, left, bottom, right);
}

namespace {

double ValidScale(double scale) {
    // The scale is later a divisor, so 0 must not get through.
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The value in pixels, snapped to the nearest whole pixel when it misses one
// only by the error of the multiplication, so that floor and ceil do not move
// a value that already sits on the grid (0.57 at scale 100 is 56.999...).
double PixelValue(double value, double scale) {
    double pixels = value * scale;
    double nearest = std::round(pixels);
    constexpr double tolerance = 1e-9;
    // The tolerance grows with the magnitude, as the multiplication error does, and max() keeps it
    // at 1e-9 for values under one pixel.
    return std::abs(pixels - nearest) <= tolerance * std::max(1.0, std::abs(pixels)) ? nearest : pixels;
}

// `snap` (round, floor or ceil) applied on the pixel grid, back in points.
template <typename Snap>
double SnapToScale(double value, double scale, Snap snap) {
    // Validated once here, so the multiplication and the division use the same scale.
    scale = ValidScale(scale);
    return snap(PixelValue(value, scale)) / scale;
}

} // namespace

double RoundToScale(double value, double scale) {
    // Halves round away from zero: at scale 2, 0.25 becomes 0.5 and -0.25 becomes -0.5.
    return SnapToScale(value, scale, [](double pixels) { return std::round(pixels); });
}

double FloorToScale(double value, double scale) {
    return SnapToScale(value, scale, [](double pixels) { return std::floor(pixels); });
}

double CeilToScale(double value, double scale) {
    return SnapToScale(value, scale, [](double pixels) { return std::ceil(pixels); });
}

Point RoundToScale(const Point& point, double scale) {
    return {RoundToScale(point.x, scale), RoundToScale(point.y, scale)};
}

Size RoundToScale(const Size& size, double scale) {
    return {RoundToScale(size.width, scale), RoundToScale(size.height, scale)};
}

Rect RoundToScale(const Rect& rect, double scale) {
    if (rect.isNull()) {
        return rect;
    }
    Rect base = rect.standardized();
    // At scale 2, x 0.3 with width 0.3 gives x 0.5 and width 0.5; rounding the max edge 0.6 to 0.5
    // instead would collapse the rect.
    return {RoundToScale(base.origin, scale), RoundToScale(base.size, scale)};
}

std::size_t std::hash<Point>::operator()(const Point& point) const noexcept {
    std::size_t seed = 0;
    GeometryHashCombine(seed, point.x);
    GeometryHashCombine(seed, point.y);
    return seed;
}

std::size_t std::hash<Size>::operator()(const Size& size) const noexcept {
    std::size_t seed = 0;
    GeometryHashCombine(seed, size.width);
    GeometryHashCombine(seed, size.height);
    return seed;
}

std::size_t std::hash<Rect>::operator()(const Rect& rect) const noexcept {
    // Hashes the stored members, not the standardized rect, because equality also distinguishes
    // two rects that cover the same area with different signs.
    std::size_t seed = std::hash<Point>{}(rect.origin);
    GeometryHashCombine(seed, rect.size.width);
    GeometryHashCombine(seed, rect.size.height);
    return seed;
}

std::size_t std::hash<EdgeInsets>::operator()(const EdgeInsets& insets) const noexcept {
    std::size_t seed = 0;
    GeometryHashCombine(seed, insets.top);
    GeometryHashCombine(seed, insets.left);
    GeometryHashCombine(seed, insets.bottom);
    GeometryHashCombine(seed, insets.right);
    return seed;
}
