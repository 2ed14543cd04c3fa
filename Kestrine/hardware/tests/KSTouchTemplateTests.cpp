/*
 * Tests the recognition of hand shapes and the analysis of finger movement. KSPolygon puts up to
 * five points into hand order, from which the thumb, the handedness and the weights follow.
 * KSTouchTemplate compares such a polygon with a stored hand, allowing for turning, moving,
 * mirroring and limited resizing. The transform analyzer splits the movement of touches into
 * translation, scale and rotation and smooths them over successive events.
 */
#include "hardware/KSPolygon.h"
#include "hardware/KSPolygonTestApi.h"
#include "hardware/KSTouchTemplate.h"
#include "hardware/TKGestureRecognizerTransformAnalyzer.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKTouch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A right hand already in polygon order: the thumb first at (0, 268), then the fingertips, with
// the little finger last.
const std::vector<Point> kRightHand{{0, 268}, {80, 81}, {189, 0}, {318, 8}, {452, 111}};

// Rotates about the origin, then scales, then adds the offset, so the offset itself is not scaled.
// With angle 0, scale 0.4 and offset (100, 100), the point (0, 268) becomes (100, 207.2).
std::vector<Point> transformed(const std::vector<Point>& points, double angle, double scale, const Point& offset) {
    std::vector<Point> result;
    for (const Point& p : points) {
        result.push_back({scale * (p.x * std::cos(angle) - p.y * std::sin(angle)) + offset.x,
                          scale * (p.x * std::sin(angle) + p.y * std::cos(angle)) + offset.y});
    }
    return result;
}

// Takes the points by value, so the caller's hand stays as it was while the copy has its x
// coordinates negated.
std::vector<Point> mirrored(std::vector<Point> points) {
    for (Point& point : points) {
        point.x = -point.x;
    }
    return points;
}

} // namespace

TEST(KSPolygonTests, AHandSortsThumbAndLittleFingerToTheEndsWithTheFingertipsBetween) {
    const KSPolygon hand(kRightHand);
    EXPECT_EQ(hand._points(), kRightHand) << "already in order";
    EXPECT_FALSE(hand.isLeftHanded());
    EXPECT_EQ(KSPolygonTestApi::thumbIndex(hand), 0u);
    // The thumb counts half as much as the other points.
    EXPECT_EQ(hand._weights(), (std::vector<double>{0.5, 1, 1, 1, 1}));

    const KSPolygon shuffled({{318, 8}, {0, 268}, {452, 111}, {80, 81}, {189, 0}});
    EXPECT_EQ(shuffled._points(), kRightHand);

    // Four in a row: every point on the line counts as one side; they keep their order.
    const std::vector<Point> row{{200, 750}, {300, 750}, {400, 750}, {500, 750}};
    EXPECT_EQ(KSPolygon(row)._points(), row);

    // Templates of the pinch: four fingers, and a left hand with its thumb last.
    EXPECT_EQ(KSPolygon({{276, 313}, {644, 278}, {511, 207}, {112, 879}})._points(),
              (std::vector<Point>{{112, 879}, {276, 313}, {511, 207}, {644, 278}}));
    // The thumb of a left hand comes out at the end of the order, at index 4, where the right hand
    // has it at index 0.
    const KSPolygon left({{568, 484}, {630, 853}, {129, 543}, {200, 868}, {355, 412}});
    EXPECT_EQ(left._points(), (std::vector<Point>{{200, 868}, {129, 543}, {355, 412}, {568, 484}, {630, 853}}));
    EXPECT_TRUE(left.isLeftHanded());
    EXPECT_EQ(KSPolygonTestApi::thumbIndex(left), 4u);
}

TEST(KSPolygonTests, MoreThanFivePointsIsAProgrammingError) {
    // Five points are the limit, so six throw, while an empty list makes a polygon without points.
    const std::vector<Point> six(6, Point{1, 1});
    EXPECT_THROW(KSPolygon::withPointsPointCount(six.data(), six.size()), InternalInconsistencyException);
    EXPECT_EQ(KSPolygon({})._points().size(), 0u);
}

