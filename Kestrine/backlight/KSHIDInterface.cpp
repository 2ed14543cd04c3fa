/*
 * Remembers the proximity detection setting last asked for and sends the event server a mode only
 * when that setting changes. A calibration reset keeps no state and is passed on with each call.
 */
#include "backlight/KSHIDInterface.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSHIDServicesProximity.h"

namespace {

// The event server's detection mode for the shell's face-contact detection.
constexpr int kProximityDetectionModeOn = 3;

} // namespace

std::shared_ptr<KSHIDInterface> KSHIDInterface::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSHIDInterface>();
}

std::shared_ptr<KSHIDInterface> KSBacklightServices::hidInterface() {
    return _made(_hidInterface, &KSHIDInterface::create);
}

void KSHIDInterface::setProximityDetectionEnabled(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    // The flag starts as false, so a first call with false sends and logs nothing, just like a
    // second true in a row.
    if (enabled == _proximityDetectionEnabled) {
        return;
    }
    _proximityDetectionEnabled = enabled;
    KSLogCommon().info("%s Setting prox sensor to: %s", "-[KSHIDInterface setProximityDetectionEnabled:]",
                       enabled ? "active" : "inactive");
    RWSHIDServicesRequestProximityDetectionMode(enabled ? kProximityDetectionModeOn : 0);
}

void KSHIDInterface::resetProximityCalibration() {
    RWSHIDServicesResetProximityCalibration();
}
