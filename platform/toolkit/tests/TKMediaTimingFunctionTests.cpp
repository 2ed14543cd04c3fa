/*
 * Checks timing curves that run from (0, 0) to (1, 1) and are shaped by two control points, mostly
 * by comparing solve() with an independent reference. The reference walks the parametric curve in
 * small steps, so it shares no root finding with the solver. One table of named curves feeds the
 * lookup, accuracy and monotonic tests, while curves built from raw numbers reach the corners,
 * overshoot and unusable input.
 */
#include "toolkit/TKMediaTimingFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The curve's output at `input`, found without the solver: the parametric
// curve sampled on a fine grid of its parameter, the two samples around the
// input joined by a straight line.
double sampledOutput(const TKMediaTimingFunction& function, double input) {
    const Point p1 = function.controlPoint1();
    const Point p2 = function.controlPoint2();
    // One coordinate of a cubic Bezier whose ends are 0 and 1, so the term for the start drops out
    // and the end's is s cubed. For ease-out at s = 0.5, x is 0.2175 + 0.125 = 0.3425 and y is
    // 0.375 + 0.125 = 0.5.
    auto bezier = [](double a, double b, double s) {
        double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    constexpr int kSamples = 200000;
    double previousX = 0;
    double previousY = 0;
    for (int i = 1; i <= kSamples; ++i) {
        double s = static_cast<double>(i) / kSamples;
        double x = bezier(p1.x, p2.x, s);
        double y = bezier(p1.y, p2.y, s);
        // The first sample at or past the input closes the bracket. This relies on x never falling
        // as s grows, which holds while both control points have x within 0 to 1.
        if (x >= input) {
            // Where x is flat two samples can coincide, and the guard avoids dividing by zero.
            double share = x > previousX ? (input - previousX) / (x - previousX) : 0;
            return previousY + (y - previousY) * share;
        }
        previousX = x;
        previousY = y;
    }
    // Reached for an input above 1, since the last sample has x = 1 exactly.
    return 1;
}

struct NamedCurve {
    std::string name;
    Point controlPoint1;
    Point controlPoint2;
};

// Built once, on the first call, and then shared by reference between the tests.
const std::vector<NamedCurve>& namedCurves() {
    static const std::vector<NamedCurve> curves = {
        {TKMediaTimingFunctionNameLinear, {0, 0}, {1, 1}},
        {TKMediaTimingFunctionNameEaseIn, {0.42, 0}, {1, 1}},
        {TKMediaTimingFunctionNameEaseOut, {0, 0}, {0.58, 1}},
        {TKMediaTimingFunctionNameEaseInEaseOut, {0.42, 0}, {0.58, 1}},
        {TKMediaTimingFunctionNameDefault, {0.25, 0.1}, {0.25, 1}},
    };
    return curves;
}

} // namespace

TEST(TKMediaTimingFunction, NamedCurvesCarryTheirControlPoints) {
    EXPECT_EQ(TKMediaTimingFunctionNameEaseInEaseOut, "easeInEaseOut");
    for (const NamedCurve& curve : namedCurves()) {
        auto function = TKMediaTimingFunction::functionWithName(curve.name);
        ASSERT_NE(function, nullptr) << curve.name;
        EXPECT_EQ(function->controlPoint1(), curve.controlPoint1) << curve.name;
        EXPECT_EQ(function->controlPoint2(), curve.controlPoint2) << curve.name;
    }
    // An unknown name gives null, not a default curve, so callers have to check the result.
    EXPECT_EQ(TKMediaTimingFunction::functionWithName("bouncy"), nullptr);
}

TEST(TKMediaTimingFunction, EaseOutAtHalfTimeIsTheBezierSolution) {
    auto easeOut = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut);
    double value = easeOut->solve(0.5);
    // The bound is tighter than in the sweep below because this curve is smooth around 0.5, where
    // joining samples by lines costs very little accuracy.
    EXPECT_NEAR(value, sampledOutput(*easeOut, 0.5), 1e-8);
    // Ahead of linear pacing, as an ease-out curve is.
    EXPECT_GT(value, 0.65);
}

