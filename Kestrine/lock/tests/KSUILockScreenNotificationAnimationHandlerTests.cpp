/*
 * Checks how the older lock screen leaves when notifications are on it, first through the handler
 * alone and then through the transition animation. The handler calls back once to let the caller
 * start its own animation, passing a completion and a delay, and once more when everything is
 * over. The fixture stores both answers as optionals, so that "not called yet" can be told from a
 * delay of 0 or a result of false. Time moves only when a test advances the run loop.
 */
#include "alerts/KSAlertManager.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "lock/KSUILockScreenNotificationAnimationHandler.h"
#include "testsupport/KSTestShell.h"

#include "lock/KSUIAnimationFadeLockScreenWithNotificationsToKestrine.h"
#include "welkin/WKDisplayManager.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "core/KSCommonInitialize.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "statusbar/KSMainStatusBarStateProvider.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Handler = KSUILockScreenNotificationAnimationHandler;

class KSUILockScreenNotificationAnimationHandlerTests : public testing::Test {
protected:
    // The common initialization comes before the first controller is made. A failed ASSERT in
    // SetUp makes the test framework skip the test body, so the tests use `view` without checking
    // it.
    void SetUp() override {
        KSCommonInitialize();
        lockScreen = std::make_shared<KSLockScreenViewController>();
        view = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
        ASSERT_TRUE(view);
    }
    void TearDown() override { TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false); }

    // Runs the handler; the caller's animation ends as soon as it is asked to start.
    void perform(const std::shared_ptr<Handler>& handler) {
        // The completion is called from within the start callback, so the caller's part never
        // holds up the end. When `finished` arrives then depends on the handler's own animations
        // alone.
        handler->performAnimationWithAdditionalAnimationsCompletion(
            [this](Handler::Completion completion, double delay) {
                askedDelay = delay;
                completion(true);
            },
            [this](bool done) { finished = done; });
    }

    // Frame by frame, as the display runs.
    static void runFor(double seconds) {
        // Adding 0.01 repeatedly rounds, so the loop can take one step more than the division
        // suggests. Callers should allow a margin instead of counting on an exact end time.
        for (double run = 0; run < seconds; run += 0.01)
            RunLoop::advance(0.01);
    }

    std::shared_ptr<KSLockScreenViewController> lockScreen;
    std::shared_ptr<KSLockScreenView> view;
    std::optional<double> askedDelay;
    std::optional<bool> finished;
};

} // namespace

TEST_F(KSUILockScreenNotificationAnimationHandlerTests, WithoutALockScreenItCompletesAtOnceUnfinished) {
    perform(std::make_shared<Handler>(nullptr));
    // An empty optional does not equal false, so this fails both when the callback has not come
    // and when it reports success. No time is advanced, so the answer has to come from within the
    // call.
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(askedDelay);
}

TEST_F(KSUILockScreenNotificationAnimationHandlerTests,
       TheCallersAnimationStartsInsideTheExitAndTheClockComesBack) {
    const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    const auto handler = std::make_shared<Handler>(lockScreen);
    perform(handler);
    // The values up to the first runFor are read with the clock still standing: the clock in the
    // status bar goes off and the geometry is taken over during the call itself.
    EXPECT_EQ(askedDelay, Handler::kAdditionalAnimationsDelay);
    EXPECT_FALSE(statusBar->isTimeEnabled());
    EXPECT_TRUE(view->relinquishedGeometry().isRelinquishingNotificationListViewGeometry());
    EXPECT_TRUE(view->relinquishedGeometry().isRelinquishingTopGrabberGeometry());
    EXPECT_TRUE(view->relinquishedGeometry().isRelinquishingMediaControlsGeometry());

    runFor(Handler::kStatusBarTimeDelay + 0.01);
    EXPECT_TRUE(statusBar->isTimeEnabled());
    // This tests the optional, not the result: it is empty because the final callback has not come
    // yet.
    EXPECT_FALSE(finished);

    // The heavy spring settles last; then the geometry goes back.
    runFor(SWSpringAnimationSettings(2, 300, 400).duration() + Handler::kStationaryContentDelay);
    // By now the clock has passed the status bar delay, the full length of the heavy spring and
    // the stationary content's delay. The spring's length is asked of the settings class, so it
    // follows from the three parameters and is not written out as a number.
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingNotificationListViewGeometry());
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingDateViewGeometry());
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingBatteryViewGeometry());
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingTopGrabberGeometry());
}

TEST_F(KSUILockScreenNotificationAnimationHandlerTests, WithReducedMotionTheLockScreenOnlyFades) {
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    // Turned on explicitly, so that finding the time enabled later shows that the handler left it
    // alone, whatever state the status bar was in before.
    statusBar->enableTime(true);
    perform(std::make_shared<Handler>(lockScreen));
    // An empty optional would not equal 0, so this also proves that the caller was asked to start,
    // only without the usual delay.
    EXPECT_EQ(askedDelay, 0);
    EXPECT_TRUE(statusBar->isTimeEnabled());
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingNotificationListViewGeometry());
    // Long enough for the reduced-motion spring to settle.
    runFor(10);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(lockScreen->view()->alpha(), 0);
}

TEST(KSUIAnimationFadeLockScreenWithNotificationsToKestrineTests, TheExitFromTheLockScreenEndsTheTransition) {
    KSTestShell shell;
    KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {});
    const auto lockScreen = std::make_shared<KSLockScreenViewController>();
    const auto view = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*lockScreen);
    const auto request =
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setAlertManager(KSWorkspaceMainAlertManager());
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(lockScreen));
    });
    const auto animation = std::make_shared<KSUIAnimationFadeLockScreenWithNotificationsToKestrine>(request);
    animation->begin();
    // Lets work queued by begin() run before the geometry is read.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(view->relinquishedGeometry().isRelinquishingTopGrabberGeometry());
    // One second beyond the heavy spring leaves room for the handler's delays and for the
    // animation's own cleanup.
    for (double run = 0; run < SWSpringAnimationSettings(2, 300, 400).duration() + 1; run += 0.01) {
        RunLoop::advance(0.01);
    }
    EXPECT_FALSE(view->relinquishedGeometry().isRelinquishingTopGrabberGeometry());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}
