/*
 * Holds one current network type and tells weakly held observers when it changes to a different
 * value. The type starts as Wi-Fi, so setting Wi-Fi first tells nobody. Expired observers are
 * dropped when others are added or removed, and a change is told over a copy of the list.
 */
#include "softwareupdate/SUNetworkMonitor.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>

std::shared_ptr<SUNetworkMonitor> SUNetworkMonitor::sharedInstance() {
    return SharedInstance<SUNetworkMonitor>::get([] { return std::make_shared<SUNetworkMonitor>(); });
}

std::string SUNetworkMonitor::nameForNetworkType(std::int64_t type) {
    switch (type) {
    case kNetworkTypeNone:
        return "None";
    case kNetworkTypeCellular:
        return "Cellular";
    case kNetworkTypeWiFi:
        return "WiFi";
    default:
        return "Unknown";
    }
}

void SUNetworkMonitor::addObserver(const std::shared_ptr<SUNetworkMonitorObserver>& observer) {
    if (!observer) {
        return;
    }
    std::erase_if(_observers, [](const auto& held) { return held.expired(); });
    const bool known = std::ranges::any_of(_observers, [&](const auto& held) { return held.lock() == observer; });
    if (!known) {
        _observers.push_back(observer);
    }
}

void SUNetworkMonitor::removeObserver(const SUNetworkMonitorObserver* observer) {
    std::erase_if(_observers, [observer](const auto& held) {
        const auto locked = held.lock();
        return !locked || locked.get() == observer;
    });
}

void SUNetworkMonitor::setNetworkType(std::int64_t type) {
    if (type == _networkType) {
        return;
    }
    const std::int64_t previous = _networkType;
    // Stored before the round, so an observer that asks currentNetworkType() gets the new type.
    _networkType = type;
    // A callback may add or remove observers, which would invalidate iterators into _observers.
    // One added during the round misses this change.
    const auto observers = _observers;
    for (const auto& held : observers) {
        if (const auto observer = held.lock()) {
            observer->networkChangedFromNetworkTypeToNetworkType(previous, type);
        }
    }
}
