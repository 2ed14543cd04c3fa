/*
 * Does the arithmetic of animated layer values: blending, adding, subtracting, measuring,
 * comparing and printing them. Numbers, points, sizes, rects and colours share one path:
 * componentsOf() flattens them into up to four doubles, a small function combines the doubles
 * pairwise, and valueOf() builds the result. Transforms take a path of their own through
 * concatenation, inversion and TKInterpolateTransform, and discrete kinds are chosen whole. The
 * operations change neither operand; they hand back new values.
 */
#include "toolkit/TKAnimatableValue.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"
#include "graphics/TKColor.h"
#include "toolkit/TKTransformInterpolation.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace {

// The fraction is not clamped, so an overshooting curve passes the end: lerp(10, 20, 1.5) gives
// 25.
double lerp(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

// The componentwise kinds (numbers, points, sizes, rects, colours) as a list
// of numbers, and back. A missing colour counts as clear, so a layer gaining
// a colour fades it in.
struct Components {
    // Kept beside the numbers because a point and a size both have two; without the kind they
    // could be mixed or rebuilt as the wrong one.
    TKAnimatableValue::Kind kind;
    // How many entries of `values` count; the rest are zero and unused.
    std::size_t count;
    std::array<double, 4> values;
};

// Answers nullopt for transforms, discrete kinds and no value, which is how combineComponents()
// and distance() learn that they cannot work number by number.
std::optional<Components> componentsOf(const TKAnimatableValue& value) {
    using Kind = TKAnimatableValue::Kind;
    switch (value.kind()) {
    case Kind::Number:
        return Components{Kind::Number, 1, {value.numberValue()}};
    case Kind::Point: {
        Point p = value.pointValue();
        return Components{Kind::Point, 2, {p.x, p.y}};
    }
    case Kind::Size: {
        Size s = value.sizeValue();
        return Components{Kind::Size, 2, {s.width, s.height}};
    }
    case Kind::Rect: {
        Rect r = value.rectValue();
        return Components{Kind::Rect, 4, {r.origin.x, r.origin.y, r.size.width, r.size.height}};
    }
    case Kind::Color: {
        auto color = value.colorValue();
        // Halfway from no colour to opaque red, (0, 0, 0, 0) and (1, 0, 0, 1) give (0.5, 0, 0,
        // 0.5): the colour channels move along with the alpha.
        if (!color) {
            return Components{Kind::Color, 4, {0, 0, 0, 0}};
        }
        return Components{Kind::Color, 4, {color->red(), color->green(), color->blue(), color->alpha()}};
    }
    case Kind::None:
    case Kind::Transform:
    case Kind::Boolean:
    case Kind::Contents:
        break;
    }
    return std::nullopt;
}

// The way back from componentsOf(), except that a missing colour returns as a clear colour object,
// not as nullptr. The default case serves Number, the one other kind componentsOf() produces.
TKAnimatableValue valueOf(const Components& c) {
    const std::array<double, 4>& v = c.values;
    switch (c.kind) {
    case TKAnimatableValue::Kind::Point:
        return Point{v[0], v[1]};
    case TKAnimatableValue::Kind::Size:
        return Size{v[0], v[1]};
    case TKAnimatableValue::Kind::Rect:
        return Rect::make(v[0], v[1], v[2], v[3]);
    case TKAnimatableValue::Kind::Color:
        return TKColor::withRedGreenBlueAlpha(v[0], v[1], v[2], v[3]);
    default:
        return v[0];
    }
}

// Two values of one componentwise kind, combined component by component;
// nullopt for other kinds or kinds that differ.
template <class Combine>
std::optional<TKAnimatableValue> combineComponents(const TKAnimatableValue& a, const TKAnimatableValue& b,
                                                   Combine combine) {
    std::optional<Components> first = componentsOf(a);
    std::optional<Components> second = componentsOf(b);
    // Comparing kinds, not counts, keeps a point from being combined with a size.
    if (!first || !second || first->kind != second->kind) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < first->count; ++i) {
        // The result overwrites the first operand's own copy. Argument order matters to callers:
        // subtraction and interpolation need `a` on the left.
        first->values[i] = combine(first->values[i], second->values[i]);
    }
    return valueOf(*first);
}

} // namespace

