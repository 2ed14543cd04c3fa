#include "base/KSShellServices.h"
#include "notifications/KSNCAlertingController.h"
#include "notifications/KSNCSoundController.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "power/SystemPower.h"
#include "kestrineui/KSUINotificationNames.h"
#include "usernotifications/NCNotificationDestination.h"

#include <gtest/gtest.h>

namespace {

class KSNCAlertingControllerTests : public testing::Test {
protected:
    std::shared_ptr<KSNotificationCenterController> notificationCenter =
        KSShellServices::current().notifications().notificationCenterController();
    std::shared_ptr<KSNCAlertingController> controller = KSNCAlertingController::
        withSoundControllerScreenControllerLockScreenManagerNotificationCenterController(
            KSNCSoundController::withLockScreenManagerLockStateAggregatorQuietModeStateAggregator(
                KSShellServices::current().lock().lockScreenManager(),
                KSShellServices::current().lock().lockStateAggregator(), KSQuietModeStateAggregator::make()),
            nullptr, KSShellServices::current().lock().lockScreenManager(), notificationCenter);

    static NCNotificationRequestRef request(const std::string& identifier, unsigned realerts = 0,
                                            std::set<std::string> destinations = {}) {
        auto mutableRequest = KSNotificationsTestRequest(identifier, std::move(destinations));
        mutableRequest.options.realertCount = realerts;
        return NCNotificationRequest::withMutableRequest(mutableRequest);
    }
    void postTo(const NCNotificationRequestRef& r, std::set<std::string> delivered) {
        controller->alertOnPostForNotificationRequestForRequestDestinations(r, delivered);
    }
    static std::size_t sounds() { return SystemSoundServices::sharedInstance()->playRecords().size(); }
    // Advances the clock to `seconds` after the start of the test.
    void advanceTo(double seconds) {
        RunLoop::advance(seconds - _elapsed);
        _elapsed = seconds;
    }

private:
    double _elapsed = 0;
};

} // namespace

TEST_F(KSNCAlertingControllerTests, DecidesAtPostByLockStateDestinationsAndTheOpenCentre) {
    struct Case {
        const char* name;
        std::set<std::string> requested;
        std::set<std::string> delivered;
        bool centreVisible;
        bool alerts;
    };
    const Case cases[] = {
        {"a banner will alert later", {}, {NCNotificationDestinationBanner}, false, false},
        {"so will the car", {}, {NCNotificationDestinationCorvid}, false, false},
        {"the list alerts now", {}, {NCNotificationDestinationNotificationCenter}, false, true},
        {"an open centre alerts now",
         {NCNotificationDestinationNotificationCenter},
         {NCNotificationDestinationBanner},
         true,
         true},
    };
    int index = 0;
    for (const auto& c : cases) {
        if (c.centreVisible) {
            notificationCenter->presentAnimatedCompletion(false, nullptr);
        } else {
            notificationCenter->dismissAnimated(false);
        }
        const auto before = sounds();
        postTo(request("r" + std::to_string(index++), 0, c.requested), c.delivered);
        EXPECT_EQ(sounds() - before, c.alerts ? 1u : 0u) << c.name;
    }
    notificationCenter->dismissAnimated(false);
    const auto before = sounds();
    controller->alertOnPresentationForNotificationRequest(request("banner"));
    EXPECT_EQ(sounds() - before, 1u);
    postTo(nullptr, {});
}

TEST_F(KSNCAlertingControllerTests, ReAlertsWhileLockedUntilAButtonIsPressed) {
    KSNotificationsTestLockUI();
    postTo(request("a", 2), {NCNotificationDestinationBanner});
    EXPECT_EQ(sounds(), 1u) << "while locked every post alerts";
    EXPECT_EQ(controller->realertTimers().size(), 2u);

    advanceTo(120.5);
    EXPECT_EQ(sounds(), 2u);
    EXPECT_EQ(controller->realertTimers().size(), 1u);

    advanceTo(150);
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification));
    EXPECT_EQ(controller->activeRequestWithRealerts(), nullptr);
    advanceTo(300);
    EXPECT_EQ(sounds(), 2u);
}

TEST_F(KSNCAlertingControllerTests, OnlyTheNewestAlertingRequestReAlerts) {
    KSNotificationsTestLockUI();
    postTo(request("a", 3), {});
    postTo(request("b", 1), {});
    EXPECT_EQ(controller->activeRequestWithRealerts()->notificationIdentifier(), "b");
    EXPECT_EQ(controller->realertTimers().size(), 1u);

    controller->killAlertsForNotificationRequest(request("a"));
    EXPECT_NE(controller->activeRequestWithRealerts(), nullptr) << "withdrawing another request changes nothing";
    controller->killAlertsForNotificationRequest(request("b"));
    EXPECT_EQ(controller->activeRequestWithRealerts(), nullptr);
}

TEST_F(KSNCAlertingControllerTests, LostModeDropsTimersSilentlyAndUnlockedPostsNeverReAlert) {
    postTo(request("unlocked", 2), {});
    EXPECT_TRUE(controller->realertTimers().empty());

    KSNotificationsTestLockUI();
    postTo(request("a", 1), {});
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(true);
    const auto before = sounds();
    advanceTo(121);
    EXPECT_EQ(sounds(), before);
    EXPECT_TRUE(controller->realertTimers().empty());
}

TEST_F(KSNCAlertingControllerTests, TheCentreComingUpEndsReAlerts) {
    KSNotificationsTestLockUI();
    postTo(request("a", 1), {});
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerDidPresentNotification));
    EXPECT_EQ(controller->activeRequestWithRealerts(), nullptr);
    EXPECT_TRUE(controller->realertTimers().empty());
}

TEST_F(KSNCAlertingControllerTests, ADeviceAsleepPastAReAlertReAlertsAsItWakes) {
    KSNotificationsTestLockUI();
    postTo(request("a", 2), {});
    advanceTo(10);
    const auto before = sounds();
    // Asleep with the screen off: the run loop's time stands still.
    TestEnvironment::clock().sleep(140);
    SystemPower::sharedInstance()->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    RunLoop::runUntilIdle();
    EXPECT_EQ(sounds(), before + 1) << "the first re-alert's date passed while asleep";
    EXPECT_EQ(controller->realertTimers().size(), 1u);
    RunLoop::advance(89.5);
    EXPECT_EQ(sounds(), before + 1);
    RunLoop::advance(1);
    EXPECT_EQ(sounds(), before + 2) << "the second at 240 s of wall-clock time";
}
