#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// How far a drag on the cover may stray from the horizontal before it stops
// paging: the vertical travel allowed without any test, and the steepest
// angle (degrees) of an upward and a downward drag.
class KSHorizontalScrollFailureRecognizerSettings
    : public KSUISettingsSubclass<KSHorizontalScrollFailureRecognizerSettings> {
public:
    Setting<bool> enabled{this, "enabled"};
    Setting<bool> viewDebugArea{this, "viewDebugArea"};
    Setting<std::uint64_t> maxAllowableVerticalOffset{this, "maxAllowableVerticalOffset"};
    Setting<double> topAngle{this, "topAngle"};
    Setting<double> bottomAngle{this, "bottomAngle"};

    void setDefaultValues() override;

    // "Slide To Unlock Failure Recognizer Settings": the two switches and the
    // offset slider, then the two angle sliders. No "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
