/*
 * Gives each scene client setting its own named method for registering an observer block. Every
 * method does the same thing: it pairs one WKSSceneClientSettingsField constant with the block and
 * passes both to observeFieldWithBlock(). No state is kept in these methods, so the constant is
 * the one thing that tells them apart.
 */
#include "welkin/WKUIApplicationSceneClientSettingsDiffInspector.h"

#include <utility>

// The block is taken by value and moved on, so a caller that passes a temporary causes no copy.
// Nothing may use it here after the move.
void WKUIApplicationSceneClientSettingsDiffInspector::observeStatusBarStyleWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarStyle, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeStatusBarHiddenWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarHidden, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeStatusBarContextIDWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::StatusBarContextID, std::move(block));
}

// DefaultStatusBarStyle is a field separate from StatusBarStyle, and a block registered here is
// not registered for the other.
void WKUIApplicationSceneClientSettingsDiffInspector::observeDefaultStatusBarStyleWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultStatusBarStyle, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeDefaultStatusBarHiddenWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultStatusBarHidden, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeDefaultPNGNameWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultPNGName, std::move(block));
}

// The name and the expiration time of the default PNG are two fields, so a caller that cares about
// both has to register twice.
void WKUIApplicationSceneClientSettingsDiffInspector::observeDefaultPNGExpirationTimeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DefaultPNGExpirationTime, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeCompatibilityModeWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::CompatibilityMode, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeDeviceOrientationEventsEnabledWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::DeviceOrientationEventsEnabled, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeInterfaceOrientationWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::InterfaceOrientation, std::move(block));
}

// Registers for the supported orientations only; the current InterfaceOrientation has its own
// method above.
void WKUIApplicationSceneClientSettingsDiffInspector::observeSupportedInterfaceOrientationsWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::SupportedInterfaceOrientations, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeIdleTimerDisabledWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::IdleTimerDisabled, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeProximityDetectionModesWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::ProximityDetectionModes, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeControlCenterRevealModeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::ControlCenterRevealMode, std::move(block));
}

// This differs from the control center method by its constant alone. All blocks have the same
// type, so a swapped constant would still compile and register the block for the wrong setting.
void WKUIApplicationSceneClientSettingsDiffInspector::observeNotificationCenterRevealModeWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::NotificationCenterRevealMode, std::move(block));
}

void WKUIApplicationSceneClientSettingsDiffInspector::observeBackgroundStyleWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::BackgroundStyle, std::move(block));
}

// A method for a further setting follows this pattern and needs its own field constant.
void WKUIApplicationSceneClientSettingsDiffInspector::observePrimaryWindowOverlayInsetsWithBlock(
    ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::PrimaryWindowOverlayInsets, std::move(block));
}
