#include "statusbar/KSBatteryWidgetVisibilityController.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "statusbar/KSBatteryWidgetVisibilityControllerTestApi.h"

#include "kestrinefoundation/KSAbstractDefaults.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "widgets/WGWidgetDiscoveryController.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Controller = KSBatteryWidgetVisibilityController;

class KSBatteryWidgetVisibilityControllerTests : public testing::Test {
protected:
    void SetUp() override {
        _visibilityToken = SystemNotificationCenter::sharedInstance()->registerCheck(
            Controller::kIconVisibilityChangedNotification);
        // The first check of a token answers true.
        SystemNotificationCenter::sharedInstance()->check(_visibilityToken);
        KSShellServices::current().statusBar().batteryWidgetVisibilityController();
    }

    static bool hasContent() {
        return WGWidgetDiscoveryController::hasContentForWidgetWithBundleIdentifier(Controller::kBatteryWidgetBundleIdentifier);
    }
    static Value visibility() {
        return UserDefaults::forDomain(Controller::kBatteryWidgetBundleIdentifier)->objectForKey(Controller::kIconVisibilityKey);
    }
    bool visibilityPosted() { return SystemNotificationCenter::sharedInstance()->check(_visibilityToken); }

    static void connectHeadset(bool connected) {
        const auto devices = TQBatteryDeviceController::sharedInstance();
        if (connected) {
            TQBatteryDevice::State headset;
            headset.identifier = "headset";
            headset.name = "Headset";
            headset.percentCharge = 60;
            ASSERT_FALSE(devices->connectAccessoryDevice(headset));
        } else {
            devices->disconnectAccessoryDeviceWithIdentifier("headset");
        }
        RunLoop::runUntilIdle();
    }

    int _visibilityToken = 0;
};

TEST_F(KSBatteryWidgetVisibilityControllerTests, AnAccessoryBatteryMakesTheWidgetVisibleForGood) {
    connectHeadset(true);
    EXPECT_TRUE(hasContent());
    EXPECT_EQ(visibility(), Value(true));
    EXPECT_TRUE(visibilityPosted());

    connectHeadset(false);
    EXPECT_FALSE(hasContent());
    EXPECT_EQ(visibility(), Value(true)) << "the widget is never hidden again";
    EXPECT_FALSE(visibilityPosted());

    // Already visible: nothing more is written or posted.
    connectHeadset(true);
    EXPECT_TRUE(hasContent());
    EXPECT_FALSE(visibilityPosted());
}

TEST_F(KSBatteryWidgetVisibilityControllerTests, TheDevicesOwnBatteryAloneGivesNoContent) {
    KSBatteryWidgetVisibilityControllerTestApi::connectedDevicesDidChange(
        *KSShellServices::current().statusBar().batteryWidgetVisibilityController());
    EXPECT_FALSE(hasContent());
    EXPECT_TRUE(visibility().isNull());
    EXPECT_FALSE(visibilityPosted());
}

TEST_F(KSBatteryWidgetVisibilityControllerTests, ThePreferenceKeepsTheWidgetAvailableWithoutAccessories) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(Value(true), "batteryWidgetAlwaysAvailable");
    SystemNotificationCenter::sharedInstance()->post(Controller::kAlwaysAvailableChangedNotification);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(hasContent());
    EXPECT_EQ(visibility(), Value(true));
    EXPECT_TRUE(visibilityPosted());
}

} // namespace
