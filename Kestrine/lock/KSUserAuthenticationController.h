#pragma once

#include "foundation/Object.h"

#include <memory>

// Whether the user has proved who they are since the device last locked.
// Made on first use; main thread only.
class KSUserAuthenticationController final : public Object {
public:
    static std::shared_ptr<KSUserAuthenticationController> sharedInstance();
    static std::shared_ptr<KSUserAuthenticationController> sharedInstanceIfExists();

    KSUserAuthenticationController() = default;

    bool isAuthenticated() const { return _authenticated; }
    void setAuthenticated(bool authenticated) { _authenticated = authenticated; }
    // Whether the user has chosen a passcode for the device.
    bool hasPasscodeSet() const { return _hasPasscodeSet; }
    void setHasPasscodeSet(bool hasPasscodeSet) { _hasPasscodeSet = hasPasscodeSet; }

private:
    bool _authenticated = false;
    bool _hasPasscodeSet = false;
};
