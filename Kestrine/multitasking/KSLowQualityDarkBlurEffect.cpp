/*
 * Overrides the blur effect's settings: each call looks up the private dark style at low graphics
 * quality, storing nothing.
 */
#include "multitasking/KSLowQualityDarkBlurEffect.h"

#include "toolkit/TKBackdropViewSettings.h"

std::shared_ptr<TKBackdropViewSettings> KSLowQualityDarkBlurEffect::effectSettings() const {
    return TKBackdropViewSettings::settingsForPrivateStyleGraphicsQuality(TKBackdropViewSettings::kPrivateStyleDark,
                                                                         TKBackdropViewSettings::kGraphicsQualityLow);
}
