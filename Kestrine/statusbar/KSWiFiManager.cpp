/*
 * Tracks the wireless state (device, power, current network, primary interface, signal strength)
 * and announces changes as notifications on the main queue. _lock_manager makes the client on
 * demand and connects the client, device and path-monitor callbacks to a few update methods, which
 * read the new state and compare it with what is cached. State shared between threads is guarded
 * by _lock, which these methods take again while already holding it, so it must be a recursive
 * lock. The _mainThread_ fields and the hotspot flags are used on the main thread instead, and
 * background work posts its results there.
 */
#include "statusbar/KSWiFiManager.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUINotificationNames.h"
#include "praxwarden/PWProfileConnection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083520;
constexpr std::uint32_t kTracePointMade = 730083524;
// How long a newly joined network waits for the path monitor to confirm it before it is assumed to
// be primary.
constexpr double kPrimaryInterfaceUpdateTimeout = 5;
constexpr double kPrimaryInterfaceUpdateLeeway = 0.1;

// The pointer belongs to the network's own string, so use it before that network is changed or
// destroyed.
const char* ssidOrNone(const std::optional<WiFiNetwork>& network) {
    return network ? network->ssid.c_str() : "(null)";
}

} // namespace

std::shared_ptr<KSWiFiManager> KSWiFiManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto manager = std::make_shared<KSWiFiManager>();
    // Kept apart from construction because the callbacks set up here need weak pointers, and those
    // exist only once a shared_ptr owns the object.
    manager->init();
    KSTracePoint(kTracePointMade);
    return manager;
}

std::shared_ptr<KSWiFiManager> KSStatusBarServices::wiFiManager() {
    return _made(_wiFiManager, &KSWiFiManager::create);
}

std::weak_ptr<KSWiFiManager> KSWiFiManager::_weakSelf() {
    return sharedFromThis<KSWiFiManager>();
}

// Observers run later on the main queue, not inside the caller, which often holds _lock. The name
// is copied because a string_view may not live until then.
void KSWiFiManager::_postOnMainQueue(std::string_view name) {
    DispatchQueue::main()->async(
        [name = std::string(name)] { NotificationCenter::defaultCenter()->post(name); });
}

void KSWiFiManager::init() {
    std::lock_guard lock(_lock);
    _lock_manager();
}

// Returns the client, making it on first use; call with _lock held. Without a radio, or if
// creation fails, _manager stays null and the result is null, so a later call tries again.
std::shared_ptr<WiFiClient> KSWiFiManager::_lock_manager() {
    if (_manager) {
        return _manager;
    }
    // _manager is assigned before the rest of the set-up because _updateWiFiDevice below leads
    // back into this method through _updateCurrentNetwork; the nested call then returns at the
    // check above instead of setting up twice.
    if (!WiFiClient::deviceHasWiFiRadio() || !(_manager = WiFiClient::create())) {
        return nullptr;
    }
    // The queue must exist before the client is scheduled on it.
    _lock_spawnManagerCallbackThread();
    _manager->schedule(_callbackRunLoop);
    // The callbacks are stored in objects this manager owns, so a strong capture would keep the
    // manager alive for ever.
    const auto weakSelf = _weakSelf();
    _manager->setServerRestartCallback([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            KSLogCommon().log("[KSWifiManager] _WiFiManagerClientServerRestartedCallback");
            self->updateDevicePresence();
            self->_updateWiFiState();
        }
    });
    _manager->setDeviceAttachmentCallback([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            KSLogCommon().log("[KSWifiManager] _WiFiManagerDeviceAttachCallback");
            self->_updateWiFiDevice();
        }
    });
    _updateWiFiDevice();
    // Set after the first device update, so isPrimaryInterface has no monitor to ask while that
    // update is still running.
    _systemPathMonitor = SystemPathMonitor::sharedMonitor();
    _systemPathMonitor->observeWiFiPrimary(weakSelf, [weakSelf](bool primary) {
        if (const auto self = weakSelf.lock()) {
            self->_wifiPrimaryDidChange(primary);
        }
    });
    return _manager;
}

