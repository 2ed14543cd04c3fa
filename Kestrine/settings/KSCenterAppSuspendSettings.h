#pragma once

#include "settings/KSCenterZoomSettings.h"

#include <memory>

// An application closing into the grid's centre: the application leads, the
// icons further from the centre are heavier, and on some devices the zoom
// runs in two phases.
class KSCenterAppSuspendSettings
    : public KSUISettingsSubclass<KSCenterAppSuspendSettings, KSCenterAppZoomSettings> {
public:
    void setDefaultValues() override;

    // The second phase follows the application's zoom: a copy of appZoomSettings.
    std::shared_ptr<KSAnimationSettings> phaseTwoSettings() const override { return appZoomSettings()->copy(); }
};
