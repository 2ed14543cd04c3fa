/*
 * Keeps the simulated radio's state under one mutex and answers questions about it with copies.
 * Link and airplane mode changes arrive as notifications, other changes through the setters. A
 * change that is reported is first stored under the lock and reported once the lock is released,
 * through the inherited report methods and the path monitor. The mutex is not recursive, so a
 * method holding it must not call another one that locks.
 */
#include "simulator/SimulatedWiFi.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedWiFiLink.h"
#include "telephony/RadlRadioPreferences.h"
#include "telephony/RadlTelephonyServer.h"

#include <utility>

std::shared_ptr<SimulatedWiFi> SimulatedWiFi::sharedInstance() {
    return SharedInstance<SimulatedWiFi>::get([] { return std::make_shared<SimulatedWiFi>(); });
}

std::shared_ptr<SimulatedWiFi> SimulatedWiFi::sharedInstanceIfExists() {
    return SharedInstance<SimulatedWiFi>::ifExists();
}

// Copies the link's present state first, since the link source posts only when its state differs
// and would not announce what it already holds. No lock is needed while nobody else has the
// object.
SimulatedWiFi::SimulatedWiFi() {
    KS_ASSERT_MAIN_THREAD();
    const auto& link = SimulatedWiFiLink::sharedInstance()->state();
    _associated = link.associated;
    _network = {link.networkName, link.personalHotspot};
    _scaledRSSI = link.scaledRSSI;
    _rssi = link.signalStrengthRSSI;
    // The handler captures nothing and looks the instance up in the registry, as a shared pointer
    // to this object cannot be had inside its constructor.
    _linkObservation = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(SimulatedWiFiLink::kDidChangeNotification), nullptr, nullptr, [](const Notification&) {
            if (const auto service = SimulatedWiFi::sharedInstanceIfExists()) {
                service->_linkChanged();
            }
        });
    _airplaneModeObservation = RadlTelephonyServer::sharedInstance()->center()->addObserverForName(
        std::string(Radl::AirplaneModeChanged), nullptr, nullptr, [](const Notification&) {
            if (const auto service = SimulatedWiFi::sharedInstanceIfExists()) {
                service->_airplaneModeChanged();
            }
        });
    _reportPath();
}

// Coming on, it stores the power state before switching off, because setPowered overwrites
// _powered. The inner scope ends the lock first, since setPowered takes the same mutex.
void SimulatedWiFi::_airplaneModeChanged() {
    if (RadlRadioPreferences::deviceAirplaneMode()) {
        {
            std::lock_guard lock(_mutex);
            _poweredBeforeAirplaneMode = _powered;
        }
        setPowered(false);
        return;
    }
    bool restore = false;
    {
        std::lock_guard lock(_mutex);
        // Reads and clears the flag in one step, so a second notice that airplane mode is off does
        // not switch the radio on again.
        restore = std::exchange(_poweredBeforeAirplaneMode, false);
    }
    if (restore) {
        setPowered(true);
    }
}

bool SimulatedWiFi::hasRadio() const {
    std::lock_guard lock(_mutex);
    return _hasRadio;
}

std::vector<std::string> SimulatedWiFi::deviceNames() const {
    std::lock_guard lock(_mutex);
    return _devices;
}

bool SimulatedWiFi::isPowered() const {
    std::lock_guard lock(_mutex);
    return _powered;
}

// Being associated is not enough: with the power off the stored network stays in _network but is
// not given out, and it shows again once power returns.
std::optional<WiFiNetwork> SimulatedWiFi::currentNetwork() const {
    std::lock_guard lock(_mutex);
    if (!_powered || !_associated) {
        return std::nullopt;
    }
    return _network;
}

Value SimulatedWiFi::linkProperty(std::string_view key) const {
    std::lock_guard lock(_mutex);
    if (!_powered || !_associated) {
        return {};
    }
    if (key == WiFiDevice::kScaledRSSIKey) {
        return Value(_scaledRSSI);
    }
    if (key == "RSSI") {
        return Value{{"RSSI_CTL_AGR", Value(_rssi)}};
    }
    return {};
}

