#include "settings/KSCenterAppSuspendSettings.h"

void KSCenterAppSuspendSettings::setDefaultValues() {
    KSCenterAppZoomSettings::setDefaultValues();
    useTwoPhases = isTwoPhaseZoomDevice();
    phaseOneTargetFraction = 0.997;
    phaseTwoDelay = 0.15;
    auto& phaseOne = *phaseOneSettings();
    setBasic(phaseOne, 0.15);
    setCustomCurve(phaseOne, Point{0.5, 0.0}, Point{0.6, 0.25});
    centerRowCoordinate = 2.5;
    auto& central = *centralAnimationSettings();
    central.mass = 2.0;
    central.stiffness = 600.0;
    central.damping = 700.0;
    distanceEffect = kDistanceEffectIncreaseMass;
    firstHopIncrement = 2.0;
    hopIncrementAcceleration = -1.0;
    dockMass = 5.0;
    auto& appZoom = *appZoomSettings();
    setSpring(appZoom, 20.0, 1000.0, 200.0);
    appZoom.curve = KSAnimationCurveSettings::kCurveEaseIn;
    appZoom.epsilon = 0.04;
    appHeadStart = 0.15;
    auto& appFade = *appFadeSettings();
    appFade.duration = 0.45;
    appFade.curve = KSAnimationCurveSettings::kCurveEaseIn;
}
