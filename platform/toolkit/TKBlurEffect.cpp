/*
 * Turns a blur style into fresh backdrop settings: dark gets the private dark style, while extra
 * light and light both get the same plain defaults.
 */
#include "toolkit/TKBlurEffect.h"

#include "toolkit/TKBackdropViewSettings.h"

std::shared_ptr<TKBlurEffect> TKBlurEffect::effectWithStyle(TKBlurEffectStyle style) {
    return std::make_shared<TKBlurEffect>(style);
}

std::shared_ptr<TKBackdropViewSettings> TKBlurEffect::effectSettings() const {
    if (_style == TKBlurEffectStyle::Dark) {
        return TKBackdropViewSettings::settingsForPrivateStyleGraphicsQuality(
            TKBackdropViewSettings::kPrivateStyleDark, TKBackdropViewSettings::kGraphicsQualityHigh);
    }
    return TKBackdropViewSettings::make();
}
