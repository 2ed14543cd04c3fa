/*
 * Keeps one shared device object and turns reported orientation numbers into stored state plus a
 * notification. Out-of-range numbers and repeats return before the store, so observers hear of
 * real changes only.
 */
#include "toolkit/TKDevice.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKDevice> TKDevice::currentDevice() {
    return SharedInstance<TKDevice>::get([] { return std::make_shared<TKDevice>(); });
}

namespace {

Logger& deviceLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Device");
    return logger;
}

} // namespace

void TKDevice::_setOrientation(int orientation) {
    KS_ASSERT_MAIN_THREAD();
    if (orientation < 0 || orientation > static_cast<int>(TKDeviceOrientation::FaceDown)) {
        deviceLog().error("Refusing device orientation %d, which is none", orientation);
        return;
    }
    const auto newOrientation = static_cast<TKDeviceOrientation>(orientation);
    if (newOrientation == _orientation) {
        return;
    }
    // Stored before the post, so an observer that asks the device for its orientation gets the new
    // one.
    _orientation = newOrientation;
    NotificationCenter::defaultCenter()->post(std::string(TKDeviceOrientationDidChangeNotification),
                                              sharedFromThis<TKDevice>());
}
