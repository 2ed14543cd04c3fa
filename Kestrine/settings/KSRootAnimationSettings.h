#pragma once

#include "settings/KSCenterZoomSettings.h"
#include "settings/KSCrossfadeZoomSettings.h"
#include "settings/KSFolderZoomSettings.h"
#include "settings/KSIconAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the icon animations (zooms, crossfades, folder and unlock animations).
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSRootAnimationSettings : public KSUISettingsSubclass<KSRootAnimationSettings> {
public:
    // The fade that stands in for every zoom while motion is reduced.
    Child<KSIconAnimationSettings> reducedMotionSettings{this, "reducedMotionSettings"};
    // An application opens from, or closes into, the centre of the grid when its icon is not on screen...
    Child<KSCenterAppZoomSettings> centerLaunchSettings{this, "centerLaunchSettings"};
    Child<KSCenterAppZoomSettings> centerSuspendSettings{this, "centerSuspendSettings"};
    // ...and crossfades with its icon when it is.
    Child<KSCrossfadeAppTransitionSettings> crossfadeLaunchSettings{this, "crossfadeLaunchSettings"};
    Child<KSCrossfadeAppTransitionSettings> crossfadeSuspendSettings{this, "crossfadeSuspendSettings"};
    // A folder zooms out of its icon, and back into it.
    Child<KSFolderZoomSettings> folderOpenSettings{this, "folderOpenSettings"};
    Child<KSFolderZoomSettings> folderCloseSettings{this, "folderCloseSettings"};
};
