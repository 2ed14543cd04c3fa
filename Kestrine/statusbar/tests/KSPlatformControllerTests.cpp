#include "statusbar/KSPlatformController.h"

#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <string>

TEST(KSPlatformControllerTests, FlagsComeFromThePlatformAndTheDeviceWhenTheControllerIsMade) {
    struct Case {
        std::string name;
        bool internalInstall;
        Value sideApp;
        Value pinnedSideApp;
        bool trellisDevice;
        bool allTrellisFeatures;
    };
    const std::vector<Case> cases{
        {"customer install without multitasking", false, Value(), Value(), false, false},
        {"internal install with one of the features", true, Value(true), Value(false), true, false},
        {"the other feature alone", false, Value(), Value(true), true, false},
        {"both features", true, Value(true), Value(true), true, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DeviceProfile device;
        device.internalInstall = testCase.internalInstall;
        Value::Dictionary capabilities;
        if (!testCase.sideApp.isNull()) {
            capabilities[std::string(KSPlatformController::kSideAppCapability)] = testCase.sideApp;
        }
        if (!testCase.pinnedSideApp.isNull()) {
            capabilities[std::string(KSPlatformController::kPinnedSideAppCapability)] =
                testCase.pinnedSideApp;
        }
        device.capabilities = Value(capabilities);
        SimulatedDevice::sharedInstance()->setProfile(device);

        const KSPlatformController controller;
        EXPECT_EQ(controller.isInternalInstall(), testCase.internalInstall);
        EXPECT_EQ(controller.isTrellisDevice(), testCase.trellisDevice);
        EXPECT_EQ(controller.supportsAllTrellisFeatures(), testCase.allTrellisFeatures);
    }
    EXPECT_EQ(KSPlatformController::sharedInstance(), KSPlatformController::sharedInstance());
}