std::vector<WiFiNetwork> SimulatedWiFi::knownNetworks() const {
    std::lock_guard lock(_mutex);
    return _knownNetworks;
}

void SimulatedWiFi::removeKnownNetwork(const WiFiNetwork& network) {
    std::lock_guard lock(_mutex);
    // Removes every record equal in all compared fields; a network that is not in the list changes
    // nothing.
    std::erase(_knownNetworks, network);
}

// Example: the radio is on, airplane mode comes on and stores true, then a client asks for off.
// The flag becomes false here, so leaving airplane mode does not switch the radio on.
void SimulatedWiFi::requestPower(bool powered) {
    {
        // What a client asks for now stands once airplane mode is off.
        std::lock_guard lock(_mutex);
        _poweredBeforeAirplaneMode = false;
    }
    // The service switches the radio on its own time; the device's power callback follows.
    DispatchQueue::main()->async(
        [weak = std::weak_ptr<SimulatedWiFi>(sharedFromThis<SimulatedWiFi>()), powered] {
            // The queued block holds only a weak reference, so a pending request does not keep the
            // service alive and does nothing once it is gone.
            if (const auto service = weak.lock()) {
                service->setPowered(powered);
            }
        });
}

Value SimulatedWiFi::clientProperty(std::string_view key) const {
    std::lock_guard lock(_mutex);
    const auto found = _properties.find(key);
    return found == _properties.end() ? Value() : found->second;
}

void SimulatedWiFi::setClientProperty(std::string_view key, Value value) {
    std::lock_guard lock(_mutex);
    if (value.isNull()) {
        // Null means remove, so a stored property is never null and a null answer from
        // clientProperty means unset.
        if (const auto found = _properties.find(key); found != _properties.end()) {
            _properties.erase(found);
        }
    } else {
        _properties.insert_or_assign(std::string(key), std::move(value));
    }
}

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
        joined = _powered && _associated;
        // The report and the joined flag are taken under the same lock, so both describe one
        // moment even if another thread uses the object before they are passed on.
        report = Value{{"SCALED_RSSI", Value(_scaledRSSI)}, {"RSSI", Value(_rssi)}};
    }
    reportLinkChanged(joined, report);
    _reportPath();
}

void SimulatedWiFi::_reportPath() {
    bool primary = false;
    {
        std::lock_guard lock(_mutex);
        // While stalled, the monitor keeps the last value it was given.
        if (_pathMonitorStalled) {
            return;
        }
        // Example: radio present and powered but not associated gives false; all three must hold.
        primary = _hasRadio && _powered && _associated;
    }
    SystemPathMonitor::sharedMonitor()->report(primary);
}

// Sends no report; the new value enters the path result at the next link or power change.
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
    reportDevicesChanged();
}

void SimulatedWiFi::setPowered(bool powered) {
    KS_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(_mutex);
        // An unchanged value returns before any report, so setting the same power twice is
        // announced once.
        if (_powered == powered) {
            return;
        }
        _powered = powered;
    }
    reportPowerChanged();
    _reportPath();
}

void SimulatedWiFi::setKnownNetworks(std::vector<WiFiNetwork> networks) {
    std::lock_guard lock(_mutex);
    _knownNetworks = std::move(networks);
}

// Ending a stall sends nothing by itself; the next link or power change brings the monitor up to
// date.
void SimulatedWiFi::setPathMonitorStalled(bool stalled) {
    KS_ASSERT_MAIN_THREAD();
    std::lock_guard lock(_mutex);
    _pathMonitorStalled = stalled;
}

void SimulatedWiFi::restartServer() {
    KS_ASSERT_MAIN_THREAD();
    reportServerRestarted();
}

void SimulatedWiFi::reportLinkQuality(Value report) {
    KS_ASSERT_MAIN_THREAD();
    WiFiService::reportLinkQuality(report);
}
