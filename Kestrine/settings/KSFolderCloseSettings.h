#pragma once

#include "settings/KSFolderZoomSettings.h"

// A folder closing into its icon, modelled on the crossfade suspend of an
// application, always in one phase.
class KSFolderCloseSettings : public KSUISettingsSubclass<KSFolderCloseSettings, KSFolderZoomSettings> {
public:
    void setDefaultValues() override;
};
