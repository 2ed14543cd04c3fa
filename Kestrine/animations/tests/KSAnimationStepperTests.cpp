/*
 * Checks how a step percentage maps to layer time and how finishing runs the remaining time,
 * forward or backward. Time moves only through RunLoop, so the waits are chosen to fall just
 * before and just after the expected end. The tests that finish forward with views put them in a
 * window and let the run loop go idle first. Each test invalidates its stepper before it ends.
 */
#include "animations/KSAnimationStepper.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two separate views, so that a test can check that a step reaches both, or let them join the
// stepper at different times.
struct SteppedViews {
    std::shared_ptr<TKView> first = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    std::shared_ptr<TKView> second = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
};

} // namespace

TEST(KSAnimationStepper, SteppingFreezesEveryLayerAtDurationTimesPercentage) {
    SteppedViews views;
    auto stepper = std::make_shared<KSAnimationStepper>(SWAnimationSettings::settingsWithDuration(0.4));
    stepper->startSteppingAnimationsInView(views.first);
    stepper->startSteppingAnimationsInView(views.second);

    const struct {
        double step;
        double percentage;
    } cases[] = {{0.25, 0.25}, {-0.2, 0}, {1.7, 1}, {0.5, 0.5}};
    // Steps outside 0 to 1 are clamped: -0.2 reads back as 0 and 1.7 as 1. The last case steps
    // back from the end to 0.5, so reaching the end by a step must not stop later steps.
    for (const auto& testCase : cases) {
        stepper->setStepPercentage(testCase.step);
        EXPECT_DOUBLE_EQ(stepper->stepPercentage(), testCase.percentage);
        for (const auto& view : {views.first, views.second}) {
            // With speed 0 the layer's own clock stands still and timeOffset alone picks the
            // moment shown: a step of 0.25 over 0.4 s freezes it at 0.1 s.
            EXPECT_EQ(view->layer()->speed(), 0.0f);
            EXPECT_DOUBLE_EQ(view->layer()->timeOffset(), 0.4 * testCase.percentage);
        }
    }
    stepper->invalidate();
    // Invalidating must hand the layer back running and without the stepper's marker animation; at
    // speed 0 its later animations would stand still.
    EXPECT_EQ(views.first->layer()->speed(), 1.0f);
    EXPECT_EQ(views.first->layer()->animationForKey(kKSAnimationStepperAnimationKey), nullptr);
}

TEST(KSAnimationStepper, FinishingBackwardFromHalfOfPointFourTakesPointTwoSeconds) {
    SteppedViews views;
    auto stepper = std::make_shared<KSAnimationStepper>(SWAnimationSettings::settingsWithDuration(0.4));
    stepper->startSteppingAnimationsInView(views.first);
    stepper->setStepPercentage(0.5);
    // Left empty until the completion runs, which tells "not called yet" from "called with false".
    std::optional<bool> finished;
    stepper->finishSteppingBackwardToStartWithCompletion([&](bool result) { finished = result; });

    RunLoop::advance(0.1);
    EXPECT_FALSE(finished.has_value());
    // Half of 0.4 s leaves 0.2 s to go back. After 0.1 s the layer is at 0.1 s, which is 0.25 of
    // the duration; the tolerance of 0.05 allows 0.02 s of clock steps.
    EXPECT_NEAR(stepper->stepPercentage(), 0.25, 0.05);
    // This brings the total to 0.22 s, just past the 0.2 s needed.
    RunLoop::advance(0.12);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(views.first->layer()->timeOffset(), 0.0);
    stepper->invalidate();
}

TEST(KSAnimationStepper, FinishingBackwardFromTheStartOrWithoutDurationCompletesAtOnce) {
    // With 0.4 s no step was made, so the view is already at the start; with 0 s there is no time
    // to run back through.
    for (const double duration : {0.4, 0.0}) {
        SteppedViews views;
        auto stepper = std::make_shared<KSAnimationStepper>(SWAnimationSettings::settingsWithDuration(duration));
        stepper->startSteppingAnimationsInView(views.first);
        std::optional<bool> finished;
        stepper->finishSteppingBackwardToStartWithCompletion([&](bool result) { finished = result; });
        // The run loop has not been advanced, so the completion must have run before the finishing
        // call returned.
        EXPECT_EQ(finished, std::optional<bool>(true)) << duration;
        stepper->invalidate();
    }
}

