#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;

// The device's Wi-Fi client, its devices and the system's network path
// monitor, backed by the simulated device: the joined network comes from
// SimulatedWiFiLink, the rest (radio, devices, power, known networks, path
// monitor) from SimulatedWiFi. Clients and devices are safe from any thread;
// their callbacks run on the queue the client is scheduled on.

// A Wi-Fi network record; records compare by value.
struct WiFiNetwork {
    std::string ssid;
    // The network is a phone's personal hotspot.
    bool isPersonalHotspot = false;

    bool operator==(const WiFiNetwork& other) const = default;
};

class SimulatedWiFi;

// One Wi-Fi device (a network interface) as one client sees it; devices
// compare by their interface name.
class WiFiDevice final : public Object {
public:
    using Callback = std::function<void()>;
    // The report is a dictionary holding "SCALED_RSSI" and "RSSI".
    using LinkQualityCallback = std::function<void(const Value& report)>;

    // The device property holding the link's strength scaled from 0 to 1; the
    // "RSSI" property is a dictionary holding the raw value under "RSSI_CTL_AGR".
    static constexpr std::string_view kScaledRSSIKey = "SCALED_RSSI";

    explicit WiFiDevice(std::string interfaceName) : _interfaceName(std::move(interfaceName)) {}

    const std::string& interfaceName() const { return _interfaceName; }
    bool isPowered() const;
    // The joined network, or none.
    std::optional<WiFiNetwork> copyCurrentNetwork() const;
    // Null when the device has no such property (or is not joined).
    Value copyProperty(std::string_view key) const;

    // An empty function removes the callback.
    void setPowerCallback(Callback callback);
    void setExtendedLinkCallback(Callback callback);
    void setLinkQualityCallback(LinkQualityCallback callback);

    bool operator==(const WiFiDevice& other) const { return _interfaceName == other._interfaceName; }

private:
    friend class WiFiClient;
    friend class SimulatedWiFi;
    Callback _callback(Callback WiFiDevice::*member) const;

    const std::string _interfaceName;
    mutable std::mutex _mutex;
    Callback _power;
    Callback _extendedLink;
    LinkQualityCallback _linkQuality;
};

class WiFiClient final : public Object {
public:
    // The client property that records that the Wi-Fi picker's do-not-ask prompt was shown.
    static constexpr std::string_view kPickerDoNotAskShownKey = "WiFiPickerDoNotAskShown";

    // Whether the device contains a Wi-Fi radio.
    static bool deviceHasWiFiRadio();
    // A new client, or none when the device has no Wi-Fi radio.
    static std::shared_ptr<WiFiClient> create();

    // Later callbacks of the client and its devices run on `queue`.
    void schedule(std::shared_ptr<DispatchQueue> queue);
    void setServerRestartCallback(std::function<void()> callback);
    void setDeviceAttachmentCallback(std::function<void()> callback);

    std::vector<std::shared_ptr<WiFiDevice>> copyDevices();
    std::vector<WiFiNetwork> copyKnownNetworks() const;
    void removeNetwork(const WiFiNetwork& network);
    // Switches the radio's power; the devices' power callbacks follow.
    void setPower(bool powered);
    // Null when unset; setting null removes the property.
    Value copyProperty(std::string_view key) const;
    void setProperty(std::string_view key, Value value);

private:
    friend class SimulatedWiFi;
    void _deliver(std::function<void(WiFiClient&)> event);
    std::vector<std::shared_ptr<WiFiDevice>> _snapshotDevices();
    std::function<void()> _callback(std::function<void()> WiFiClient::*member);

    mutable std::mutex _mutex;
    std::shared_ptr<DispatchQueue> _queue;
    std::function<void()> _serverRestart;
    std::function<void()> _deviceAttachment;
    std::map<std::string, std::shared_ptr<WiFiDevice>, std::less<>> _devices;
};

// The system's shared network path monitor: whether Wi-Fi is the primary
// network interface.
class SystemPathMonitor final : public Object {
public:
    static std::shared_ptr<SystemPathMonitor> sharedMonitor();

    bool isWiFiPrimary() const;
    // Calls `observer` with the present value at once, then with every value
    // the monitor reports (even an unchanged one), on the reporting thread,
    // while `owner` lives.
    void observeWiFiPrimary(std::weak_ptr<Object> owner, std::function<void(bool)> observer);

    // The monitor's report (by the simulated device).
    void report(bool wifiPrimary);

private:
    mutable std::mutex _mutex;
    bool _wifiPrimary = false;
    std::vector<std::pair<std::weak_ptr<Object>, std::function<void(bool)>>> _observers;
};

// The simulated device's Wi-Fi hardware and service beside its link. Made on
// the main thread (by the first client); a registry singleton. Simulation
// calls are main thread only; Wi-Fi is primary while powered and joined,
// reported at every link or power change unless the path monitor is stalled.
class SimulatedWiFi final : public Object {
public:
    static std::shared_ptr<SimulatedWiFi> sharedInstance();
    static std::shared_ptr<SimulatedWiFi> sharedInstanceIfExists();
    SimulatedWiFi();

    void setHasRadio(bool hasRadio);
    // The interface names of the devices; a change runs the attachment callbacks.
    void setDevices(std::vector<std::string> interfaceNames);
    void setPowered(bool powered);
    void setKnownNetworks(std::vector<WiFiNetwork> networks);
    std::vector<WiFiNetwork> knownNetworks() const;
    Value clientProperty(std::string_view key) const;
    void setClientProperty(std::string_view key, Value value);
    // A stalled path monitor reports nothing.
    void setPathMonitorStalled(bool stalled);
    // The Wi-Fi service restarted.
    void restartServer();
    // The first device reports its link quality.
    void reportLinkQuality(Value report);

private:
    friend class WiFiClient;
    friend class WiFiDevice;
    void _linkChanged();
    void _reportPath();
    void _broadcast(const std::function<void(WiFiClient&)>& event);

    mutable std::mutex _mutex;
    bool _hasRadio = true;
    std::vector<std::string> _devices{"en0"};
    bool _powered = true;
    std::vector<WiFiNetwork> _knownNetworks;
    std::map<std::string, Value, std::less<>> _properties;
    bool _pathMonitorStalled = false;
    bool _associated = false;
    WiFiNetwork _network;
    double _scaledRSSI = 0;
    std::int32_t _rssi = 0;
    std::vector<std::weak_ptr<WiFiClient>> _clients;
    std::shared_ptr<Object> _linkObservation;
};
