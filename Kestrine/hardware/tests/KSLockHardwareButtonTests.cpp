#include "hardware/KSLockHardwareButton.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "backlight/KSBacklightController.h"
#include "core/KSRestartManager.h"
#include "core/tests/KSLaunchTesting.h"
#include "hardware/KSHardwareButtonGestureRecognizers.h"
#include "hardware/KSLockHardwareButtonActions.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHIDEventServer.h"
#include "toolkit/TKFeedbackEventBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::int64_t kLockSoundEvent = 1002;

class LockPressTakingAlert final : public KSAlert {
public:
    bool handleLockButtonPressed() override { return true; }
};

// The shell launched and through its start-up transition, unlocked with the
// screen fully on.
class KSLockHardwareButtonTests : public ::testing::Test {
protected:
    void SetUp() override {
        application = launchKestrine();
        ASSERT_NE(application, nullptr);
        RunLoop::advance(5);
        ASSERT_EQ(application->restartManager()->startupTransition(), nullptr);
        lockScreen = KSLockScreenManager::sharedInstance();
        turnOnScreenAndUnlock();
        ASSERT_FALSE(lockScreen->isUILocked());
    }

    static void press(double holdDuration) {
        ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::Lock, holdDuration));
        RunLoop::advance(holdDuration + 0.01);
    }

    static std::vector<double> pressDurations() {
        return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(
            KSLockHardwareButton::kLockPressDurationKey);
    }

    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> lockScreen;
};

TEST_F(KSLockHardwareButtonTests, TheButtonsRecognizersAreMadeAtLaunch) {
    const auto& button = application->lockHardwareButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gestureRecognizers().size(), 3U);
    EXPECT_DOUBLE_EQ(button->longPressGestureRecognizer()->minimumPressDuration(), 2.5);
    EXPECT_FALSE(button->isButtonDown());
}

