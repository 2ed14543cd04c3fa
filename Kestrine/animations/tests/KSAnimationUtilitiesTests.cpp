/*
 * Pins the control points of the push and pop curve to within float rounding, so that a change to
 * the curve has to be made here too.
 */
#include "animations/KSAnimationUtilities.h"

#include "toolkit/TKMediaTimingFunction.h"

#include <gtest/gtest.h>

TEST(KSAnimationUtilities, PushAndPopHasItsOwnCurve) {
    const auto function = KSAnimationUtilities::timingFunctionForPushAndPop();
    EXPECT_FLOAT_EQ(function->controlPoint1().x, 0.22368f);
    EXPECT_FLOAT_EQ(function->controlPoint1().y, 0.002045f);
    EXPECT_FLOAT_EQ(function->controlPoint2().x, 0.55342f);
    EXPECT_FLOAT_EQ(function->controlPoint2().y, 0.95297f);
}
