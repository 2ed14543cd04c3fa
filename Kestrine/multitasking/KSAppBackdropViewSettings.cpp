/*
 * Sets fixed blur, saturation and tint values after the base class has set its own defaults, which
 * could otherwise overwrite these.
 */
#include "multitasking/KSAppBackdropViewSettings.h"

void KSAppBackdropViewSettings::setDefaultValues() {
    TKBackdropViewSettings::setDefaultValues();
    blurRadius = 85;
    blurHardEdges = 15;
    saturationDeltaFactor = 2;
    grayscaleTintLevel = 1;
    grayscaleTintAlpha = 0.4;
    lightenGrayscaleWithSourceOver = true;
    darkeningTintSaturation = 0;
    darkeningTintBrightness = 0;
    darkeningTintAlpha = 0.04;
    darkenWithSourceOver = true;
}
