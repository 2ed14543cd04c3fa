#include "settings/KSIconZoomSettings.h"

void KSIconZoomSettings::setDefaultValues() {
    KSIconAnimationSettings::setDefaultValues();
    labelAlphaWithZoom = true;
    useTwoPhases = false;
}
