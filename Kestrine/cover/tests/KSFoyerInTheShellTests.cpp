#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerViewController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "base/KSDefaults.h"
#include "core/KSUILockOptions.h"
#include "core/Kestrine.h"
#include "lock/KSHomeButtonPressSpeedTesselUnlockTrigger.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "rearward/RWSUserEventTimer.h"
#include "usernotifications/NCNotificationPriorityListViewController.h"
#include "usernotifications/NCNotificationRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kLockButton = 1;
constexpr int kHomeButton = 11;
constexpr const char* kPasscode = "1357";

// The launched shell of a phone, locked with the cover as its lock screen.
class KSFoyerInTheShellTests : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        application = shell.application();
        KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
        KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(true);
        manager = KSLockScreenManager::sharedInstance();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        manager->lockUIFromSourceWithOptions(kLockButton, Value());
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
    }

    std::shared_ptr<NCNotificationPriorityListViewController> list() const {
        const auto content = cover->mainPageViewController()->contentViewController();
        return content ? content->notificationListViewController()->listViewController() : nullptr;
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
};

TEST_F(KSFoyerInTheShellTests, AnAlertItemWhileLockedShowsInTheCoversNotificationList) {
    const auto alertItems = KSAlertItemsController::sharedInstance();
    const auto item = std::make_shared<KSDiskSpaceAlertItem>();
    alertItems->activateAlertItem(item);
    RunLoop::advance(1);
    ASSERT_TRUE(list());
    const auto& requests = list()->requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const NCNotificationRequestRef& request) {
        return request->sectionIdentifier() == "com.orvane.kestrine.KSDiskSpaceAlertItem";
    }));

    alertItems->deactivateAlertItem(item);
    RunLoop::advance(1);
    EXPECT_TRUE(list()->requests().empty());
}

TEST_F(KSFoyerInTheShellTests, TheCoverIdleTimerRunsWhileTheCoverShowsAndStopsWithTheScreen) {
    const auto publisher = cover->idleTimerEventPublisher();
    ASSERT_TRUE(publisher->idleTimer());
    cover->setInScreenOffModeForAutoUnlock(false, false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(publisher->isEnabled());
    EXPECT_NE(RWSUserEventTimer::sharedInstance()->mode(), RWSUserEventTimerMode::Off);

    cover->setInScreenOffModeForAutoUnlock(true, false);
    EXPECT_TRUE(publisher->isDisabledAssertionActiveForReason("KSFoyerScreenOff"));
    EXPECT_TRUE(cover->isIdleTimerDisabled());
}

// The sensor reports a finger that the simulated matcher judges.
void touchSensor(bool matches, std::uint64_t event) {
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(matches);
    const auto sensor = KSUIBiometricResource::sharedInstance();
    sensor->noteBiometricEvent(KSUIBiometricEventFingerOn);
    sensor->noteBiometricEvent(event);
    RunLoop::advance(1);
}

TEST_F(KSFoyerInTheShellTests, AMatchingFingerWithoutAPressAuthenticatesOnTheCover) {
    ASSERT_EQ(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::AllowAutoUnlock);
    ASSERT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    touchSensor(true, KSUIBiometricEventMatch);
    EXPECT_TRUE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(manager->isUILocked()) << "without a press the match only authenticates";
    EXPECT_EQ(KSWorkspaceActiveAlert(), cover);
}

// Without lift to wake: press the home button and keep the finger on the
// sensor past the slow-press time, and the device opens.
TEST_F(KSFoyerInTheShellTests, AHeldPressWithAMatchingFingerOpensTheDevice) {
    ASSERT_TRUE(std::dynamic_pointer_cast<KSHomeButtonPressSpeedTesselUnlockTrigger>(
        cover->tesselUnlockBehavior()->trigger()));
    manager->unlockUIFromSourceWithOptions(kHomeButton, Value{{kKSUIUnlockOptionsTurnOnScreenFirstKey, Value(true)}});
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    const auto sensor = KSUIBiometricResource::sharedInstance();
    sensor->noteBiometricEvent(KSUIBiometricEventFingerOn);
    sensor->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_TRUE(manager->isUILocked()) << "the press is still young: the match only authenticates";
    // The finger still rests on the sensor, which judges it again.
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    RunLoop::advance(1);
    EXPECT_FALSE(manager->isUILocked());
}

TEST_F(KSFoyerInTheShellTests, AMatchEventWithoutAMatchingFingerUnlocksNothing) {
    touchSensor(false, KSUIBiometricEventMatch);
    EXPECT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSFoyerInTheShellTests, UnlockingHoldsTheFingerprintCoordinatorOff) {
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(2, Value()));
    RunLoop::advance(1);
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(manager->tesselCoordinator()->_state(), KSLockScreenTesselCoordinator::Disabled);
    EXPECT_FALSE(cover->tesselUnlockBehaviorDelegate());
}

} // namespace
