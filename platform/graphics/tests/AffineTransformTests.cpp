/*
 * Checks the 2D transform by applying it to points, sizes and rectangles and by comparing its six
 * values. Results that must be exact, such as quarter turns, are compared for equality, while
 * those that pass through rounded sines or divisions get a small tolerance. The tests share no
 * state.
 */
#include "graphics/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

void ExpectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual.description();
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual.description();
}

} // namespace

TEST(AffineTransformTests, MakersApplyToPoints) {
    const Point point{3, 4};
    EXPECT_EQ(AffineTransform::identity().applyToPoint(point), point);
    EXPECT_EQ(AffineTransform::makeTranslation(10, -1).applyToPoint(point), (Point{13, 3}));
    EXPECT_EQ(AffineTransform::makeScale(2, -1).applyToPoint(point), (Point{6, -4}));
    // Positive angles turn clockwise on a y-down screen: +x goes to +y.
    EXPECT_EQ(AffineTransform::makeRotation(pi / 2).applyToPoint({1, 0}), (Point{0, 1}));
    ExpectNear(AffineTransform::makeRotation(pi / 4).applyToPoint({1, 0}), {std::sqrt(0.5), std::sqrt(0.5)});
}

TEST(AffineTransformTests, QuarterTurnsAreExact) {
    struct Case {
        double angle;
        AffineTransform expected;
    };
    // The cosine of pi / 2 taken in doubles is a tiny nonzero number, so exact equality fails if
    // the raw value is used. Negative angles and those past a full turn must land on the same four
    // matrices: 3 * pi / 2 equals -pi / 2.
    const Case cases[] = {
        {0, {1, 0, 0, 1, 0, 0}},         {pi / 2, {0, 1, -1, 0, 0, 0}},     {pi, {-1, 0, 0, -1, 0, 0}},
        {-pi / 2, {0, -1, 1, 0, 0, 0}},  {3 * pi / 2, {0, -1, 1, 0, 0, 0}}, {2 * pi, {1, 0, 0, 1, 0, 0}},
        {-3 * pi, {-1, 0, 0, -1, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AffineTransform::makeRotation(c.angle), c.expected) << c.angle;
    }
    EXPECT_TRUE(AffineTransform::makeRotation(2 * pi).isIdentity());
}

TEST(AffineTransformTests, ConcatAppliesThisThenOther) {
    // The point (1, 1) goes to (2, 2) and then (12, 2) here; moved first it goes to (11, 1) and
    // then (22, 2).
    const auto scaleThenMove =
        AffineTransform::makeScale(2, 2).concat(AffineTransform::makeTranslation(10, 0));
    const auto moveThenScale =
        AffineTransform::makeTranslation(10, 0).concat(AffineTransform::makeScale(2, 2));
    EXPECT_EQ(scaleThenMove.applyToPoint({1, 1}), (Point{12, 2}));
    EXPECT_EQ(moveThenScale.applyToPoint({1, 1}), (Point{22, 2}));
    EXPECT_EQ(AffineTransform::identity().concat(scaleThenMove), scaleThenMove);
}

TEST(AffineTransformTests, InvertRoundTrip) {
    const auto transform = AffineTransform::makeRotation(0.7)
                               .concat(AffineTransform::makeScale(3, -0.5))
                               .concat(AffineTransform::makeTranslation(-12, 40));
    // Stops the test here on failure, since invert() hands back a transform it can't invert and
    // the round trips would then mean nothing.
    ASSERT_TRUE(transform.isInvertible());
    const auto inverse = transform.invert();
    for (const Point point : {Point{0, 0}, Point{1, 2}, Point{-300, 42.5}}) {
        ExpectNear(inverse.applyToPoint(transform.applyToPoint(point)), point);
        ExpectNear(transform.applyToPoint(inverse.applyToPoint(point)), point);
    }
    const auto product = transform.concat(inverse);
    // Subtracting 1 from a and d leaves the difference from the identity, so all six values should
    // be near 0.
    for (double value : {product.a - 1, product.b, product.c, product.d - 1, product.tx, product.ty}) {
        EXPECT_NEAR(value, 0, 1e-12);
    }
}

TEST(AffineTransformTests, NonInvertibleIsReturnedUnchanged) {
    // Scaling x by 0 puts every point on the line x = 5, so no inverse exists.
    const auto flat = AffineTransform::makeScale(0, 2).concat(AffineTransform::makeTranslation(5, 5));
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.invert(), flat);
}

TEST(AffineTransformTests, RectRotatedByNinetyDegrees) {
    const auto quarter = AffineTransform::makeRotation(pi / 2);
    // The turn takes (x, y) to (-y, x), so x spans -667 to 0 and y spans 0 to 375. The rectangle
    // comes back with its origin at the smallest corner, whereas the size below keeps its negative
    // width.
    EXPECT_EQ(quarter.applyToRect(Rect::make(0, 0, 375, 667)), Rect::make(-667, 0, 667, 375));
    EXPECT_EQ(quarter.applyToRect(Rect::make(10, 20, 30, 40)), Rect::make(-60, 10, 40, 30));
    EXPECT_EQ(quarter.applyToSize({375, 667}), (Size{-667, 375}));
    EXPECT_TRUE(quarter.applyToRect(Rect::null()).isNull());
}

TEST(AffineTransformTests, RectBoundingBoxAndTranslationFreeSizes) {
    const auto eighth = AffineTransform::makeRotation(pi / 4);
    // The corners land at (0, 0), (√2, √2), (-√2, √2) and (0, 2√2), which gives the box checked
    // below.
    const Rect box = eighth.applyToRect(Rect::make(0, 0, 2, 2));
    EXPECT_NEAR(box.minX(), -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(box.width(), 2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(box.minY(), 0, 1e-12);
    EXPECT_NEAR(box.height(), 2 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(AffineTransform::makeTranslation(5, 5).applyToSize({3, 4}), (Size{3, 4}));
}

TEST(AffineTransformTests, DescriptionAndHash) {
    EXPECT_EQ(AffineTransform::makeTranslation(1.5, -2).description(), "[1, 0, 0, 1, 1.5, -2]");
    // A half turn and a scale by -1 on both axes are equal transforms, so they must hash alike
    // however they were made.
    EXPECT_EQ(std::hash<AffineTransform>{}(AffineTransform::makeRotation(pi)),
              std::hash<AffineTransform>{}(AffineTransform::makeScale(-1, -1)));
}
