/*
 * Wraps one SWMutableSettings store that the record creates and keeps for life. The record
 * registers itself as the store's description provider, so printing goes both ways: the record's
 * builder appends the store, and the store asks back through keyDescriptionForSetting() for key
 * names. The protected helpers hand reads, writes and merges to the store.
 */
#include "applications/KSSettingsRecord.h"

#include "sillwork/SWMutableSettings.h"

KSSettingsRecord::KSSettingsRecord(std::span<const std::string_view> keyNames)
    : _keyNames(keyNames), _settings(std::make_shared<SWMutableSettings>()) {
    _settings->setDescriptionProvider(this);
}

// The store may outlive the record (a description in flight holds it): it
// must not keep asking a record that is gone for key names.
KSSettingsRecord::~KSSettingsRecord() {
    _settings->setDescriptionProvider(nullptr);
}

bool KSSettingsRecord::isEmpty() const {
    return _settings->isEmpty();
}

std::optional<std::string> KSSettingsRecord::keyDescriptionForSetting(SWSettingKey setting) const {
    // Keys are not limited to the table: with 8 names, 7 is the last one named, while 8 or -1
    // gives nullopt.
    if (setting < 0 || static_cast<std::size_t>(setting) >= _keyNames.size()) {
        return std::nullopt;
    }
    return std::string(_keyNames[static_cast<std::size_t>(setting)]);
}

SWDescriptionBuilder KSSettingsRecord::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder
KSSettingsRecord::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    if (_settings->isEmpty()) {
        builder.appendObject(Value("(empty)"));
    } else {
        builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix,
                                                              [&] { builder.appendObject(_settings); });
    }
    return builder;
}

void KSSettingsRecord::_setFlagForSetting(SWSettingFlag flag, SWSettingKey setting) {
    _settings->setFlagForSetting(flag, setting);
}

SWSettingFlag KSSettingsRecord::_flagForSetting(SWSettingKey setting) const {
    return _settings->flagForSetting(setting);
}

bool KSSettingsRecord::_boolForSetting(SWSettingKey setting) const {
    // Both "no" and "not set" read as false here; _flagForSetting() tells them apart.
    return SWSettingFlagIsYes(_settings->flagForSetting(setting));
}

void KSSettingsRecord::_setObjectForSetting(Value object, SWSettingKey setting) {
    _settings->setObjectForSetting(std::move(object), setting);
}

Value KSSettingsRecord::_objectForSetting(SWSettingKey setting) const {
    return _settings->objectForSetting(setting);
}

void KSSettingsRecord::_applySettings(const KSSettingsRecord* other) {
    if (other) {
        // Merges rather than replaces: applying keys 1 and 2 onto a record with 2 and 3 leaves 1,
        // 2 and 3, with 2 taken from `other`.
        _settings->applySettings(other->_settings.get());
    }
}

void KSSettingsRecord::_clearSettings() {
    _settings->removeAllSettings();
}
