/*
 * Checks when the proximity sensor is switched on: some client must want it, the interface must be
 * upright and the preference must permit it. The manager is the real one, while a recording sensor
 * stands in for the hardware and keeps every request. The fixture makes a manager in portrait for
 * each test and destroys it afterwards. Orientation, nearness and preference changes are then fed
 * in one by one, and both the manager's answer and the sensor's record are compared.
 */
#include "backlight/KSProximitySensorManager.h"
#include "base/KSShellServices.h"

#include "base/KSDefaults.h"
#include "core/tests/KSWindowTesting.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrineui/KSUINotificationNames.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using O = TKInterfaceOrientation;

// Records what the manager asks of the sensor.
class RecordingSensor final : public KSProximitySensorControlling {
public:
    bool isProximityDetectionEnabled() const override { return enabled; }
    void setProximityDetectionEnabled(bool value) override {
        enabled = value;
        // Repeated values are kept as well, so comparing the whole list reveals a redundant switch
        // that the enabled flag would hide.
        requests.push_back(value);
    }
    void resetProximityCalibration() override { ++resets; }

    bool enabled = false;
    std::vector<bool> requests;
    int resets = 0;
};

class KSProximitySensorManagerTests : public ::testing::Test {
protected:
    void SetUp() override { makeManagerInOrientation(O::Portrait); }
    void TearDown() override { manager->destroy(); }

    static void installApplicationInOrientation(O orientation) {
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(WKSystemAppBundleID(), nullptr);
        KSWindowTesting::installApplicationInOrientation(orientation);
    }

    void makeManagerInOrientation(O orientation) {
        // The application is installed first so that the manager finds the orientation in place
        // when it is made.
        installApplicationInOrientation(orientation);
        manager = KSProximitySensorManager::withHIDInterfaceHardwareDefaults(
            sensor, KSShellServices::current().base().localDefaults()->hardwareDefaults());
    }

    // The application object turns: the manager hears of it from the new one.
    void rotateTo(O orientation) {
        // The order matters: the new application object must be in place before the manager is
        // told of the turn.
        installApplicationInOrientation(orientation);
        manager->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
            orientation, 0.4, O::Portrait);
    }

    static void objectNear(bool near) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSProximityDidChangeNotification), nullptr,
            Value{{std::string(kKSNotificationKeyState), near ? 1 : 0}});
    }

    // The sensor belongs to the fixture and not to a manager, so it exists before SetUp and its
    // record continues when a test replaces the manager.
    std::shared_ptr<RecordingSensor> sensor = std::make_shared<RecordingSensor>();
    std::shared_ptr<KSProximitySensorManager> manager;
};

TEST_F(KSProximitySensorManagerTests, ClientsSwitchDetectionOnceEach) {
    manager->clientWantsProximityDetectionEnabled("call", true);
    manager->clientWantsProximityDetectionEnabled("call", true);
    manager->clientWantsProximityDetectionEnabled("video", true);
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
    // A client that never asked can withdraw without disturbing the two that did.
    manager->clientWantsProximityDetectionEnabled("never-asked", false);
    manager->clientWantsProximityDetectionEnabled("call", false);
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
    manager->clientWantsProximityDetectionEnabled("video", false);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());
    // Six calls reach the sensor as two: on with the first client, off when the last one leaves. A
    // client that asks twice is held once, so a single withdrawal is enough.
    EXPECT_EQ(sensor->requests, (std::vector<bool>{true, false}));
    // The client's name is its identity in the manager, so an empty one is a programming error and
    // throws.
    EXPECT_THROW(manager->clientWantsProximityDetectionEnabled("", true), InternalInconsistencyException);
}

TEST_F(KSProximitySensorManagerTests, AnObjectNearHoldsDetectionOnUntilItGoes) {
    manager->clientWantsProximityDetectionEnabled("call", true);
    objectNear(true);
    // The last client leaves while an object is near, so switching off is put off until the object
    // goes. The "far" report then does it without a further call from any client.
    manager->clientWantsProximityDetectionEnabled("call", false);
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
    objectNear(false);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());
}

TEST_F(KSProximitySensorManagerTests, LandscapeKeepsDetectionOffAndTurnsItOff) {
    // The portrait manager from SetUp is shut down before its pointer is replaced; TearDown
    // reaches only the new one.
    manager->destroy();
    makeManagerInOrientation(O::LandscapeLeft);
    // The wish is kept although landscape blocks it: the turn to portrait below enables detection
    // without the client asking again.
    manager->clientWantsProximityDetectionEnabled("call", true);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());
    rotateTo(O::Portrait);
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
    rotateTo(O::LandscapeRight);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());
    // Upside down counts as portrait, so detection comes back.
    rotateTo(O::PortraitUpsideDown);
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
}

TEST_F(KSProximitySensorManagerTests, ThePreferenceStopsOnlyLaterRequests) {
    manager->clientWantsProximityDetectionEnabled("call", true);
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "disableProximitySensor");
    // The changed preference reaches the manager through the run loop, so it is drained before the
    // check.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isProximityDetectionPermitted());
    // Withdrawing permission does not cut off a client that is already served; detection ends when
    // that client leaves.
    EXPECT_TRUE(manager->isProximityDetectionEnabled());
    manager->clientWantsProximityDetectionEnabled("call", false);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());

    manager->clientWantsProximityDetectionEnabled("call", true);
    EXPECT_FALSE(manager->isProximityDetectionEnabled());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Not enabling prox detection because prox isn't permitted on this device"));
    // The refused request never got as far as the sensor, so there is no third entry.
    EXPECT_EQ(sensor->requests, (std::vector<bool>{true, false}));
}

TEST_F(KSProximitySensorManagerTests, CalibrationResetsCountPhoneCallsWhileDetectionIsOff) {
    auto counters = AnalyticsCounters::sharedInstance();
    // Detection is off here, so this reset adds to both counters. The one after the client's
    // request adds only to the overall counter, giving 2 and 1, while the sensor itself is reset
    // both times.
    manager->resetProximityCalibration();
    manager->clientWantsProximityDetectionEnabled("call", true);
    manager->resetProximityCalibration();
    EXPECT_EQ(sensor->resets, 2);
    EXPECT_EQ(counters->valueForScalarKey(std::string(KSProximitySensorManager::kResetAllCounterKey)), 2);
    EXPECT_EQ(counters->valueForScalarKey(std::string(KSProximitySensorManager::kResetPhoneCallCounterKey)),
              1);
}

} // namespace
