#pragma once

#include "welkin/WKSSettingsDiff.h"

#include <memory>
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
};

// Which client settings changed between two records.
class WKSSceneClientSettingsDiff final : public WKSSettingsDiff<WKSSceneClientSettingsField> {
public:
    explicit WKSSceneClientSettingsDiff(std::vector<Field> changedFields)
        : WKSSettingsDiff(std::move(changedFields)) {}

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
};
