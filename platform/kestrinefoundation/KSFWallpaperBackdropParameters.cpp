#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"

#include "graphics/TKColor.h"

KSFWallpaperBackdropParameters KSFWallpaperBackdropParametersMake(double blurRadius, double grayscaleTintLevel,
                                                                  double grayscaleTintAlpha) {
    KSFWallpaperBackdropParameters parameters;
    parameters.blurRadius = blurRadius;
    parameters.grayscaleTintLevel = grayscaleTintLevel;
    parameters.grayscaleTintAlpha = grayscaleTintAlpha;
    return parameters;
}

KSFBackdropOutputSettings KSFBackdropOutputSettingsForWallpaperBackdropParameters(
    const KSFWallpaperBackdropParameters& parameters, const std::shared_ptr<const TKColor>& averageColor) {
    KSFBackdropOutputSettings output;
    if (parameters.blurRadius > 0) {
        output.blurRadius = parameters.blurRadius;
    } else {
        output.blurRadius = parameters.styleCode == 5 || parameters.styleCode == 2030 ? 20 : 30;
    }
    const auto wash = [&output](double level, double alpha) {
        output.grayscaleTintLevel = level;
        output.grayscaleTintAlpha = alpha;
    };
    if (parameters.notificationMaterial) {
        wash(1, 0.5);
        return output;
    }
    // A near-white wallpaper takes a lighter wash, so the tint does not turn it grey.
    const double washBoost = parameters.tintIsNearWhite ? 0.5 : 1;
    switch (parameters.styleCode) {
    case 2030: wash(0, 0.45); break;
    case 2010: wash(1, 0.6 * washBoost); break;
    case 2070: wash(1, 0.5 * washBoost); break;
    case 2071: wash(1, 0.45 * washBoost); break;
    default:
        wash(1, 0.3 * washBoost);
        if (averageColor) {
            output.colorTint = averageColor;
            output.colorTintAlpha = 0.2;
        }
        break;
    }
    // A material of the low stacking level lies behind the others of its
    // family (the switcher's backgrounds, its home-screen card): it takes half
    // their wash and tint, so that one of the default or high level drawn over
    // it, such as a folder icon's plate, stands out from it.
    if (parameters.stackingLevel == KSFWallpaperBackdropStackingLevel::Low) {
        output.grayscaleTintAlpha /= 2;
        output.colorTintAlpha /= 2;
    }
    return output;
}
