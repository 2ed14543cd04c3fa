/*
 * Builds the settings of a frosted backdrop, mixes two of them, and folds the grey and darkening
 * tints into a single colour. Each style starts from the defaults and sets only what differs.
 * Applying settings hands the view the blur radius and the combined tint, while the scale is left
 * to the view's own applySettings.
 */
#include "toolkit/TKBackdropViewSettings.h"

#include "graphics/TKColor.h"
#include "toolkit/TKBackdropView.h"

#include <algorithm>

std::shared_ptr<TKBackdropViewSettings>
TKBackdropViewSettings::settingsForPrivateStyleGraphicsQuality(std::int64_t style, std::int64_t quality) {
    auto settings = make();
    settings->style = style;
    // The default tint alphas are 0, so combinedTintColor gives nullptr here and only the blur has
    // to be switched off.
    if (style == kPrivateStyleClear) {
        settings->blurRadius = 0;
        return settings;
    }
    if (style == kPrivateStyleLightBlur) {
        // Quality is a threshold, not an exact match: 10 and below take the small radius, anything
        // above takes the large one.
        settings->blurRadius = quality <= kGraphicsQualityLow ? 10 : 30;
        settings->saturationDeltaFactor = 1.8;
        settings->grayscaleTintLevel = 1;
        settings->grayscaleTintAlpha = 0.3;
        return settings;
    }
    if (style == kPrivateStyleDarkUnderTint) {
        // Blurred past recognition, so the tint over it reads as one colour.
        settings->blurRadius = quality <= kGraphicsQualityLow ? 12 : 30;
        settings->saturationDeltaFactor = 1.4;
        settings->darkeningTintBrightness = 0;
        settings->darkeningTintAlpha = 0.4;
        return settings;
    }
    if (style != kPrivateStyleDark && style != kPrivateStyleDarkest) {
        // Clears the number recorded above, so an unknown style such as 7 comes back as style 0.
        settings->style = 0;
        return settings;
    }
    // Dark glass; the low quality blurs less, which costs less to draw.
    settings->blurRadius = quality <= kGraphicsQualityLow ? 8 : 20;
    settings->saturationDeltaFactor = 1.8;
    settings->grayscaleTintLevel = 0.11;
    if (style == kPrivateStyleDarkest) {
        settings->grayscaleTintAlpha = 0.9;
    } else {
        settings->grayscaleTintAlpha = quality <= kGraphicsQualityLow ? 0.8 : 0.73;
    }
    return settings;
}

// Called by make() once the object is complete, since a virtual call from the base constructor
// would not reach a subclass's override. Settings built without make() keep the field
// initialisers, with a blur radius of 0.
void TKBackdropViewSettings::setDefaultValues() {
    blurRadius = TKBackdropView::kDefaultBlurRadius;
    blurHardEdges = 0;
    saturationDeltaFactor = 1;
    grayscaleTintLevel = 0;
    grayscaleTintAlpha = 0;
    lightenGrayscaleWithSourceOver = false;
    darkeningTintSaturation = 0;
    darkeningTintBrightness = 0;
    darkeningTintAlpha = 0;
    darkenWithSourceOver = false;
    colorTintAlpha = 0;
    scale = 1;
    style = 0;
}

std::shared_ptr<TKBackdropViewSettings> TKBackdropViewSettings::interpolated(const TKBackdropViewSettings& from,
                                                                             const TKBackdropViewSettings& to,
                                                                             double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    const auto mix = [f](double a, double b) { return a + (b - a) * f; };
    // Starting from a copy of the target means that fields not mixed below, such as the style,
    // have the target's value at any fraction, even 0.
    auto settings = to.copy();
    settings->blurRadius = mix(from.blurRadius, to.blurRadius);
    settings->saturationDeltaFactor = mix(from.saturationDeltaFactor, to.saturationDeltaFactor);
    settings->grayscaleTintLevel = mix(from.grayscaleTintLevel, to.grayscaleTintLevel);
    settings->grayscaleTintAlpha = mix(from.grayscaleTintAlpha, to.grayscaleTintAlpha);
    settings->darkeningTintAlpha = mix(from.darkeningTintAlpha, to.darkeningTintAlpha);
    settings->colorTintAlpha = mix(from.colorTintAlpha, to.colorTintAlpha);
    settings->scale = mix(from.scale, to.scale);
    return settings;
}

// Composes the darkening tint over the grey one. With darkening 0 at alpha 0.4 over grey 1 at
// alpha 0.3, the alpha is 0.4 + 0.3 * 0.6 = 0.58 and the white is 0.18 / 0.58, about 0.31.
// Dividing by the alpha undoes the weighting, so the early return also prevents a division by
// zero.
std::shared_ptr<const TKColor> TKBackdropViewSettings::combinedTintColor() const {
    const double greyAlpha = std::clamp(grayscaleTintAlpha, 0.0, 1.0);
    const double darkAlpha = std::clamp(darkeningTintAlpha, 0.0, 1.0);
    const double alpha = darkAlpha + greyAlpha * (1 - darkAlpha);
    if (alpha <= 0) {
        return nullptr;
    }
    const double white =
        (std::clamp(darkeningTintBrightness, 0.0, 1.0) * darkAlpha +
         std::clamp(grayscaleTintLevel, 0.0, 1.0) * greyAlpha * (1 - darkAlpha)) / alpha;
    return TKColor::withWhiteAlpha(white, alpha);
}

void TKBackdropViewSettings::applyToBackdropView(TKBackdropView& view) const {
    view.setBlurRadius(blurRadius);
    view.setTintColor(combinedTintColor());
}