void KSWiFiManager::_lock_spawnManagerCallbackThread() {
    // A serial queue of the dispatch layer serves as the callback thread's run loop.
    _callbackRunLoop = DispatchQueue::serial("KSWiFiManager callback thread");
}

// Moves the change to the callback queue, so the monitor's own thread does not wait for _lock.
void KSWiFiManager::_wifiPrimaryDidChange(bool primary) {
    KS_ASSERT(_callbackRunLoop != nullptr, "KSWiFiManager: shouldn't be possible to get a key/value callback "
                                           "before the runloop has been started");
    _callbackRunLoop->async([weakSelf = _weakSelf(), primary] {
        if (const auto self = weakSelf.lock()) {
            std::lock_guard lock(self->_lock);
            // Set before the update so that the change is announced, and so that
            // isPrimaryInterface does not ask the monitor for a first value afterwards.
            self->_primaryInterfaceHasBeenSet = true;
            self->_primaryInterfaceChanged(primary);
        }
    });
}

// Considers just the first device listed. Devices are compared by value, so a new object for the
// same device keeps the present one and its callbacks.
void KSWiFiManager::_updateWiFiDevice() {
    std::lock_guard lock(_lock);
    const auto devices = _manager ? _manager->copyDevices() : std::vector<std::shared_ptr<WiFiDevice>>{};
    if (!devices.empty()) {
        if (!_device || !(*_device == *devices.front())) {
            _lock_setWiFiDevice(devices.front());
        }
    } else if (!_device) {
        KSLogCommon().error("ERROR: WiFi device not found, no WiFi untill a device is attached");
    }
}

// A null device, or one equal to the current one, changes no state here and leads just to the
// presence check at the end.
void KSWiFiManager::_lock_setWiFiDevice(const std::shared_ptr<WiFiDevice>& device) {
    if (device && !(_device && *_device == *device)) {
        if (_device) {
            KSLogCommon().log(
                "KSWiFiManager-_setWiFiDevice: unexpected device change from '%{public}@' -> '%{public}@'",
                _device->interfaceName(), device->interfaceName());
            // Clears the old device's callbacks before it is replaced, so that its later events
            // are not taken for the new device's.
            _device->setPowerCallback(nullptr);
            _device->setExtendedLinkCallback(nullptr);
            _device->setLinkQualityCallback(nullptr);
        }
        _deviceInterfaceName.reset();
        _device = device;
        const auto weakSelf = _weakSelf();
        _device->setPowerCallback([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                KSLogCommon().log("[KSWifiManager] _WiFiDeviceClientPowerCallback");
                self->_powerStateDidChange();
            }
        });
        _device->setExtendedLinkCallback([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                KSLogCommon().log("[KSWifiManager] _WiFiDeviceClientExtendedLinkCallback");
                self->_linkDidChange();
            }
        });
        _device->setLinkQualityCallback([weakSelf](const Value& report) {
            const auto self = weakSelf.lock();
            // A report counts only if it holds both values as numbers; a partial one leaves the
            // last signal strength standing.
            if (self && report["SCALED_RSSI"].isNumber() && report["RSSI"].isNumber()) {
                self->updateSignalStrengthFromRawRSSI(
                    static_cast<std::int32_t>(report["RSSI"].integerValue()),
                    static_cast<float>(report["SCALED_RSSI"].doubleValue()));
            }
        });
        _deviceInterfaceName = _device->interfaceName();
        _postOnMainQueue(KSWifiManagerCurrentDeviceDidChangeNotification);
        // _device must be set by now, since the power state is read from it. Power comes before
        // link because it sets _poweredHasBeenSet, without which the link update would skip the
        // signal strength.
        _powerStateDidChange();
        _linkDidChange();
    }
    updateDevicePresence();
}

void KSWiFiManager::_powerStateDidChange() {
    KSLogCommon().log("KSWiFiManager-_powerStateDidChange");
    {
        std::lock_guard lock(_lock);
        _powered = _device && _device->isPowered();
        // Set before _updateWiFiState, which refreshes the signal strength only once power is
        // known. With no device, power counts as known and off.
        _poweredHasBeenSet = true;
        _updateWiFiState();
    }
    updateDevicePresence();
    _postOnMainQueue(KSWifiManagerPowerStateDidChangeNotification);
}

