#pragma once

#include "settings/KSIconZoomSettings.h"

#include <memory>

// The tunable settings of a zoom that grows one icon to fill a frame: the
// home screen's fade behind it and the crossfade into what the icon becomes.
class KSScaleZoomSettings : public KSUISettingsSubclass<KSScaleZoomSettings, KSIconZoomSettings> {
public:
    Child<KSAnimationSettings> outerFolderFadeSettings{this, "outerFolderFadeSettings"};
    Child<KSAnimationSettings> crossfadeSettings{this, "crossfadeSettings"};
    // The crossfade runs on the central curve rather than its own.
    Setting<bool> crossfadeWithZoom{this, "crossfadeWithZoom"};

    std::shared_ptr<KSAnimationSettings> effectiveCrossfadeAnimationSettings() const {
        return crossfadeWithZoom() ? centralAnimationSettings() : crossfadeSettings();
    }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