TEST(TKMediaTimingFunction, SolvesEveryCurveLikeTheSampledCurve) {
    std::vector<std::shared_ptr<const TKMediaTimingFunction>> functions;
    for (const NamedCurve& curve : namedCurves()) {
        functions.push_back(TKMediaTimingFunction::functionWithName(curve.name));
    }
    // Control points in the corners: slopes that vanish at the ends or in
    // the middle, where Newton's method alone stalls.
    functions.push_back(TKMediaTimingFunction::functionWithControlPoints(1, 0, 0, 1));
    // In the curve above, x has slope 3(1 - 2s)^2, which is zero at s = 0.5. In this one the slope
    // is 6s(1 - s), zero at both ends.
    functions.push_back(TKMediaTimingFunction::functionWithControlPoints(0, 1, 1, 0));
    // In this curve and the next, x and y are the same polynomial, so the output equals the input
    // even though x is flat at one end.
    functions.push_back(TKMediaTimingFunction::functionWithControlPoints(1, 1, 1, 1));
    functions.push_back(TKMediaTimingFunction::functionWithControlPoints(0, 0, 0, 0));
    // Overshooting outputs.
    functions.push_back(TKMediaTimingFunction::functionWithControlPoints(0.3, -0.5, 0.7, 1.5));
    for (const auto& function : functions) {
        // Adding 0.05 twenty times may land slightly above 1; the slack in the limit keeps that
        // last step in the sweep.
        for (double input = 0; input <= 1.0000001; input += 0.05) {
            // The sampled reference is coarsest where the curve is steepest.
            EXPECT_NEAR(function->solve(input), sampledOutput(*function, input), 1e-5)
                << function->description() << " at " << input;
        }
    }
}

TEST(TKMediaTimingFunction, EndsAreExactAndInputsAreClamped) {
    auto function = TKMediaTimingFunction::functionWithControlPoints(0.3, -0.5, 0.7, 1.5);
    // The ends are compared exactly, with no tolerance for solver error. -2 is held to 0 and 7 to
    // 1, while NaN, which fails every ordered comparison, has to come out as 0.
    EXPECT_EQ(function->solve(0), 0);
    EXPECT_EQ(function->solve(1), 1);
    EXPECT_EQ(function->solve(-2), 0);
    EXPECT_EQ(function->solve(7), 1);
    EXPECT_EQ(function->solve(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TKMediaTimingFunction, LinearIsTheIdentity) {
    auto linear = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear);
    for (double input = 0; input <= 1; input += 0.01) {
        EXPECT_NEAR(linear->solve(input), input, 1e-12);
    }
}

TEST(TKMediaTimingFunction, CurvesWithinTheUnitSquareRiseMonotonically) {
    for (const NamedCurve& curve : namedCurves()) {
        auto function = TKMediaTimingFunction::functionWithName(curve.name);
        // Starting from 0 also rules out a negative first value. Equal neighbours pass; only a
        // step back fails.
        double previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            double value = function->solve(i / 1000.0);
            EXPECT_GE(value, previous) << curve.name << " at " << i / 1000.0;
            previous = value;
        }
    }
}

TEST(TKMediaTimingFunction, ControlPointsOutsideTheSquareAreMadeUsable) {
    // Only x is held to 0 to 1, which keeps one output for each input: -1 becomes 0 and 3 becomes
    // 1, while y = 2 stays. The NaN y of the second point becomes 1.
    auto function = TKMediaTimingFunction::functionWithControlPoints(-1, 2, 3, std::nan(""));
    EXPECT_EQ(function->controlPoint1(), (Point{0, 2}));
    EXPECT_EQ(function->controlPoint2(), (Point{1, 1}));
    // An infinite x is not held to the nearer limit, 1, but replaced by 0.
    auto infinite = TKMediaTimingFunction::functionWithControlPoints(INFINITY, 0, 1, 1);
    EXPECT_EQ(infinite->controlPoint1(), (Point{0, 0}));
}

TEST(TKMediaTimingFunction, ComparesByControlPoints) {
    auto named = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut);
    auto made = TKMediaTimingFunction::functionWithControlPoints(0.42, 0, 0.58, 1);
    auto other = TKMediaTimingFunction::functionWithControlPoints(0.42, 0, 0.58, 0.9);
    // Equality and hash must agree and depend on the points alone, not on whether the curve was
    // made by name.
    EXPECT_TRUE(named->isEqual(*made));
    EXPECT_EQ(named->hash(), made->hash());
    EXPECT_FALSE(named->isEqual(*other));
    EXPECT_EQ(named->description(), "TKMediaTimingFunction (0.42, 0) (0.58, 1)");
}
