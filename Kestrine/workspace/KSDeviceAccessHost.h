#pragma once

#include <memory>
#include <string>

class KSFLockOutController;
class KSFUserAuthenticationController;
class KSUserSessionController;

// What the floors below the root ask of the application object about who may
// use the device: the authentication and lock-out controllers and the user
// session it takes at launch (none before), whether a latched case keeps the
// device locked, whether the shell must never lock, and the erasure of the
// device. The shell registers it when it starts. Main thread only.
class KSDeviceAccessHost {
public:
    virtual ~KSDeviceAccessHost() = default;

    // The platform's controllers, by the shell's names KSUserAuthenticationController
    // and KSDeviceLockOutController (lock/).
    virtual std::shared_ptr<KSFUserAuthenticationController> authenticationController() = 0;
    virtual std::shared_ptr<KSFLockOutController> lockOutController() = 0;
    virtual std::shared_ptr<KSUserSessionController> userSessionController() = 0;
    // A case cover is closed while the user lets a latching case lock and
    // unlock the device.
    virtual bool caseIsEnabledAndLatched() = 0;
    virtual bool shouldNeverLock() = 0;
    // Erases all content (the data plan too), without progress, for `reason`.
    virtual void wipeDeviceNowWithReason(const std::string& reason) = 0;
};