// The main queue runs blocks in order, so the hotspot and signal changes queued by
// _updateWiFiState land between the two notifications. Observers of the second one therefore find
// the main-thread values already updated.
void KSWiFiManager::_linkDidChange() {
    KSLogCommon().log("KSWiFiManager-_linkDidChange");
    _postOnMainQueue(KSWifiManagerLinkWillChangeNotification);
    _updateWiFiState();
    _postOnMainQueue(KSWifiManagerLinkDidChangeNotification);
}

void KSWiFiManager::_updateWiFiState() {
    std::lock_guard lock(_lock);
    _updateCurrentNetwork();
    if (_poweredHasBeenSet) {
        updateSignalStrength();
    }
}

// Reads the network from the device and, if it differs from the cached one, shifts the cache and
// checks whether the new network is the primary one. The hotspot flag is sent to the main queue on
// every call, changed or not.
void KSWiFiManager::_updateCurrentNetwork() {
    std::lock_guard lock(_lock);
    _lock_manager();
    std::optional<WiFiNetwork> network;
    if (_device) {
        network = _device->copyCurrentNetwork();
    } else {
        KSLogCommon().log(
            "KSWiFiManager-_updateCurrentNetwork: no _device to query current network - assuming nil");
    }
    if (network != _currentNetwork) {
        // _previousNetwork is the network directly before this one, with gaps counted: going from
        // A to B stores A, going from A to none stores A, and going on from none to B clears it.
        if (_currentNetwork) {
            _previousNetwork = std::move(_currentNetwork);
            _currentNetwork.reset();
        } else {
            _previousNetwork.reset();
        }
        _currentNetwork = network;
        // Skipped while _primaryInterfaceChanged runs, because that method is about to choose
        // _primaryInterface itself and the old value would give a wrong answer here.
        if (_currentNetwork && _isPrimaryInterface && !_isPrimaryInterfaceChanging) {
            // True when the network equals the one last marked primary, for example after A drops
            // and comes back. Any pending timer is then no longer needed.
            if (isPrimaryInterface()) {
                KSLogCommon().log(
                    "_primaryInterfaceUpdateTimeout: all is good but need to fire a notification that "
                    "primary may have changed");
                _postOnMainQueue(KSWifiManagerPrimaryInterfaceMayHaveChangedNotification);
                if (_primaryInterfaceUpdateTimeoutSource) {
                    _primaryInterfaceUpdateTimeoutSource->cancel();
                    _primaryInterfaceUpdateTimeoutSource.reset();
                }
            } else if (!_primaryInterfaceUpdateTimeoutSource) {
                KSLogCommon().log("_primaryInterfaceUpdateTimeout: wifi is primary but the current network "
                                  "is not - scheduling a timer");
                _primaryInterfaceUpdateTimeoutSource = DispatchTimer::withQueue(DispatchQueue::global());
                _primaryInterfaceUpdateTimeoutSource->setTimer(
                    kPrimaryInterfaceUpdateTimeout, DispatchTimeForever, kPrimaryInterfaceUpdateLeeway);
                _primaryInterfaceUpdateTimeoutSource->setEventHandler([weakSelf = _weakSelf()] {
                    if (const auto self = weakSelf.lock()) {
                        self->_primaryInterfaceUpdateTimeout();
                    }
                });
                _primaryInterfaceUpdateTimeoutSource->resume();
            }
        }
        KSLogCommon().log("KSWiFiManager-_updateCurrentNetwork: network change -> '%{public}@'",
                          ssidOrNone(_currentNetwork));
    }
    _currentNetworkHasBeenSet = true;
    const bool hotspot = _currentNetwork && _currentNetwork->isPersonalHotspot;
    DispatchQueue::main()->async([weakSelf = _weakSelf(), hotspot] {
        if (const auto self = weakSelf.lock()) {
            self->_currentNetworkIsNorrixHotspotHasBeenSet = true;
            // Compared on the main thread, where the flag lives, so observers are told only of
            // real changes.
            if (self->_currentNetworkIsNorrixHotspot != hotspot) {
                self->_currentNetworkIsNorrixHotspot = hotspot;
                NotificationCenter::defaultCenter()->post(
                    std::string(KSWifiManagerLinkHotSpotnessDidChangeNotification));
            }
        }
    });
}

