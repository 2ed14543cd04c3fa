#pragma once

#include "welkin/WKSSceneSettingsDiff.h"
#include "welkin/WKSSettingsDiffInspector.h"

// Watches scene settings: one block per field of interest, run by
// inspectDiffWithContext for the fields a diff marks as changed.
class WKSSceneSettingsDiffInspector : public WKSSettingsDiffInspector<WKSSceneSettingsDiff> {
public:
    void observeFrameWithBlock(ObserverBlock block);
    void observeInterfaceOrientationWithBlock(ObserverBlock block);
    void observeLevelWithBlock(ObserverBlock block);
    void observeBackgroundedWithBlock(ObserverBlock block);
    void observeOccludedWithBlock(ObserverBlock block);
    void observeIgnoreOcclusionReasonsWithBlock(ObserverBlock block);
    void observeDisplayIdentityWithBlock(ObserverBlock block);
    void observeUnderLockWithBlock(ObserverBlock block);
    void observeDeviceOrientationEventsEnabledWithBlock(ObserverBlock block);
    void observeCanShowAlertsWithBlock(ObserverBlock block);
    void observeStatusBarStyleOverridesToSuppressWithBlock(ObserverBlock block);
};
