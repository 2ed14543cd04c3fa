/*
 * Drives the bounce animator on advanced run loop time and records the frames it hands to the
 * stepper and the calls to its completion. A bounce starts from an initial frame above the target,
 * falls to a floor one point below the target's bottom edge and rests there; stopping it, or
 * beginning another on the same animator, drops the earlier completion. One test sets a frame on
 * the bouncing item directly, and the last one checks the haptic at the landing.
 */
#include "notifications/KSNotificationCenterBounceAnimator.h"

#include "settings/KSNotificationCenterSettings.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKHapticEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const Rect kScreen{{0, 0}, {375, 667}};
const Rect kTarget{{0, 0}, {375, 667}};

// With the notification centre's own bounce tunables.
std::shared_ptr<KSNotificationCenterBounceAnimator> notificationCenterAnimator() {
    // Static, so the settings are built once and outlive the animators that are given their bounce
    // settings.
    static const auto settings = KSNotificationCenterSettings::withDefaultValues();
    return std::make_shared<KSNotificationCenterBounceAnimator>(kScreen, settings->bounceSettings());
}

} // namespace

TEST(KSNotificationCenterBounceAnimatorTests, ASheetReleasedAboveItsTargetFallsBouncesAndRestsOnTheFloor) {
    struct Case {
        const char* name;
        double above;
        double velocity;
    };
    for (const Case& c : std::vector<Case>{{"at rest just above", 2, 0}, {"flung from halfway", 330, 1600}}) {
        SCOPED_TRACE(c.name);
        const auto animator = notificationCenterAnimator();
        std::vector<Rect> frames;
        std::vector<bool> completions;
        Rect initial = kTarget;
        // y grows downwards: 330 above the target puts the bottom edge at 667 - 330 = 337, and the
        // floor lies at 668. The positive velocity of 1600 is towards that floor.
        initial.origin.y = -c.above;
        animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            initial, kTarget, {0, c.velocity}, false, [&](const Rect& frame) { frames.push_back(frame); },
            [&](bool finished) { completions.push_back(finished); });
        RunLoop::advance(5);
        ASSERT_EQ(completions, std::vector<bool>{true}) << "once, with YES";
        ASSERT_FALSE(frames.empty());
        EXPECT_DOUBLE_EQ(frames.back().maxY(), kTarget.maxY() + 1) << "the floor is a point below the target";
        for (const Rect& frame : frames) {
            EXPECT_LE(frame.maxY(), kTarget.maxY() + 1 + 1e-9);
            EXPECT_EQ(frame.size, kTarget.size);
        }
        EXPECT_FALSE(animator->_behavior()) << "nothing held after the rest";
    }
}

TEST(KSNotificationCenterBounceAnimatorTests, StoppingTakesTheMotionAwayWithoutItsCompletion) {
    const auto animator = notificationCenterAnimator();
    int frames = 0;
    bool completed = false;
    animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        {{0, -400}, kTarget.size}, kTarget, {0, 0}, false, [&](const Rect&) { ++frames; },
        [&](bool) { completed = true; });
    RunLoop::advance(0.1);
    // Without a frame seen before the stop, the equality further down would hold even for an
    // animator that never moved.
    ASSERT_GT(frames, 0);
    animator->stop();
    const int seen = frames;
    RunLoop::advance(2);
    EXPECT_EQ(frames, seen);
    EXPECT_FALSE(completed);
}

TEST(KSNotificationCenterBounceAnimatorTests, ASecondBounceReplacesTheFirstWithoutRunningItsCompletion) {
    const auto animator = notificationCenterAnimator();
    std::vector<int> completions;
    animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        {{0, -400}, kTarget.size}, kTarget, {}, false, nullptr, [&](bool) { completions.push_back(1); });
    // Short enough that the first bounce is still under way when the second begins, so a leftover
    // completion would show up as a 1 in the list.
    RunLoop::advance(0.05);
    animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        {{0, -100}, kTarget.size}, kTarget, {}, false, nullptr, [&](bool) { completions.push_back(2); });
    RunLoop::advance(5);
    EXPECT_EQ(completions, std::vector<int>{2});
}

TEST(KSNotificationCenterBounceAnimatorTests, SettingTheItemsFrameStepsOnceWithTheNewCentreAndTheOldSize) {
    std::vector<Rect> frames;
    KSNotificationCenterBouncingItem item({{0, 0}, {100, 50}},
                                          [&](const Rect& frame) { frames.push_back(frame); });
    // The centre of the new frame is (10 + 20, 20 + 20) = (30, 40). The stepper gets the old 100
    // by 50 size around it, so its origin is (30 - 50, 40 - 25) = (-20, 15), while frame() keeps
    // the rectangle as given.
    item.setFrame({{10, 20}, {40, 40}});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (Rect{{-20, 15}, {100, 50}})) << "centred on (30, 40)";
    EXPECT_EQ(item.frame(), (Rect{{10, 20}, {40, 40}}));
    EXPECT_TRUE(item.transform().isIdentity());
}

TEST(KSNotificationCenterBounceAnimatorTests, TheLandingPlaysTheEdgeHapticOnceAndOnlyWithAFeedbackBehavior) {
    static const auto settings = KSNotificationCenterSettings::withDefaultValues();
    for (const bool withFeedback : {true, false}) {
        SCOPED_TRACE(withFeedback ? "with feedback" : "silent");
        const auto engine = TKHapticEngine::sharedInstance();
        // The engine is shared and may already hold patterns from an earlier pass, so just the
        // tail after this count is compared.
        const std::size_t before = engine->playedPatterns().size();
        // The finger let go of the sheet short of the bottom.
        const auto feedback = std::make_shared<TKEdgeFeedbackBehavior>(kTarget.maxY());
        feedback->userInteractionStarted();
        feedback->positionUpdated(kTarget.maxY() - 330);
        // The constructor takes a weak pointer, so the test's own feedback keeps the behavior
        // alive through the bounce. In the silent pass the pointer is empty, and feedback stays
        // interacting because nothing tells it the sheet has landed.
        const auto animator = std::make_shared<KSNotificationCenterBounceAnimator>(
            kScreen, settings->bounceSettings(),
            withFeedback ? std::weak_ptr<TKEdgeFeedbackBehavior>(feedback) : std::weak_ptr<TKEdgeFeedbackBehavior>());
        animator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            {{0, -330}, kTarget.size}, kTarget, {0, 1600}, false, [](const Rect&) {}, [](bool) {});
        RunLoop::advance(5);
        const std::vector<std::string> played(engine->playedPatterns().begin() + before,
                                              engine->playedPatterns().end());
        EXPECT_EQ(played, withFeedback ? std::vector<std::string>{"edge"} : std::vector<std::string>{})
            << "the later bounces land at the edge already";
        EXPECT_EQ(feedback->isInteracting(), !withFeedback);
    }
}
