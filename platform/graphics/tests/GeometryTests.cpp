/*
 * Compares the results of the geometry value types with values worked out by hand. Each test
 * builds its own inputs, so they share no state and can run in any order. Two kinds of input
 * recur: the null rect, which is kept apart from a merely empty one, and rects with negative
 * sizes, which cover the same area as their standardized form.
 */
#include "graphics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace {

struct RectCase {
    const char* label;
    Rect actual;
    Rect expected;
};

} // namespace

TEST(GeometryTests, Descriptions) {
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ((Point{1, 2}).description(), "{1, 2}");
    EXPECT_EQ((Size{375, 667}).description(), "{375, 667}");
    EXPECT_EQ(Rect::make(0, 0, 375, 667).description(), "{{0, 0}, {375, 667}}");
    EXPECT_EQ(Rect::make(0.5, -2, 1.25, 3).description(), "{{0.5, -2}, {1.25, 3}}");
    EXPECT_EQ((EdgeInsets{20, 0, 34, 0}).description(), "{20, 0, 34, 0}");
}

TEST(GeometryTests, RectOperations) {
    const Rect square = Rect::make(0, 0, 10, 10);
    // At the shared edge x = 10 the intersection keeps its place and height with width 0, while a
    // gap gives null. Integral floors the low edges and ceils the high ones, so y from -0.25 to
    // 0.75 becomes -1 to 1, height 2. An inset of 6 on both sides of a width of 10 leaves -2,
    // hence null. Edge insets run top, left, bottom, right: {1, 2, 3, 4} leaves 10 - 2 - 4 = 4
    // wide and 10 - 1 - 3 = 6 high.
    const RectCase cases[] = {
        {"intersection of overlapping rects", square.intersection(Rect::make(5, 5, 10, 10)),
         Rect::make(5, 5, 5, 5)},
        {"intersection of disjoint rects is null", square.intersection(Rect::make(20, 0, 5, 5)),
         Rect::null()},
        {"intersection along a shared edge is empty, not null", square.intersection(Rect::make(10, 0, 5, 5)),
         Rect::make(10, 0, 0, 5)},
        {"intersection with null is null", square.intersection(Rect::null()), Rect::null()},
        {"union of two rects", square.unionWith(Rect::make(20, -5, 5, 5)), Rect::make(0, -5, 25, 15)},
        {"union with null is the other rect", Rect::null().unionWith(square), square},
        {"union of a negative rect with null is standardized",
         Rect::make(10, 10, -10, -10).unionWith(Rect::null()), square},
        {"union of nulls is null", Rect::null().unionWith(Rect::null()), Rect::null()},
        {"standardized negative sizes", Rect::make(10, 20, -10, -20).standardized(),
         Rect::make(0, 0, 10, 20)},
        {"standardized null stays null", Rect::null().standardized(), Rect::null()},
        {"integral grows to whole points", Rect::make(0.5, -0.25, 10, 1).integral(),
         Rect::make(0, -1, 11, 2)},
        {"integral of a negative size", Rect::make(10.5, 10.5, -0.5, -0.5).integral(),
         Rect::make(10, 10, 1, 1)},
        {"integral of null is null", Rect::null().integral(), Rect::null()},
        {"inset", square.insetBy(2, 3), Rect::make(2, 3, 6, 4)},
        {"negative inset grows", square.insetBy(-1, -1), Rect::make(-1, -1, 12, 12)},
        {"inset past nothing is null", square.insetBy(6, 0), Rect::null()},
        {"offset", square.offsetBy(3, -4), Rect::make(3, -4, 10, 10)},
        {"offset of null is null", Rect::null().offsetBy(3, 4), Rect::null()},
        {"edge insets", EdgeInsets{1, 2, 3, 4}.insetRect(square), Rect::make(2, 1, 4, 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.label << ": " << c.actual.description();
    }
}

TEST(GeometryTests, RectEdgesAndEmptiness) {
    // Starts at (10, 20) and extends backwards to the origin. The accessors must report the
    // standardized edges, so minX is 10 - 10 = 0 and the width is positive.
    const Rect flipped = Rect::make(10, 20, -10, -20);
    EXPECT_EQ(flipped.minX(), 0);
    EXPECT_EQ(flipped.midX(), 5);
    EXPECT_EQ(flipped.maxX(), 10);
    EXPECT_EQ(flipped.minY(), 0);
    EXPECT_EQ(flipped.midY(), 10);
    EXPECT_EQ(flipped.maxY(), 20);
    EXPECT_EQ(flipped.width(), 10);
    EXPECT_EQ(flipped.height(), 20);

    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_TRUE(Rect::make(5, 5, 0, 10).isEmpty());
    EXPECT_FALSE(Rect::make(5, 5, 0, 10).isNull());
    EXPECT_FALSE(flipped.isEmpty());
    EXPECT_FALSE(Rect{}.isNull());
}

TEST(GeometryTests, Containment) {
    const Rect square = Rect::make(0, 0, 10, 10);
    // Ranges are half-open: the low edge belongs to the rect and the high edge does not, so a
    // point on the border of two adjacent rects lies in one of them.
    EXPECT_TRUE(square.containsPoint({0, 0}));
    EXPECT_TRUE(square.containsPoint({9.99, 5}));
    EXPECT_FALSE(square.containsPoint({10, 5}));
    EXPECT_FALSE(Rect::null().containsPoint({0, 0}));
    EXPECT_TRUE(Rect::make(10, 10, -10, -10).containsPoint({5, 5}));

    EXPECT_TRUE(square.containsRect(Rect::make(0, 0, 10, 10)));
    EXPECT_TRUE(square.containsRect(Rect::make(2, 2, 0, 0)));
    EXPECT_FALSE(square.containsRect(Rect::make(5, 5, 6, 1)));
    EXPECT_FALSE(square.containsRect(Rect::null()));

    EXPECT_TRUE(square.intersects(Rect::make(9, 9, 5, 5)));
    // Sharing an edge is no overlap here, though intersection() of the same two rects returns an
    // empty rect rather than null.
    EXPECT_FALSE(square.intersects(Rect::make(10, 0, 5, 5)));
    EXPECT_FALSE(square.intersects(Rect::null()));
}

TEST(GeometryTests, Divide) {
    const Rect rect = Rect::make(0, 0, 100, 50);
    struct Case {
        double amount;
        RectEdge edge;
        Rect slice;
        Rect remainder;
    };
    // The slice is measured from the named edge: 30 from MaxX starts at 100 - 30 = 70. Amounts are
    // clamped to the rect's extent, so 80 out of a height of 50 takes the whole rect and leaves
    // height 0, and -5 takes a slice of width 0.
    const Case cases[] = {
        {30, RectEdge::MinX, Rect::make(0, 0, 30, 50), Rect::make(30, 0, 70, 50)},
        {30, RectEdge::MaxX, Rect::make(70, 0, 30, 50), Rect::make(0, 0, 70, 50)},
        {20, RectEdge::MinY, Rect::make(0, 0, 100, 20), Rect::make(0, 20, 100, 30)},
        {20, RectEdge::MaxY, Rect::make(0, 30, 100, 20), Rect::make(0, 0, 100, 30)},
        {80, RectEdge::MaxY, Rect::make(0, 0, 100, 50), Rect::make(0, 0, 100, 0)},
        {-5, RectEdge::MinX, Rect::make(0, 0, 0, 50), Rect::make(0, 0, 100, 50)},
    };
    for (const auto& c : cases) {
        RectDivision division = rect.divide(c.amount, c.edge);
        EXPECT_EQ(division.slice, c.slice) << c.amount << " " << static_cast<int>(c.edge);
        EXPECT_EQ(division.remainder, c.remainder) << c.amount << " " << static_cast<int>(c.edge);
    }
    RectDivision ofNull = Rect::null().divide(10, RectEdge::MinX);
    EXPECT_TRUE(ofNull.slice.isNull());
    EXPECT_TRUE(ofNull.remainder.isNull());
}

TEST(GeometryTests, ValuesHashByValue) {
    // Four insertions leave two elements only if equal rects hash alike and null equals itself.
    std::unordered_set<Rect> rects{Rect::make(0, 0, 1, 1), Rect::make(0, 0, 1, 1), Rect::null(),
                                   Rect::null()};
    EXPECT_EQ(rects.size(), 2u);
    // 0.0 == -0.0 holds for doubles although their bits differ, so a hash over the raw bits would
    // break the rule that equal values hash equally.
    EXPECT_EQ(std::hash<Point>{}({0.0, 1}), std::hash<Point>{}({-0.0, 1}));
    EXPECT_EQ(std::hash<EdgeInsets>{}({1, 2, 3, 4}), std::hash<EdgeInsets>{}({1, 2, 3, 4}));
    EXPECT_NE((Size{1, 2}), (Size{2, 1}));
}

TEST(GeometryTests, RoundingToScale) {
    struct Case {
        double value;
        double scale;
        double rounded;
        double floored;
        double ceiled;
    };
    // Each value is multiplied by the scale, brought to a whole number and divided again: 0.3 at 2
    // is 0.6, which rounds to 1 and gives 0.5. The tie 0.25 at 2, which is 0.5, also goes up to 1.
    const Case cases[] = {
        {0.3, 2, 0.5, 0, 0.5},
        {0.2, 2, 0, 0, 0.5},
        {0.25, 2, 0.5, 0, 0.5},
        {-0.3, 2, -0.5, -0.5, 0},
        {0.25, 3, 1.0 / 3, 0, 1.0 / 3},
        {0.5, 3, 2.0 / 3, 1.0 / 3, 2.0 / 3},
        {10.0 / 3, 3, 10.0 / 3, 10.0 / 3, 10.0 / 3},
        // 0.57 * 100 is 56.999...: a value on the grid stays where it is.
        {0.57, 100, 0.57, 0.57, 0.57},
        {1.4, 1, 1, 1, 2},
        // No usable scale: whole points.
        {1.4, 0, 1, 1, 2},
        {1.6, -2, 2, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToScale(c.value, c.scale), c.rounded) << c.value << " at " << c.scale;
        EXPECT_DOUBLE_EQ(FloorToScale(c.value, c.scale), c.floored) << c.value << " at " << c.scale;
        EXPECT_DOUBLE_EQ(CeilToScale(c.value, c.scale), c.ceiled) << c.value << " at " << c.scale;
    }
}

TEST(GeometryTests, RoundingPointsSizesAndRectsToScale) {
    EXPECT_EQ(RoundToScale(Point{0.3, 1.1}, 2), (Point{0.5, 1}));
    EXPECT_EQ(RoundToScale(Size{10.2, 0.25}, 2), (Size{10, 0.5}));
    EXPECT_EQ(RoundToScale(Rect::make(0.3, 0.1, 10.2, 20.8), 2), Rect::make(0.5, 0, 10, 21));
    // Origin and size are rounded separately after standardizing: x 0.1 becomes 0 and width 10.2
    // becomes 10. Rounding the right edge instead, 10.3 to 10.5, would make the width 10.5.
    EXPECT_EQ(RoundToScale(Rect::make(10.3, 0, -10.2, 1), 2), Rect::make(0, 0, 10, 1));

    const Rect thirds = RoundToScale(Rect::make(0.25, 0.4, 1.1, 2), 3);
    EXPECT_DOUBLE_EQ(thirds.minX(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(thirds.minY(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(thirds.width(), 1);
    EXPECT_DOUBLE_EQ(thirds.maxX() * 3, std::round(thirds.maxX() * 3));

    EXPECT_TRUE(RoundToScale(Rect::null(), 2).isNull());
}