// Runs on a global queue, so the state may have moved on since the timer was set: if Wi-Fi has
// lost primary status, or the network has been confirmed, nothing happens. Otherwise, if A was
// primary and B was joined without word from the monitor, B is now marked primary.
void KSWiFiManager::_primaryInterfaceUpdateTimeout() {
    std::lock_guard lock(_lock);
    if (_isPrimaryInterface && !isPrimaryInterface()) {
        KSLogCommon().log("_primaryInterfaceUpdateTimeout: didn't receive a systemPathMonitor update - "
                          "assuming the new network is primary");
        _primaryInterfaceChanged(true);
    }
}

// Records whether Wi-Fi is primary and which network that applies to. The network is read again
// first, so that the mark goes to the one in use now.
void KSWiFiManager::_primaryInterfaceChanged(bool primary) {
    std::lock_guard lock(_lock);
    _isPrimaryInterface = primary;
    _isPrimaryInterfaceChanging = true;
    _updateCurrentNetwork();
    _primaryInterface.reset();
    if (!primary) {
        KSLogCommon().log("KSWiFiManager-_primaryInterfaceChanged: wifi is no longer primary");
    } else if (_currentNetwork) {
        KSLogCommon().log("KSWiFiManager-_primaryInterfaceChanged: marking current network as primary");
        _primaryInterface = _currentNetwork;
    } else if (_previousNetwork) {
        // Between networks the last one keeps the mark. isPrimaryInterface still answers false
        // while there is no current network, but turns true at once if the same network returns.
        KSLogCommon().log(
            "KSWiFiManager-_primaryInterfaceChanged: current network is nil, marking previous network as "
            "primary");
        _primaryInterface = _previousNetwork;
    } else {
        KSLogCommon().log(
            "KSWiFiManager-_primaryInterfaceChanged: primary is wifi but no networks known - marking as "
            "not primary");
    }
    _isPrimaryInterfaceChanging = false;
    if (_primaryInterfaceHasBeenSet) {
        _postOnMainQueue(KSWifiManagerPrimaryInterfaceMayHaveChangedNotification);
    }
    // The question the timer was waiting on has just been settled.
    if (_primaryInterfaceUpdateTimeoutSource) {
        _primaryInterfaceUpdateTimeoutSource->cancel();
        _primaryInterfaceUpdateTimeoutSource.reset();
    }
}

// True only if there is a current network and it equals the marked one. The first call asks the
// path monitor for a starting value, unless a change has already been delivered.
bool KSWiFiManager::isPrimaryInterface() {
    std::lock_guard lock(_lock);
    if (!_primaryInterfaceHasBeenSet && _systemPathMonitor) {
        // Set before the call, so this first reading is announced like any later change.
        _primaryInterfaceHasBeenSet = true;
        _primaryInterfaceChanged(_systemPathMonitor->isWiFiPrimary());
    }
    return _currentNetwork && _currentNetwork == _primaryInterface;
}

// Reads the network from the device once if that has never been done; after that it answers from
// the cache, which the callbacks keep up to date.
bool KSWiFiManager::_cachedIsAssociated() {
    std::lock_guard lock(_lock);
    if (!_currentNetworkHasBeenSet) {
        _currentNetworkHasBeenSet = true;
        _updateCurrentNetwork();
    }
    return _currentNetwork.has_value();
}

bool KSWiFiManager::wifiSupported() const {
    return WiFiClient::deviceHasWiFiRadio();
}

bool KSWiFiManager::devicePresent() const {
    KS_ASSERT_MAIN_THREAD();
    return _mainThread_devicePresent;
}

