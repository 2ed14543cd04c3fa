#pragma once

#include "applications/KSApplication.h"

// The record of the camera application, which the lock screen and the
// camera page launch in their own ways.
class KSCameraApplication final : public KSApplication {
public:
    using KSApplication::KSApplication;

    // The viewfinder shows live at once, never a snapshot.
    bool shouldLaunchWithLiveContentASAP() const override { return true; }
    // The user's finger landed on the icon: the capture pipeline starts now.
    void preHeatForUserLaunchIfNecessary() override;
};
