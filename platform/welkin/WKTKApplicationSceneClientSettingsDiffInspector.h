#pragma once

#include "welkin/WKSSceneClientSettingsDiffInspector.h"

// Watches the client settings of an application's scene: the status bar,
// launch image, orientation, idle timer, proximity, reveal modes, background
// style and overlay insets, besides the fields every scene has.
class WKTKApplicationSceneClientSettingsDiffInspector : public WKSSceneClientSettingsDiffInspector {
public:
    void observeStatusBarStyleWithBlock(ObserverBlock block);
    void observeStatusBarHiddenWithBlock(ObserverBlock block);
    void observeStatusBarContextIDWithBlock(ObserverBlock block);
    void observeDefaultStatusBarStyleWithBlock(ObserverBlock block);
    void observeDefaultStatusBarHiddenWithBlock(ObserverBlock block);
    void observeDefaultPNGNameWithBlock(ObserverBlock block);
    void observeDefaultPNGExpirationTimeWithBlock(ObserverBlock block);
    void observeCompatibilityModeWithBlock(ObserverBlock block);
    void observeDeviceOrientationEventsEnabledWithBlock(ObserverBlock block);
    void observeInterfaceOrientationWithBlock(ObserverBlock block);
    void observeSupportedInterfaceOrientationsWithBlock(ObserverBlock block);
    void observeIdleTimerDisabledWithBlock(ObserverBlock block);
    void observeProximityDetectionModesWithBlock(ObserverBlock block);
    void observeControlCenterRevealModeWithBlock(ObserverBlock block);
    void observeNotificationCenterRevealModeWithBlock(ObserverBlock block);
    void observeBackgroundStyleWithBlock(ObserverBlock block);
    void observePrimaryWindowOverlayInsetsWithBlock(ObserverBlock block);
};
