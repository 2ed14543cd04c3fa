/*
 * Implements the client side of Wi-Fi and the simulated service behind it. Clients and devices
 * read the service's state under its mutex, and the service keeps weak references to the clients
 * it must tell about changes. A change is stored, then broadcast: each living client gets the
 * event on its own queue, where it looks up its devices and runs their callbacks. The path monitor
 * is told separately, on the thread that made the change. Locks are held briefly and released
 * before callbacks run, so a callback may call back into these classes.
 */
#include "simulator/SimulatedWiFiClient.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedWiFiLink.h"

namespace {

// Finds the service, making it on first use only on the main thread, because its constructor
// asserts that thread. Elsewhere the result is null until it exists, and callers then answer as
// for a device without Wi-Fi: not powered, no network, no client.
std::shared_ptr<SimulatedWiFi> wifi() {
    if (auto existing = SimulatedWiFi::sharedInstanceIfExists()) {
        return existing;
    }
    return DispatchQueue::isMainThread() ? SimulatedWiFi::sharedInstance() : nullptr;
}

} // namespace

// --- WiFiDevice

bool WiFiDevice::isPowered() const {
    const auto service = wifi();
    if (!service) {
        return false;
    }
    // The service's mutex guards this state; the device's own _mutex guards only its callbacks.
    std::lock_guard lock(service->_mutex);
    return service->_powered;
}

std::optional<WiFiNetwork> WiFiDevice::copyCurrentNetwork() const {
    const auto service = wifi();
    if (!service) {
        return std::nullopt;
    }
    std::lock_guard lock(service->_mutex);
    // The service keeps the network's record while the power is off, so both flags are checked
    // before it is given out.
    if (!service->_powered || !service->_associated) {
        return std::nullopt;
    }
    return service->_network;
}

Value WiFiDevice::copyProperty(std::string_view key) const {
    const auto service = wifi();
    if (!service) {
        return {};
    }
    std::lock_guard lock(service->_mutex);
    if (!service->_powered || !service->_associated) {
        return {};
    }
    if (key == kScaledRSSIKey) {
        return Value(service->_scaledRSSI);
    }
    if (key == "RSSI") {
        return Value{{"RSSI_CTL_AGR", Value(service->_rssi)}};
    }
    return {};
}

// Replaces the callback for events that have not yet read it; a call already under way runs on
// with its own copy.
void WiFiDevice::setPowerCallback(Callback callback) {
    std::lock_guard lock(_mutex);
    _power = std::move(callback);
}

void WiFiDevice::setExtendedLinkCallback(Callback callback) {
    std::lock_guard lock(_mutex);
    _extendedLink = std::move(callback);
}

void WiFiDevice::setLinkQualityCallback(LinkQualityCallback callback) {
    std::lock_guard lock(_mutex);
    _linkQuality = std::move(callback);
}

// Picks the callback by member pointer and returns a copy, so that the caller runs it without the
// lock and the callback may replace itself. The link quality callback has another type and is
// copied by hand where it is used.
WiFiDevice::Callback WiFiDevice::_callback(Callback WiFiDevice::*member) const {
    std::lock_guard lock(_mutex);
    return this->*member;
}

// --- WiFiClient

bool WiFiClient::deviceHasWiFiRadio() {
    const auto service = wifi();
    if (!service) {
        return false;
    }
    std::lock_guard lock(service->_mutex);
    return service->_hasRadio;
}

std::shared_ptr<WiFiClient> WiFiClient::create() {
    const auto service = wifi();
    // The radio check takes the service's mutex itself, so it has to come before the lock below.
    if (!service || !deviceHasWiFiRadio()) {
        return nullptr;
    }
    auto client = std::make_shared<WiFiClient>();
    std::lock_guard lock(service->_mutex);
    // Clients do not sign off when they are destroyed; their expired entries are cleared out here,
    // whenever a new client is added.
    std::erase_if(service->_clients, [](const auto& weak) { return weak.expired(); });
    service->_clients.push_back(client);
    return client;
}

// Affects events delivered from now on; those already queued stay on the earlier queue. Without a
// queue, events are dropped.
void WiFiClient::schedule(std::shared_ptr<DispatchQueue> queue) {
    std::lock_guard lock(_mutex);
    _queue = std::move(queue);
}

