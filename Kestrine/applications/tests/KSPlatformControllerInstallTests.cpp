#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"

#include "deviceinfo/DeviceServiceChannel.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(KSPlatformControllerInstallTests, TheCarrierFlagComesFromTheDevice) {
    for (const bool answer : {false, true}) {
        DeviceProfile device;
        device.capabilities = Value{{std::string(KSPlatformController::kCarrierInstallCapability), Value(answer)}};
        SimulatedDevice::sharedInstance()->setProfile(device);
        EXPECT_EQ(KSPlatformController().isCarrierInstall(), answer);
    }
}

TEST(KSPlatformControllerInstallTests, TheDeveloperStatusIsAskedOfTheDeviceServiceChannelEachTime) {
    const KSPlatformController controller;
    const auto setDomains = [](Value domains) {
        DeviceProfile device;
        if (!domains.isNull()) {
            device.capabilities = Value{{std::string(DeviceServiceChannel::kDomainsCapability), std::move(domains)}};
        }
        SimulatedDevice::sharedInstance()->setProfile(device);
    };
    const auto status = [](Value value) {
        return Value{{std::string(KSPlatformController::kDeveloperToolsDomain),
                      Value{{std::string(KSPlatformController::kDeveloperStatusKey), std::move(value)}}}};
    };
    const struct {
        const char* name;
        Value domains;
        bool developer;
    } cases[] = {
        {"no channel", Value(), false},
        {"no developer tools", Value(Value::Dictionary{}), false},
        {"another status", status(Value("Retail")), false},
        {"not a string", status(Value(true)), false},
        {"set up for development", status(Value("Development")), true},
    };
    for (const auto& c : cases) {
        setDomains(c.domains);
        EXPECT_EQ(controller.isDeveloperDevice(), c.developer) << c.name;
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
              (std::vector<std::string>{"com.orvane.mobilephone", "com.orvane.maps", "com.orvane.calculator"}))
        << "in the order the archiver walks the layout: the dock, then the pages and their folders";
}

TEST(KSPlatformControllerInstallTests, EachEmbeddedProfileHasItsOwnLayout) {
    // The tablet has no telephone, so its layout leaves the phone application out.
    for (const auto& [name, namesPhone] : {std::pair{"phone", true}, std::pair{"tablet", false}}) {
        ASSERT_FALSE(SimulatedDevice::sharedInstance()->loadEmbeddedProfile(name)) << name;
        const std::vector<std::string> identifiers = KSPlatformController().defaultIconStateDisplayIdentifiers();
        const auto names = [&identifiers](const char* identifier) {
            return std::ranges::find(identifiers, identifier) != identifiers.end();
        };
        EXPECT_TRUE(names("com.orvane.magnifier")) << name << ": the folder's contents count";
        EXPECT_EQ(names("com.orvane.mobilephone"), namesPhone) << name;
    }
}

// Application information is parsed on the library's queue, and asks it.
TEST(KSPlatformControllerInstallTests, ItIsMadeFromAnyThread) {
    std::shared_ptr<KSPlatformController> made;
    DispatchQueue::global()->async([&] { made = KSShellServices::current().applications().platformController(); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(made, KSShellServices::current().applications().platformController());
}

} // namespace