TEST(KSTouchTemplateTests, MatchesTheSameHandTurnedMovedAndResizedButNotAStrangerOrAGiant) {
    const auto hand = KSTouchTemplate::withPointsPointCount(kRightHand.data(), kRightHand.size());
    struct Case {
        const char* name;
        std::vector<Point> candidate;
        KSTouchTemplateMatch expected;
    };
    // The scale limits decide two cases. A hand drawn at 1.3 has to shrink to about 0.77 and still
    // matches, while one drawn at 0.4 would have to grow 2.5 times, beyond the limit of 1.5. Too
    // few fingers give Possible, since others may still land; too many can no longer match.
    const std::vector<Case> cases{
        {"itself", kRightHand, KSTouchTemplateMatch::Match},
        {"turned, moved and a little bigger", transformed(kRightHand, 0.6, 1.3, {200, 300}),
         KSTouchTemplateMatch::Match},
        {"mirrored (a left hand)", mirrored(kRightHand), KSTouchTemplateMatch::Match},
        {"a far smaller hand: scaled up by 1.5 at most", transformed(kRightHand, 0, 0.4, {100, 100}),
         KSTouchTemplateMatch::NoMatch},
        {"fewer fingers: more may come", {{0, 0}, {100, 0}, {200, 0}}, KSTouchTemplateMatch::Possible},
        {"more fingers", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, KSTouchTemplateMatch::NoMatch},
        {"a line of five", {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}, KSTouchTemplateMatch::NoMatch},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(hand->matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
                      KSPolygon(testCase.candidate), KSTouchTemplateMatchTransformAll, 1.0, nullptr),
                  testCase.expected);
    }
    EXPECT_EQ(KSTouchTemplateMatchDescription(KSTouchTemplateMatch::NoMatch), "noMatch");
    // A value without a name yields no description instead of a wrong one.
    EXPECT_EQ(KSTouchTemplateMatchDescription(static_cast<KSTouchTemplateMatch>(7)), std::nullopt);
}

TEST(TKGestureRecognizerTransformAnalyzerTests, TwoFingersSpreadingScaleWithoutSlidingAndSpreadingComesToDominate) {
    TKGestureRecognizerTransformAnalyzer analyzer;
    analyzer.setPinchingWeight(4);
    analyzer.setRotationWeight(0.5);
    analyzer.setTranslationWeight(0.5);
    const auto left = std::make_shared<TKTouch>(Point{100, 200}, TKTouchType::Direct, 1);
    const auto right = std::make_shared<TKTouch>(Point{300, 200}, TKTouchType::Direct, 1);
    // The fingers move 5 points apart in opposite directions, so their movements cancel out and
    // the translation stays at zero.
    for (int step = 1; step <= 3; ++step) {
        left->_moveTo({100.0 - 5 * step, 200});
        right->_moveTo({300.0 + 5 * step, 200});
        const auto info = analyzer.analyzeTouches({left, right});
        EXPECT_EQ(info->translation(), (Point{0, 0}));
        // The scale stays 5 at each step instead of growing to 10 and 15: it measures the movement
        // since the last event, not since the start.
        EXPECT_DOUBLE_EQ(info->scale(), 5);
        EXPECT_DOUBLE_EQ(info->rotation(), 0);
    }
    EXPECT_EQ(analyzer.dominantComponent(), TKGestureRecognizerTransformAnalyzer::Scale);
    // 0.4 of the first step, then 0.4 of each step over 0.6 of the last value.
    EXPECT_NEAR(analyzer.smoothedInfo()->scale(), 5 * (1 - 0.6 * 0.6 * 0.6), 1e-9);

    // Clears the smoothed history; otherwise the 3.92 would carry over into the next gesture.
    analyzer.reset();
    EXPECT_DOUBLE_EQ(analyzer.smoothedInfo()->scale(), 0);
    const auto lone = std::make_shared<TKTouch>(Point{10, 10}, TKTouchType::Direct, 1);
    lone->_moveTo({13, 14});
    const auto single = analyzer.analyzeTouches({lone});
    EXPECT_EQ(single->translation(), (Point{3, 4}));
    EXPECT_DOUBLE_EQ(single->translationMagnitude(), 5);
    EXPECT_DOUBLE_EQ(single->scale(), 0) << "one finger never scales";
    // Starting from zero, 0.4 of the magnitude 5 gives 2.
    EXPECT_DOUBLE_EQ(analyzer.smoothedInfo()->translationMagnitude(), 2) << "a first event counts 40 %";
}
