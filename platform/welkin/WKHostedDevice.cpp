/*
 * Answers for the device through whichever implementation is installed, and supplies the base
 * class's own answers for when there is none.
 */
#include "welkin/WKHostedDevice.h"

#include "foundation/PlatformBackend.h"

std::shared_ptr<WKHostedDevice> WKHostedDevice::current() {
    return PlatformBackend<WKHostedDevice>::installedOrDefault();
}

void WKHostedDevice::install(std::shared_ptr<WKHostedDevice> implementation) {
    PlatformBackend<WKHostedDevice>::install(std::move(implementation));
}

std::shared_ptr<const WKDeviceApplications> WKHostedDevice::applications() const {
    // One empty list serves all callers; its initialization is thread-safe, as applications()
    // needs.
    static const auto none = std::make_shared<const WKDeviceApplications>();
    return none;
}

bool WKHostedDevice::isSetUp() const {
    return false;
}

std::optional<std::string> WKHostedDevice::setUpWithProfile(const std::string&) {
    // A value means failure.
    return "the program installed no device to set up";
}
