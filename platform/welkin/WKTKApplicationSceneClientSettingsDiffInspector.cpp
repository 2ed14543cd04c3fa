/*
 * Turns each named registration into a call of the inherited observeFieldWithBlock with one fixed
 * field. The class adds no state of its own, so what becomes of a block is settled entirely by the
 * base class. All the methods take the same block type, which means the compiler cannot notice a
 * method paired with the wrong field.
 */
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"

#include <utility>

// The block comes by value and is moved on, so a caller that passes a temporary causes no copy
// here. An empty block is forwarded unchecked, as in the methods below.
void WKTKApplicationSceneClientSettingsDiffInspector::observeStatusBarStyleWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarStyle, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeStatusBarHiddenWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarHidden, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeStatusBarContextIDWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarContextID, std::move(block));
}

// DefaultStatusBarStyle is a field apart from StatusBarStyle: a caller that wants to watch both
// has to register twice.
void WKTKApplicationSceneClientSettingsDiffInspector::observeDefaultStatusBarStyleWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultStatusBarStyle, std::move(block));
}

// Likewise separate from StatusBarHidden.
void WKTKApplicationSceneClientSettingsDiffInspector::observeDefaultStatusBarHiddenWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultStatusBarHidden, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeDefaultPNGNameWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultPNGName, std::move(block));
}

// The name and the expiration time of the default PNG are registered one by one; a block given for
// the name is not registered for the time.
void WKTKApplicationSceneClientSettingsDiffInspector::observeDefaultPNGExpirationTimeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultPNGExpirationTime, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeCompatibilityModeWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::CompatibilityMode, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeDeviceOrientationEventsEnabledWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DeviceOrientationEventsEnabled, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeInterfaceOrientationWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::InterfaceOrientation, std::move(block));
}

// Registers for the supported orientations alone; InterfaceOrientation has its own method above.
void WKTKApplicationSceneClientSettingsDiffInspector::observeSupportedInterfaceOrientationsWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::SupportedInterfaceOrientations, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeIdleTimerDisabledWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::IdleTimerDisabled, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeProximityDetectionModesWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::ProximityDetectionModes, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeControlCenterRevealModeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::ControlCenterRevealMode, std::move(block));
}

// Kept apart from ControlCenterRevealMode, so code that treats both reveal modes alike passes its
// block to both methods.
void WKTKApplicationSceneClientSettingsDiffInspector::observeNotificationCenterRevealModeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::NotificationCenterRevealMode, std::move(block));
}

void WKTKApplicationSceneClientSettingsDiffInspector::observeBackgroundStyleWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::BackgroundStyle, std::move(block));
}

// A further setting takes the same shape: a field enumerator, a declaration in the header and a
// forwarding body that names that enumerator.
void WKTKApplicationSceneClientSettingsDiffInspector::observePrimaryWindowOverlayInsetsWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::PrimaryWindowOverlayInsets, std::move(block));
}
