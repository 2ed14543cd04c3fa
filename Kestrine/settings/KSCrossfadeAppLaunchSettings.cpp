#include "settings/KSCrossfadeAppLaunchSettings.h"

void KSCrossfadeAppLaunchSettings::setDefaultValues() {
    KSCrossfadeAppTransitionSettings::setDefaultValues();
    auto& central = *centralAnimationSettings();
    setSpring(central, 2.5, 1500.0, 500.0);
    setIconCurve(central);
    crossfadeWithZoom = false;
    auto& crossfade = *crossfadeSettings();
    setBasic(crossfade, 0.125);
    // A curve that names none: the crossfade runs without a timing function.
    crossfade.curve = 1;
    for (KSAnimationSettings* blur : {iconBlurSettings().get(), appSnapshotBlurSettings().get()}) {
        setSpring(*blur, 2.5, 1800.0, 500.0);
        setIconCurve(*blur);
    }
    auto& cornerRadius = *appSnapshotCornerRadiusSettings();
    setBasic(cornerRadius, 0.25);
    cornerRadius.curve = KSAnimationCurveSettings::kCurveLinear;
    morphWithZoom = false;
    auto& morph = *morphSettings();
    setSpring(morph, 2.5, 2000.0, 500.0);
    morph.curve = KSAnimationCurveSettings::kCurveLinear;
    auto& outerFolderFade = *outerFolderFadeSettings();
    outerFolderFade.duration = 0.4;
    outerFolderFade.curve = KSAnimationCurveSettings::kCurveEaseInOut;
    labelAlphaWithZoom = false;
}
