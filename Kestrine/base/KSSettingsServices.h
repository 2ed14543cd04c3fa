#pragma once

#include "base/KSServiceGroup.h"

class KSPrototypeController;
class KSSettingsHost;

// The settings' service and host (settings/), reached through
// KSShellServices::current().settings(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSSettingsServices : public KSServiceGroup {
public:
    KSSettingsServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSPrototypeController> prototypeController();
    std::shared_ptr<KSPrototypeController> prototypeControllerIfExists() const {
        return _existing(_prototypeController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSSettingsHost>& settingsHost() const { return _settingsHost; }
    void setSettingsHost(std::shared_ptr<KSSettingsHost> value) { _settingsHost = std::move(value); }

private:
    std::shared_ptr<KSPrototypeController> _prototypeController;
    std::shared_ptr<KSSettingsHost> _settingsHost;
};