// Lists the devices through a client of its own on a global queue, so the slow part needs neither
// _lock nor the main thread. The result is compared and stored on the main thread, which is why
// devicePresent can answer without a lock.
void KSWiFiManager::updateDevicePresence() {
    DispatchQueue::global()->async([weakSelf = _weakSelf()] {
        const auto client = WiFiClient::create();
        const bool present = client && !client->copyDevices().empty();
        DispatchQueue::main()->async([weakSelf, present] {
            const auto self = weakSelf.lock();
            if (!self || present == self->_mainThread_devicePresent) {
                return;
            }
            self->_mainThread_devicePresent = present;
            KSLogCommon().log("KSWiFiManager: WiFi device is: %{public}@",
                              present ? "PRESENT" : "NOT PRESENT");
            NotificationCenter::defaultCenter()->post(
                std::string(KSWifiManagerDevicePresenceDidChangeNotification));
        });
    });
}

bool KSWiFiManager::isAssociated() {
    return _cachedIsAssociated();
}

bool KSWiFiManager::isAssociatedToNorrixHotspot() {
    KS_ASSERT_MAIN_THREAD();
    if (!_currentNetworkIsNorrixHotspotHasBeenSet) {
        // Set at once so that repeated calls do not queue more reads. This call returns the value
        // held so far; if the read finds otherwise, the hotspot notification follows.
        _currentNetworkIsNorrixHotspotHasBeenSet = true;
        DispatchQueue::global()->async([weakSelf = _weakSelf()] {
            if (const auto self = weakSelf.lock()) {
                self->_updateCurrentNetwork();
            }
        });
    }
    return _currentNetworkIsNorrixHotspot;
}

// Answers from the cache and does not start a read, so it is empty until some update has found a
// network.
std::optional<std::string> KSWiFiManager::currentNetworkName() {
    std::lock_guard lock(_lock);
    return _currentNetwork ? std::optional(_currentNetwork->ssid) : std::nullopt;
}

bool KSWiFiManager::isPowered() {
    std::lock_guard lock(_lock);
    if (!_poweredHasBeenSet) {
        // On first use this reaches _lock_manager, which may create the client, attach a device
        // and so read its power before the value is returned.
        _linkDidChange();
        _poweredHasBeenSet = true;
    }
    return _powered;
}

// Passes the request to the client without touching _powered; isPowered follows when the device's
// power callback arrives.
void KSWiFiManager::setPowered(bool powered) {
    std::lock_guard lock(_lock);
    if (!_poweredHasBeenSet) {
        _linkDidChange();
        _poweredHasBeenSet = true;
    }
    if (_manager) {
        _manager->setPower(powered);
    }
}

// Unlike setPowered, this creates the client if needed. With no client the answer is false.
bool KSWiFiManager::wiFiEnabled() {
    std::lock_guard lock(_lock);
    const auto client = _lock_manager();
    return client && client->copyProperty("AllowEnable").boolValue();
}

void KSWiFiManager::setWiFiEnabled(bool enabled) {
    std::lock_guard lock(_lock);
    if (const auto client = _lock_manager()) {
        client->setProperty("AllowEnable", Value(enabled));
    }
}

std::int32_t KSWiFiManager::signalStrengthBars() {
    KS_ASSERT_MAIN_THREAD();
    // Returns at once with the value held so far. Until a first value has arrived, each call
    // queues another read, and KSWifiSignalStrengthChangedNotification tells callers when to ask
    // again.
    if (!_mainThread_signalStrengthHasBeenSet) {
        DispatchQueue::global(QualityOfService::Utility)->async([weakSelf = _weakSelf()] {
            if (const auto self = weakSelf.lock()) {
                self->updateSignalStrength();
            }
        });
    }
    return _mainThread_signalStrengthBars;
}

std::int32_t KSWiFiManager::signalStrengthRSSI() {
    KS_ASSERT_MAIN_THREAD();
    if (!_mainThread_signalStrengthHasBeenSet) {
        DispatchQueue::global(QualityOfService::Utility)->async([weakSelf = _weakSelf()] {
            if (const auto self = weakSelf.lock()) {
                self->updateSignalStrength();
            }
        });
    }
    return _mainThread_signalStrengthRSSI;
}

