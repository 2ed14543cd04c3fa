#pragma once

#include <string>

// What the user-authentication controller asks of the system it serves
// (KSFUserAuthenticationController.setPolicy). Main thread only.
class KSFAuthenticationPolicy {
public:
    virtual ~KSFAuthenticationPolicy() = default;
    // NO keeps the user authenticated whatever asks for the passcode again.
    virtual bool allowAuthenticationRevocation() = 0;
    virtual bool shouldClearBlockStateOnSync() = 0;
    virtual bool usesSecureMode() = 0;
    virtual void wipeDeviceWithReason(const std::string& reason) = 0;
    // A passcode the user has just proved, offered for the secure backup.
    virtual void cachePasscode(const std::string& passcode) = 0;
    virtual void clearPasscodeCache() = 0;
};
