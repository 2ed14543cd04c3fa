#include "settings/KSFolderCloseSettings.h"

#include "settings/KSCrossfadeAppSuspendSettings.h"

void KSFolderCloseSettings::setDefaultValues() {
    KSFolderZoomSettings::setDefaultValues();
    const auto model = KSCrossfadeAppSuspendSettings::withDefaultValues();
    auto& central = *centralAnimationSettings();
    central.setValuesFromModel(model->centralAnimationSettings());
    setSpring(central, 1.0, 532.85, 46.17);
    central.curve = KSAnimationCurveSettings::kCurveLinear;
    phaseOneTargetFraction = model->phaseOneTargetFraction();
    phaseTwoDelay = model->phaseTwoDelay();
    phaseOneSettings()->setValuesFromModel(model->phaseOneSettings());
    labelAlphaWithZoom = model->labelAlphaWithZoom();
    crossfadeWithZoom = false;
    crossfadeSettings()->setValuesFromModel(model->crossfadeSettings());
    auto& outerFolderFade = *outerFolderFadeSettings();
    outerFolderFade.duration = 0.3;
    outerFolderFade.delay = 0.15;
    outerFolderFade.curve = 1;
    auto& innerFolderFade = *innerFolderFadeSettings();
    innerFolderFade.duration = 0.2;
    innerFolderFade.curve = KSAnimationCurveSettings::kCurveEaseOut;
}
