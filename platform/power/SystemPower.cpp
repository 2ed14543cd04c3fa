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
    if (!_handler) {
        return 0;
    }
    const std::intptr_t notificationID = _nextNotificationID++;
    // A copy: the client may register again while it handles the message.
    const MessageHandler handler = _handler;
    handler(message, notificationID);
    return notificationID;
}

void SystemPower::setScheduledPowerEvents(Value events) {
    _scheduledPowerEvents = std::move(events);
    SystemNotificationCenter::sharedInstance()->post(kSystemPowerScheduledEventsChangedNotification);
}
