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
// monitor, answered by the installed Wi-Fi service (WiFiService); without
// one the device has no Wi-Fi radio. Clients and devices are safe from any
// thread; their callbacks run on the queue the client is scheduled on.

// A Wi-Fi network record; records compare by value.
struct WiFiNetwork {
    std::string ssid;
    // The network is a phone's personal hotspot.
    bool isPersonalHotspot = false;

    bool operator==(const WiFiNetwork& other) const = default;
};

class WiFiService;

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
    friend class WiFiService;
    Callback _callback(Callback WiFiDevice::*member) const;
    LinkQualityCallback _linkQualityCallback() const;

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
    // Asks the service to switch the radio's power; the devices' power
    // callbacks follow when it has.
    void setPower(bool powered);
    // Null when unset; setting null removes the property.
    Value copyProperty(std::string_view key) const;
    void setProperty(std::string_view key, Value value);

private:
    friend class WiFiService;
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

    // The monitor's report (by the Wi-Fi service).
    void report(bool wifiPrimary);

private:
    mutable std::mutex _mutex;
    bool _wifiPrimary = false;
    std::vector<std::pair<std::weak_ptr<Object>, std::function<void(bool)>>> _observers;
};

// The device's Wi-Fi hardware and service that the clients ask, installed by
// the program; the events it reports reach every client on its queue. The
// questions may come from any thread.
class WiFiService : public Object {
public:
    // The installed service, or none: the device then has no Wi-Fi radio.
    static std::shared_ptr<WiFiService> installed();
    static void install(std::shared_ptr<WiFiService> service);

    virtual bool hasRadio() const = 0;
    // The interface names of the devices, first device first.
    virtual std::vector<std::string> deviceNames() const = 0;
    virtual bool isPowered() const = 0;
    // The joined network while powered and joined.
    virtual std::optional<WiFiNetwork> currentNetwork() const = 0;
    // A property of the joined link; null when there is none or nothing is joined.
    virtual Value linkProperty(std::string_view key) const = 0;
    virtual std::vector<WiFiNetwork> knownNetworks() const = 0;
    virtual void removeKnownNetwork(const WiFiNetwork& network) = 0;
    // Switches the radio's power on the service's own time.
    virtual void requestPower(bool powered) = 0;
    // Null when unset; setting null removes the property.
    virtual Value clientProperty(std::string_view key) const = 0;
    virtual void setClientProperty(std::string_view key, Value value) = 0;

    // The client hears the service's events from now on, while it lives.
    void addClient(const std::shared_ptr<WiFiClient>& client);

protected:
    // The devices attached or went: the clients' attachment callbacks.
    void reportDevicesChanged();
    // The radio's power changed: every device's power callback.
    void reportPowerChanged();
    // The link changed: every device's link callback, then, while joined,
    // its link-quality callback with `report`.
    void reportLinkChanged(bool joined, const Value& report);
    // The first device's link-quality callback with `report`.
    void reportLinkQuality(const Value& report);
    // The service restarted: the clients' restart callbacks.
    void reportServerRestarted();

private:
    void _broadcast(const std::function<void(WiFiClient&)>& event);

    mutable std::mutex _clientsMutex;
    std::vector<std::weak_ptr<WiFiClient>> _clients;
};
