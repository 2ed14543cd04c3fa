#pragma once

#include "base/KSServiceGroup.h"

class KSCallsAndRadio;
class KSModelessSyncController;
class KSResetManager;
class KSSetupManager;
class KSSoftwareUpdateController;
class KSSyncController;
class KSUserSessionController;

// The setup, update and session services and hosts (update/), reached through
// KSShellServices::current().update(): their accessors and their slots. The lock, and the order the
// services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSUpdateServices : public KSServiceGroup {
public:
    KSUpdateServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSModelessSyncController> modelessSyncController();
    std::shared_ptr<KSModelessSyncController> modelessSyncControllerIfExists() const {
        return _existing(_modelessSyncController);
    }
    std::shared_ptr<KSResetManager> resetManager();
    std::shared_ptr<KSResetManager> resetManagerIfExists() const { return _existing(_resetManager); }
    std::shared_ptr<KSSetupManager> setupManager();
    std::shared_ptr<KSSetupManager> setupManagerIfExists() const { return _existing(_setupManager); }
    std::shared_ptr<KSSoftwareUpdateController> softwareUpdateController();
    std::shared_ptr<KSSoftwareUpdateController> softwareUpdateControllerIfExists() const {
        return _existing(_softwareUpdateController);
    }
    std::shared_ptr<KSSyncController> syncController();
    std::shared_ptr<KSSyncController> syncControllerIfExists() const { return _existing(_syncController); }
    std::shared_ptr<KSUserSessionController> userSessionController();
    std::shared_ptr<KSUserSessionController> userSessionControllerIfExists() const {
        return _existing(_userSessionController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    std::shared_ptr<KSCallsAndRadio> callsAndRadioIfExists() const { return _existing(_callsAndRadio); }
    void setCallsAndRadio(std::shared_ptr<KSCallsAndRadio> value) { _set(_callsAndRadio, std::move(value)); }

private:
    std::shared_ptr<KSModelessSyncController> _modelessSyncController;
    std::shared_ptr<KSResetManager> _resetManager;
    std::shared_ptr<KSSetupManager> _setupManager;
    std::shared_ptr<KSSoftwareUpdateController> _softwareUpdateController;
    std::shared_ptr<KSSyncController> _syncController;
    std::shared_ptr<KSUserSessionController> _userSessionController;
    std::shared_ptr<KSCallsAndRadio> _callsAndRadio;
};
