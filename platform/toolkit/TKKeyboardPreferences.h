#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <map>
#include <memory>

// The software keyboard's preferences, by the keyboard's own numbered keys.
// What each key means is the keyboard's; the shell only resets the ones it
// must. A missing key reads as nil. A registry singleton; main thread only.
class TKKeyboardPreferences final : public Object {
public:
    static std::shared_ptr<TKKeyboardPreferences> sharedInstance();

    Value valueForPreferenceKey(int key) const;
    // A nil value removes the key.
    void setValueForPreferenceKey(const Value& value, int key);

private:
    std::map<int, Value> _values;
};
