#pragma once

#include "settings/KSFolderZoomSettings.h"
#include "settings/KSIconAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the icon animations (zooms, crossfades, folder and unlock animations).
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSRootAnimationSettings : public KSUISettingsSubclass<KSRootAnimationSettings> {
public:
    // The fade that stands in for every zoom while motion is reduced.
    Child<KSIconAnimationSettings> reducedMotionSettings{this, "reducedMotionSettings"};
    // A folder zooms out of its icon, and back into it.
    Child<KSFolderZoomSettings> folderOpenSettings{this, "folderOpenSettings"};
    Child<KSFolderZoomSettings> folderCloseSettings{this, "folderCloseSettings"};
};
