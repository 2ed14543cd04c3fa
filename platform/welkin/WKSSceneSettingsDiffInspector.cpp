#include "welkin/WKSSceneSettingsDiffInspector.h"

#include <utility>

void WKSSceneSettingsDiffInspector::observeFrameWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::Frame, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeInterfaceOrientationWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::InterfaceOrientation, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeLevelWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::Level, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeBackgroundedWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::Backgrounded, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeOccludedWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::Occluded, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeIgnoreOcclusionReasonsWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::IgnoreOcclusionReasons, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeDisplayIdentityWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::DisplayIdentity, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeUnderLockWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::UnderLock, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeDeviceOrientationEventsEnabledWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::DeviceOrientationEventsEnabled, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeCanShowAlertsWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::CanShowAlerts, std::move(block));
}

void WKSSceneSettingsDiffInspector::observeStatusBarStyleOverridesToSuppressWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneSettingsField::StatusBarStyleOverridesToSuppress, std::move(block));
}
