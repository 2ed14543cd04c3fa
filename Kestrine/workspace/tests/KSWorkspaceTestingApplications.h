#pragma once

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "workspace/KSMainWorkspace.h"

#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <memory>
#include <string>
#include <vector>

// Installed applications for the workspace tests: plain ones, and ones that
// can run beside another on a tablet that offers side-by-side.
namespace KSWorkspaceTestingApplications {

inline ApplicationProfile application(const std::string& bundleIdentifier, bool sideBySide = false) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = 2;
    profile.sdkVersion = "17.0";
    Value::Dictionary info{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    if (sideBySide) {
        info["TKDeviceFamily"] = Value::array({1, 2});
        info["TKLaunchStoryboardName"] = Value("Launch");
        info["SupportedInterfaceOrientations"] = Value::array({1, 2, 3, 4});
    }
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

// Installs `applications` on a tablet (with side-by-side) or a phone and
// answers the registry that holds them.
inline std::shared_ptr<KSApplicationController> install(std::vector<ApplicationProfile> applications,
                                                        bool sideBySideTablet) {
    DeviceProfile device;
    if (sideBySideTablet) {
        device.deviceClass = 2;
        device.capabilities = Value({{"trellis-side-app", true}});
    }
    device.applications = std::move(applications);
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    return KSApplicationController::sharedInstance();
}

// Installs plain applications on a phone and starts the main workspace.
inline std::shared_ptr<KSApplicationController> installAndStartWorkspace(const std::vector<std::string>& bundleIdentifiers) {
    std::vector<ApplicationProfile> applications;
    for (const auto& bundleIdentifier : bundleIdentifiers) {
        applications.push_back(application(bundleIdentifier));
    }
    auto registry = install(std::move(applications), false);
    KSMainWorkspace::start();
    return registry;
}

} // namespace KSWorkspaceTestingApplications
