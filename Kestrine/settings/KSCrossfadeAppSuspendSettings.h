#pragma once

#include "settings/KSCrossfadeZoomSettings.h"

#include <memory>

// An application closing into its icon, its snapshot crossfading into the
// icon; on some devices in two phases.
class KSCrossfadeAppSuspendSettings
    : public KSUISettingsSubclass<KSCrossfadeAppSuspendSettings, KSCrossfadeAppTransitionSettings> {
public:
    void setDefaultValues() override;

    // A copy of the central settings as a spring of mass 2.5, stiffness 3500
    // and damping 500 on the icon curve: fixed, whatever was edited.
    std::shared_ptr<KSAnimationSettings> phaseTwoSettings() const override;
};
