#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The user session the shell runs in. On a shared device the login window
// runs in a session of its own, the login session; every other device has
// one ordinary session. A registry singleton; main thread only.
class KSUserSessionController final : public Object {
public:
    // The session type of an educational shared device.
    static constexpr std::int64_t kEducationalSessionType = 2;

    static std::shared_ptr<KSUserSessionController> sharedInstance();
    static std::shared_ptr<KSUserSessionController> sharedInstanceIfExists();

    KSUserSessionController() = default;

    std::int64_t sessionType() const { return _sessionType; }
    void setSessionType(std::int64_t sessionType) { _sessionType = sessionType; }
    // Whether the session's user is the login user of a shared device.
    bool isLoginSession() const { return _loginSession; }
    void setLoginSession(bool loginSession) { _loginSession = loginSession; }
    // Whether the device is set up for several users.
    bool isMultiUserSupported() const { return _multiUserSupported; }
    void setMultiUserSupported(bool multiUserSupported) { _multiUserSupported = multiUserSupported; }
    // The signed-in user's names.
    const std::string& currentUserGivenName() const { return _currentUserGivenName; }
    const std::string& currentUserFamilyName() const { return _currentUserFamilyName; }
    void setCurrentUserNames(std::string givenName, std::string familyName) {
        _currentUserGivenName = std::move(givenName);
        _currentUserFamilyName = std::move(familyName);
    }

private:
    std::int64_t _sessionType = 0;
    bool _loginSession = false;
    bool _multiUserSupported = false;
    std::string _currentUserGivenName;
    std::string _currentUserFamilyName;
};
