#pragma once

#include "settings/KSScaleZoomSettings.h"

// The tunable settings of a folder's zoom out of (and back into) its icon.
class KSFolderZoomSettings : public KSUISettingsSubclass<KSFolderZoomSettings, KSScaleZoomSettings> {
public:
    // The fade of the open folder's page control and title.
    Child<KSAnimationSettings> innerFolderFadeSettings{this, "innerFolderFadeSettings"};

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
