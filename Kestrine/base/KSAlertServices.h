#pragma once

#include "base/KSServiceGroup.h"

class KSAlertItemsController;
class KSAlertItemsSessionHost;
class KSAlertWallpaperTunnelManager;
class KSAppSwitcherRemoteAlertManager;
class KSRemoteAlertServer;
class KSWirelessSyncState;

// The alerts' services and hosts (alerts/), reached through KSShellServices::current().alerts():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSAlertServices : public KSServiceGroup {
public:
    KSAlertServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSAlertItemsController> alertItemsController();
    std::shared_ptr<KSAlertItemsController> alertItemsControllerIfExists() const {
        return _existing(_alertItemsController);
    }
    std::shared_ptr<KSAlertWallpaperTunnelManager> alertWallpaperTunnelManager();
    std::shared_ptr<KSAlertWallpaperTunnelManager> alertWallpaperTunnelManagerIfExists() const {
        return _existing(_alertWallpaperTunnelManager);
    }
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> appSwitcherRemoteAlertManager();
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> appSwitcherRemoteAlertManagerIfExists() const {
        return _existing(_appSwitcherRemoteAlertManager);
    }
    std::shared_ptr<KSRemoteAlertServer> remoteAlertServer();
    std::shared_ptr<KSRemoteAlertServer> remoteAlertServerIfExists() const {
        return _existing(_remoteAlertServer);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSAlertItemsSessionHost>& alertItemsSessionHost() const {
        return _alertItemsSessionHost;
    }
    void setAlertItemsSessionHost(std::shared_ptr<KSAlertItemsSessionHost> value) {
        _alertItemsSessionHost = std::move(value);
    }
    std::shared_ptr<KSWirelessSyncState> wirelessSyncStateIfExists() const {
        return _existing(_wirelessSyncState);
    }
    void setWirelessSyncState(std::shared_ptr<KSWirelessSyncState> value) {
        _set(_wirelessSyncState, std::move(value));
    }

private:
    std::shared_ptr<KSAlertItemsController> _alertItemsController;
    std::shared_ptr<KSAlertWallpaperTunnelManager> _alertWallpaperTunnelManager;
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> _appSwitcherRemoteAlertManager;
    std::shared_ptr<KSRemoteAlertServer> _remoteAlertServer;
    std::shared_ptr<KSAlertItemsSessionHost> _alertItemsSessionHost;
    std::shared_ptr<KSWirelessSyncState> _wirelessSyncState;
};
