#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>

// The names of the standard curves, as stored in settings and shown in choices.
extern const std::string TKMediaTimingFunctionNameLinear;        // "linear"
extern const std::string TKMediaTimingFunctionNameEaseIn;        // "easeIn"
extern const std::string TKMediaTimingFunctionNameEaseOut;       // "easeOut"
extern const std::string TKMediaTimingFunctionNameEaseInEaseOut; // "easeInEaseOut"
extern const std::string TKMediaTimingFunctionNameDefault;       // "default"

// The pacing of an animation: a cubic Bézier curve from (0, 0) to (1, 1)
// through two control points, read as output = f(input) for inputs 0...1.
// The standard curves are linear (0, 0, 1, 1), ease in (0.42, 0, 1, 1), ease
// out (0, 0, 0.58, 1), ease in and out (0.42, 0, 0.58, 1) and the default
// curve of animations (0.25, 0.1, 0.25, 1).
//
// The x coordinates of the control points are clamped to 0...1, which keeps
// the curve a function of its input (x rises monotonically along it); the y
// coordinates are free, so a curve may overshoot. A coordinate that is not a
// finite number is taken from the linear curve.
//
// Immutable; held as std::shared_ptr<const TKMediaTimingFunction>. Functions
// compare by their control points, so a named curve equals the same curve
// made from its points.
class TKMediaTimingFunction final : public Object {
public:
    TKMediaTimingFunction(double x1, double y1, double x2, double y2);

    // The standard curve of that name; nullptr for an unknown name.
    static std::shared_ptr<const TKMediaTimingFunction> functionWithName(const std::string& name);
    static std::shared_ptr<const TKMediaTimingFunction> functionWithControlPoints(double x1, double y1,
                                                                                  double x2, double y2);

    Point controlPoint1() const { return _controlPoint1; }
    Point controlPoint2() const { return _controlPoint2; }

    // The curve's output for `input` (clamped to 0...1): the curve's
    // parameter where its x equals the input is found to within 1e-12
    // (Newton's method, falling back to bisection), and its y there is the
    // answer. Exactly 0 at 0 and 1 at 1.
    double solve(double input) const;

    // "TKMediaTimingFunction (0.42, 0) (0.58, 1)".
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    Point _controlPoint1;
    Point _controlPoint2;
};
