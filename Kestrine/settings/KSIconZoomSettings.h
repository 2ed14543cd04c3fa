#pragma once

#include "settings/KSIconAnimationSettings.h"

#include <memory>

// The tunable settings of an icon zoom: whether the labels fade with it, and
// its optional run in two phases, the first toward a fraction short of the end
// and the second, after a delay, to the end.
class KSIconZoomSettings : public KSUISettingsSubclass<KSIconZoomSettings, KSIconAnimationSettings> {
public:
    Setting<bool> labelAlphaWithZoom{this, "labelAlphaWithZoom"};
    Setting<bool> useTwoPhases{this, "useTwoPhases"};
    // 0 to 1.
    Setting<double> phaseOneTargetFraction{this, "phaseOneTargetFraction"};
    // Seconds from the start of the first phase to the start of the second.
    Setting<double> phaseTwoDelay{this, "phaseTwoDelay"};
    Child<KSAnimationSettings> phaseOneSettings{this, "phaseOneSettings"};

    // Labels fade with the zoom, one phase.
    void setDefaultValues() override;

    // The copy of the central settings, delayed by phaseTwoDelay when the zoom runs in two phases.
    std::shared_ptr<KSAnimationSettings> centralAnimationSettingsWithAdditionalDelays() const override;

    // Whether this device's suspend zooms run in two phases by default: the
    // simulated device answers for its device type ("two-phase-icon-zoom").
    static bool isTwoPhaseZoomDevice();

    // The second phase's curve: the central settings unless a settings class says otherwise.
    virtual std::shared_ptr<KSAnimationSettings> phaseTwoSettings() const { return centralAnimationSettings(); }

    // Its module in the settings window.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
