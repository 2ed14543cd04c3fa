#include "settings/KSFadeAnimationSettings.h"

namespace {

// Every layer runs the same stiff, heavily damped spring on one curve; only
// the delay and the mass tell them apart.
void setFadeSpring(KSAnimationSettings& settings, double delay, double mass) {
    settings.animationType = KSAnimationSettings::kAnimationTypeSpring;
    settings.stiffness = 600.0;
    settings.damping = 800.0;
    settings.curve = KSAnimationCurveSettings::kCurveCustom;
    settings.controlPoint1 = Point{0.187800005078316, 0.00230000005103648};
    settings.controlPoint2 = Point{0.539900004863739, 0.962999999523163};
    settings.delay = delay;
    settings.mass = mass;
}

// The wallpaper starts a fade-in, and ends a fade-out, 5 % enlarged.
const Rect kEnlargedWallpaperContentsRect = Rect::make(-0.025, -0.025, 1.05, 1.05);

} // namespace

void KSFadeAnimationSettings::setDefaultValues() {
    backlightFadeDuration = 0.5;
    speedMultiplierForFadeIn = 2;
    speedMultiplierForLiftToWake = 1;
    setFadeSpring(*dateInSettings(), 0, 0.1);
    setFadeSpring(*overlayInSettings(), 0, 0.1);
    setFadeSpring(*contentInSettings(), 0.1, 0.1);
    contentInSettings()->epsilon = 0.1;
    setFadeSpring(*wallpaperInSettings(), -0.05, 6);
    wallpaperInContentsRect = kEnlargedWallpaperContentsRect;
    setFadeSpring(*dateOutSettings(), 0, 8);
    setFadeSpring(*overlayOutSettings(), 0.05, 2);
    setFadeSpring(*wallpaperOutSettings(), 0, 2);
    wallpaperOutContentsRect = kEnlargedWallpaperContentsRect;
}
