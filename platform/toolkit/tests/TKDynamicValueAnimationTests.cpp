/*
 * Runs value animations frame by frame and checks the values they hand out and the way they end.
 * An animation applies its start value as soon as it is run, then one value after another as the
 * run loop advances, and finally calls the completion with true if it arrived or false if it was
 * invalidated. The cases cover throws towards the target and away from it, flings that overshoot,
 * and values held by a boundary.
 */
#include "dispatch/RunLoop.h"
#include "toolkit/TKDynamicValueAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

TEST(TKDynamicValueAnimationTests, AThrownValueSettlesOnItsTargetFrameByFrame) {
    struct Case {
        double start;
        double target;
        double velocity;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 0.3}, {1, 0, -0.3}, {0.2, 0.8, 5}}) {
        SCOPED_TRACE(c.target);
        const auto animation = std::make_shared<TKDynamicValueAnimation>(c.start, c.target, c.velocity, 0.3, 0, 0.97);
        std::vector<double> values;
        // Empty until the completion is called, which tells an animation still under way from one
        // that ended with false.
        std::optional<bool> finished;
        animation->runWithValueApplierCompletion([&](double value) { values.push_back(value); },
                                                 [&](bool done) { finished = done; });
        ASSERT_FALSE(values.empty());
        // Nothing has advanced yet, so the start value is applied within the run call itself.
        EXPECT_EQ(values.front(), c.start);
        EXPECT_TRUE(animation->isRunning());
        RunLoop::advance(TKDynamicValueAnimation::kFrameInterval * 3);
        EXPECT_GE(values.size(), 3u);
        EXPECT_FALSE(finished.has_value());

        RunLoop::advance(5);
        ASSERT_TRUE(finished.has_value());
        EXPECT_TRUE(*finished);
        // An exact comparison: the last value is the target itself and not merely one close to it.
        EXPECT_EQ(values.back(), c.target);
        EXPECT_FALSE(animation->isRunning());
        // It settled: the ten-second limit did not end it.
        EXPECT_LT(values.size(), static_cast<std::size_t>(TKDynamicValueAnimation::kMaximumFrames));
    }
}

TEST(TKDynamicValueAnimationTests, AFlingSettlesWithinASecondWhateverItsSpeedOrDirection) {
    // The side pull's animations, in points and in fractions of the side's
    // width: momentum past the target used to hold the value off it for
    // five seconds and more, and whatever waited for the end waited as long.
    struct Case {
        double start;
        double target;
        double velocity;
    };
    // In the cases 300 to 320 at -500 and 0.9 to 0 at 4 the throw points away from the target, so
    // the value has to turn round first.
    for (const Case& c : std::vector<Case>{{0, 320, 900},
                                           {100, 320, 5000},
                                           {300, 320, -500},
                                           {0, -700, -3000},
                                           {0.2, 1, 6.25},
                                           {0.9, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " at " << c.velocity);
        const auto animation = std::make_shared<TKDynamicValueAnimation>(c.start, c.target, c.velocity, 0.3, 0, 0.97);
        std::vector<double> values;
        std::optional<bool> finished;
        animation->runWithValueApplierCompletion([&](double value) { values.push_back(value); },
                                                 [&](bool done) { finished = done; });
        RunLoop::advance(1);
        ASSERT_TRUE(finished.has_value());
        EXPECT_TRUE(*finished);
        EXPECT_EQ(values.back(), c.target);
        // Momentum carries it past the target by less than one frame's travel.
        const double towards = c.target > c.start ? 1 : -1;
        for (const double value : values) {
            // With a frame of 1/60 s, the throw at 900 may pass 320 by less than 15 points.
            EXPECT_LT((value - c.target) * towards, std::fabs(c.velocity) * TKDynamicValueAnimation::kFrameInterval)
                << value;
        }
    }
}

TEST(TKDynamicValueAnimationTests, AnInvalidatedAnimationStopsWhereItIsAndSaysSo) {
    const auto animation = std::make_shared<TKDynamicValueAnimation>(0, 1, 0, 0.3, 0, 0.97);
    std::vector<double> values;
    std::optional<bool> finished;
    animation->runWithValueApplierCompletion([&](double value) { values.push_back(value); },
                                             [&](bool done) { finished = done; });
    RunLoop::advance(TKDynamicValueAnimation::kFrameInterval * 2);
    animation->invalidate();
    // The completion is called from within invalidate, before the run loop moves again.
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(*finished);
    const std::size_t seen = values.size();
    RunLoop::advance(1);
    EXPECT_EQ(values.size(), seen);
    // The value stays where the last frame left it and does not jump to the target.
    EXPECT_LT(values.back(), 1);
}

TEST(TKDynamicValueAnimationTests, AValueThatReachesItsBoundaryStopsThereInsteadOfPassingIt) {
    struct Case {
        double start;
        double target;
        double velocity;
        bool upper;
    };
    for (const Case& c : std::vector<Case>{{0, 600, 3200, true}, {600, 0, -3200, false}}) {
        SCOPED_TRACE(c.target);
        const auto animation = std::make_shared<TKDynamicValueAnimation>(c.start, c.target, c.velocity, 0.01, 0, 1);
        // The boundary lies on the target, on the side the value would leave by: above it for a
        // rise to 600, below it for a fall to 0.
        if (c.upper) {
            animation->setUpperBoundary(c.target);
        } else {
            animation->setLowerBoundary(c.target);
        }
        std::vector<double> values;
        std::optional<bool> finished;
        animation->runWithValueApplierCompletion([&](double value) { values.push_back(value); },
                                                 [&](bool done) { finished = done; });
        RunLoop::advance(1);
        ASSERT_TRUE(finished.has_value());
        // Being stopped by the boundary counts as arriving, so the completion gets true.
        EXPECT_TRUE(*finished);
        EXPECT_EQ(values.back(), c.target);
        for (const double value : values) {
            // No tolerance here: a value may equal the boundary, but not pass it by any amount.
            EXPECT_TRUE(c.upper ? value <= c.target : value >= c.target) << value;
        }
        // A fling of 3200 a second covers 600 points in about eleven frames.
        EXPECT_LT(values.size(), 20u);
    }
}
