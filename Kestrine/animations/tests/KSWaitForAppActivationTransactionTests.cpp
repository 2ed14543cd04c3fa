/*
 * Runs an activation wait against an application on a test device, first alone and then inside an
 * animation. The tests set the application's activation state through the test API, start the
 * wait, then change the state or advance the run loop and read the result. The state has to be set
 * before begin(), because a wait on an application that is not running fails right there. The last
 * test checks that an animation held back by such a wait ends exactly once, whichever way the wait
 * goes.
 */
#include "animations/KSUIAnimationController.h"
#include "animations/KSWaitForAppActivationTransaction.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSWorkspaceApplication.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Installs a device holding just this application and looks it up again by its identifier. The
// last test calls it on each pass of its loop, so both outcomes start from a new install.
std::shared_ptr<KSApplication> installedApplication() {
    const auto controller = KSTestDevice::install({KSTestDevice::application("com.example.notes")}, false);
    return controller->applicationWithBundleIdentifier("com.example.notes");
}

// An animation that waits for its activating application, then ends at once.
class WaitingAnimation : public KSUIAnimationController {
public:
    using KSUIAnimationController::KSUIAnimationController;
    // Counts rather than flags the cleanups, so that a second cleanup shows up as 2.
    int cleanups = 0;

protected:
    // Opts in to the wait: begin() then leaves the animation in Waiting until the application
    // activates or exits.
    bool _waitsForApplicationActivationIfNecessary() const override { return true; }
    void _cleanupAnimation() override { ++cleanups; }
};

// Names one activating application and no deactivating one, so the animation has a single
// activation to wait for.
class OneAppProvider : public KSUIAnimationControllerTransitionContextProvider {
public:
    explicit OneAppProvider(std::shared_ptr<KSWorkspaceApplication> app) : _app(std::move(app)) {}
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const override { return {_app}; }
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const override { return {}; }

private:
    std::shared_ptr<KSWorkspaceApplication> _app;
};

} // namespace

TEST(KSWaitForAppActivationTransaction, CompletesWhenTheApplicationActivates) {
    const auto application = installedApplication();
    ASSERT_NE(application, nullptr);
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
    auto wait = std::make_shared<KSWaitForAppActivationTransaction>(application);
    wait->begin();
    // Time alone must not complete the wait while the application is still Activating.
    RunLoop::advance(1);
    EXPECT_FALSE(wait->isComplete());

    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activated);
    // The result is read only after the loop has drained, so the test does not depend on the
    // change being delivered synchronously.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(wait->isComplete());
    EXPECT_FALSE(wait->isFailed());
}

TEST(KSWaitForAppActivationTransaction, FailsAtOnceForAnApplicationThatIsNotRunning) {
    // No activation state is set here, so the application counts as not running, and begin() fails
    // without a turn of the run loop.
    auto wait = std::make_shared<KSWaitForAppActivationTransaction>(installedApplication());
    wait->begin();
    ASSERT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->error()->localizedFailureReason(), "Activation failed - app exited");
}

TEST(KSWaitForAppActivationTransaction, AnApplicationStuckActivatingFailsTheWaitAfterItsTimeout) {
    const auto application = installedApplication();
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
    auto wait = std::make_shared<KSWaitForAppActivationTransaction>(application, false, 3.0);
    wait->begin();
    // The two steps bracket the time-out of 3.0: at 2.9 the wait is still open, at 2.9 + 0.2 = 3.1
    // it has failed.
    RunLoop::advance(2.9);
    EXPECT_FALSE(wait->isComplete());
    RunLoop::advance(0.2);
    ASSERT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->error()->localizedFailureReason(), "Timeout hit");
}

TEST(KSWaitForAppActivationTransaction, ManualListenerIgnoresNotifications) {
    const auto application = installedApplication();
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
    auto wait = std::make_shared<KSWaitForAppActivationTransaction>(application, true);
    wait->begin();
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activated);
    // Draining the loop gives a queued notification its chance to arrive, so an open wait
    // afterwards means it was ignored, not merely late.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(wait->isComplete());
    // In manual mode the owner reports the state itself, and the wait completes within this call.
    wait->noteActivationStateChanged(KSApplicationActivationState::Activated);
    EXPECT_TRUE(wait->isComplete());
}

TEST(KSWaitForAppActivationTransaction, AnimationStartsOnActivationAndAbortsOnceWhenTheApplicationDies) {
    for (const auto outcome : {KSApplicationActivationState::Activated, KSApplicationActivationState::NotRunning}) {
        const auto application = installedApplication();
        KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
        auto animation = std::make_shared<WaitingAnimation>(
            std::make_shared<OneAppProvider>(KSWorkspaceApplication::entityForApplication(application)));
        animation->begin();
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Waiting);

        KSApplicationTestApi::setActivationState(*application, outcome);
        RunLoop::runUntilIdle();
        EXPECT_TRUE(animation->isComplete());
        // A failed animation counts as complete too: Activated gives complete and not failed,
        // NotRunning gives complete and failed.
        EXPECT_EQ(animation->isFailed(), outcome == KSApplicationActivationState::NotRunning);
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(animation->cleanups, 1);
    }
}
