#include "settings/KSCrossfadeAppSuspendSettings.h"

void KSCrossfadeAppSuspendSettings::setDefaultValues() {
    KSCrossfadeAppTransitionSettings::setDefaultValues();
    auto& central = *centralAnimationSettings();
    setSpring(central, 2.5, 2000.0, 500.0);
    setIconCurve(central);
    crossfadeWithZoom = false;
    auto& crossfade = *crossfadeSettings();
    setSpring(crossfade, 2.5, 2000.0, 500.0);
    setIconCurve(crossfade);
    useTwoPhases = isTwoPhaseZoomDevice();
    phaseOneTargetFraction = 0.8;
    phaseTwoDelay = 0.15;
    auto& phaseOne = *phaseOneSettings();
    setBasic(phaseOne, 0.15);
    setCustomCurve(phaseOne, Point{0.5, 0.0}, Point{0.6, 0.25});
    for (KSAnimationSettings* blur : {iconBlurSettings().get(), appSnapshotBlurSettings().get()}) {
        setSpring(*blur, 2.5, 2000.0, 500.0);
        setIconCurve(*blur);
    }
    auto& cornerRadius = *appSnapshotCornerRadiusSettings();
    setBasic(cornerRadius, 0.25);
    cornerRadius.curve = KSAnimationCurveSettings::kCurveLinear;
    morphWithZoom = false;
    auto& morph = *morphSettings();
    setSpring(morph, 2.5, 2000.0, 500.0);
    setIconCurve(morph);
    auto& outerFolderFade = *outerFolderFadeSettings();
    outerFolderFade.duration = 0.3;
    outerFolderFade.delay = 0.1;
    outerFolderFade.curve = KSAnimationCurveSettings::kCurveEaseIn;
    labelAlphaWithZoom = false;
}

std::shared_ptr<KSAnimationSettings> KSCrossfadeAppSuspendSettings::phaseTwoSettings() const {
    auto settings = centralAnimationSettings()->copy();
    setSpring(*settings, 2.5, 3500.0, 500.0);
    setIconCurve(*settings);
    return settings;
}
