#include "assistant/KSScreenTimeTrackingController.h"
#include "base/KSShellServices.h"

#include "backlight/KSBacklightController.h"
#include "base/KSFeatureNotifications.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFScreenTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A controller on a bare shell: no alert is up and nothing is in front, so
// the context is the home screen.
class KSScreenTimeTrackingControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = KSScreenTimeTrackingController::withAlertManager(nullptr);
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSFScreenTimeExternalChangeNotification), nullptr, nullptr,
            [this](const Notification& notification) {
                announced.push_back(notification.userInfo()[kKSFScreenTimeCategoryKey].integerValue(-1));
            });
    }
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token); }

    static void post(const std::string& name, Value userInfo = Value()) {
        NotificationCenter::defaultCenter()->post(name, nullptr, std::move(userInfo));
    }
    static std::int64_t count(const std::string& key) {
        return AnalyticsCounters::sharedInstance()->valueForScalarKey(key);
    }
    static std::vector<double> times(const std::string& key) {
        return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(key);
    }

    std::shared_ptr<KSScreenTimeTrackingController> controller;
    std::shared_ptr<Object> token;
    std::vector<std::int64_t> announced;
};

TEST_F(KSScreenTimeTrackingControllerTests, EachMoveRecordsTheTimeSpentAndCountsTheNewCategory) {
    RunLoop::advance(1);
    post("KSLockScreenUndimmedNotification");
    EXPECT_EQ(controller->activeCategory(), 9);
    EXPECT_EQ(count("com.orvane.kestrine.LockScreen.homescreen.activationCount"), 1);
    RunLoop::advance(2);
    post(std::string(KSNotificationCenterControllerWillPresentNotification));
    EXPECT_EQ(controller->activeCategory(), 7);
    EXPECT_EQ(controller->previousCategory(), 9);
    EXPECT_EQ(times("com.orvane.kestrine.LockScreen.homescreen.screenOnTime"), (std::vector<double>{2}));
    EXPECT_EQ(count("com.orvane.kestrine.NotificationCenter.homescreen.activationCount"), 1);
    EXPECT_EQ(announced, (std::vector<std::int64_t>{9, 7}));

    RunLoop::advance(1);
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    controlCenter->setPresented(true);
    EXPECT_EQ(controller->activeCategory(), 5);
    RunLoop::advance(1);
    controlCenter->setPresented(false);
    EXPECT_EQ(controller->activeCategory(), 2) << "back to the home screen's category";
}

TEST_F(KSScreenTimeTrackingControllerTests, MovesWithinATenthOfASecondAreAnnouncedButNotReported) {
    RunLoop::advance(1);
    post("KSLockScreenUndimmedNotification");
    RunLoop::advance(0.05);
    post(std::string(KSLockScreenUIDidLockNotification));
    EXPECT_EQ(controller->activeCategory(), 0);
    EXPECT_TRUE(times("com.orvane.kestrine.LockScreen.homescreen.screenOnTime").empty());
    EXPECT_EQ(announced, (std::vector<std::int64_t>{9, 0}));
}

TEST_F(KSScreenTimeTrackingControllerTests, MediaControlsCountOnlyFromTheLockScreen) {
    RunLoop::advance(1);
    post("KSLockScreenViewControllerMediaControlsDidShow");
    EXPECT_EQ(controller->activeCategory(), 10);
    EXPECT_EQ(count("com.orvane.kestrine.MediaControls.homescreen.activationCount"), 0);
    RunLoop::advance(1);
    post("KSLockScreenViewControllerMediaControlsDidHide");
    RunLoop::advance(1);
    post("KSLockScreenUndimmedNotification");
    RunLoop::advance(1);
    post("KSLockScreenViewControllerMediaControlsDidShow");
    EXPECT_EQ(count("com.orvane.kestrine.MediaControls.homescreen.activationCount"), 1);
}

TEST_F(KSScreenTimeTrackingControllerTests, LockScreenWakesAreCountedByCause) {
    struct Case {
        int source;
        const char* cause;
    };
    for (const auto& [source, cause] : {Case{2, "user"}, Case{20, "user"}, Case{12, "push"}}) {
        const std::string key = std::string("com.orvane.kestrine.lockscreen.") + cause + ".wakeCount";
        const auto before = count(key);
        post(std::string(KSBacklightWillTurnOnWhileUILockedNotification),
             Value{{std::string(KSBacklightChangeSourceKey), Value(source)}});
        EXPECT_EQ(count(key), before + 1) << source;
    }
    post(std::string(KSBacklightWillTurnOnWhileUILockedNotification),
         Value{{std::string(KSBacklightChangeSourceKey), Value(1)}});
    EXPECT_EQ(count("com.orvane.kestrine.lockscreen.phone.wakeCount"), 0) << "no call: not a phone wake";
}

} // namespace
