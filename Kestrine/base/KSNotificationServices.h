#pragma once

#include "base/KSServiceGroup.h"

class KSBulletinLocalObserverGateway;
class KSBulletinSystemStateAdapter;
class KSClockNotificationManager;
class KSNotificationCenterController;
class KSNotificationsStatusBarHost;
class KSSettingsDataProvider;

// The notifications' services and hosts (notifications/), reached through
// KSShellServices::current().notifications(): their accessors and their slots. The lock, and the
// order the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSNotificationServices : public KSServiceGroup {
public:
    KSNotificationServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSBulletinLocalObserverGateway> bulletinLocalObserverGateway();
    std::shared_ptr<KSBulletinLocalObserverGateway> bulletinLocalObserverGatewayIfExists() const {
        return _existing(_bulletinLocalObserverGateway);
    }
    std::shared_ptr<KSBulletinSystemStateAdapter> bulletinSystemStateAdapter();
    std::shared_ptr<KSBulletinSystemStateAdapter> bulletinSystemStateAdapterIfExists() const {
        return _existing(_bulletinSystemStateAdapter);
    }
    std::shared_ptr<KSClockNotificationManager> clockNotificationManager();
    std::shared_ptr<KSClockNotificationManager> clockNotificationManagerIfExists() const {
        return _existing(_clockNotificationManager);
    }
    std::shared_ptr<KSNotificationCenterController> notificationCenterController();
    std::shared_ptr<KSNotificationCenterController> notificationCenterControllerIfExists() const {
        return _existing(_notificationCenterController);
    }
    std::shared_ptr<KSSettingsDataProvider> settingsDataProvider();
    std::shared_ptr<KSSettingsDataProvider> settingsDataProviderIfExists() const {
        return _existing(_settingsDataProvider);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSNotificationsStatusBarHost>& notificationsStatusBarHost() const {
        return _notificationsStatusBarHost;
    }
    void setNotificationsStatusBarHost(std::shared_ptr<KSNotificationsStatusBarHost> value) {
        _notificationsStatusBarHost = std::move(value);
    }

private:
    std::shared_ptr<KSBulletinLocalObserverGateway> _bulletinLocalObserverGateway;
    std::shared_ptr<KSBulletinSystemStateAdapter> _bulletinSystemStateAdapter;
    std::shared_ptr<KSClockNotificationManager> _clockNotificationManager;
    std::shared_ptr<KSNotificationCenterController> _notificationCenterController;
    std::shared_ptr<KSSettingsDataProvider> _settingsDataProvider;
    std::shared_ptr<KSNotificationsStatusBarHost> _notificationsStatusBarHost;
};
