/*
 * Drives value convergence animators by advancing the run loop in frame-sized amounts, and checks
 * the values they hand out and the way they complete. Each test makes an engine, builds its
 * animators on it and attaches a Recorded to them before starting, so that no callback is missed.
 * Steps then come from RunLoop::advance, except where start can finish at once. The engine has to
 * outlive the run: when it goes, stepping ends.
 */
#include "homescreen/KSValueConvergenceAnimator.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Seconds per frame at 60 frames a second, so 5 * kFrame is about 83 ms.
constexpr TimeInterval kFrame = 1.0 / 60;

// Both callbacks capture this, so a Recorded has to stay at its address after attach and must
// still exist whenever the animator calls back.
struct Recorded {
    std::vector<double> values;
    std::vector<bool> completions;

    void attach(KSValueConvergenceAnimator& animator) {
        animator.setApplier([this](double current, double) { values.push_back(current); });
        animator.setCompletion([this](bool finished) { completions.push_back(finished); });
    }
};

} // namespace

TEST(KSValueConvergenceAnimator, LowPassFunctionsConvergeExactlyOnTheTargetAndCompleteOnce) {
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    for (const std::int64_t constant : {1, 2}) {
        auto animator = std::make_shared<KSValueConvergenceAnimator>(engine);
        Recorded recorded;
        recorded.attach(*animator);
        animator->setConvergenceFunctionWithConstant(constant);
        animator->setFinishesOnValueConvergence(true);
        animator->setTargetValue(1.0);
        animator->start();
        EXPECT_TRUE(animator->isRunning());

        // Five frames are enough to move but not to arrive: the last value has to lie strictly
        // between 0 and 1.
        RunLoop::advance(5 * kFrame);
        ASSERT_FALSE(recorded.values.empty()) << constant;
        EXPECT_GT(recorded.values.back(), 0.0) << constant;
        EXPECT_LT(recorded.values.back(), 1.0) << constant;
        for (std::size_t index = 1; index < recorded.values.size(); ++index) {
            EXPECT_GT(recorded.values[index], recorded.values[index - 1]) << constant;
        }

        // Two further seconds are 120 frames. The comparison with 1.0 is exact, so the animator
        // has to land on the target rather than stop just short of it.
        RunLoop::advance(2.0);
        EXPECT_EQ(animator->currentValue(), 1.0) << constant;
        EXPECT_EQ(recorded.completions, std::vector<bool>{true}) << constant;
        EXPECT_FALSE(animator->isRunning()) << constant;
    }
}

TEST(KSValueConvergenceAnimator, WithoutAFunctionTheFirstStepJumpsToTheTarget) {
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto animator = std::make_shared<KSValueConvergenceAnimator>(engine);
    Recorded recorded;
    recorded.attach(*animator);
    animator->setTargetValue(0.6);
    animator->start();
    RunLoop::advance(kFrame);
    // The whole vector is compared, so one frame must give one step, and that step must be 0.6
    // itself.
    EXPECT_EQ(recorded.values, std::vector<double>{0.6});
    // It does not finish on convergence: it keeps stepping until stopped.
    RunLoop::advance(3 * kFrame);
    EXPECT_TRUE(animator->isRunning());
    EXPECT_TRUE(recorded.completions.empty());

    animator->stop();
    // Stopping an animator that has already stopped must not report again: the two calls together
    // leave a single false.
    animator->stop();
    EXPECT_EQ(recorded.completions, std::vector<bool>{false});
    EXPECT_FALSE(animator->isRunning());
}

TEST(KSValueConvergenceAnimator, TheSpringWaitsOneStepThenAccelerates) {
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto animator = std::make_shared<KSValueConvergenceAnimator>(engine);
    Recorded recorded;
    recorded.attach(*animator);
    animator->setConvergenceFunctionWithConstant(4);
    animator->setTargetValue(1.0);
    animator->start();
    RunLoop::advance(4 * kFrame);
    animator->stop();

    // An assertion rather than an expectation, because the lines below index up to element 2.
    ASSERT_GE(recorded.values.size(), 3u);
    EXPECT_EQ(recorded.values[0], 0.0);
    EXPECT_GT(recorded.values[1], 0.0);
    // Compares the second increment with the first: values of 0, 0.01 and 0.03 would pass, since
    // 0.02 is greater than 0.01.
    EXPECT_GT(recorded.values[2] - recorded.values[1], recorded.values[1] - recorded.values[0]);
    EXPECT_LT(recorded.values[2], 1.0);
}

TEST(KSValueConvergenceAnimator, TheSharedLinkServesEveryFrameInterval) {
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto everySecond = std::make_shared<KSValueConvergenceAnimator>(engine);
    auto everyThird = std::make_shared<KSValueConvergenceAnimator>(engine);
    Recorded second;
    Recorded third;
    second.attach(*everySecond);
    third.attach(*everyThird);
    everySecond->setFrameInterval(2);
    everyThird->setFrameInterval(3);
    everySecond->start();
    everyThird->start();

    // A link at either interval alone would step the second one every four frames.
    RunLoop::advance(60 * kFrame);
    // 60 frames give 60 / 2 = 30 steps here and 60 / 3 = 20 below. The tolerance of one allows for
    // where the first step falls.
    EXPECT_NEAR(static_cast<double>(second.values.size()), 30, 1);
    EXPECT_NEAR(static_cast<double>(third.values.size()), 20, 1);
    everySecond->stop();
    everyThird->stop();

    EXPECT_THROW(everySecond->setFrameInterval(0), std::invalid_argument);
    // The rejected interval must leave the earlier value of 2 in place.
    EXPECT_EQ(everySecond->frameInterval(), 2);
}

TEST(KSValueConvergenceAnimator, StartingOnTheTargetCompletesAtOnce) {
    const auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto animator = std::make_shared<KSValueConvergenceAnimator>(engine);
    Recorded recorded;
    recorded.attach(*animator);
    animator->setFinishesOnValueConvergence(true);
    animator->setCurrentValue(0.4);
    animator->setTargetValue(0.4);
    animator->start();
    // The run loop has not been advanced, so the value and the completion must have been delivered
    // during the calls above.
    EXPECT_EQ(recorded.values, std::vector<double>{0.4});
    EXPECT_EQ(recorded.completions, std::vector<bool>{true});
    EXPECT_FALSE(animator->isRunning());
}

TEST(KSValueConvergenceAnimator, AnAnimatorWhoseEngineHasGoneNeitherRunsNorSteps) {
    auto engine = std::make_shared<KSValueConvergenceAnimatorEngine>();
    auto animator = std::make_shared<KSValueConvergenceAnimator>(engine);
    Recorded recorded;
    recorded.attach(*animator);
    animator->setTargetValue(1.0);
    animator->setConvergenceFunctionWithConstant(1);
    animator->start();
    RunLoop::advance(kFrame);
    const std::size_t steps = recorded.values.size();
    // Shows that the animator was stepping beforehand; otherwise the unchanged counts below would
    // prove nothing.
    ASSERT_GT(steps, 0u);

    // Drops the test's own reference. The run can end here only if the animator does not keep the
    // engine alive itself.
    engine.reset();
    RunLoop::advance(10 * kFrame);
    EXPECT_EQ(recorded.values.size(), steps);
    EXPECT_FALSE(animator->isRunning());
    animator->start();
    RunLoop::advance(10 * kFrame);
    EXPECT_EQ(recorded.values.size(), steps);
}
