#include "settings/KSFoyerScrollModifierSettings.h"

void KSFoyerScrollModifierSettings::setDefaultValues() {
    maxScrollDistance = 320.0;
    cancelScrollingIfTooMuchDrag = true;
    accumulatedDragThresholdPercentage = 140.0 / 9.0;
    maxDragFromVerticalPerFrame = 8.0;
    powerOfVerticalDirectionSine2 = 1.5;
    inertialMultiplierSigmoidBase = 0.0;
    inertialMultiplierSigmoidRange = 48.0;
    inertialMultiplierSigmoidPivot = 75.0;
    inertialMultiplierSigmoidAlpha = -0.04;
    minPercentageSigmoidBase = 36.0;
    minPercentageSigmoidRange = 14.0;
    minPercentageSigmoidPivot = 75.0;
    minPercentageSigmoidAlpha = 0.04;
}
