#pragma once

#include "base/KSServiceGroup.h"

class KSAmbrelController;
class KSAppStatusBarManager;
class KSBatteryWidgetVisibilityController;
class KSBluetoothAccessoryBatteryMonitor;
class KSBluetoothController;
class KSClockDataProvider;
class KSMainStatusBarStateProvider;
class KSMediaController;
class KSStatusBarHost;
class KSStatusBarStateAggregator;
class KSStatusBarStyleOverridesAssertionManager;
class KSVODController;
class KSWiFiManager;

// The status bar's services and host (statusbar/), reached through
// KSShellServices::current().statusBar(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSStatusBarServices : public KSServiceGroup {
public:
    KSStatusBarServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSAmbrelController> ambrelController();
    std::shared_ptr<KSAmbrelController> ambrelControllerIfExists() const {
        return _existing(_ambrelController);
    }
    std::shared_ptr<KSAppStatusBarManager> appStatusBarManager();
    std::shared_ptr<KSAppStatusBarManager> appStatusBarManagerIfExists() const {
        return _existing(_appStatusBarManager);
    }
    std::shared_ptr<KSBatteryWidgetVisibilityController> batteryWidgetVisibilityController();
    std::shared_ptr<KSBatteryWidgetVisibilityController> batteryWidgetVisibilityControllerIfExists() const {
        return _existing(_batteryWidgetVisibilityController);
    }
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> bluetoothAccessoryBatteryMonitor();
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> bluetoothAccessoryBatteryMonitorIfExists() const {
        return _existing(_bluetoothAccessoryBatteryMonitor);
    }
    std::shared_ptr<KSBluetoothController> bluetoothController();
    std::shared_ptr<KSBluetoothController> bluetoothControllerIfExists() const {
        return _existing(_bluetoothController);
    }
    std::shared_ptr<KSClockDataProvider> clockDataProvider();
    std::shared_ptr<KSClockDataProvider> clockDataProviderIfExists() const {
        return _existing(_clockDataProvider);
    }
    std::shared_ptr<KSMainStatusBarStateProvider> mainStatusBarStateProvider();
    std::shared_ptr<KSMainStatusBarStateProvider> mainStatusBarStateProviderIfExists() const {
        return _existing(_mainStatusBarStateProvider);
    }
    std::shared_ptr<KSMediaController> mediaController();
    std::shared_ptr<KSMediaController> mediaControllerIfExists() const { return _existing(_mediaController); }
    std::shared_ptr<KSStatusBarStateAggregator> statusBarStateAggregator();
    std::shared_ptr<KSStatusBarStateAggregator> statusBarStateAggregatorIfExists() const {
        return _existing(_statusBarStateAggregator);
    }
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> statusBarStyleOverridesAssertionManager();
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
    statusBarStyleOverridesAssertionManagerIfExists() const {
        return _existing(_statusBarStyleOverridesAssertionManager);
    }
    std::shared_ptr<KSVODController> vodController();
    std::shared_ptr<KSVODController> vodControllerIfExists() const { return _existing(_vodController); }
    std::shared_ptr<KSWiFiManager> wiFiManager();
    std::shared_ptr<KSWiFiManager> wiFiManagerIfExists() const { return _existing(_wiFiManager); }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSStatusBarHost>& statusBarHost() const { return _statusBarHost; }
    void setStatusBarHost(std::shared_ptr<KSStatusBarHost> value) { _statusBarHost = std::move(value); }

private:
    std::shared_ptr<KSAmbrelController> _ambrelController;
    std::shared_ptr<KSAppStatusBarManager> _appStatusBarManager;
    std::shared_ptr<KSBatteryWidgetVisibilityController> _batteryWidgetVisibilityController;
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> _bluetoothAccessoryBatteryMonitor;
    std::shared_ptr<KSBluetoothController> _bluetoothController;
    std::shared_ptr<KSClockDataProvider> _clockDataProvider;
    std::shared_ptr<KSMainStatusBarStateProvider> _mainStatusBarStateProvider;
    std::shared_ptr<KSMediaController> _mediaController;
    std::shared_ptr<KSStatusBarStateAggregator> _statusBarStateAggregator;
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> _statusBarStyleOverridesAssertionManager;
    std::shared_ptr<KSVODController> _vodController;
    std::shared_ptr<KSWiFiManager> _wiFiManager;
    std::shared_ptr<KSStatusBarHost> _statusBarHost;
};
