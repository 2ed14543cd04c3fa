#pragma once

#include "settings/KSCenterAppLaunchSettings.h"
#include "settings/KSCenterAppSuspendSettings.h"
#include "settings/KSCrossfadeAppLaunchSettings.h"
#include "settings/KSCrossfadeAppSuspendSettings.h"
#include "settings/KSFolderCloseSettings.h"
#include "settings/KSFolderOpenSettings.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>
#include "settings/KSUnlockSettings.h"

// The tunable settings of the icon animations (zooms, crossfades, folder and unlock animations).
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSRootAnimationSettings : public KSUISettingsSubclass<KSRootAnimationSettings> {
public:
    // The fade that stands in for every zoom while motion is reduced.
    Child<KSReducedMotionFadeSettings> reducedMotionSettings{this, "reducedMotionSettings"};
    // The icons zoom up into the home screen on unlock.
    Child<KSUnlockSettings> unlockSettings{this, "unlockSettings"};
    // An application opens from, or closes into, the centre of the grid when its icon is not on screen...
    Child<KSCenterAppLaunchSettings> centerLaunchSettings{this, "centerLaunchSettings"};
    Child<KSCenterAppSuspendSettings> centerSuspendSettings{this, "centerSuspendSettings"};
    // ...and crossfades with its icon when it is.
    Child<KSCrossfadeAppLaunchSettings> crossfadeLaunchSettings{this, "crossfadeLaunchSettings"};
    Child<KSCrossfadeAppSuspendSettings> crossfadeSuspendSettings{this, "crossfadeSuspendSettings"};
    // A folder zooms out of its icon, and back into it.
    Child<KSFolderOpenSettings> folderOpenSettings{this, "folderOpenSettings"};
    Child<KSFolderCloseSettings> folderCloseSettings{this, "folderCloseSettings"};
    // The furthest an interactive suspend (or folder close) that has not
    // finished may go; 0 to 1.
    Setting<double> maxAppSuspendHintProgress{this, "maxAppSuspendHintProgress"};
    Setting<double> maxFolderCloseHintProgress{this, "maxFolderCloseHintProgress"};

    void setDefaultValues() override {
        KSUISettings::setDefaultValues();
        maxAppSuspendHintProgress = 0.05;
        maxFolderCloseHintProgress = 0.1;
    }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
