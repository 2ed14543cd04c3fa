#pragma once

#include <cstdint>
#include <memory>

class TKColor;

// How a backdrop draws a blurred and tinted copy of the wallpaper.
enum class KSFWallpaperBackdropStackingLevel : std::int64_t { Default = 0, Low = 1, High = 2 };

struct KSFWallpaperBackdropParameters {
    // The toolkit's backdrop style (-2: none).
    std::int64_t styleCode = -2;
    KSFWallpaperBackdropStackingLevel stackingLevel = KSFWallpaperBackdropStackingLevel::Default;
    bool tintIsNearWhite = false;
    double blurRadius = 0;
    double saturationDeltaFactor = 1;
    double grayscaleTintLevel = 0;
    double grayscaleTintAlpha = 0;
    bool notificationMaterial = false;
};

// A record with the given blur radius and grayscale tint, the other fields at
// their defaults.
KSFWallpaperBackdropParameters KSFWallpaperBackdropParametersMake(double blurRadius, double grayscaleTintLevel,
                                                                  double grayscaleTintAlpha);

// What a backdrop of given parameters draws over the blurred wallpaper: a
// grayscale wash (white level and alpha), a colour tint (colour and alpha),
// and the blur radius in points.
struct KSFBackdropOutputSettings {
    double blurRadius = 0;
    double grayscaleTintLevel = 0;
    double grayscaleTintAlpha = 0;
    std::shared_ptr<const TKColor> colorTint;
    double colorTintAlpha = 0;
};

// The output of `parameters` over a wallpaper whose average colour is
// `averageColor` (the colour tint is made from it; none without one). The low
// stacking level takes half the wash and tint of the others.
KSFBackdropOutputSettings KSFBackdropOutputSettingsForWallpaperBackdropParameters(
    const KSFWallpaperBackdropParameters& parameters, const std::shared_ptr<const TKColor>& averageColor);
