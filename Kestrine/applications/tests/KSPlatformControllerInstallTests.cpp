#include "applications/KSPlatformController.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <utility>
#include <set>
#include <string>

namespace {

TEST(KSPlatformControllerInstallTests, CarrierAndDeveloperFlagsComeFromTheDevice) {
    for (const bool answer : {false, true}) {
        DeviceProfile device;
        device.capabilities =
            Value{{std::string(KSPlatformController::kCarrierInstallCapability), Value(answer)},
                  {std::string(KSPlatformController::kDeveloperDeviceCapability), Value(!answer)}};
        SimulatedDevice::sharedInstance()->setProfile(device);

        const KSPlatformController controller;
        EXPECT_EQ(controller.isCarrierInstall(), answer);
        EXPECT_EQ(controller.isDeveloperDevice(), !answer);
    }
}

TEST(KSPlatformControllerInstallTests, TheDefaultLayoutNamesItsPagesFoldersAndDock) {
    EXPECT_TRUE(KSPlatformController().defaultIconStateDisplayIdentifiers().empty()) << "no device profile";
    DeviceProfile device;
    device.path = FileManager::join(TestEnvironment::home(), "profile");
    ASSERT_FALSE(FileManager::createDirectory(device.path));
    SimulatedDevice::sharedInstance()->setProfile(device);
    EXPECT_TRUE(KSPlatformController().defaultIconStateDisplayIdentifiers().empty()) << "a profile without a layout";

    const Value folder{{"displayName", Value("Utilities")},
                       {"iconLists", Value::array({Value::array({"com.orvane.calculator"})})}};
    const Value layout{{"iconLists", Value::array({Value::array({"com.orvane.maps", folder})})},
                       {"buttonBar", Value::array({"com.orvane.mobilephone"})}};
    ASSERT_FALSE(PropertyList::writeFile(
        layout,
        FileManager::join(device.path, std::string(KSPlatformController::kDefaultIconStateResource)),
        PropertyList::Format::Binary));

    EXPECT_EQ(KSPlatformController().defaultIconStateDisplayIdentifiers(),
              (std::set<std::string>{"com.orvane.calculator", "com.orvane.maps", "com.orvane.mobilephone"}));
}

TEST(KSPlatformControllerInstallTests, EachEmbeddedProfileHasItsOwnLayout) {
    // The tablet has no telephone, so its layout leaves the phone application out.
    for (const auto& [name, namesPhone] : {std::pair{"phone", true}, std::pair{"tablet", false}}) {
        ASSERT_FALSE(SimulatedDevice::sharedInstance()->loadEmbeddedProfile(name)) << name;
        const std::set<std::string> identifiers = KSPlatformController().defaultIconStateDisplayIdentifiers();
        EXPECT_TRUE(identifiers.contains("com.orvane.magnifier")) << name << ": the folder's contents count";
        EXPECT_EQ(identifiers.contains("com.orvane.mobilephone"), namesPhone) << name;
    }
}

// Application information is parsed on the library's queue, and asks it.
TEST(KSPlatformControllerInstallTests, ItIsMadeFromAnyThread) {
    std::shared_ptr<KSPlatformController> made;
    DispatchQueue::global()->async([&] { made = KSPlatformController::sharedInstance(); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(made, KSPlatformController::sharedInstance());
}

} // namespace