TKAnimatableValue TKAnimatableValue::withBool(bool value) {
    // Wrapped in Storage by hand, because a bare bool would pick the deleted constructor.
    return TKAnimatableValue(Storage(value));
}

TKAnimatableValue TKAnimatableValue::withContents(std::shared_ptr<Object> contents) {
    // Null contents still make a value of Kind::Contents, distinct from no value.
    return TKAnimatableValue(Storage(ContentsHolder{std::move(contents)}));
}

// interpolate() relies on this list: each kind answering true must be Transform or one that
// componentsOf() can flatten.
bool TKAnimatableValue::isInterpolable() const {
    switch (kind()) {
    case Kind::Number:
    case Kind::Point:
    case Kind::Size:
    case Kind::Rect:
    case Kind::Transform:
    case Kind::Color:
        return true;
    case Kind::None:
    case Kind::Boolean:
    case Kind::Contents:
        return false;
    }
    return false;
}

// `T` must be the alternative standing at the position of `wanted` in Storage, since kind() is
// simply the variant's index. Reordering Kind or Storage alone would break each accessor below.
template <class T> const T& TKAnimatableValue::get(Kind wanted) const {
    KS_ASSERT(kind() == wanted, "TKAnimatableValue asked for a kind it does not hold");
    return std::get<T>(_storage);
}

double TKAnimatableValue::numberValue() const {
    return get<double>(Kind::Number);
}
Point TKAnimatableValue::pointValue() const {
    return get<Point>(Kind::Point);
}
Size TKAnimatableValue::sizeValue() const {
    return get<Size>(Kind::Size);
}
Rect TKAnimatableValue::rectValue() const {
    return get<Rect>(Kind::Rect);
}
Transform3D TKAnimatableValue::transformValue() const {
    return get<Transform3D>(Kind::Transform);
}
std::shared_ptr<const TKColor> TKAnimatableValue::colorValue() const {
    // May be nullptr even though the kind is Color, so callers check before using it.
    return get<ColorHolder>(Kind::Color).color;
}
bool TKAnimatableValue::boolValue() const {
    return get<bool>(Kind::Boolean);
}
std::shared_ptr<Object> TKAnimatableValue::contentsValue() const {
    return get<ContentsHolder>(Kind::Contents).contents;
}

TKAnimatableValue TKAnimatableValue::interpolate(const TKAnimatableValue& from, const TKAnimatableValue& to,
                                                 double fraction) {
    if (from.kind() != to.kind() || !from.isInterpolable()) {
        // A boolean at fraction 0.99 is still the start value; at 1 it is the end value.
        return fraction < 1 ? from : to;
    }
    // Must come before the componentwise path, which gives nullopt for transforms.
    if (from.kind() == Kind::Transform) {
        return TKInterpolateTransform(from.transformValue(), to.transformValue(), fraction);
    }
    // Dereferenced without a check: the kinds are equal and interpolable and not Transform, which
    // leaves just the five that componentsOf() flattens.
    return *combineComponents(from, to, [fraction](double a, double b) { return lerp(a, b, fraction); });
}

TKAnimatableValue TKAnimatableValue::add(const TKAnimatableValue& base, const TKAnimatableValue& delta) {
    // Without this early return the fallback at the end would answer the empty delta and lose the
    // base.
    if (delta.isNone()) {
        return base;
    }
    if (base.kind() == Kind::Transform && delta.kind() == Kind::Transform) {
        // The order matters. With a delta scaling by 2 and a base moving by 10, x = 3 becomes 6
        // and then 16; the other way round it would become 26.
        return delta.transformValue().concat(base.transformValue());
    }
    return combineComponents(base, delta, [](double a, double b) { return a + b; }).value_or(delta);
}

