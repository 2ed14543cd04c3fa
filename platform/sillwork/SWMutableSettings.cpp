#include "sillwork/SWMutableSettings.h"

void SWMutableSettings::setFlagForSetting(SWSettingFlag flag, SWSettingKey setting) {
    if (flag == SWSettingFlagNotSet) {
        _entries.erase(setting);
    } else {
        _entries.insert_or_assign(setting, Entry(flag));
    }
}

void SWMutableSettings::setObjectForSetting(Value object, SWSettingKey setting) {
    if (object.isNull()) {
        _entries.erase(setting);
    } else {
        _entries.insert_or_assign(setting, Entry(std::move(object)));
    }
}

void SWMutableSettings::applySettings(const SWSettings* other) {
    if (!other || other == this) {
        return;
    }
    for (const auto& [setting, entry] : other->_entries) {
        _entries.insert_or_assign(setting, entry);
    }
}
