#pragma once

#include "base/KSFeatureNotifications.h"
#include "foundation/Object.h"
#include "wifi/WiFiClient.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class DispatchTimer;

inline constexpr std::string_view KSWifiManagerLinkWillChangeNotification =
    "KSWifiManagerLinkWillChangeNotification";
inline constexpr std::string_view KSWifiManagerLinkDidChangeNotification =
    "KSWifiManagerLinkDidChangeNotification";
inline constexpr std::string_view KSWifiManagerLinkHotSpotnessDidChangeNotification =
    "KSWifiManagerLinkHotSpotnessDidChangeNotification";
inline constexpr std::string_view KSWifiSignalStrengthChangedNotification =
    "KSWifiSignalStrengthChangedNotification";

// The shell's one view of the device's Wi-Fi: the radio and device, power,
// the joined network, the link's strength, whether the network is a phone's
// hotspot and whether Wi-Fi is the primary interface. The Wi-Fi client's
// callbacks run on the manager's callback queue; cached answers are kept
// under one recursive lock, and every change notification is posted on the
// main queue. One shared instance, made on the main thread.
class KSWiFiManager final : public Object {
public:
    static std::shared_ptr<KSWiFiManager> create();

    KSWiFiManager() = default;

    bool wifiSupported() const;
    // Main thread.
    bool devicePresent() const;
    void updateDevicePresence();
    bool isAssociated();
    // Main thread: the cached flag; the first call starts reading it.
    bool isAssociatedToNorrixHotspot();
    std::optional<std::string> currentNetworkName();
    bool isPowered();
    void setPowered(bool powered);
    bool wiFiEnabled();
    void setWiFiEnabled(bool enabled);
    // Main thread: the cached values; the first call starts reading them.
    std::int32_t signalStrengthBars();
    std::int32_t signalStrengthRSSI();
    void updateSignalStrengthFromRawRSSI(std::int32_t raw, float scaled);
    void updateSignalStrength();
    std::optional<std::vector<WiFiNetwork>> knownNetworks();
    // Forgets every known network but those installed by profiles.
    void resetSettings();
    void clearWiFiPickerPreferences();
    bool isPrimaryInterface();
    // The queue the Wi-Fi client's callbacks run on; none without a Wi-Fi radio.
    std::shared_ptr<DispatchQueue> wifiRunLoopRef();

private:
    // Sets up the Wi-Fi client once the manager is shared.
    void init();
    std::shared_ptr<WiFiClient> _lock_manager();
    void _lock_spawnManagerCallbackThread();
    void _updateWiFiDevice();
    void _lock_setWiFiDevice(const std::shared_ptr<WiFiDevice>& device);
    void _powerStateDidChange();
    void _linkDidChange();
    void _updateWiFiState();
    void _updateCurrentNetwork();
    bool _cachedIsAssociated();
    void _primaryInterfaceChanged(bool primary);
    void _primaryInterfaceUpdateTimeout();
    void _wifiPrimaryDidChange(bool primary);
    // Posts `name` on the main queue.
    static void _postOnMainQueue(std::string_view name);
    std::weak_ptr<KSWiFiManager> _weakSelf();

    std::recursive_mutex _lock;
    std::shared_ptr<DispatchQueue> _callbackRunLoop;
    std::shared_ptr<WiFiClient> _manager;
    std::shared_ptr<WiFiDevice> _device;
    std::optional<std::string> _deviceInterfaceName;
    bool _mainThread_devicePresent = false;
    std::optional<WiFiNetwork> _currentNetwork;
    std::optional<WiFiNetwork> _previousNetwork;
    bool _currentNetworkHasBeenSet = false;
    bool _currentNetworkIsNorrixHotspot = false;
    bool _currentNetworkIsNorrixHotspotHasBeenSet = false;
    bool _powered = false;
    bool _poweredHasBeenSet = false;
    std::int32_t _mainThread_signalStrengthBars = 0;
    std::int32_t _mainThread_signalStrengthRSSI = 0;
    bool _mainThread_signalStrengthHasBeenSet = false;
    std::shared_ptr<SystemPathMonitor> _systemPathMonitor;
    std::shared_ptr<DispatchTimer> _primaryInterfaceUpdateTimeoutSource;
    std::optional<WiFiNetwork> _primaryInterface;
    bool _primaryInterfaceHasBeenSet = false;
    bool _isPrimaryInterface = false;
    bool _isPrimaryInterfaceChanging = false;

    friend class KSWiFiManagerTestApi;

    std::optional<std::string> _wifiInterface();
};
