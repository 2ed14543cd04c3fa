#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

// The thresholds that decide whether a drag on the cover's main page turns
// the page: how far it must go (a share of the width that depends on where it
// starts), how much the release speed counts, and how much vertical wandering
// abandons it.
class KSFoyerScrollModifierSettings : public KSUISettingsSubclass<KSFoyerScrollModifierSettings> {
public:
    Setting<double> maxScrollDistance{this, "maxScrollDistance"};
    Setting<bool> cancelScrollingIfTooMuchDrag{this, "cancelScrollingIfTooMuchDrag"};
    Setting<double> accumulatedDragThresholdPercentage{this, "accumulatedDragThresholdPercentage"};
    Setting<double> maxDragFromVerticalPerFrame{this, "maxDragFromVerticalPerFrame"};
    Setting<double> powerOfVerticalDirectionSine2{this, "powerOfVerticalDirectionSine2"};
    Setting<double> inertialMultiplierSigmoidBase{this, "inertialMultiplierSigmoidBase"};
    Setting<double> inertialMultiplierSigmoidRange{this, "inertialMultiplierSigmoidRange"};
    Setting<double> inertialMultiplierSigmoidPivot{this, "inertialMultiplierSigmoidPivot"};
    Setting<double> inertialMultiplierSigmoidAlpha{this, "inertialMultiplierSigmoidAlpha"};
    Setting<double> minPercentageSigmoidBase{this, "minPercentageSigmoidBase"};
    Setting<double> minPercentageSigmoidRange{this, "minPercentageSigmoidRange"};
    Setting<double> minPercentageSigmoidPivot{this, "minPercentageSigmoidPivot"};
    Setting<double> minPercentageSigmoidAlpha{this, "minPercentageSigmoidAlpha"};

    void setDefaultValues() override;

    // "Foyer Scroll Modifier Settings": four untitled sections of the
    // distance, the drag's cancellation and the two sigmoids. No "Restore
    // Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
