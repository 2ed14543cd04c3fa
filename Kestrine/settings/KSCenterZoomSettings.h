#pragma once

#include "settings/KSIconZoomSettings.h"

#include <cstdint>
#include <memory>

// The tunable settings of the zoom that flies into the home screen about the
// centre of the icon grid: where the centre is, and how an icon's distance
// from it changes the mass of its spring.
class KSCenterZoomSettings : public KSUISettingsSubclass<KSCenterZoomSettings, KSIconZoomSettings> {
public:
    static constexpr std::int64_t kDistanceEffectIncreaseMass = 1;
    static constexpr std::int64_t kDistanceEffectNone = 0;
    static constexpr std::int64_t kDistanceEffectDecreaseMass = -1;

    // The row of the centre, counted from 1; fractions allowed.
    Setting<double> centerRowCoordinate{this, "centerRowCoordinate"};
    Setting<std::int64_t> distanceEffect{this, "distanceEffect"};
    // The mass the first step of distance adds, and what each further step adds to that.
    Setting<double> firstHopIncrement{this, "firstHopIncrement"};
    Setting<double> hopIncrementAcceleration{this, "hopIncrementAcceleration"};
    Setting<double> dockMass{this, "dockMass"};

    // Centre row 2.5, no distance effect, dock mass 4.
    void setDefaultValues() override;

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};

// The centre zoom with an application (or any full-screen view) that grows
// out of the grid's centre as the icons fly past.
class KSCenterAppZoomSettings : public KSUISettingsSubclass<KSCenterAppZoomSettings, KSCenterZoomSettings> {
public:
    // Seconds: positive holds the icons back that long, negative the application.
    Setting<double> appHeadStart{this, "appHeadStart"};
    Child<KSAnimationSettings> appZoomSettings{this, "appZoomSettings"};
    Child<KSAnimationSettings> appFadeSettings{this, "appFadeSettings"};
    // The application sits under the icons in their perspective container.
    Setting<bool> appViewBelowIcons{this, "appViewBelowIcons"};

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
