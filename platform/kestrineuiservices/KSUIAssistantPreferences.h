#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The assistant's preferences as the shell's process sees them: values by
// key, kept in the process. Setting a value that differs from the one held
// (or removing one, with an empty value) posts kDidChangeNotification on the
// default notification centre (no object). A singleton of the registry; main
// thread only.
class KSUIAssistantPreferences final : public Object {
public:
    static constexpr std::string_view kDidChangeNotification = "KSUIAssistantPreferencesDidChangeNotification";

    static std::shared_ptr<KSUIAssistantPreferences> sharedInstance();

    // An empty value when the key holds none.
    Value valueForKey(const std::string& key) const;
    void setValueForKey(const std::string& key, Value value);

private:
    std::map<std::string, Value> _values;
};
