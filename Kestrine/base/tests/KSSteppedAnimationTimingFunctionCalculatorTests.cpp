/*
 * Checks a timing function squeezed into part of an animation, and a calculator that keeps such
 * functions by name and evaluates them at a shared percentage. The expected values come from
 * solving the plain curve at the rescaled input, so the tests hold whatever the curve's exact
 * shape is.
 */
#include "base/KSSteppedAnimationTimingFunction.h"
#include "base/KSSteppedAnimationTimingFunctionCalculator.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const TKMediaTimingFunction> easeIn() {
    return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn);
}

} // namespace

TEST(KSSteppedAnimationTimingFunction, ACurveConfinedToAnIntervalRunsItsWholeCourseWithinIt) {
    const KSSteppedAnimationTimingFunction function(easeIn(), 0.25, 0.75);
    struct Case {
        double percentage;
        double curveInput;
    };
    // Inside the interval the input is (percentage - 0.25) / 0.5, so 0.625 gives 0.75. Before it
    // the curve rests at its start and after it at its end, even for percentages outside 0 to 1.
    for (const Case& test : {Case{-0.5, 0}, Case{0, 0}, Case{0.25, 0}, Case{0.5, 0.5}, Case{0.625, 0.75},
                             Case{0.75, 1}, Case{0.9, 1}, Case{3, 1}}) {
        SCOPED_TRACE(test.percentage);
        EXPECT_DOUBLE_EQ(function.valueAtPercentage(test.percentage), easeIn()->solve(test.curveInput));
    }
    // The range holds a start and a length, not an end: 0.75 - 0.25 is 0.5.
    EXPECT_DOUBLE_EQ(function.constrainedRange().start, 0.25);
    EXPECT_DOUBLE_EQ(function.constrainedRange().duration, 0.5);
}

TEST(KSSteppedAnimationTimingFunction, AnEmptyOrReversedIntervalIsRefused) {
    // The end must lie strictly after the start, so equal bounds are refused too.
    for (const auto& [start, end] : std::vector<std::pair<double, double>>{{0.5, 0.5}, {0.8, 0.2}}) {
        EXPECT_THROW(KSSteppedAnimationTimingFunction(easeIn(), start, end), InternalInconsistencyException);
    }
}

TEST(KSSteppedAnimationTimingFunctionCalculator, AnswersEachNamedCurveAtTheCurrentPercentage) {
    KSSteppedAnimationTimingFunctionCalculator calculator;
    const auto linear = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear);
    calculator.addTimingFunctionWithName(easeIn(), "fade");
    // Adding under a name already taken replaces the function. That is why "fade" is listed once
    // and answers 0.4 at 0.4, as a linear curve does.
    calculator.addTimingFunctionWithName(linear, "fade");
    calculator.addTimingFunctionWithNameFromNormalizedAnimationSettings(
        "slide", *SWAnimationSettings::settingsWithDurationDelay(0.6, 0.2));
    EXPECT_EQ(calculator.timingFunctionNames(), (std::vector<std::string>{"fade", "slide"}));

    calculator.setPercentComplete(0.4);
    EXPECT_NEAR(calculator.valueForFunctionWithName("fade"), 0.4, 1e-6);
    // The settings' curve (ease in and out when they name none) from 0.2 to 0.6.
    const auto easeInEaseOut = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut);
    // At 0.4 the input is (0.4 - 0.2) / (0.6 - 0.2), which is 0.5. The duration 0.6 therefore
    // marks the end of the interval and isn't added to the delay.
    EXPECT_DOUBLE_EQ(calculator.valueForFunctionWithName("slide"), easeInEaseOut->solve(0.5));

    // Percentages are clamped to 0 through 1 when they are set, so the getter returns the clamped
    // value.
    calculator.setPercentComplete(1.7);
    EXPECT_EQ(calculator.percentComplete(), 1);
    calculator.setPercentComplete(-0.2);
    EXPECT_EQ(calculator.percentComplete(), 0);
    // An unknown name answers zero and doesn't throw.
    EXPECT_EQ(calculator.valueForFunctionWithName("missing"), 0);
}
