#include "settings/KSFolderOpenSettings.h"

#include "settings/KSCrossfadeAppLaunchSettings.h"

void KSFolderOpenSettings::setDefaultValues() {
    KSFolderZoomSettings::setDefaultValues();
    const auto model = KSCrossfadeAppLaunchSettings::withDefaultValues();
    auto& central = *centralAnimationSettings();
    central.setValuesFromModel(model->centralAnimationSettings());
    setSpring(central, 1.0, 532.85, 46.17);
    central.curve = KSAnimationCurveSettings::kCurveLinear;
    labelAlphaWithZoom = model->labelAlphaWithZoom();
    crossfadeWithZoom = false;
    crossfadeSettings()->setValuesFromModel(model->crossfadeSettings());
    auto& outerFolderFade = *outerFolderFadeSettings();
    outerFolderFade.duration = 0.4;
    outerFolderFade.curve = 1;
    auto& innerFolderFade = *innerFolderFadeSettings();
    innerFolderFade.duration = 0.3;
    innerFolderFade.delay = 0.3;
    innerFolderFade.curve = KSAnimationCurveSettings::kCurveEaseIn;
}