// Turns a reading into bars and stores both on the main thread. Without a network the reading is
// ignored and both become 0.
void KSWiFiManager::updateSignalStrengthFromRawRSSI(std::int32_t raw, float scaled) {
    std::int32_t bars = 0;
    std::int32_t rssi = 0;
    {
        std::lock_guard lock(_lock);
        if (_cachedIsAssociated()) {
            // A joined network shows at least one bar: 0.0 gives 0 and is raised to 1, 0.5 gives
            // 1.5 and rounds up to 2, and 1.0 gives 3. Anything above that is held at 3.
            bars = std::clamp(static_cast<std::int32_t>(std::ceil(scaled * 3.0F)), 1, 3);
            rssi = raw;
        }
    }
    DispatchQueue::main()->async([weakSelf = _weakSelf(), bars, rssi] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The first value counts as a change even if it equals the initial one, so callers waiting
        // for it are told.
        const bool changed = !self->_mainThread_signalStrengthHasBeenSet ||
                             bars != self->_mainThread_signalStrengthBars ||
                             rssi != self->_mainThread_signalStrengthRSSI;
        self->_mainThread_signalStrengthBars = bars;
        self->_mainThread_signalStrengthRSSI = rssi;
        self->_mainThread_signalStrengthHasBeenSet = true;
        if (changed) {
            NotificationCenter::defaultCenter()->post(std::string(KSWifiSignalStrengthChangedNotification));
        }
    });
}

void KSWiFiManager::updateSignalStrength() {
    std::optional<WiFiNetwork> known;
    {
        // The network as it was before the update began decides whether it runs.
        std::lock_guard lock(_lock);
        known = _currentNetwork;
    }
    std::lock_guard lock(_lock);
    if (_cachedIsAssociated() && _device) {
        const Value scaled = _device->copyProperty(WiFiDevice::kScaledRSSIKey);
        // Here the raw strength sits one level down, under RSSI_CTL_AGR, while the link-quality
        // callback delivers it directly as a number.
        const Value rssi = _device->copyProperty("RSSI");
        if (scaled.isNumber() && rssi["RSSI_CTL_AGR"].isNumber() && known) {
            updateSignalStrengthFromRawRSSI(static_cast<std::int32_t>(rssi["RSSI_CTL_AGR"].integerValue()),
                                            static_cast<float>(scaled.doubleValue()));
        }
    } else if (known) {
        updateSignalStrengthFromRawRSSI(0, 0.0F);
    }
}

// An empty optional means there is no client, while an empty list means the client knows no
// networks.
std::optional<std::vector<WiFiNetwork>> KSWiFiManager::knownNetworks() {
    std::lock_guard lock(_lock);
    return _manager ? std::optional(_manager->copyKnownNetworks()) : std::nullopt;
}

void KSWiFiManager::resetSettings() {
    std::lock_guard lock(_lock);
    if (!_manager) {
        return;
    }
    // Stays empty if there is no profile connection, and then no network is spared.
    std::optional<std::set<std::string>> installed;
    if (const auto profiles = PWProfileConnection::sharedConnection()) {
        installed = profiles->installedWiFiNetworkNames();
    }
    for (const auto& network : _manager->copyKnownNetworks()) {
        // Networks installed by a profile are kept, matched by name: with Home and Office known
        // and Office installed, just Home is removed.
        if (!installed || !installed->contains(network.ssid)) {
            _manager->removeNetwork(network);
        }
    }
    // While a profile still has networks installed, these two settings are left as they are;
    // AllowEnable below is reset in either case.
    if (!installed || installed->empty()) {
        _manager->setProperty("JoinMode", Value());
        _manager->setProperty("Custom network settings", Value());
    }
    _manager->setProperty("AllowEnable", Value());
}

void KSWiFiManager::clearWiFiPickerPreferences() {
    std::lock_guard lock(_lock);
    if (_manager) {
        _manager->setProperty(WiFiClient::kPickerDoNotAskShownKey, Value(false));
    }
}

// Creates the client first, because the queue is made along with it. The result is null if no
// client could be made.
std::shared_ptr<DispatchQueue> KSWiFiManager::wifiRunLoopRef() {
    std::lock_guard lock(_lock);
    _lock_manager();
    return _callbackRunLoop;
}

// The name saved when the device was attached, so the device is not asked again; empty until there
// is one.
std::optional<std::string> KSWiFiManager::_wifiInterface() {
    std::lock_guard lock(_lock);
    return _deviceInterfaceName;
}
