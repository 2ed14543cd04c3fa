#pragma once

#include "settings/KSCrossfadeZoomSettings.h"

// An application opening out of its icon, the icon crossfading into its snapshot.
class KSCrossfadeAppLaunchSettings
    : public KSUISettingsSubclass<KSCrossfadeAppLaunchSettings, KSCrossfadeAppTransitionSettings> {
public:
    void setDefaultValues() override;
};
