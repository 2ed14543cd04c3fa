#include "statusbar/KSPlatformController.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "simulator/ResourceDirectory.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace {

// Points the resources folder at one of the test's own while it lives.
class ResourcesFolder {
public:
    ResourcesFolder() : _path(FileManager::join(TestEnvironment::home(), "resources")) {
        const char* previous = std::getenv(ResourceDirectory::kEnvironmentVariable.data());
        _previous = previous ? std::optional<std::string>(previous) : std::nullopt;
        FileManager::createDirectory(_path);
        ::setenv(ResourceDirectory::kEnvironmentVariable.data(), _path.c_str(), 1);
    }
    ~ResourcesFolder() {
        if (_previous) {
            ::setenv(ResourceDirectory::kEnvironmentVariable.data(), _previous->c_str(), 1);
        } else {
            ::unsetenv(ResourceDirectory::kEnvironmentVariable.data());
        }
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::optional<std::string> _previous;
};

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
    const ResourcesFolder resources;
    EXPECT_TRUE(KSPlatformController().defaultIconStateDisplayIdentifiers().empty());

    const Value folder{{"displayName", Value("Utilities")},
                       {"iconLists", Value::array({Value::array({"com.orvane.calculator"})})}};
    const Value layout{{"iconLists", Value::array({Value::array({"com.orvane.maps", folder})})},
                       {"buttonBar", Value::array({"com.orvane.mobilephone"})}};
    ASSERT_FALSE(PropertyList::writeFile(
        layout,
        FileManager::join(resources.path(), std::string(KSPlatformController::kDefaultIconStateResource)),
        PropertyList::Format::Binary));

    EXPECT_EQ(KSPlatformController().defaultIconStateDisplayIdentifiers(),
              (std::set<std::string>{"com.orvane.calculator", "com.orvane.maps", "com.orvane.mobilephone"}));
}

// Application information is parsed on the library's queue, and asks it.
TEST(KSPlatformControllerInstallTests, ItIsMadeFromAnyThread) {
    std::shared_ptr<KSPlatformController> made;
    DispatchQueue::global()->async([&] { made = KSPlatformController::sharedInstance(); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(made, KSPlatformController::sharedInstance());
}

} // namespace
