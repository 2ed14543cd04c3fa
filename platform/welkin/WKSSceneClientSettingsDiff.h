#pragma once

#include "welkin/WKSSettingsDiff.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class WKSSceneClientSettings;

// The fields of client settings, in the order diffs list them.
enum class WKSSceneClientSettingsField {
    StatusBarStyle,
    StatusBarHidden,
    StatusBarContextID,
    DefaultStatusBarStyle,
    DefaultStatusBarHidden,
    DefaultPNGName,
    DefaultPNGExpirationTime,
    CompatibilityMode,
    DeviceOrientationEventsEnabled,
    InterfaceOrientation,
    SupportedInterfaceOrientations,
    IdleTimerDisabled,
    ProximityDetectionModes,
    ControlCenterRevealMode,
    NotificationCenterRevealMode,
    BackgroundStyle,
    PrimaryWindowOverlayInsets,
    PreferredLevel,
    PreferredSceneHostIdentifier,
    PreferredInterfaceOrientation,
    OtherSettings,
};

// Which client settings changed between two records; for the other
// settings, also which of their keys.
class WKSSceneClientSettingsDiff final : public WKSSettingsDiff<WKSSceneClientSettingsField> {
public:
    // The other-settings keys count only with the field OtherSettings.
    explicit WKSSceneClientSettingsDiff(std::vector<Field> changedFields,
                                        std::set<std::string, std::less<>> changedOtherSettingKeys = {})
        : WKSSettingsDiff(std::move(changedFields)),
          _changedOtherSettingKeys(containsField(Field::OtherSettings) ? std::move(changedOtherSettingKeys)
                                                                       : std::set<std::string, std::less<>>{}) {}

    // The keys of the other settings that were set, unset or changed.
    const std::set<std::string, std::less<>>& changedOtherSettingKeys() const { return _changedOtherSettingKeys; }
    bool containsOtherSettingKey(std::string_view key) const { return _changedOtherSettingKeys.contains(key); }

    // The diff from `oldSettings` to `newSettings`; an absent record counts
    // as default client settings. Never nullptr; empty when nothing changed.
    static std::shared_ptr<const WKSSceneClientSettingsDiff>
    diffFromSettingsToSettings(const std::shared_ptr<const WKSSceneClientSettings>& oldSettings,
                               const std::shared_ptr<const WKSSceneClientSettings>& newSettings);
    // The fields in which the two differ, in field order.
    static std::vector<Field> changedFieldsFromSettingsToSettings(const WKSSceneClientSettings& oldSettings,
                                                                  const WKSSceneClientSettings& newSettings);

    // "statusBarStyle", "statusBarHidden", "defaultPNGName", ...
    static std::string_view nameForField(Field field);

    std::string description() const override { return descriptionWithFieldNames(&nameForField); }

private:
    std::set<std::string, std::less<>> _changedOtherSettingKeys;
};
