#pragma once

#include "sillwork/SWSettings.h"

#include <concepts>
#include <memory>

// A settings store that can be changed. Storing "not set" or null removes
// the key; storing a flag where an object was (or the other way round)
// replaces it.
class SWMutableSettings : public SWSettings {
public:
    SWMutableSettings() = default;
    // A shallow copy of `other`, without its description provider.
    explicit SWMutableSettings(const SWSettings& other) : SWSettings(other) {}

    void setFlagForSetting(SWSettingFlag flag, SWSettingKey setting);
    void setObjectForSetting(Value object, SWSettingKey setting);
    template <class T>
        requires std::derived_from<T, Object>
    void setObjectForSetting(const std::shared_ptr<T>& object, SWSettingKey setting) {
        setObjectForSetting(object ? Value(std::static_pointer_cast<Object>(object)) : Value(), setting);
    }
    void removeAllSettings() { _entries.clear(); }

    // Writes every key of `other` into this store, replacing what this store
    // holds for it (the last record applied wins); keys `other` lacks stay as
    // they are. Nothing happens for nullptr.
    void applySettings(const SWSettings* other);
    void applySettings(const std::shared_ptr<const SWSettings>& other) { applySettings(other.get()); }
};
