/*
 * Builds device profiles in memory and makes them the simulator's current one. application() and
 * device() only fill in values; use() changes shared state, namely the simulated device and the
 * application library's record factory. install() chains device() and use(), then asks the service
 * locator for the registry.
 */
#include "testsupport/KSTestDevice.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"

#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <utility>

namespace KSTestDevice {

ApplicationProfile application(const std::string& bundleIdentifier, bool sideBySide) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = 2;
    profile.sdkVersion = "17.0";
    Value::Dictionary info{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    // Without this flag the dictionary holds the bundle identifier alone; the device must offer
    // side-by-side as well, through device().
    if (sideBySide) {
        info["TKDeviceFamily"] = Value::array({1, 2});
        info["TKLaunchStoryboardName"] = Value("Launch");
        info["SupportedInterfaceOrientations"] = Value::array({1, 2, 3, 4});
    }
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

DeviceProfile device(std::vector<ApplicationProfile> applications, bool sideBySideTablet) {
    DeviceProfile device;
    if (sideBySideTablet) {
        device.deviceClass = 2;
        device.capabilities = Value({{"trellis-side-app", true}, {"trellis-pinned-side-app", true}});
    }
    // With the flag false, class and capabilities keep the defaults of DeviceProfile.
    device.applications = std::move(applications);
    return device;
}

void use(DeviceProfile device) {
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
}

std::shared_ptr<KSApplicationController> install(std::vector<ApplicationProfile> applications,
                                                 bool sideBySideTablet) {
    use(device(std::move(applications), sideBySideTablet));
    // Asked for only after use(), so a registry made by this call starts on the new device.
    return KSShellServices::current().applications().applicationController();
}

} // namespace KSTestDevice
