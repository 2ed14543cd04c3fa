/*
 * Compares two scene settings records field by field and names the fields that differ. The pointer
 * version fills in defaults for absent records and wraps the result in a diff, while the reference
 * version returns the bare list, which WKSSceneSettings also uses for its equality and
 * description. A new field needs an enumerator, a line in the comparison and a name.
 */
#include "welkin/WKSSceneSettingsDiff.h"

#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"

std::shared_ptr<const WKSSceneSettingsDiff>
WKSSceneSettingsDiff::diffFromSettingsToSettings(const std::shared_ptr<const WKSSceneSettings>& oldSettings,
                                                 const std::shared_ptr<const WKSSceneSettings>& newSettings) {
    // Makes a first diff list just what was set: a null old record and a new one with only its
    // level raised to 5 give Level alone, and two nulls give an empty diff.
    const WKSSceneSettings defaults;
    return std::make_shared<const WKSSceneSettingsDiff>(changedFieldsFromSettingsToSettings(
        oldSettings ? *oldSettings : defaults, newSettings ? *newSettings : defaults));
}

std::vector<WKSSceneSettingsField>
WKSSceneSettingsDiff::changedFieldsFromSettingsToSettings(const WKSSceneSettings& oldSettings,
                                                          const WKSSceneSettings& newSettings) {
    using S = WKSSceneSettings;
    // Each line pairs a field with the getter that is read on both records. The order of the lines
    // sets the order of the list, and thus of the printed description.
    return FieldComparison<S>(oldSettings, newSettings)
        .compare(Field::Frame, &S::frame)
        .compare(Field::InterfaceOrientation, &S::interfaceOrientation)
        .compare(Field::Level, &S::level)
        .compare(Field::Backgrounded, &S::isBackgrounded)
        .compare(Field::Occluded, &S::isOccluded)
        .compare(Field::IgnoreOcclusionReasons, &S::ignoreOcclusionReasons)
        .compare(Field::DisplayIdentity, &S::displayIdentity)
        .compare(Field::UnderLock, &S::underLock)
        .compare(Field::DeviceOrientationEventsEnabled, &S::deviceOrientationEventsEnabled)
        .compare(Field::CanShowAlerts, &S::canShowAlerts)
        .compare(Field::StatusBarStyleOverridesToSuppress, &S::statusBarStyleOverridesToSuppress)
        .compare(Field::ForcedStatusBarForegroundTransparent, &S::forcedStatusBarForegroundTransparent)
        .changedFields();
}

std::string_view WKSSceneSettingsDiff::nameForField(Field field) {
    switch (field) {
    case Field::Frame:
        return "frame";
    case Field::InterfaceOrientation:
        return "interfaceOrientation";
    case Field::Level:
        return "level";
    case Field::Backgrounded:
        return "backgrounded";
    case Field::Occluded:
        return "occluded";
    case Field::IgnoreOcclusionReasons:
        return "ignoreOcclusionReasons";
    case Field::DisplayIdentity:
        return "displayIdentity";
    case Field::UnderLock:
        return "underLock";
    case Field::DeviceOrientationEventsEnabled:
        return "deviceOrientationEventsEnabled";
    case Field::CanShowAlerts:
        return "canShowAlerts";
    case Field::StatusBarStyleOverridesToSuppress:
        return "statusBarStyleOverridesToSuppress";
    case Field::ForcedStatusBarForegroundTransparent:
        return "forcedStatusBarForegroundTransparent";
    }
    // Only a value outside the enumerators gets here, for example one cast from an integer.
    return "unknown";
}
