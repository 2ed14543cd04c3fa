#pragma once

#include "welkin/WKSSettingsDiff.h"

#include <memory>
#include <string_view>
#include <vector>

class WKSSceneSettings;

// The fields of scene settings, in the order diffs list them.
enum class WKSSceneSettingsField {
    Frame,
    InterfaceOrientation,
    Level,
    Backgrounded,
    Occluded,
    IgnoreOcclusionReasons,
    DisplayIdentity,
    UnderLock,
    DeviceOrientationEventsEnabled,
    CanShowAlerts,
    StatusBarStyleOverridesToSuppress,
    ForcedStatusBarForegroundTransparent,
};

// Which scene settings changed between two records.
class WKSSceneSettingsDiff final : public WKSSettingsDiff<WKSSceneSettingsField> {
public:
    explicit WKSSceneSettingsDiff(std::vector<Field> changedFields)
        : WKSSettingsDiff(std::move(changedFields)) {}

    // The diff from `oldSettings` to `newSettings`; an absent record counts
    // as default settings. Never nullptr; empty when nothing changed.
    static std::shared_ptr<const WKSSceneSettingsDiff>
    diffFromSettingsToSettings(const std::shared_ptr<const WKSSceneSettings>& oldSettings,
                               const std::shared_ptr<const WKSSceneSettings>& newSettings);
    // The fields in which the two differ, in field order.
    static std::vector<Field> changedFieldsFromSettingsToSettings(const WKSSceneSettings& oldSettings,
                                                                  const WKSSceneSettings& newSettings);

    // "frame", "interfaceOrientation", "level", "backgrounded", ...
    static std::string_view nameForField(Field field);

    std::string description() const override { return descriptionWithFieldNames(&nameForField); }
};