TEST(KSAnimationStepper, FinishingForwardWithoutViewsCompletesAtOnceAndOnlyOnce) {
    // Neither settings nor views are given, so finishing has nothing to wait for.
    auto stepper = std::make_shared<KSAnimationStepper>();
    std::optional<bool> finished;
    stepper->finishSteppingForwardToEndWithCompletion([&](bool result) { finished = result; });
    EXPECT_EQ(finished, std::optional<bool>(true));
    // A second finish throws, also through the variant that takes no completion.
    EXPECT_ANY_THROW(stepper->finishSteppingForwardToEnd());
    stepper->invalidate();
}

// Stepped to the end, a view's stepping has run out before finishing begins:
// it counts as done, and finishing forward then completes as soon as the rest
// have run on to the end (the completion is not lost to an earlier, silent
// completion); after that steps are ignored.
TEST(KSAnimationStepper, AViewSteppedToTheEndIsDoneBeforeFinishingForwardBegins) {
    SteppedViews views;
    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    window->makeKeyAndVisible();
    window->addSubview(views.first);
    window->addSubview(views.second);
    auto stepper = std::make_shared<KSAnimationStepper>(SWAnimationSettings::settingsWithDuration(0.4));
    stepper->startSteppingAnimationsInView(views.first);
    // Lets the view's changes be committed before the first step, unlike the last test, which
    // steps in the same turn.
    RunLoop::runUntilIdle();
    stepper->setStepPercentage(1.0);
    RunLoop::runUntilIdle();
    // The second view joins later and is stepped halfway.
    stepper->startSteppingAnimationsInView(views.second);
    RunLoop::runUntilIdle();
    stepper->setStepPercentage(0.5);
    std::optional<bool> finished;
    stepper->finishSteppingForwardToEndWithCompletion([&](bool result) { finished = result; });
    // The second view has 0.2 s left from halfway: at 0.15 s it still runs, at 0.25 s it is done.
    RunLoop::advance(0.15);
    EXPECT_FALSE(finished.has_value()) << "the second view still runs on from halfway";
    RunLoop::advance(0.1);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);

    stepper->setStepPercentage(0.3);
    // The percentage stays at the last step made, 0.5, although the views have run on to the end.
    EXPECT_DOUBLE_EQ(stepper->stepPercentage(), 0.5) << "completed: steps are ignored";
    stepper->invalidate();
}

// Stepped in the turn it began stepping in, a view runs on from its step, not
// from the start: its marker starts at the layer's time of zero, not where the
// step put the layer's time when the turn's changes were committed.
TEST(KSAnimationStepper, AViewSteppedInTheTurnItBeganFinishesFromItsStep) {
    SteppedViews views;
    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    window->makeKeyAndVisible();
    window->addSubview(views.first);
    auto stepper = std::make_shared<KSAnimationStepper>(SWAnimationSettings::settingsWithDuration(0.4));
    stepper->startSteppingAnimationsInView(views.first);
    // No turn of the run loop lies between starting and this step; that order is what the test is
    // about.
    stepper->setStepPercentage(0.5);
    RunLoop::runUntilIdle();
    std::optional<bool> finished;
    stepper->finishSteppingForwardToEndWithCompletion([&](bool result) { finished = result; });
    RunLoop::advance(0.15);
    EXPECT_FALSE(finished.has_value());
    // Now 0.25 s have passed. A view that ran from the start would need 0.4 s and would still be
    // unfinished here.
    RunLoop::advance(0.1);
    EXPECT_EQ(finished, std::optional<bool>(true)) << "from halfway of 0.4 s, finishing takes 0.2 s";
    stepper->invalidate();
}
