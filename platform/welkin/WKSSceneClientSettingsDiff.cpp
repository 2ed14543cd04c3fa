/*
 * Works out what changed between two client settings records: a list of fields and, for the other
 * settings, the set of keys. diffFromSettingsToSettings puts defaults in place of absent records,
 * gathers the keys itself and takes the fields from changedFieldsFromSettingsToSettings, then
 * gives both to the constructor. nameForField supplies the texts that the inherited description
 * code prints. Nothing is kept between calls, and the finished diff holds no reference to either
 * record.
 */
#include "welkin/WKSSceneClientSettingsDiff.h"

#include "welkin/WKSSceneClientSettings.h"

std::shared_ptr<const WKSSceneClientSettingsDiff> WKSSceneClientSettingsDiff::diffFromSettingsToSettings(
    const std::shared_ptr<const WKSSceneClientSettings>& oldSettings,
    const std::shared_ptr<const WKSSceneClientSettings>& newSettings) {
    // Lives on the stack for the length of the call, which is enough because only field values and
    // copied key strings leave the function. With both pointers null, the record is compared with
    // itself.
    const WKSSceneClientSettings defaults;
    const WKSSceneClientSettings& from = oldSettings ? *oldSettings : defaults;
    const WKSSceneClientSettings& to = newSettings ? *newSettings : defaults;
    std::set<std::string, std::less<>> changedKeys;
    // Old keys are looked up in the new record. A removed key is noticed because its lookup is
    // expected to give something unequal to the stored value.
    for (const auto& [key, value] : from.otherSettings()) {
        if (to.otherSettingForKey(key) != value) {
            changedKeys.insert(key);
        }
    }
    // Finds keys that exist only in the new record, which the first loop can't see. With old {a:
    // 1, b: 2} and new {b: 3, c: 4}, the first loop collects a and b, and this one adds c.
    for (const auto& [key, value] : to.otherSettings()) {
        if (!from.otherSettings().contains(key)) {
            changedKeys.insert(key);
        }
    }
    // The constructor drops the keys unless OtherSettings is among the fields, so the two results
    // have to agree on whether the other settings differ.
    return std::make_shared<const WKSSceneClientSettingsDiff>(changedFieldsFromSettingsToSettings(from, to),
                                                              std::move(changedKeys));
}

std::vector<WKSSceneClientSettingsField>
WKSSceneClientSettingsDiff::changedFieldsFromSettingsToSettings(const WKSSceneClientSettings& oldSettings,
                                                                const WKSSceneClientSettings& newSettings) {
    using S = WKSSceneClientSettings;
    // The calls follow the order of the enum, which is the order diffs promise. A field without a
    // line here would never be reported as changed.
    return FieldComparison<S>(oldSettings, newSettings)
        .compare(Field::StatusBarStyle, &S::statusBarStyle)
        .compare(Field::StatusBarHidden, &S::statusBarHidden)
        .compare(Field::StatusBarContextID, &S::statusBarContextID)
        .compare(Field::DefaultStatusBarStyle, &S::defaultStatusBarStyle)
        .compare(Field::DefaultStatusBarHidden, &S::defaultStatusBarHidden)
        .compare(Field::DefaultPNGName, &S::defaultPNGName)
        .compare(Field::DefaultPNGExpirationTime, &S::defaultPNGExpirationTime)
        .compare(Field::CompatibilityMode, &S::compatibilityMode)
        .compare(Field::DeviceOrientationEventsEnabled, &S::deviceOrientationEventsEnabled)
        .compare(Field::InterfaceOrientation, &S::interfaceOrientation)
        .compare(Field::SupportedInterfaceOrientations, &S::supportedInterfaceOrientations)
        .compare(Field::IdleTimerDisabled, &S::idleTimerDisabled)
        .compare(Field::ProximityDetectionModes, &S::proximityDetectionModes)
        .compare(Field::ControlCenterRevealMode, &S::controlCenterRevealMode)
        .compare(Field::NotificationCenterRevealMode, &S::notificationCenterRevealMode)
        .compare(Field::BackgroundStyle, &S::backgroundStyle)
        .compare(Field::PrimaryWindowOverlayInsets, &S::primaryWindowOverlayInsets)
        .compare(Field::PreferredLevel, &S::preferredLevel)
        .compare(Field::PreferredSceneHostIdentifier, &S::preferredSceneHostIdentifier)
        .compare(Field::PreferredInterfaceOrientation, &S::preferredInterfaceOrientation)
        .compare(Field::OtherSettings, &S::otherSettings)
        .changedFields();
}

std::string_view WKSSceneClientSettingsDiff::nameForField(Field field) {
    // Without a default label, compilers that check switches over enums can point out an
    // enumerator that has no name yet. The views refer to string literals, so they stay valid
    // after the return.
    switch (field) {
    case Field::StatusBarStyle:
        return "statusBarStyle";
    case Field::StatusBarHidden:
        return "statusBarHidden";
    case Field::StatusBarContextID:
        return "statusBarContextID";
    case Field::DefaultStatusBarStyle:
        return "defaultStatusBarStyle";
    case Field::DefaultStatusBarHidden:
        return "defaultStatusBarHidden";
    case Field::DefaultPNGName:
        return "defaultPNGName";
    case Field::DefaultPNGExpirationTime:
        return "defaultPNGExpirationTime";
    case Field::CompatibilityMode:
        return "compatibilityMode";
    case Field::DeviceOrientationEventsEnabled:
        return "deviceOrientationEventsEnabled";
    case Field::InterfaceOrientation:
        return "interfaceOrientation";
    case Field::SupportedInterfaceOrientations:
        return "supportedInterfaceOrientations";
    case Field::IdleTimerDisabled:
        return "idleTimerDisabled";
    case Field::ProximityDetectionModes:
        return "proximityDetectionModes";
    case Field::ControlCenterRevealMode:
        return "controlCenterRevealMode";
    case Field::NotificationCenterRevealMode:
        return "notificationCenterRevealMode";
    case Field::BackgroundStyle:
        return "backgroundStyle";
    case Field::PrimaryWindowOverlayInsets:
        return "primaryWindowOverlayInsets";
    case Field::PreferredLevel:
        return "preferredLevel";
    case Field::PreferredSceneHostIdentifier:
        return "preferredSceneHostIdentifier";
    case Field::PreferredInterfaceOrientation:
        return "preferredInterfaceOrientation";
    case Field::OtherSettings:
        return "otherSettings";
    }
    // Reached only by a value that matches no enumerator; it keeps the function from ending
    // without a return value.
    return "unknown";
}
