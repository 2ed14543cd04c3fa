#include "sillwork/SWInterval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

SWInterval closed(double start, double end) {
    return {start, true, end, true};
}

TEST(SWIntervalTests, OrderFractionAndClip) {
    struct Case {
        SWInterval interval;
        double value;
        SWIntervalOrdering order;
        double fraction;
        double clipped;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : std::vector<Case>{
             {closed(0, 1), 0.25, SWIntervalOrdering::Ascending, 0.25, 0.25},
             {closed(0, 1), 1.5, SWIntervalOrdering::Ascending, 1.5, 1},
             {closed(0, 1), -2, SWIntervalOrdering::Ascending, -2, 0},
             {closed(2, 1), 1.25, SWIntervalOrdering::Descending, 0.75, 1.25},
             {closed(0, -568), -600, SWIntervalOrdering::Descending, 600.0 / 568, -568},
             {closed(0, -568), 10, SWIntervalOrdering::Descending, 10.0 / -568, 0},
             {closed(3, 3), 5, SWIntervalOrdering::Same, 1, 3},
             {closed(3, 3 + 1e-12), 3, SWIntervalOrdering::Same, 1, 3},
             {closed(0, 1), nan, SWIntervalOrdering::Ascending, nan, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.interval.description() << " at " << c.value);
        EXPECT_EQ(SWIntervalOrder(c.interval), c.order);
        double fraction = SWIntervalFractionForValue(c.interval, c.value);
        if (std::isnan(c.fraction)) {
            EXPECT_TRUE(std::isnan(fraction));
        } else {
            EXPECT_DOUBLE_EQ(fraction, c.fraction);
        }
        EXPECT_DOUBLE_EQ(SWIntervalClip(c.interval, c.value), c.clipped);
    }
}

TEST(SWIntervalTests, ExclusiveEndsClipToTheNearestValueInside) {
    SWInterval halfOpen{0, true, 1, false};
    EXPECT_LT(SWIntervalClip(halfOpen, 2), 1);
    EXPECT_EQ(SWIntervalClip(halfOpen, 2), std::nextafter(1.0, 0.0));
    EXPECT_EQ(SWIntervalClip(halfOpen, 0), 0);
    SWInterval downwards{1, false, 0, true};
    EXPECT_EQ(SWIntervalClip(downwards, 5), std::nextafter(1.0, 0.0));
    SWInterval empty{2, false, 2, false};
    EXPECT_EQ(SWIntervalClip(empty, 7), 2);
    EXPECT_EQ(halfOpen.description(), "[0, 1)");
    EXPECT_EQ(downwards.description(), "(1, 0]");
}

TEST(SWIntervalTests, ValueForFractionInvertsTheFraction) {
    SWInterval interval = closed(2, -6);
    for (double value : {2.0, 0.0, -6.0, -10.0}) {
        EXPECT_DOUBLE_EQ(SWIntervalValueForFraction(interval, SWIntervalFractionForValue(interval, value)), value);
    }
}

TEST(SWIntervalTests, SubIntervalMappingHoldsOutsideAndRunsLinearlyInside) {
    struct Case {
        SWInterval subInterval;
        SWInterval output;
        double value;
        double expected;
    };
    for (const Case& c : std::vector<Case>{
             {closed(0.13, 1), closed(0.96, 1), 0, 0.96},
             {closed(0.13, 1), closed(0.96, 1), 0.13, 0.96},
             {closed(0.13, 1), closed(0.96, 1), 0.565, 0.98},
             {closed(0.13, 1), closed(0.96, 1), 1, 1},
             {closed(0.13, 1), closed(0.96, 1), 7, 1},
             {closed(0.06666, 0.6), closed(0.8, 0), 0.03, 0.8},
             {closed(0.06666, 0.6), closed(0.8, 0), 0.6, 0},
             {closed(0.06666, 0.6), closed(0.8, 0), 0.9, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.subInterval.description() << " at " << c.value);
        EXPECT_NEAR(SWIntervalSubIntervalValueForValue(closed(0, 1), c.subInterval, c.output, c.value), c.expected,
                    1e-12);
    }
}

} // namespace
