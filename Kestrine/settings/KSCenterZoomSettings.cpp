#include "settings/KSCenterZoomSettings.h"

void KSCenterZoomSettings::setDefaultValues() {
    KSIconZoomSettings::setDefaultValues();
    centerRowCoordinate = 2.5;
    distanceEffect = kDistanceEffectNone;
    dockMass = 4.0;
}
