/*
 * Connects Wi-Fi clients and their devices to the installed WiFiService. Reads and requests go
 * straight to the service installed at that moment; without one, reads give empty or false results
 * and requests do nothing. Reports travel the other way: a report method broadcasts an event to
 * the living clients, each client puts it on its own queue, and there the event looks up the
 * callback and runs it. A client therefore needs a queue from schedule, and devices obtained from
 * copyDevices, before device callbacks can fire. SystemPathMonitor stands apart and calls its
 * observers directly on the reporting thread. Callbacks run with none of these locks held.
 */
#include "wifi/WiFiClient.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/PlatformBackend.h"
#include "foundation/SingletonRegistry.h"

namespace {

std::vector<std::string> installedDeviceNames() {
    const auto service = WiFiService::installed();
    return service ? service->deviceNames() : std::vector<std::string>();
}

} // namespace

// --- WiFiDevice

bool WiFiDevice::isPowered() const {
    const auto service = WiFiService::installed();
    // False covers both a radio that is off and a missing service; the caller can't tell them
    // apart here.
    return service && service->isPowered();
}

std::optional<WiFiNetwork> WiFiDevice::copyCurrentNetwork() const {
    const auto service = WiFiService::installed();
    return service ? service->currentNetwork() : std::nullopt;
}

Value WiFiDevice::copyProperty(std::string_view key) const {
    const auto service = WiFiService::installed();
    return service ? service->linkProperty(key) : Value();
}

// Replaces the earlier callback. An empty one turns the reports off, because the events test the
// callback before calling it.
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

// Returns a copy made under the lock, so the caller can run it after the lock is released, and a
// callback may replace itself while running.
WiFiDevice::Callback WiFiDevice::_callback(Callback WiFiDevice::*member) const {
    std::lock_guard lock(_mutex);
    return this->*member;
}

WiFiDevice::LinkQualityCallback WiFiDevice::_linkQualityCallback() const {
    std::lock_guard lock(_mutex);
    return _linkQuality;
}

// --- WiFiClient

bool WiFiClient::deviceHasWiFiRadio() {
    const auto service = WiFiService::installed();
    return service && service->hasRadio();
}

// Gives nullptr without a service or a radio, so callers must check. The client is registered with
// the service installed now, which is the one whose reports it will hear.
std::shared_ptr<WiFiClient> WiFiClient::create() {
    const auto service = WiFiService::installed();
    if (!service || !service->hasRadio()) {
        return nullptr;
    }
    auto client = std::make_shared<WiFiClient>();
    service->addClient(client);
    return client;
}

// Events reported while no queue is set are dropped, not kept for later. A new queue takes only
// later events; those already handed to the old one still run there.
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

std::vector<std::shared_ptr<WiFiDevice>> WiFiClient::copyDevices() {
    // The names are fetched before the lock is taken, so the service is not called while the
    // client is locked.
    const std::vector<std::string> names = installedDeviceNames();
    std::vector<std::shared_ptr<WiFiDevice>> devices;
    std::lock_guard lock(_mutex);
    for (const auto& name : names) {
        // A device is made the first time its name appears and reused from then on, so callbacks
        // set on it hold across calls. It stays in the map when the service stops listing the
        // name, and the same object returns if the name does.
        auto& device = _devices[name];
        if (!device) {
            device = std::make_shared<WiFiDevice>(name);
        }
        devices.push_back(device);
    }
    return devices;
}

std::vector<WiFiNetwork> WiFiClient::copyKnownNetworks() const {
    const auto service = WiFiService::installed();
    return service ? service->knownNetworks() : std::vector<WiFiNetwork>{};
}

void WiFiClient::removeNetwork(const WiFiNetwork& network) {
    if (const auto service = WiFiService::installed()) {
        service->removeKnownNetwork(network);
    }
}

void WiFiClient::setPower(bool powered) {
    if (const auto service = WiFiService::installed()) {
        service->requestPower(powered);
    }
}

Value WiFiClient::copyProperty(std::string_view key) const {
    const auto service = WiFiService::installed();
    return service ? service->clientProperty(key) : Value();
}

void WiFiClient::setProperty(std::string_view key, Value value) {
    if (const auto service = WiFiService::installed()) {
        service->setClientProperty(key, std::move(value));
    }
}

