#pragma once

#include "graphics/Geometry.h"
#include "graphics/Transform3D.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

class Object;
class TKColor;

// The value an animated layer property holds: a number (opacity, corner
// radius, "position.x"), a point (position, anchor point), a size, a rect
// (bounds), a 3-D transform (affine transforms are animated as
// Transform3D::makeAffine of them), a colour, or one of the two discrete
// kinds: a boolean (hidden) and the opaque contents of a layer.
//
// Interpolation is componentwise for numbers, points, sizes, rects and
// colours (red, green, blue and alpha apart; a missing colour counts as clear).
// Fractions outside 0...1 extrapolate, so a spring or an overshooting curve
// carries the value past its end; colours are clamped by TKColor.
//
// Transforms are interpolated by their parts: each end is taken apart into
// scale, skew, rotation (a quaternion, turned along the shorter arc),
// translation and perspective, the parts are interpolated and put back
// together. So a quarter turn passes through an eighth turn instead of
// shrinking through a squashed matrix. A transform that cannot be taken apart
// (one that flattens space, such as a scale to 0) is interpolated element by
// element instead, which is exact for scales and translations. Turns of a
// half turn or more need a value function (TKPropertyAnimation) on numbers.
//
// Discrete values (booleans, contents, and two values of different kinds)
// keep the start value until the fraction reaches 1, then jump to the end.
class TKAnimatableValue {
public:
    enum class Kind { None, Number, Point, Size, Rect, Transform, Color, Boolean, Contents };

    // No value (Kind::None): what an animation gives for a value it lacks.
    TKAnimatableValue() = default;
    TKAnimatableValue(double number) : _storage(number) {}
    TKAnimatableValue(const Point& point) : _storage(point) {}
    TKAnimatableValue(const Size& size) : _storage(size) {}
    TKAnimatableValue(const Rect& rect) : _storage(rect) {}
    TKAnimatableValue(const Transform3D& transform) : _storage(transform) {}
    // A missing colour (nullptr) is a colour value too: the layer has none.
    TKAnimatableValue(std::shared_ptr<const TKColor> color) : _storage(ColorHolder{std::move(color)}) {}
    // Booleans would silently become numbers; they are made by withBool().
    TKAnimatableValue(bool) = delete;

    static TKAnimatableValue withBool(bool value);
    static TKAnimatableValue withContents(std::shared_ptr<Object> contents);

    Kind kind() const { return static_cast<Kind>(_storage.index()); }
    bool isNone() const { return kind() == Kind::None; }
    // Number, point, size, rect, transform and colour values interpolate.
    bool isInterpolable() const;

    // The value of its kind; asking for another kind is a programming error.
    double numberValue() const;
    Point pointValue() const;
    Size sizeValue() const;
    Rect rectValue() const;
    Transform3D transformValue() const;
    std::shared_ptr<const TKColor> colorValue() const;
    bool boolValue() const;
    std::shared_ptr<Object> contentsValue() const;

    // The value at `fraction` of the way from `from` to `to` (see above).
    static TKAnimatableValue interpolate(const TKAnimatableValue& from, const TKAnimatableValue& to,
                                         double fraction);

    // `delta` laid on `base`: numbers, points, sizes, rects and colours add
    // componentwise; transforms concatenate, the delta applied first (in the
    // layer's own space) and the base after it, so an additive turn spins a
    // moved layer in place. For discrete kinds and kinds that differ the delta
    // wins, unless it is no value, which leaves the base.
    static TKAnimatableValue add(const TKAnimatableValue& base, const TKAnimatableValue& delta);
    // The value that add() turns into `value` with `delta`: the inverse of
    // add. A transform delta that cannot be inverted, a discrete kind, or
    // kinds that differ leave `value` unchanged.
    static TKAnimatableValue subtract(const TKAnimatableValue& value, const TKAnimatableValue& delta);

    // The straight-line distance between two values of one componentwise
    // kind (numbers, points, sizes, rects, colours); nullopt for others.
    static std::optional<double> distance(const TKAnimatableValue& a, const TKAnimatableValue& b);

    // The value of this kind that add() leaves unchanged: 0, {0, 0}, the zero
    // rect, the identity transform, clear; discrete kinds and no value answer
    // no value.
    TKAnimatableValue zero() const;

    // A colour by its components, contents by isEqual.
    friend bool operator==(const TKAnimatableValue& a, const TKAnimatableValue& b);

    // "0.5", "{1, 2}", "{{0, 0}, {10, 20}}", the transform's and colour's own
    // descriptions, "YES" / "NO", the contents' description, "(null)" for a
    // missing colour or contents, "(none)" for no value.
    std::string description() const;

private:
    // Wrapped so that a colour and contents, both shared pointers, stay
    // apart in the variant and compare by value.
    struct ColorHolder {
        std::shared_ptr<const TKColor> color;
    };
    struct ContentsHolder {
        std::shared_ptr<Object> contents;
    };
    // In the order of Kind.
    using Storage = std::variant<std::monostate, double, Point, Size, Rect, Transform3D, ColorHolder, bool,
                                 ContentsHolder>;

    explicit TKAnimatableValue(Storage storage) : _storage(std::move(storage)) {}
    template <class T> const T& get(Kind kind) const;

    Storage _storage;
};
