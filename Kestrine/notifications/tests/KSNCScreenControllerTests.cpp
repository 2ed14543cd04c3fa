#include "notifications/KSNCScreenController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"

#include "tidings/TDBulletinServer.h"
#include "usernotifications/NCNotificationDestination.h"

#include <gtest/gtest.h>

namespace {

class KSNCScreenControllerTests : public testing::Test {
protected:
    std::shared_ptr<KSNCScreenController> controller = std::make_shared<KSNCScreenController>(
        nullptr, KSLockScreenManager::sharedInstance(), KSLockStateAggregator::sharedInstance(),
        KSQuietModeStateAggregator::make());

    bool wakes(const NCMutableNotificationRequest& request) {
        return controller->canTurnOnScreenForNotificationRequest(NCNotificationRequest::withMutableRequest(request));
    }
};

} // namespace

TEST_F(KSNCScreenControllerTests, WhileUnlockedOnlyBannerRequestsWake) {
    EXPECT_TRUE(wakes(KSNotificationsTestRequest("a", {NCNotificationDestinationBanner})));
    EXPECT_FALSE(wakes(KSNotificationsTestRequest("a", {NCNotificationDestinationLockScreen})));
    auto dark = KSNotificationsTestRequest("a", {NCNotificationDestinationBanner});
    dark.options.canTurnOnDisplay = false;
    EXPECT_FALSE(wakes(dark));
    EXPECT_FALSE(controller->canTurnOnScreenForNotificationRequest(nullptr));
}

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

    KSLockScreenManager::sharedInstance()->setInLostMode(true);
    EXPECT_FALSE(wakes(request));
}
