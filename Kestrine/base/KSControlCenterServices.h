#pragma once

#include "base/KSServiceGroup.h"

class KSControlCenterController;
class KSControlCenterPresentationHost;

// The control center's service and host (controlcenter/), reached through
// KSShellServices::current().controlCenter(): their accessors and their slots. The lock, and the
// order the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSControlCenterServices : public KSServiceGroup {
public:
    KSControlCenterServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSControlCenterController> controlCenterController();
    std::shared_ptr<KSControlCenterController> controlCenterControllerIfExists() const {
        return _existing(_controlCenterController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSControlCenterPresentationHost>& controlCenterPresentationHost() const {
        return _controlCenterPresentationHost;
    }
    void setControlCenterPresentationHost(std::shared_ptr<KSControlCenterPresentationHost> value) {
        _controlCenterPresentationHost = std::move(value);
    }

private:
    std::shared_ptr<KSControlCenterController> _controlCenterController;
    std::shared_ptr<KSControlCenterPresentationHost> _controlCenterPresentationHost;
};
