#pragma once

#include "settings/KSFolderZoomSettings.h"

// A folder opening out of its icon, modelled on the crossfade launch of an application.
class KSFolderOpenSettings : public KSUISettingsSubclass<KSFolderOpenSettings, KSFolderZoomSettings> {
public:
    void setDefaultValues() override;
};