// Unlike copyDevices this creates nothing: a client that has not asked for its devices gets an
// empty list. The order is that of the service's names, and devices the service no longer lists
// are left out.
std::vector<std::shared_ptr<WiFiDevice>> WiFiClient::_snapshotDevices() {
    // The devices this client has handed out, first device first.
    const std::vector<std::string> names = installedDeviceNames();
    std::vector<std::shared_ptr<WiFiDevice>> devices;
    std::lock_guard lock(_mutex);
    for (const auto& name : names) {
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

// Must be called on a client owned by a shared_ptr, since sharedFromThis supplies the weak
// reference below. The queue is copied under the lock and used after it.
void WiFiClient::_deliver(std::function<void(WiFiClient&)> event) {
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        queue = _queue;
    }
    if (!queue) {
        return;
    }
    // The weak reference keeps a waiting event from prolonging the client's life; if the client is
    // gone when the event's turn comes, the event is skipped. Otherwise the client is held until
    // the event returns.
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

// The observer hears the current value at once, before this method returns, and then each report
// until its owner is gone. With an owner that has already expired it hears just this first value.
void SystemPathMonitor::observeWiFiPrimary(std::weak_ptr<Object> owner, std::function<void(bool)> observer) {
    bool value = false;
    {
        std::lock_guard lock(_mutex);
        value = _wifiPrimary;
        // The observer is copied, not moved, because it is called once more below.
        _observers.emplace_back(std::move(owner), observer);
    }
    observer(value);
}

// Observers hear every report, including one that repeats the value they already have.
void SystemPathMonitor::report(bool wifiPrimary) {
    std::vector<std::function<void(bool)>> observers;
    {
        std::lock_guard lock(_mutex);
        _wifiPrimary = wifiPrimary;
        // Entries of vanished owners are removed here, so no call is needed to stop observing. The
        // rest are copied out, which lets an observer register another without changing the list
        // being walked.
        std::erase_if(_observers, [](const auto& entry) { return entry.first.expired(); });
        for (const auto& entry : _observers) {
            observers.push_back(entry.second);
        }
    }
    for (const auto& observer : observers) {
        observer(wifiPrimary);
    }
}

// --- WiFiService

std::shared_ptr<WiFiService> WiFiService::installed() {
    return PlatformBackend<WiFiService>::installed();
}

void WiFiService::install(std::shared_ptr<WiFiService> service) {
    PlatformBackend<WiFiService>::install(std::move(service));
}

void WiFiService::addClient(const std::shared_ptr<WiFiClient>& client) {
    std::lock_guard lock(_clientsMutex);
    // The service holds its clients weakly, and clearing out the dead ones at each registration
    // keeps the list from growing with clients long gone.
    std::erase_if(_clients, [](const auto& weak) { return weak.expired(); });
    _clients.push_back(client);
}

// Collects strong references under the lock and delivers after it, so each client stays alive
// until its event is queued.
void WiFiService::_broadcast(const std::function<void(WiFiClient&)>& event) {
    std::vector<std::shared_ptr<WiFiClient>> clients;
    {
        std::lock_guard lock(_clientsMutex);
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

void WiFiService::reportDevicesChanged() {
    _broadcast([](WiFiClient& client) {
        if (const auto callback = client._callback(&WiFiClient::_deviceAttachment)) {
            callback();
        }
    });
}

// The devices and their callbacks are looked up when the event runs on the client's queue, not
// when the change is reported. A callback set or removed in between is respected.
void WiFiService::reportPowerChanged() {
    _broadcast([](WiFiClient& client) {
        for (const auto& device : client._snapshotDevices()) {
            if (const auto power = device->_callback(&WiFiDevice::_power)) {
                power();
            }
        }
    });
}

void WiFiService::reportLinkChanged(bool joined, const Value& report) {
    // The report is captured by value, because the event runs later, when the caller's reference
    // may no longer be valid.
    _broadcast([joined, report](WiFiClient& client) {
        for (const auto& device : client._snapshotDevices()) {
            if (const auto link = device->_callback(&WiFiDevice::_extendedLink)) {
                link();
            }
            const auto quality = device->_linkQualityCallback();
            // Each device hears of the link change first and of the quality second. On leaving a
            // network (joined false) the quality callback is not called, even when one is set.
            if (joined && quality) {
                quality(report);
            }
        }
    });
}

// The quality goes to one device per client, the first in the service's order that the client has
// obtained. If that device has no quality callback, the report is not passed on to the next one.
void WiFiService::reportLinkQuality(const Value& report) {
    _broadcast([report](WiFiClient& client) {
        const auto devices = client._snapshotDevices();
        if (devices.empty()) {
            return;
        }
        if (const auto quality = devices.front()->_linkQualityCallback()) {
            quality(report);
        }
    });
}

// The restart belongs to the client, not to a device: its callback runs once per report, even for
// a client that has not asked for devices.
void WiFiService::reportServerRestarted() {
    _broadcast([](WiFiClient& client) {
        if (const auto callback = client._callback(&WiFiClient::_serverRestart)) {
            callback();
        }
    });
}
