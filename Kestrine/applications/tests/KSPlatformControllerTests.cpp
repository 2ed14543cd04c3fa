#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"

#include "icons/KSIconStateArchiver.h"

#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(KSShellServices::current().applications().platformController(),
              KSShellServices::current().applications().platformController());
}

TEST(KSPlatformControllerTests, TheMostSpecificDefaultLayoutIsTaken) {
    EXPECT_EQ(KSPlatformController::defaultIconStateCandidates("Phone", 375, 667),
              (std::vector<std::string>{"DefaultIconState-375w-667h~phone", "DefaultIconState-375w~phone",
                                        "DefaultIconState-667h~phone", "DefaultIconState~phone",
                                        "DefaultIconState"}));

    DeviceProfile device;
    device.path = FileManager::join(TestEnvironment::home(), "profile");
    device.screenSize = Size{375, 667};
    device.buildVersion = "14A1";
    device.capabilities = Value{{std::string(KSPlatformController::kDeviceClassCapability), Value("Phone")}};
    ASSERT_FALSE(FileManager::createDirectory(device.path));
    SimulatedDevice::sharedInstance()->setProfile(device);
    auto write = [&](const std::string& name, const std::string& identifier) {
        const Value layout{{"iconLists", Value::array({Value::array({Value(identifier)})})},
                           {"buttonBar", Value::array({})}};
        ASSERT_FALSE(PropertyList::writeFile(layout, FileManager::join(device.path, name + ".plist"),
                                             PropertyList::Format::Binary));
    };
    write("DefaultIconState", "com.orvane.plain");
    write("DefaultIconState-667h~phone", "com.orvane.height");
    write("DefaultIconState-375w~phone", "com.orvane.width");
    write("DefaultIconState_CarDisplay", "com.orvane.car");

    const KSPlatformController controller;
    EXPECT_EQ(controller.systemBuildVersion(), "14A1");
    EXPECT_EQ(controller.hardwareModel(), std::nullopt);
    EXPECT_EQ(controller.defaultIconStateDisplayIdentifiers(), (std::vector<std::string>{"com.orvane.width"}));
    EXPECT_EQ(KSIconStateArchiver::leafIdentifiersFromArchive(controller.defaultCorvidIconState()),
              (std::vector<std::string>{"com.orvane.car"}));
}
