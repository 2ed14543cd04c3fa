#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSBootDefaults;

// The device facts at boot that decide the first screen: assembled once by
// the start-up sequence, then handed to the restart manager. Main thread.
class KSInitialRestartState final : public Object {
public:
    bool isAuthenticated() const { return _authenticated; }
    void setAuthenticated(bool authenticated) { _authenticated = authenticated; }
    bool isInLostMode() const { return _inLostMode; }
    void setInLostMode(bool inLostMode) { _inLostMode = inLostMode; }
    bool isBlocked() const { return _blocked; }
    void setBlocked(bool blocked) { _blocked = blocked; }
    bool hasPasscodeSet() const { return _hasPasscodeSet; }
    void setHasPasscodeSet(bool hasPasscodeSet) { _hasPasscodeSet = hasPasscodeSet; }
    bool requiresSetup() const { return _requiresSetup; }
    void setRequiresSetup(bool requiresSetup) { _requiresSetup = requiresSetup; }
    bool shouldNeverLock() const { return _shouldNeverLock; }
    void setShouldNeverLock(bool shouldNeverLock) { _shouldNeverLock = shouldNeverLock; }
    // The session's user is the login user of a shared device (the login
    // window's session), as the user-session controller tells.
    bool isCurrentUserLoginUser() const { return _currentUserIsLoginUser; }
    void setCurrentUserLoginUser(bool loginUser) { _currentUserIsLoginUser = loginUser; }
    // The shell's boot-defaults group; required before the state is used.
    const std::shared_ptr<KSBootDefaults>& bootDefaults() const { return _bootDefaults; }
    void setBootDefaults(std::shared_ptr<KSBootDefaults> bootDefaults) {
        _bootDefaults = std::move(bootDefaults);
    }
    bool isForSimulator() const { return _forSimulator; }
    void setForSimulator(bool forSimulator) { _forSimulator = forSimulator; }

    // "<KSInitialRestartState: 0x...; isPasscodeLocked = NO; isBlocked = NO; ...>"
    std::string description() const override;

private:
    bool _authenticated = false;
    bool _inLostMode = false;
    bool _blocked = false;
    bool _hasPasscodeSet = false;
    bool _requiresSetup = false;
    bool _shouldNeverLock = false;
    bool _currentUserIsLoginUser = false;
    std::shared_ptr<KSBootDefaults> _bootDefaults;
    bool _forSimulator = false;
};
