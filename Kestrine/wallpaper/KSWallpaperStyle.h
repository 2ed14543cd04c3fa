#pragma once

#include "base/KSWallpaperStyleValues.h"
#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"

#include <cstdint>
#include <memory>
#include <string>

class TKColor;

// A look between two styles: 0 shows the start style, 1 the end style.
struct KSWallpaperStyleTransitionState {
    KSWallpaperStyle startStyle = 0;
    KSWallpaperStyle endStyle = 0;
    double transitionFraction = 0;
};

KSWallpaperStyleTransitionState KSWallpaperStyleTransitionStateMake(KSWallpaperStyle startStyle,
                                                                    KSWallpaperStyle endStyle,
                                                                    double transitionFraction);
// Same styles and (nearly) the same fraction.
bool KSWallpaperStyleTransitionStateEqualToState(const KSWallpaperStyleTransitionState& a,
                                                 const KSWallpaperStyleTransitionState& b);
// Either style is `style`.
bool KSWallpaperStyleTransitionStateContainsStyle(const KSWallpaperStyleTransitionState& state,
                                                  KSWallpaperStyle style);
// Both styles are Normal.
bool KSWallpaperStyleTransitionStateIsZero(const KSWallpaperStyleTransitionState& state);
// "Blur", or "Normal -> Blur (0.50)".
std::string KSStringFromWallpaperStyleTransitionState(const KSWallpaperStyleTransitionState& state);

// The style's name; "(40)" for a value outside the styles.
std::string KSStringFromWallpaperStyle(KSWallpaperStyle style);
// A tinted blur's plain blur, a tint-only style's Normal; others themselves.
KSWallpaperStyle KSWallpaperBlurOnlyStyleForStyle(KSWallpaperStyle style);
// The style shows the blurred wallpaper.
bool KSWallpaperStyleNeedsBlur(KSWallpaperStyle style);
// The style lays tints over the wallpaper.
bool KSWallpaperStyleHasTint(KSWallpaperStyle style);
// Brightness above 0.95 and saturation below 0.05; false for none.
bool KSWallpaperColorIsNearWhite(const std::shared_ptr<const TKColor>& color);
KSFWallpaperBackdropParameters KSWallpaperBackdropParametersForStyle(KSWallpaperStyle style,
                                                                     const std::shared_ptr<const TKColor>& tintColor);

// Priorities of style requests, lowest first: the request of the highest
// priority held decides the style shown.
enum class KSWallpaperStylePriority : std::int64_t {
    Default = 0,
    Application = 1,
    ApplicationAnimation = 2,
    Trellis = 3,
    TrellisAnimation = 4,
    Recoil = 5,
    TrellisGesture = 6,
    Keepfast = 7,
    SideSwitcher = 8,
    Switcher = 9,
    SystemGesture = 10,
    Alert = 11,
    AlertAnimation = 12,
    TestingOnly = 13,
};
constexpr std::int64_t KSWallpaperStylePriorityCount = 14;
// "Alert"; "INVALID" for 14; empty for anything else.
std::string KSStringFromWallpaperStylePriority(std::int64_t priority);
