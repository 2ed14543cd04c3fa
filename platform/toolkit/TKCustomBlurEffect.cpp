/*
 * Translates the effect's numbers into backdrop settings. Without a tint, the two grey fields keep
 * the values make() gave them.
 */
#include "toolkit/TKCustomBlurEffect.h"

#include "graphics/TKColor.h"
#include "toolkit/TKBackdropViewSettings.h"

std::shared_ptr<TKBackdropViewSettings> TKCustomBlurEffect::effectSettings() const {
    auto settings = TKBackdropViewSettings::make();
    settings->blurRadius = _blurRadius;
    settings->saturationDeltaFactor = _saturationDeltaFactor;
    settings->scale = _scale;
    settings->colorTintAlpha = _colorTintAlpha;
    if (_colorTint) {
        settings->grayscaleTintLevel = _colorTint->white();
        // A tint of alpha 0.5 at a tint alpha of 0.4 gives 0.2.
        settings->grayscaleTintAlpha = _colorTint->alpha() * _colorTintAlpha;
    }
    return settings;
}
