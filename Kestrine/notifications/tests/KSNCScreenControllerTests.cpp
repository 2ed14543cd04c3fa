/*
 * Checks when a notification may light the screen, and how a dark, locked phone in a pocket puts
 * that off. The first fixture only asks for the decision, which depends on the lock state, the
 * request's destinations and options, quiet mode and lost mode. The second fixture turns the
 * screen on and follows the result through the log, the power assertions and simulated time. Both
 * take their managers from the shell's shared services, so the lock and quiet state a test sets is
 * the state the controller sees.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNCScreenController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "backlight/KSBacklightController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "motion/CMPocketStateManager.h"
#include "power/PowerAssertions.h"
#include "simulator/SimulatedDevice.h"

#include "tidings/TDBulletinServer.h"
#include "usernotifications/NCNotificationDestination.h"

#include <gtest/gtest.h>

namespace {

class KSNCScreenControllerTests : public testing::Test {
protected:
    // The first argument is the backlight controller, which the pocket fixture below fills in. It
    // is null here because these tests only ask whether the screen may wake and never turn it on.
    std::shared_ptr<KSNCScreenController> controller = std::make_shared<KSNCScreenController>(
        nullptr, KSShellServices::current().lock().lockScreenManager(),
        KSShellServices::current().lock().lockStateAggregator(), KSQuietModeStateAggregator::make());

    // Makes a new request from the mutable one at each call, so a test can change an option and
    // ask again with the same variable.
    bool wakes(const NCMutableNotificationRequest& request) {
        return controller->canTurnOnScreenForNotificationRequest(NCNotificationRequest::withMutableRequest(request));
    }
};

} // namespace

TEST_F(KSNCScreenControllerTests, WhileUnlockedOnlyBannerRequestsWake) {
    EXPECT_TRUE(wakes(KSNotificationsTestRequest("a", {NCNotificationDestinationBanner})));
    EXPECT_FALSE(wakes(KSNotificationsTestRequest("a", {NCNotificationDestinationLockScreen})));
    // The same destination woke the screen two checks earlier, so the option changed next is the
    // one reason for the refusal.
    auto dark = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    dark.options.canTurnOnDisplay = false;
    EXPECT_FALSE(wakes(dark));
    EXPECT_FALSE(controller->canTurnOnScreenForNotificationRequest(nullptr));
}

// Locking turns the answers round: the lock screen destination now wakes and the banner
// destination, which woke while unlocked, does not.
TEST_F(KSNCScreenControllerTests, WhileLockedOnlyLockScreenRequestsThatAlertWhenLockedWake) {
    KSNotificationsTestLockUI();
    auto request = KSNotificationsTestRequest("a", {NCNotificationDestinationLockScreen});
    EXPECT_TRUE(wakes(request));
    EXPECT_FALSE(wakes(KSNotificationsTestRequest("a", {NCNotificationDestinationBanner})));
    request.options.alertsWhenLocked = false;
    EXPECT_FALSE(wakes(request));
}

TEST_F(KSNCScreenControllerTests, QuietModeAndLostModeKeepTheScreenOff) {
    auto request = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    TDBulletinServer::sharedInstance()->setAlertBehaviorOverrideState(2);
    EXPECT_FALSE(wakes(request));
    request.options.overridesQuietMode = true;
    EXPECT_TRUE(wakes(request));

    // Quiet mode is still on and the request still overrides it, so this refusal shows that the
    // override does not reach lost mode.
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(true);
    EXPECT_FALSE(wakes(request));
}

namespace {

// A locked phone with pocket state, its screen off, and a request that may wake it.
class KSNCScreenControllerPocketTests : public testing::Test {
protected:
    // The controller member is built before this runs, so it meets the profile and the locked
    // state only afterwards. A failed assertion here skips the test body, because a lit screen
    // would take another path.
    void SetUp() override {
        DeviceProfile device;
        device.capabilities = Value({{"pocket-state", true}});
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        KSNotificationsTestLockUI();
        ASSERT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    }
    void notify(bool overridesPocketMode = false) {
        auto request = KSNotificationsTestRequest("a", {NCNotificationDestinationLockScreen});
        request.options.overridesPocketMode = overridesPocketMode;
        controller->turnOnScreenForNotificationRequest(NCNotificationRequest::withMutableRequest(request));
        // Half a second of any pocket wait is already spent when this returns; the tests below
        // must count it in.
        RunLoop::advance(0.5);
    }
    // Goes by the log: a wake from dark fades in and logs 1, while a screen that was already lit
    // logs 0.
    static bool woke() {
        return TestEnvironment::logs().containsMessage("Reset idle timer [ doFadeIn: 1 ]");
    }
    // The pocket assertions held (boot complete holds the workspace's own).
    static std::vector<std::string> held() {
        auto names = PowerAssertions::sharedInstance()->heldAssertionNames();
        std::erase_if(names, [](const std::string& name) {
            return !name.starts_with("com.orvane.kestrine.pocketNotification.");
        });
        return names;
    }

    std::shared_ptr<KSNCScreenController> controller = std::make_shared<KSNCScreenController>(
        KSShellServices::current().backlight().backlightController(), KSShellServices::current().lock().lockScreenManager(),
        KSShellServices::current().lock().lockStateAggregator(), KSQuietModeStateAggregator::make());
};

} // namespace

TEST_F(KSNCScreenControllerPocketTests, InAPocketTheScreenWaitsTenSecondsForTheDeviceToComeOut) {
    // In these tests 3 and 1 leave the device in the pocket and 0 takes it out.
    CMPocketStateManager::simulatePocketState(3);
    notify();
    EXPECT_FALSE(woke());
    // True while a notification is waiting for the device to come out, and false again once the
    // wait has run out below.
    EXPECT_TRUE(controller->turnOnScreenForOutOfPocketEvent());
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0], controller->powerAssertionName());
    EXPECT_TRUE(held()[0].starts_with("com.orvane.kestrine.pocketNotification.")) << held()[0];
    // 0.5 s passed in notify, so this ends 10.5 s after the request, just beyond the ten-second
    // wait.
    RunLoop::advance(10);
    EXPECT_FALSE(woke()) << "still in the pocket: the notification stays dark";
    EXPECT_TRUE(held().empty());
    EXPECT_FALSE(controller->turnOnScreenForOutOfPocketEvent());

    // An expired wait must not block the next one. This one is 0.5 + 3.5 = 4 s old when the device
    // comes out.
    notify();
    RunLoop::advance(3.5);
    CMPocketStateManager::simulatePocketState(0);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(woke()) << "out of the pocket within the wait";
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(controller->powerAssertionID(), 0u);
}

TEST_F(KSNCScreenControllerPocketTests, ARequestThatOverridesPocketModeWakesAtOnce) {
    CMPocketStateManager::simulatePocketState(1);
    notify(true);
    EXPECT_TRUE(woke());
    // The override is settled before the pocket is looked at, so no query is logged and no
    // assertion is taken.
    EXPECT_FALSE(TestEnvironment::logs().containsMessage("PocketStateManager: query state"));
    EXPECT_TRUE(held().empty());
}

TEST_F(KSNCScreenControllerPocketTests, ALitLockScreenStaysLitTenSecondsWithoutAPocketQuery) {
    // The screen has to be lit before the notification arrives; otherwise the pocket state would
    // be queried and the wake put off.
    KSShellServices::current().backlight().backlightController()->setBacklightFactor(1,
                                                                         KSBacklightChangeSourceNotification);
    CMPocketStateManager::simulatePocketState(3);
    notify();
    EXPECT_FALSE(TestEnvironment::logs().containsMessage("PocketStateManager: query state"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Reset idle timer [ doFadeIn: 0 ]"));
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("Resetting the lock screen idle timer with duration 10.000000"));
}
