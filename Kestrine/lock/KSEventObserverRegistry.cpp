#include "lock/KSEventObserverRegistry.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSSEventObserver.h"

std::shared_ptr<KSEventObserverRegistry> KSEventObserverRegistry::create() {
    return std::make_shared<KSEventObserverRegistry>();
}

std::shared_ptr<KSEventObserverRegistry> KSLockServices::eventObserverRegistry() {
    return _made(_eventObserverRegistry, &KSEventObserverRegistry::create);
}

void KSEventObserverRegistry::postEventToInterestedObservers(std::string_view event) {
    DispatchQueue::global(QualityOfService::UserInitiated)
        ->async([name = KSSEventObserverGetSystemNotificationFromEvent(event)] {
            SystemNotificationCenter::sharedInstance()->post(name);
        });
}

void KSEventObserverRegistry::setValueForState(bool value, std::string_view state) {
    const auto center = SystemNotificationCenter::sharedInstance();
    auto found = _stateTokens.find(state);
    if (found == _stateTokens.end()) {
        const int token = center->registerCheck(KSSEventObserverGetSystemNotificationFromEvent(state));
        if (!center->isValidToken(token)) {
            return;
        }
        found = _stateTokens.emplace(std::string(state), token).first;
    }
    DispatchQueue::global(QualityOfService::UserInitiated)->async([center, token = found->second, value] {
        center->setState(token, value ? 1 : 0);
    });
}

void KSEventObserverRegistry::handleEventTokenAction(const Value& event, std::uint64_t token, std::int64_t action) {
    const Value& name = event[KSEventObserverRegistryEventNameKey];
    if (!name.isString()) {
        return;
    }
    if (action == 1) {
        addObserverWithTokenForEvent(token, name.stringValue());
    } else {
        removeObserverWithTokenForEvent(token, name.stringValue());
    }
}

void KSEventObserverRegistry::addObserverWithTokenForEvent(std::uint64_t token, const std::string& event) {
    _observers[event].insert(token);
}

void KSEventObserverRegistry::removeObserverWithTokenForEvent(std::uint64_t token, const std::string& event) {
    if (const auto found = _observers.find(event); found != _observers.end()) {
        found->second.erase(token);
    }
}
