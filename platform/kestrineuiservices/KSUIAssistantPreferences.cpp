#include "kestrineuiservices/KSUIAssistantPreferences.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<KSUIAssistantPreferences> KSUIAssistantPreferences::sharedInstance() {
    return SharedInstance<KSUIAssistantPreferences>::get([] { return std::make_shared<KSUIAssistantPreferences>(); });
}

Value KSUIAssistantPreferences::valueForKey(const std::string& key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? Value() : found->second;
}

void KSUIAssistantPreferences::setValueForKey(const std::string& key, Value value) {
    if (valueForKey(key) == value) {
        return;
    }
    if (value.isNull()) {
        _values.erase(key);
    } else {
        _values[key] = std::move(value);
    }
    NotificationCenter::defaultCenter()->post(std::string(kDidChangeNotification), nullptr);
}