void WiFiClient::setServerRestartCallback(std::function<void()> callback) {
    std::lock_guard lock(_mutex);
    _serverRestart = std::move(callback);
}

void WiFiClient::setDeviceAttachmentCallback(std::function<void()> callback) {
    std::lock_guard lock(_mutex);
    _deviceAttachment = std::move(callback);
}

// Gives one device object per interface name and returns the same one on later calls, so callbacks
// set on it stay in effect. The names are copied under the service's lock, which is released
// before the client's lock is taken; the two are never held together here.
std::vector<std::shared_ptr<WiFiDevice>> WiFiClient::copyDevices() {
    const auto service = wifi();
    std::vector<std::string> names;
    if (service) {
        std::lock_guard lock(service->_mutex);
        names = service->_devices;
    }
    std::vector<std::shared_ptr<WiFiDevice>> devices;
    std::lock_guard lock(_mutex);
    for (const auto& name : names) {
        // Indexing inserts a null entry for a new name, which is filled at once. With names en0
        // and en1 and only en0 known, en0 is reused and en1 is made.
        auto& device = _devices[name];
        if (!device) {
            device = std::make_shared<WiFiDevice>(name);
        }
        devices.push_back(device);
    }
    return devices;
}

std::vector<WiFiNetwork> WiFiClient::copyKnownNetworks() const {
    const auto service = wifi();
    return service ? service->knownNetworks() : std::vector<WiFiNetwork>{};
}

void WiFiClient::removeNetwork(const WiFiNetwork& network) {
    if (const auto service = wifi()) {
        std::lock_guard lock(service->_mutex);
        // Records match on both name and hotspot flag, so a hotspot and an ordinary network of the
        // same name are distinct.
        std::erase(service->_knownNetworks, network);
    }
}

// Returns before the power has changed, even on the main thread: isPowered gives the old value
// until the queued block has run.
void WiFiClient::setPower(bool powered) {
    const auto service = wifi();
    if (!service) {
        return;
    }
    // The service switches the radio on its own time; the device's power callback follows.
    DispatchQueue::main()->async([weak = std::weak_ptr<SimulatedWiFi>(service), powered] {
        // If the service has gone by then, the request lapses.
        if (const auto service = weak.lock()) {
            service->setPowered(powered);
        }
    });
}

Value WiFiClient::copyProperty(std::string_view key) const {
    const auto service = wifi();
    return service ? service->clientProperty(key) : Value();
}

void WiFiClient::setProperty(std::string_view key, Value value) {
    if (const auto service = wifi()) {
        service->setClientProperty(key, std::move(value));
    }
}

// Unlike copyDevices it makes no devices, as one the client never asked for can have no callbacks.
// The order follows the service's list, which reportLinkQuality relies on to find the first
// device.
std::vector<std::shared_ptr<WiFiDevice>> WiFiClient::_snapshotDevices() {
    // The devices this client has handed out, first device first.
    std::vector<std::string> names;
    if (const auto service = wifi()) {
        std::lock_guard lock(service->_mutex);
        names = service->_devices;
    }
    std::vector<std::shared_ptr<WiFiDevice>> devices;
    std::lock_guard lock(_mutex);
    for (const auto& name : names) {
        // A device whose name has left the service's list is skipped but stays in _devices, so its
        // callbacks work again if the name returns.
        if (const auto found = _devices.find(name); found != _devices.end()) {
            devices.push_back(found->second);
        }
    }
    return devices;
}

std::function<void()> WiFiClient::_callback(std::function<void()> WiFiClient::*member) {
    std::lock_guard lock(_mutex);
    return this->*member;
}

// Queues the event for this client alone. The queue is copied under the lock and used after it.
void WiFiClient::_deliver(std::function<void(WiFiClient&)> event) {
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        queue = _queue;
    }
    // A client that was never scheduled misses the event; it is not kept for a later schedule
    // call.
    if (!queue) {
        return;
    }
    // The weak reference lets a client be destroyed with events pending; they then do nothing.
    // While an event runs, the locked pointer keeps the client alive.
    queue->async([weak = std::weak_ptr<WiFiClient>(sharedFromThis<WiFiClient>()), event = std::move(event)] {
        if (const auto client = weak.lock()) {
            event(*client);
        }
    });
}

// --- SystemPathMonitor

