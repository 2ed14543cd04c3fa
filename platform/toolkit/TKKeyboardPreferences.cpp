#include "toolkit/TKKeyboardPreferences.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKKeyboardPreferences> TKKeyboardPreferences::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<TKKeyboardPreferences>::get([] { return std::make_shared<TKKeyboardPreferences>(); });
}

Value TKKeyboardPreferences::valueForPreferenceKey(int key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? Value() : found->second;
}

void TKKeyboardPreferences::setValueForPreferenceKey(const Value& value, int key) {
    KS_ASSERT_MAIN_THREAD();
    if (value.isNull()) {
        _values.erase(key);
    } else {
        _values.insert_or_assign(key, value);
    }
}