TEST_F(KSLockHardwareButtonTests, APressFadesOutWithTheLockSoundAndLocksWhenTheFadeEnds) {
    const auto soundsBefore = TKFeedbackEventBehavior::sharedInstance()->playedEvents().size();
    press(0.1);
    EXPECT_FALSE(lockScreen->isUILocked()) << "locks only when the fade to black ends";
    const auto& played = TKFeedbackEventBehavior::sharedInstance()->playedEvents();
    ASSERT_EQ(played.size(), soundsBefore + 1);
    EXPECT_EQ(played.back(), kLockSoundEvent);
    RunLoop::advance(2);
    EXPECT_TRUE(lockScreen->isUILocked());
    EXPECT_FALSE(KSBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(lockScreen->lockScreenViewController()->isInScreenOffMode());
}

TEST_F(KSLockHardwareButtonTests, APressOnTheDarkLockedScreenWakesItWithoutLockingAgain) {
    press(0.1);
    RunLoop::advance(2);
    ASSERT_TRUE(lockScreen->isUILocked());
    ASSERT_FALSE(KSBacklightController::sharedInstance()->screenIsOn());

    press(0.1);
    RunLoop::advance(1);
    EXPECT_TRUE(KSBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(lockScreen->isUILocked()) << "wakes to the lock screen";
    EXPECT_FALSE(lockScreen->lockScreenViewController()->isInScreenOffMode());

    // The next press locks again.
    press(0.1);
    RunLoop::advance(2);
    EXPECT_FALSE(KSBacklightController::sharedInstance()->screenIsOn());
}

TEST_F(KSLockHardwareButtonTests, ALongPressAsksForThePowerDownScreenAndDoesNotLock) {
    const std::size_t timedBefore = pressDurations().size();
    press(3.0);
    RunLoop::advance(2);
    EXPECT_TRUE(application->isPowerDownAlertFrontmost());
    EXPECT_FALSE(lockScreen->isUILocked());
    ASSERT_EQ(pressDurations().size(), timedBefore + 1);
    EXPECT_NEAR(pressDurations().back(), 3.0, 0.05);

    application->dismissPowerDownAlertWithCompletionHandler(nullptr);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->isPowerDownAlertFrontmost());
    press(2.0);
    EXPECT_FALSE(application->isPowerDownAlertFrontmost());
    EXPECT_EQ(pressDurations().size(), timedBefore + 1) << "a press of 2.5 s or less is not timed";
}

TEST_F(KSLockHardwareButtonTests, OnTheLockScreenThePowerDownScreenComesOverItAndGivesItBackOnCancel) {
    press(0.1);
    RunLoop::advance(2);
    press(0.1);
    RunLoop::advance(1);
    ASSERT_TRUE(lockScreen->isUILocked());
    ASSERT_EQ(KSWorkspaceActiveAlert(), lockScreen->lockScreenViewController());

    press(3.0);
    RunLoop::advance(2);
    ASSERT_TRUE(application->isPowerDownAlertFrontmost());
    EXPECT_TRUE(KSWorkspaceContainsAlert(lockScreen->lockScreenViewController())) << "the lock screen stays beneath";
    EXPECT_TRUE(lockScreen->isUILocked());

    application->dismissPowerDownAlertWithCompletionHandler(nullptr);
    RunLoop::advance(2);
    EXPECT_FALSE(application->isPowerDownAlertFrontmost());
    EXPECT_EQ(KSWorkspaceActiveAlert(), lockScreen->lockScreenViewController());
    EXPECT_TRUE(lockScreen->isUILocked());
}

TEST_F(KSLockHardwareButtonTests, WithTheHomeButtonHeldALongPressShowsNothingAndDoesNotLock) {
    const auto server = RWSHIDEventServer::sharedInstance();
    TestEnvironment::logs().clear();
    ASSERT_TRUE(server->buttonDown(RWSHIDButton::Home));
    RunLoop::advance(0.2);
    press(3.0);
    ASSERT_TRUE(server->buttonUp(RWSHIDButton::Home));
    RunLoop::advance(2);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button long press action handled with result: ignored because home button is down"));
    EXPECT_FALSE(application->isPowerDownAlertFrontmost());
    EXPECT_FALSE(lockScreen->isUILocked());
}

TEST_F(KSLockHardwareButtonTests, AnAlertThatTakesThePressDownKeepsTheReleaseFromLocking) {
    const auto taking = std::make_shared<LockPressTakingAlert>();
    KSWorkspaceMainAlertManager()->activate(taking);
    RunLoop::runUntilIdle();
    ASSERT_EQ(KSWorkspaceActiveAlert(), taking);
    TestEnvironment::logs().clear();
    press(0.1);
    RunLoop::advance(2);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button button down action handled with result: ignoring lock down because an alert is handling it: " +
        taking->description()));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Lock button single tap action handled with result: ignored due to _dontLockOnNextLockUp"));
    EXPECT_FALSE(lockScreen->isUILocked());
}

TEST_F(KSLockHardwareButtonTests, NoPressIsTakenWhileAnExitIsPending) {
    const auto button = application->lockHardwareButton();
    // A user switch pending is an exit pending.
    application->restartManager()->_setUserSwitchPending(true);
    EXPECT_FALSE(button->gestureRecognizerShouldBegin(button->buttonDownGestureRecognizer()));
    press(0.1);
    RunLoop::advance(2);
    EXPECT_FALSE(lockScreen->isUILocked());
}

TEST(KSLockHardwareButtonActions, ThePressThatWakesTheScreenIsNotTheOneThatLocks) {
    const auto actions = std::make_shared<KSLockHardwareButtonActions>();
    EXPECT_TRUE(actions->performButtonDownPreActions());
    EXPECT_TRUE(actions->isButtonDown());
    EXPECT_TRUE(actions->performButtonUpPreActions());
    EXPECT_FALSE(actions->isButtonDown());
    EXPECT_FALSE(actions->reverseFadeOutIfNeeded()) << "no fade-out runs";
}

} // namespace