std::shared_ptr<SystemPathMonitor> SystemPathMonitor::sharedMonitor() {
    return SharedInstance<SystemPathMonitor>::get([] { return std::make_shared<SystemPathMonitor>(); });
}

bool SystemPathMonitor::isWiFiPrimary() const {
    std::lock_guard lock(_mutex);
    return _wifiPrimary;
}

// Registers the observer and reads the value under one lock, so a report from another thread
// either is already in the value or finds the observer registered.
void SystemPathMonitor::observeWiFiPrimary(std::weak_ptr<Object> owner, std::function<void(bool)> observer) {
    bool value = false;
    {
        std::lock_guard lock(_mutex);
        value = _wifiPrimary;
        // The observer is copied, not moved, because it is called below.
        _observers.emplace_back(std::move(owner), observer);
    }
    // Called after the lock is released, so the observer may ask isWiFiPrimary or register another
    // observer.
    observer(value);
}

// Stores the value, drops observers whose owner is gone, and calls copies of the rest outside the
// lock. An observer added during the calls is not in the copied list; it gets its first value from
// observeWiFiPrimary.
void SystemPathMonitor::report(bool wifiPrimary) {
    std::vector<std::function<void(bool)>> observers;
    {
        std::lock_guard lock(_mutex);
        _wifiPrimary = wifiPrimary;
        std::erase_if(_observers, [](const auto& entry) { return entry.first.expired(); });
        for (const auto& entry : _observers) {
            observers.push_back(entry.second);
        }
    }
    for (const auto& observer : observers) {
        observer(wifiPrimary);
    }
}

// --- SimulatedWiFi

std::shared_ptr<SimulatedWiFi> SimulatedWiFi::sharedInstance() {
    return SharedInstance<SimulatedWiFi>::get([] { return std::make_shared<SimulatedWiFi>(); });
}

std::shared_ptr<SimulatedWiFi> SimulatedWiFi::sharedInstanceIfExists() {
    return SharedInstance<SimulatedWiFi>::ifExists();
}

// Starts from the link's present state, as only later changes are notified, and gives the path
// monitor its first value at the end.
SimulatedWiFi::SimulatedWiFi() {
    KS_ASSERT_MAIN_THREAD();
    const auto& link = SimulatedWiFiLink::sharedInstance()->state();
    _associated = link.associated;
    _network = {link.networkName, link.personalHotspot};
    _scaledRSSI = link.scaledRSSI;
    _rssi = link.signalStrengthRSSI;
    // Looks the service up in the registry at each notice instead of capturing this, so the
    // handler holds no pointer that could outlive it.
    _linkObservation = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(SimulatedWiFiLink::kDidChangeNotification), nullptr, nullptr, [](const Notification&) {
            if (const auto service = SimulatedWiFi::sharedInstanceIfExists()) {
                service->_linkChanged();
            }
        });
    _reportPath();
}

// Takes over the link's state, then tells the devices and the path monitor. It runs on the main
// thread, where the link source posts and allows its state to be read.
void SimulatedWiFi::_linkChanged() {
    const auto& link = SimulatedWiFiLink::sharedInstance()->state();
    bool joined = false;
    Value report;
    {
        std::lock_guard lock(_mutex);
        _associated = link.associated;
        _network = {link.networkName, link.personalHotspot};
        _scaledRSSI = link.scaledRSSI;
        _rssi = link.signalStrengthRSSI;
        // Fixed now and captured by the event, so clients whose queues run later still act on the
        // state at the time of this change.
        joined = _powered && _associated;
        report = Value{{"SCALED_RSSI", Value(_scaledRSSI)}, {"RSSI", Value(_rssi)}};
    }
    _broadcast([joined, report](WiFiClient& client) {
        for (const auto& device : client._snapshotDevices()) {
            // The link callback runs for a lost link too, while the quality callback below needs a
            // joined network. Leaving a network thus runs the first and not the second.
            if (const auto link = device->_callback(&WiFiDevice::_extendedLink)) {
                link();
            }
            std::unique_lock lock(device->_mutex);
            const auto quality = device->_linkQuality;
            // Unlocked before the call, since the quality callback may set callbacks on this same
            // device.
            lock.unlock();
            if (joined && quality) {
                quality(report);
            }
        }
    });
    _reportPath();
}

