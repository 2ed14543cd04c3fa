#pragma once

#include "settings/KSScaleZoomSettings.h"

#include <memory>

// The tunable settings of a zoom whose icon cross-fades and morphs into a view.
class KSCrossfadeZoomSettings : public KSUISettingsSubclass<KSCrossfadeZoomSettings, KSScaleZoomSettings> {
public:
    // The morph runs on the central curve rather than its own.
    Setting<bool> morphWithZoom{this, "morphWithZoom"};
    Child<KSAnimationSettings> morphSettings{this, "morphSettings"};

    void setDefaultValues() override {
        KSScaleZoomSettings::setDefaultValues();
        morphWithZoom = true;
    }

    std::shared_ptr<KSAnimationSettings> effectiveMorphAnimationSettings() const {
        return morphWithZoom() ? centralAnimationSettings() : morphSettings();
    }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};

// The crossfade zoom of an application: the blurs and the snapshot's corners.
class KSCrossfadeAppTransitionSettings
    : public KSUISettingsSubclass<KSCrossfadeAppTransitionSettings, KSCrossfadeZoomSettings> {
public:
    Child<KSAnimationSettings> iconBlurSettings{this, "iconBlurSettings"};
    Child<KSAnimationSettings> appSnapshotBlurSettings{this, "appSnapshotBlurSettings"};
    Child<KSAnimationSettings> appSnapshotCornerRadiusSettings{this, "appSnapshotCornerRadiusSettings"};

    // The crossfade runs on its own curve and the labels do not fade with the zoom.
    void setDefaultValues() override {
        KSCrossfadeZoomSettings::setDefaultValues();
        crossfadeWithZoom = false;
        labelAlphaWithZoom = false;
    }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
