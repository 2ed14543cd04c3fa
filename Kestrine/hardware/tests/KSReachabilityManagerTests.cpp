#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"

#include "base/KSDefaults.h"
#include "controlcenter/KSControlCenterController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAccessibilityDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct RecordingObserver final : Object, KSReachabilityObserver {
    void handleReachabilityModeActivated() override { heard.push_back(true); }
    void handleReachabilityModeDeactivated() override { heard.push_back(false); }
    std::vector<bool> heard;
};

std::int64_t counted(const std::string& suffix) {
    return AnalyticsCounters::sharedInstance()->valueForScalarKey("com.orvane.kestrine.reachability." + suffix);
}

class KSReachabilityManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->reachabilitySettings()
            ->allowOnAllDevices = true;
        ASSERT_TRUE(shell.boot());
        RunLoop::advance(1.1);
        manager = KSShellServices::current().hardware().reachabilityManager();
        manager->setReachabilityEnabled(true);
        manager->addObserver(observer);
        manager->addObserver(other);
    }

    KSTestShell shell;
    std::shared_ptr<KSReachabilityManager> manager;
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
    std::shared_ptr<RecordingObserver> other = std::make_shared<RecordingObserver>();
};

TEST_F(KSReachabilityManagerTests, UntouchedTheModeEndsAfterItsFullKeepAlive) {
    ASSERT_TRUE(KSReachabilityManager::reachabilitySupported());
    EXPECT_EQ(counted("enabled"), 1);
    manager->toggleReachability();
    EXPECT_TRUE(manager->reachabilityModeActive());
    EXPECT_EQ(observer->heard, (std::vector<bool>{true}));
    EXPECT_EQ(counted("activated"), 1);
    RunLoop::advance(7.5);
    EXPECT_TRUE(manager->reachabilityModeActive());
    RunLoop::advance(1.5);
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_EQ(observer->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(counted("dismissesByFullTimeout"), 1);
}

TEST_F(KSReachabilityManagerTests, TwoTapsOnTheHomeButtonShiftTheScreenDownAndTwoMoreBringItBack) {
    ASSERT_TRUE(shell.perform("press home-touch").isOk());
    RunLoop::advance(1);
    EXPECT_FALSE(manager->reachabilityModeActive()) << "one tap is not enough";

    ASSERT_TRUE(shell.perform("press home-touch --clicks 2").isOk());
    RunLoop::advance(0.5);
    EXPECT_TRUE(manager->reachabilityModeActive());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("performDoubleTapUpActions result: reachability handled it"));
    EXPECT_EQ(observer->heard, (std::vector<bool>{true}));

    ASSERT_TRUE(shell.perform("press home-touch --clicks 2").isOk());
    RunLoop::advance(0.5);
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_EQ(observer->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(counted("dismissesByFinger"), 1);
}

TEST_F(KSReachabilityManagerTests, ATouchKeepsTheModeUntilAQuietInterval) {
    manager->toggleReachability();
    // On the moved-down pages, just below their top edge where no icon is: a
    // tap above them would end reachability.
    for (int touch = 0; touch < 8; ++touch) {
        RunLoop::advance(1.0);
        ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap({187, 230}));
    }
    EXPECT_TRUE(manager->reachabilityModeActive()) << "well past 8 s, kept alive by the touches";
    RunLoop::advance(3.1);
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_EQ(counted("dismissesByTimeoutAfterInteraction"), 1);
}

TEST_F(KSReachabilityManagerTests, TheRulesHoldBothWaysAndAnObserverThatEndsTheModeIsNotTold) {
    manager->setReachabilityTemporarilyDisabledForReason(true, "rotating");
    manager->toggleReachability();
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Can't enter reachability mode temporarily for these reasons: rotating"));
    manager->setReachabilityTemporarilyDisabledForReason(false, "rotating");

    manager->toggleReachability();
    ASSERT_TRUE(manager->reachabilityModeActive());
    KSShellServices::current().controlCenter().controlCenterController()->presentAnimated(false);
    RunLoop::advance(0.1);
    manager->toggleReachability();
    EXPECT_TRUE(manager->reachabilityModeActive()) << "a double tap does not end it while the panel is up";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Can't enter reachability mode while control center is visible"));
    EXPECT_EQ(counted("dismissesByFinger"), 1);

    manager->deactivateReachabilityModeForObserver(observer.get());
    EXPECT_EQ(observer->heard, (std::vector<bool>{true}));
    EXPECT_EQ(other->heard, (std::vector<bool>{true, false}));
}

TEST_F(KSReachabilityManagerTests, TurningTheSettingOffEndsTheMode) {
    manager->toggleReachability();
    manager->setReachabilityEnabled(false);
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_EQ(other->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(counted("enabled"), 0);
    EXPECT_EQ(KSReachabilityAppActivationMetricKey("com.example.weatherly"),
              "com.orvane.kestrine.reachability.activated.app.com.example.weatherly");
}

// While reachability is on, the home button keeps the sensor looking for a
// finger, so that a double tap can be told; turned off, it lets the sensor rest.
TEST_F(KSReachabilityManagerTests, TheHomeButtonKeepsTheSensorLookingForAFingerWhileReachabilityIsOn) {
    const auto biometric = KSUIBiometricResource::sharedInstance();
    const auto accessibility = KSShellServices::current().base().localDefaults()->accessibilityDefaults();
    accessibility->setAllowReachability(true);
    RunLoop::advance(0.1);
    EXPECT_TRUE(biometric->isFingerDetectionWanted());

    manager->setReachabilityEnabled(false);
    accessibility->setAllowReachability(false);
    RunLoop::advance(0.1);
    EXPECT_FALSE(biometric->isFingerDetectionWanted());
}

} // namespace