void SimulatedWiFi::_reportPath() {
    bool primary = false;
    {
        std::lock_guard lock(_mutex);
        // Returns without touching the monitor, whose last value therefore stands through the
        // stall.
        if (_pathMonitorStalled) {
            return;
        }
        primary = _hasRadio && _powered && _associated;
    }
    SystemPathMonitor::sharedMonitor()->report(primary);
}

// Turns the weak references into strong ones under the lock and delivers after it, so that clients
// cannot vanish midway and no client lock is taken inside the service's.
void SimulatedWiFi::_broadcast(const std::function<void(WiFiClient&)>& event) {
    std::vector<std::shared_ptr<WiFiClient>> clients;
    {
        std::lock_guard lock(_mutex);
        for (const auto& weak : _clients) {
            if (auto client = weak.lock()) {
                clients.push_back(std::move(client));
            }
        }
    }
    for (const auto& client : clients) {
        client->_deliver(event);
    }
}

void SimulatedWiFi::setHasRadio(bool hasRadio) {
    KS_ASSERT_MAIN_THREAD();
    std::lock_guard lock(_mutex);
    _hasRadio = hasRadio;
}

void SimulatedWiFi::setDevices(std::vector<std::string> interfaceNames) {
    KS_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(_mutex);
        _devices = std::move(interfaceNames);
    }
    // The callback carries no device list; a client calls copyDevices to learn the new one.
    _broadcast([](WiFiClient& client) {
        if (const auto callback = client._callback(&WiFiClient::_deviceAttachment)) {
            callback();
        }
    });
}

void SimulatedWiFi::setPowered(bool powered) {
    KS_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(_mutex);
        // Without a change neither callbacks nor a path report follow.
        if (_powered == powered) {
            return;
        }
        _powered = powered;
    }
    _broadcast([](WiFiClient& client) {
        // Devices are looked up when the event runs on the client's queue, so one first handed out
        // after the change can still be told. The callback carries no value and has to ask
        // isPowered.
        for (const auto& device : client._snapshotDevices()) {
            if (const auto power = device->_callback(&WiFiDevice::_power)) {
                power();
            }
        }
    });
    _reportPath();
}

void SimulatedWiFi::setKnownNetworks(std::vector<WiFiNetwork> networks) {
    std::lock_guard lock(_mutex);
    _knownNetworks = std::move(networks);
}

std::vector<WiFiNetwork> SimulatedWiFi::knownNetworks() const {
    std::lock_guard lock(_mutex);
    return _knownNetworks;
}

Value SimulatedWiFi::clientProperty(std::string_view key) const {
    std::lock_guard lock(_mutex);
    const auto found = _properties.find(key);
    return found == _properties.end() ? Value() : found->second;
}

void SimulatedWiFi::setClientProperty(std::string_view key, Value value) {
    std::lock_guard lock(_mutex);
    // Setting null erases the entry, and erasing an absent key does nothing, so clientProperty
    // returns null exactly for unset keys.
    if (value.isNull()) {
        if (const auto found = _properties.find(key); found != _properties.end()) {
            _properties.erase(found);
        }
    } else {
        _properties.insert_or_assign(std::string(key), std::move(value));
    }
}

void SimulatedWiFi::setPathMonitorStalled(bool stalled) {
    KS_ASSERT_MAIN_THREAD();
    std::lock_guard lock(_mutex);
    _pathMonitorStalled = stalled;
}

void SimulatedWiFi::restartServer() {
    KS_ASSERT_MAIN_THREAD();
    // Only the clients are told; power, networks and properties stay as they were.
    _broadcast([](WiFiClient& client) {
        if (const auto callback = client._callback(&WiFiClient::_serverRestart)) {
            callback();
        }
    });
}

// Passes the report on as given, without storing it, so the values copyProperty returns do not
// change.
void SimulatedWiFi::reportLinkQuality(Value report) {
    KS_ASSERT_MAIN_THREAD();
    _broadcast([report = std::move(report)](WiFiClient& client) {
        const auto devices = client._snapshotDevices();
        // A client that has not yet asked for any listed device has nobody to receive the report.
        if (devices.empty()) {
            return;
        }
        // The first device is the first listed one this client holds: with en0 and en1 listed and
        // only en1 handed out, it is en1.
        std::unique_lock lock(devices.front()->_mutex);
        const auto quality = devices.front()->_linkQuality;
        lock.unlock();
        if (quality) {
            quality(report);
        }
    });
}
