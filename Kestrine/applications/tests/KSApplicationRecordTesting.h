#pragma once

#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Profiles of installed applications, and their records, for the tests of
// the application record and registry.
namespace KSApplicationRecordTesting {

// An application of `type` (0 internal, 1 system, 2 user) with the given
// info-dictionary entries and entitlements.
inline ApplicationProfile profile(const std::string& bundleIdentifier, int type = 2,
                                  Value::Dictionary info = {}, Value::Dictionary entitlements = {}) {
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    application.type = type;
    info[std::string(ApplicationProfile::kBundleIdentifierKey)] = Value(bundleIdentifier);
    application.infoDictionary = Value(std::move(info));
    application.entitlements = Value(std::move(entitlements));
    return application;
}

// The shell's information record of `application`, as the library makes it.
inline std::shared_ptr<KSApplicationInfo> info(const ApplicationProfile& application) {
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    DeviceProfile device;
    device.applications.push_back(application);
    return std::dynamic_pointer_cast<KSApplicationInfo>(
        WKApplicationLibrary::withDeviceApplications(device)->allInstalledApplications().front());
}

inline std::shared_ptr<KSApplication> record(const ApplicationProfile& application) {
    return KSApplication::withApplicationInfo(info(application));
}

// Makes `applications` the simulated device's installed applications, read
// into the shell's information records by the shared library.
inline void installOnDevice(std::vector<ApplicationProfile> applications) {
    DeviceProfile device;
    device.applications = std::move(applications);
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
}

// Notifications of one name posted for one record, in order.
class PostedNotifications {
public:
    PostedNotifications(std::string_view name, const std::shared_ptr<KSApplication>& application,
                        std::function<void(const Notification&)> also = nullptr)
        : _token(NotificationCenter::defaultCenter()->addObserverForName(
              std::string(name), application, nullptr, [this, also](const Notification& notification) {
                  _posted.push_back(notification);
                  if (also) {
                      also(notification);
                  }
              })) {}
    ~PostedNotifications() { NotificationCenter::defaultCenter()->removeObserver(_token); }

    const std::vector<Notification>& posted() const { return _posted; }

private:
    std::vector<Notification> _posted;
    std::shared_ptr<Object> _token;
};

} // namespace KSApplicationRecordTesting
