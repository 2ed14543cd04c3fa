#include "settings/KSFoyerScrollModifierSettings.h"

#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <string>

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

namespace {

std::shared_ptr<KWSRow> slider(std::string title, std::string keyPath, double minimum, double maximum) {
    return KWSSliderRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))->minValueMaxValue(minimum, maximum);
}

// A sigmoid's four sliders, titled "<name> Sigmoid Base" and so on, on
// "<prefix>SigmoidBase" and so on.
KWSModule::Rows sigmoidSliders(const std::string& name, const std::string& prefix) {
    return {slider(name + " Sigmoid Base", prefix + "SigmoidBase", 0, 100),
            slider(name + " Sigmoid Range", prefix + "SigmoidRange", 0, 100),
            slider(name + " Sigmoid Pivot", prefix + "SigmoidPivot", 0, 320),
            slider(name + " Sigmoid Alpha", prefix + "SigmoidAlpha", -0.1, 0.1)};
}

} // namespace

std::shared_ptr<KWSModule> KSFoyerScrollModifierSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Foyer Scroll Modifier Settings",
        {
            KWSModule::sectionWithRows({slider("Max Scroll Distance", "maxScrollDistance", 0, 1000)}),
            KWSModule::sectionWithRows({
                KWSSwitchRow::rowWithTitleValueKeyPath("Cancel Scrolling If Too Much Drag", "cancelScrollingIfTooMuchDrag"),
                slider("Accumulated Drag Threshold Percentage", "accumulatedDragThresholdPercentage", 0, 100),
                slider("Max Drag From Veritical", "maxDragFromVerticalPerFrame", 0, 20),
                slider("Power of Vertical Direction Squared", "powerOfVerticalDirectionSine2", 0, 10),
            }),
            KWSModule::sectionWithRows(sigmoidSliders("Inertial Multiplier", "inertialMultiplier")),
            KWSModule::sectionWithRows(sigmoidSliders("Min Percentage", "minPercentage")),
        });
}
