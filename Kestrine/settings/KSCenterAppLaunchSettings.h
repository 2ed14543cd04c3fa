#pragma once

#include "settings/KSCenterZoomSettings.h"

// An application opening out of the grid's centre: the application trails the icons.
class KSCenterAppLaunchSettings : public KSUISettingsSubclass<KSCenterAppLaunchSettings, KSCenterAppZoomSettings> {
public:
    void setDefaultValues() override;
};
