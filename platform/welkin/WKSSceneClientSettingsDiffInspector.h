#pragma once

#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSettingsDiffInspector.h"

// Watches the client settings every kind of scene has (its preferred level,
// host and orientation): one block per field of interest, run by
// inspectDiffWithContext for the fields a diff marks as changed. The
// application-scene inspector adds the fields of application clients.
class WKSSceneClientSettingsDiffInspector : public WKSSettingsDiffInspector<WKSSceneClientSettingsDiff> {
public:
    void observePreferredLevelWithBlock(ObserverBlock block);
    void observePreferredSceneHostIdentifierWithBlock(ObserverBlock block);
    void observePreferredInterfaceOrientationWithBlock(ObserverBlock block);
};
