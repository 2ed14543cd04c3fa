#pragma once

#include "foundation/Object.h"

#include <memory>

// Whether the device refuses every passcode attempt for now: too many wrong
// attempts block it until the owner frees it. A registry singleton; main
// thread only.
class KSDeviceLockOutController final : public Object {
public:
    static std::shared_ptr<KSDeviceLockOutController> sharedInstance();
    static std::shared_ptr<KSDeviceLockOutController> sharedInstanceIfExists();

    KSDeviceLockOutController() = default;

    bool isBlocked() const { return _blocked; }
    void setBlocked(bool blocked) { _blocked = blocked; }
    // Locked out for a while after failed passcode attempts: only a few
    // applications may open meanwhile.
    bool isLockedOut() const { return _lockedOut; }
    void setLockedOut(bool lockedOut) { _lockedOut = lockedOut; }

private:
    bool _blocked = false;
    bool _lockedOut = false;
};
