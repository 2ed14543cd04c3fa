/*
 * Sends simulated power messages synchronously on the caller's thread: first to the single
 * registered handler, then, for the powered-on message, to the wake observers. Both steps run from
 * copies, so callbacks may change the registrations meanwhile.
 */
#include "power/SystemPower.h"

#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

std::shared_ptr<SystemPower> SystemPower::sharedInstance() {
    return SharedInstance<SystemPower>::get([] { return std::make_shared<SystemPower>(); });
}

Value SystemPower::rootDomainProperty(std::string_view key) const {
    auto known = _rootDomainProperties.find(key);
    return known == _rootDomainProperties.end() ? Value() : known->second;
}

std::intptr_t SystemPower::sendMessage(std::uint32_t message) {
    std::intptr_t notificationID = 0;
    if (_handler) {
        // Ids start at 1 and are used up only when a handler exists, which keeps 0 free for "no
        // client".
        notificationID = _nextNotificationID++;
        // A copy: the client may register again while it handles the message.
        const MessageHandler handler = _handler;
        handler(message, notificationID);
    }
    if (message == kSystemPowerMessageSystemHasPoweredOn) {
        // A copy: an observer may remove itself or another.
        const auto observers = _wakeObservers;
        for (const auto& [token, observer] : observers) {
            // The copy still holds observers removed by an earlier one in this loop, so the live
            // map decides; one added meanwhile waits for the next wake.
            if (_wakeObservers.contains(token)) {
                observer();
            }
        }
    }
    return notificationID;
}

std::uint64_t SystemPower::addWakeObserver(WakeObserver observer) {
    // Rising tokens make the map's key order the order of adding.
    const std::uint64_t token = _nextWakeObserverToken++;
    _wakeObservers.emplace(token, std::move(observer));
    return token;
}

void SystemPower::setScheduledPowerEvents(Value events) {
    _scheduledPowerEvents = std::move(events);
    SystemNotificationCenter::sharedInstance()->post(kSystemPowerScheduledEventsChangedNotification);
}
