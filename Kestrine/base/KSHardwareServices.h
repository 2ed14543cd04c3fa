#pragma once

#include "base/KSServiceGroup.h"

class KSBiometricsService;
class KSCorvidScreenActivity;
class KSHardwareButtonService;
class KSHardwareButtonsHost;
class KSHomeScreenInteraction;
class KSNotificationsOnScreen;
class KSReachabilityManager;
class KSSystemGestureManager;
class KSSystemServiceServer;
class KSTouchRegionManager;

// The hardware's services and hosts (hardware/), reached through
// KSShellServices::current().hardware(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSHardwareServices : public KSServiceGroup {
public:
    KSHardwareServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSBiometricsService> biometricsService();
    std::shared_ptr<KSBiometricsService> biometricsServiceIfExists() const {
        return _existing(_biometricsService);
    }
    std::shared_ptr<KSHardwareButtonService> hardwareButtonService();
    std::shared_ptr<KSHardwareButtonService> hardwareButtonServiceIfExists() const {
        return _existing(_hardwareButtonService);
    }
    std::shared_ptr<KSSystemGestureManager> mainDisplaySystemGestureManager();
    std::shared_ptr<KSSystemGestureManager> mainDisplaySystemGestureManagerIfExists() const {
        return _existing(_mainDisplaySystemGestureManager);
    }
    std::shared_ptr<KSReachabilityManager> reachabilityManager();
    std::shared_ptr<KSReachabilityManager> reachabilityManagerIfExists() const {
        return _existing(_reachabilityManager);
    }
    std::shared_ptr<KSSystemServiceServer> systemServiceServer();
    std::shared_ptr<KSSystemServiceServer> systemServiceServerIfExists() const {
        return _existing(_systemServiceServer);
    }
    std::shared_ptr<KSTouchRegionManager> touchRegionManager();
    std::shared_ptr<KSTouchRegionManager> touchRegionManagerIfExists() const {
        return _existing(_touchRegionManager);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    std::shared_ptr<KSCorvidScreenActivity> corvidScreenActivityIfExists() const {
        return _existing(_corvidScreenActivity);
    }
    void setCorvidScreenActivity(std::shared_ptr<KSCorvidScreenActivity> value) {
        _set(_corvidScreenActivity, std::move(value));
    }
    const std::shared_ptr<KSHardwareButtonsHost>& hardwareButtonsHost() const { return _hardwareButtonsHost; }
    void setHardwareButtonsHost(std::shared_ptr<KSHardwareButtonsHost> value) {
        _hardwareButtonsHost = std::move(value);
    }
    std::shared_ptr<KSHomeScreenInteraction> homeScreenInteractionIfExists() const {
        return _existing(_homeScreenInteraction);
    }
    void setHomeScreenInteraction(std::shared_ptr<KSHomeScreenInteraction> value) {
        _set(_homeScreenInteraction, std::move(value));
    }
    const std::shared_ptr<KSNotificationsOnScreen>& notificationsOnScreen() const {
        return _notificationsOnScreen;
    }
    void setNotificationsOnScreen(std::shared_ptr<KSNotificationsOnScreen> value) {
        _notificationsOnScreen = std::move(value);
    }

private:
    std::shared_ptr<KSBiometricsService> _biometricsService;
    std::shared_ptr<KSHardwareButtonService> _hardwareButtonService;
    std::shared_ptr<KSSystemGestureManager> _mainDisplaySystemGestureManager;
    std::shared_ptr<KSReachabilityManager> _reachabilityManager;
    std::shared_ptr<KSSystemServiceServer> _systemServiceServer;
    std::shared_ptr<KSTouchRegionManager> _touchRegionManager;
    std::shared_ptr<KSCorvidScreenActivity> _corvidScreenActivity;
    std::shared_ptr<KSHardwareButtonsHost> _hardwareButtonsHost;
    std::shared_ptr<KSHomeScreenInteraction> _homeScreenInteraction;
    std::shared_ptr<KSNotificationsOnScreen> _notificationsOnScreen;
};
