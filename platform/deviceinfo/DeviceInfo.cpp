/*
 * Routes the static calls to the current implementation and supplies the base answers, which a
 * subclass inherits for whatever it does not override.
 */
#include "deviceinfo/DeviceInfo.h"

#include "foundation/PlatformBackend.h"

std::shared_ptr<DeviceInfo> DeviceInfo::current() {
    return PlatformBackend<DeviceInfo>::installedOrDefault();
}

void DeviceInfo::install(std::shared_ptr<DeviceInfo> implementation) {
    PlatformBackend<DeviceInfo>::install(std::move(implementation));
}

Value DeviceInfo::capabilityAnswer(std::string_view name) {
    return current()->answerForCapability(name);
}

Value DeviceInfo::answerForCapability(std::string_view) const {
    return {};
}

std::string DeviceInfo::buildVersion() const {
    return {};
}

Size DeviceInfo::mainScreenSize() const {
    return {};
}

// Zero stands for unknown, so a caller must check it before dividing by the scale.
double DeviceInfo::mainScreenScale() const {
    return 0;
}

std::string DeviceInfo::resourceFolder() const {
    return {};
}