TKAnimatableValue TKAnimatableValue::subtract(const TKAnimatableValue& value,
                                              const TKAnimatableValue& delta) {
    if (value.kind() == Kind::Transform && delta.kind() == Kind::Transform) {
        // `value` is the delta followed by the base, so putting the inverse in front cancels the
        // delta and leaves the base. A delta that flattens space, such as a scale to 0, has no
        // inverse.
        std::optional<Transform3D> undo = TKInvertTransform(delta.transformValue());
        return undo ? TKAnimatableValue(undo->concat(value.transformValue())) : value;
    }
    // Falls back to `value`, where add() falls back to the delta. That also covers a delta of no
    // value, so it needs no check of its own.
    return combineComponents(value, delta, [](double a, double b) { return a - b; }).value_or(value);
}

// Square root of the summed squared differences: points {0, 0} and {3, 4} are 5 apart, and for
// numbers it is the absolute difference. A rect's origin and size weigh equally.
std::optional<double> TKAnimatableValue::distance(const TKAnimatableValue& a, const TKAnimatableValue& b) {
    std::optional<Components> first = componentsOf(a);
    std::optional<Components> second = componentsOf(b);
    if (!first || !second || first->kind != second->kind) {
        return std::nullopt;
    }
    double sum = 0;
    for (std::size_t i = 0; i < first->count; ++i) {
        double difference = first->values[i] - second->values[i];
        sum += difference * difference;
    }
    return std::sqrt(sum);
}

TKAnimatableValue TKAnimatableValue::zero() const {
    switch (kind()) {
    case Kind::Number:
        return 0.0;
    case Kind::Point:
        return Point{};
    case Kind::Size:
        return Size{};
    case Kind::Rect:
        return Rect{};
    case Kind::Transform:
        // Identity rather than an all-zero matrix, because add() concatenates transforms.
        return Transform3D::identity();
    case Kind::Color:
        return TKColor::clearColor();
    case Kind::None:
    case Kind::Boolean:
    case Kind::Contents:
        break;
    }
    // No value is neutral for the discrete kinds too, since add() returns the base for it.
    return {};
}

bool operator==(const TKAnimatableValue& a, const TKAnimatableValue& b) {
    // Checked first because the accessors below assert their kind; it also makes the number 1
    // differ from the boolean true. Numbers are compared exactly, with no tolerance.
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case TKAnimatableValue::Kind::None:
        return true;
    case TKAnimatableValue::Kind::Number:
        return a.numberValue() == b.numberValue();
    case TKAnimatableValue::Kind::Point:
        return a.pointValue() == b.pointValue();
    case TKAnimatableValue::Kind::Size:
        return a.sizeValue() == b.sizeValue();
    case TKAnimatableValue::Kind::Rect:
        return a.rectValue() == b.rectValue();
    case TKAnimatableValue::Kind::Transform:
        return a.transformValue() == b.transformValue();
    case TKAnimatableValue::Kind::Color:
        return ObjectsEqual(a.colorValue(), b.colorValue());
    case TKAnimatableValue::Kind::Boolean:
        return a.boolValue() == b.boolValue();
    case TKAnimatableValue::Kind::Contents:
        return ObjectsEqual(a.contentsValue(), b.contentsValue());
    }
    return false;
}

std::string TKAnimatableValue::description() const {
    switch (kind()) {
    case Kind::None:
        return "(none)";
    case Kind::Number:
        return fmt::format("{}", numberValue());
    case Kind::Point:
        return pointValue().description();
    case Kind::Size:
        return sizeValue().description();
    case Kind::Rect:
        return rectValue().description();
    case Kind::Transform:
        return transformValue().description();
    case Kind::Color: {
        auto color = colorValue();
        // A colour or contents value can hold nullptr, so the pointer is tested before it is asked
        // for its text.
        return color ? color->description() : "(null)";
    }
    case Kind::Boolean:
        return boolValue() ? "YES" : "NO";
    case Kind::Contents: {
        auto contents = contentsValue();
        return contents ? contents->description() : "(null)";
    }
    }
    return "(none)";
}
