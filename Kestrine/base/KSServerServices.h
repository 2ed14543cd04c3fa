#pragma once

#include "base/KSServiceGroup.h"

class KSApplicationAmbrelService;
class KSApplicationRemovabilityService;
class KSApplicationServer;
class KSApplicationShortcutService;
class KSApplicationShortcutStoreManager;
class KSServicesServer;
class KSUserAgent;

// The servers of other processes' requests (services/), reached through
// KSShellServices::current().servers(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSServerServices : public KSServiceGroup {
public:
    KSServerServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSApplicationAmbrelService> applicationAmbrelService();
    std::shared_ptr<KSApplicationAmbrelService> applicationAmbrelServiceIfExists() const {
        return _existing(_applicationAmbrelService);
    }
    std::shared_ptr<KSApplicationRemovabilityService> applicationRemovabilityService();
    std::shared_ptr<KSApplicationRemovabilityService> applicationRemovabilityServiceIfExists() const {
        return _existing(_applicationRemovabilityService);
    }
    std::shared_ptr<KSApplicationServer> applicationServer();
    std::shared_ptr<KSApplicationServer> applicationServerIfExists() const {
        return _existing(_applicationServer);
    }
    std::shared_ptr<KSApplicationShortcutService> applicationShortcutService();
    std::shared_ptr<KSApplicationShortcutService> applicationShortcutServiceIfExists() const {
        return _existing(_applicationShortcutService);
    }
    std::shared_ptr<KSApplicationShortcutStoreManager> applicationShortcutStoreManager();
    std::shared_ptr<KSApplicationShortcutStoreManager> applicationShortcutStoreManagerIfExists() const {
        return _existing(_applicationShortcutStoreManager);
    }
    std::shared_ptr<KSServicesServer> servicesServer();
    std::shared_ptr<KSServicesServer> servicesServerIfExists() const { return _existing(_servicesServer); }
    std::shared_ptr<KSUserAgent> userAgent();
    std::shared_ptr<KSUserAgent> userAgentIfExists() const { return _existing(_userAgent); }

private:
    std::shared_ptr<KSApplicationAmbrelService> _applicationAmbrelService;
    std::shared_ptr<KSApplicationRemovabilityService> _applicationRemovabilityService;
    std::shared_ptr<KSApplicationServer> _applicationServer;
    std::shared_ptr<KSApplicationShortcutService> _applicationShortcutService;
    std::shared_ptr<KSApplicationShortcutStoreManager> _applicationShortcutStoreManager;
    std::shared_ptr<KSServicesServer> _servicesServer;
    std::shared_ptr<KSUserAgent> _userAgent;
};
