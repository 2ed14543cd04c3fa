/*
 * Turns an animation's linear progress into eased progress along a cubic Bézier curve. Both
 * factories end in the constructor, which brings the control points into a form solve() can rely
 * on. solve() then finds the curve parameter whose x matches the input and returns the y found
 * there. Equality and hashing draw on the same four coordinates.
 */
#include "toolkit/TKMediaTimingFunction.h"

#include "graphics/GeometryHash.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

const std::string TKMediaTimingFunctionNameLinear = "linear";
const std::string TKMediaTimingFunctionNameEaseIn = "easeIn";
const std::string TKMediaTimingFunctionNameEaseOut = "easeOut";
const std::string TKMediaTimingFunctionNameEaseInEaseOut = "easeInEaseOut";
const std::string TKMediaTimingFunctionNameDefault = "default";

namespace {

constexpr double kInputTolerance = 1e-12;
constexpr int kNewtonIterations = 8;
constexpr int kBisectionIterations = 100;

// One coordinate of the cubic Bézier from 0 to 1 through p1 and p2, in
// polynomial form a s^3 + b s^2 + c s.
struct BezierCoordinate {
    double a;
    double b;
    double c;

    // The coefficients add up to 1 and there is no constant term, so the curve runs from 0 to 1
    // whatever the points. For p1 = 0.42 and p2 = 1 they are -0.74, 0.48 and 1.26.
    BezierCoordinate(double p1, double p2) : a(1 + 3 * p1 - 3 * p2), b(3 * p2 - 6 * p1), c(3 * p1) {}
    double at(double s) const { return ((a * s + b) * s + c) * s; }
    double slopeAt(double s) const { return (3 * a * s + 2 * b) * s + c; }
};

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

TKMediaTimingFunction::TKMediaTimingFunction(double x1, double y1, double x2, double y2)
    : _controlPoint1{std::clamp(finiteOr(x1, 0), 0.0, 1.0), finiteOr(y1, 0)},
      _controlPoint2{std::clamp(finiteOr(x2, 1), 0.0, 1.0), finiteOr(y2, 1)} {}

std::shared_ptr<const TKMediaTimingFunction>
TKMediaTimingFunction::functionWithName(const std::string& name) {
    if (name == TKMediaTimingFunctionNameLinear) {
        return functionWithControlPoints(0, 0, 1, 1);
    }
    if (name == TKMediaTimingFunctionNameEaseIn) {
        return functionWithControlPoints(0.42, 0, 1, 1);
    }
    if (name == TKMediaTimingFunctionNameEaseOut) {
        return functionWithControlPoints(0, 0, 0.58, 1);
    }
    if (name == TKMediaTimingFunctionNameEaseInEaseOut) {
        return functionWithControlPoints(0.42, 0, 0.58, 1);
    }
    if (name == TKMediaTimingFunctionNameDefault) {
        return functionWithControlPoints(0.25, 0.1, 0.25, 1);
    }
    return nullptr;
}

std::shared_ptr<const TKMediaTimingFunction>
TKMediaTimingFunction::functionWithControlPoints(double x1, double y1, double x2, double y2) {
    return std::make_shared<const TKMediaTimingFunction>(x1, y1, x2, y2);
}

double TKMediaTimingFunction::solve(double input) const {
    // Input that is not finite counts as 0, positive infinity included.
    double x = std::clamp(finiteOr(input, 0), 0.0, 1.0);
    if (x == 0 || x == 1) {
        return x;
    }
    const BezierCoordinate curveX(_controlPoint1.x, _controlPoint2.x);
    const BezierCoordinate curveY(_controlPoint1.y, _controlPoint2.y);

    // x(s) rises monotonically on [0, 1] for control x in 0...1, so Newton's
    // method from s = x usually lands in a few steps; where the slope
    // vanishes (a flat start or end) bisection takes over.
    double s = x;
    for (int i = 0; i < kNewtonIterations; ++i) {
        double error = curveX.at(s) - x;
        if (std::fabs(error) < kInputTolerance) {
            return curveY.at(s);
        }
        double slope = curveX.slopeAt(s);
        if (std::fabs(slope) < 1e-9) {
            break;
        }
        // On the linear curve x(s) is 3s^2 - 2s^3. For input 0.25 the first guess gives 0.15625
        // with slope 1.125, so s moves from 0.25 to about 0.333.
        s -= error / slope;
        // The curve is only sure to rise within 0...1, so a step outside is given up rather than
        // followed.
        if (s < 0 || s > 1) {
            break;
        }
    }
    // Starts afresh with the full range, which must hold the answer since x runs from 0 to 1 over
    // it. Halving it down to the tolerance takes about 40 steps, well under the limit.
    double low = 0;
    double high = 1;
    s = x;
    for (int i = 0; i < kBisectionIterations && high - low > kInputTolerance; ++i) {
        // As x rises with s, a negative error means the answer lies above s, so the lower bound
        // moves up; otherwise the upper one comes down.
        double error = curveX.at(s) - x;
        if (std::fabs(error) < kInputTolerance) {
            break;
        }
        (error < 0 ? low : high) = s;
        s = (low + high) / 2;
    }
    return curveY.at(s);
}

std::string TKMediaTimingFunction::description() const {
    return fmt::format("TKMediaTimingFunction ({}, {}) ({}, {})", _controlPoint1.x, _controlPoint1.y,
                       _controlPoint2.x, _controlPoint2.y);
}

bool TKMediaTimingFunction::isEqual(const Object& other) const {
    // An object of another class casts to null and so compares unequal.
    auto* function = dynamic_cast<const TKMediaTimingFunction*>(&other);
    return function != nullptr && function->_controlPoint1 == _controlPoint1 &&
           function->_controlPoint2 == _controlPoint2;
}

std::size_t TKMediaTimingFunction::hash() const {
    std::size_t seed = 0;
    // These must stay the coordinates isEqual compares; hashing anything more could give equal
    // functions different hashes.
    for (double coordinate : {_controlPoint1.x, _controlPoint1.y, _controlPoint2.x, _controlPoint2.y}) {
        GeometryHashCombine(seed, coordinate);
    }
    return seed;
}
