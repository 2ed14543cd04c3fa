#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(SWFloatTests, ComparisonsAtTheEpsilonEdge) {
    struct Case {
        double a;
        double b;
        bool equal;
        bool greater;
    };
    const double e = SWFloatEpsilon;
    for (const Case& c : std::vector<Case>{
             {0, 0, true, false},
             {0, e / 2, true, false},
             {e / 2, 0, true, false},
             {e, 0, false, true},
             {0, e, false, false},
             {1 + 1e-9, 1, true, false},
             {568, 568.0000000001, true, false},
             {3 * std::numbers::pi / 2, 4.71238898038469, true, false},
             {-1, 1, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        bool less = !c.equal && !c.greater;
        EXPECT_EQ(SWFloatEqualToFloat(c.a, c.b), c.equal);
        EXPECT_EQ(SWFloatGreaterThanFloat(c.a, c.b), c.greater);
        EXPECT_EQ(SWFloatGreaterThanOrEqualToFloat(c.a, c.b), c.greater || c.equal);
        EXPECT_EQ(SWFloatLessThanFloat(c.a, c.b), less);
        EXPECT_EQ(SWFloatLessThanOrEqualToFloat(c.a, c.b), less || c.equal);
    }
    EXPECT_TRUE(SWFloatIsZero(-e / 2));
    EXPECT_FALSE(SWFloatIsZero(e));
    EXPECT_TRUE(SWFloatIsOne(0.1 * 3 + 0.7));
    EXPECT_FALSE(SWFloatIsOne(1 + e));
}

TEST(SWFloatTests, RoundingFollowsThePixelGridOfTheScale) {
    EXPECT_DOUBLE_EQ(SWFloatRoundForScale(0.3, 2), 0.5);
    EXPECT_DOUBLE_EQ(SWFloatFloorForScale(0.6, 2), 0.5);
    EXPECT_DOUBLE_EQ(SWFloatCeilForScale(0.1, 3), 1.0 / 3);
    EXPECT_DOUBLE_EQ(SWFloatRoundForScale(73.136, 0), 73);
    EXPECT_EQ(SWRectRoundForScale(Rect::make(0.3, 0.2, 10.4, 9.8), 2), Rect::make(0.5, 0, 10.5, 10));
    EXPECT_EQ(SWPointRoundForScale({0.26, 1.74}, 2), (Point{0.5, 1.5}));
    EXPECT_EQ(SWSizeRoundForScale({0.26, 1.74}, 1), (Size{0, 2}));
}

TEST(SWGeometryTests, InterpolationAndTolerantEquality) {
    Rect from = Rect::make(0, 100, 100, 50);
    Rect to = Rect::make(20, 0, 300, 150);
    EXPECT_EQ(SWRectByLinearlyInterpolatingRects(from, to, 0), from);
    EXPECT_EQ(SWRectByLinearlyInterpolatingRects(from, to, 1), to);
    EXPECT_EQ(SWRectByLinearlyInterpolatingRects(from, to, 0.5), Rect::make(10, 50, 200, 100));
    EXPECT_EQ(SWRectByLinearlyInterpolatingRects(from, to, 1.5), Rect::make(30, -50, 400, 200));
    EXPECT_TRUE(SWRectByLinearlyInterpolatingRects(Rect::null(), to, 0.5).isNull());

    EXPECT_TRUE(SWSizeEqualToSize({320, 568}, {320 + 1e-9, 568}));
    EXPECT_FALSE(SWSizeEqualToSize({320, 568}, {320, 569}));
    EXPECT_TRUE(SWPointEqualToPoint({0.1 + 0.2, 0}, {0.3, 0}));
}

} // namespace
