/*
 * Supplies the older lock screen's overlays with legibility settings taken from the wallpaper. The
 * maker builds the view first and its labels second; the style override then picks between the
 * wallpaper's lock variant and the base class's own settings.
 */
#include "legacylock/KSLockOverlayView.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "toolkit/TKLegibilitySettings.h"

std::shared_ptr<const TKLegibilitySettings> KSLockScreenLegibilitySettingsForVariant(std::int64_t variant) {
    // The shell makes the wallpaper controller at start-up; before that there is no wallpaper to read.
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    auto settings = wallpaper ? wallpaper->legibilitySettingsForVariant(variant) : nullptr;
    // Style 2 is rebuilt from the style number alone, so nothing else in the wallpaper's settings
    // is carried over; other styles and null pass through unchanged.
    if (settings && settings->style() == 2)
        return std::make_shared<const TKLegibilitySettings>(2, nullptr);
    return settings;
}

std::shared_ptr<KSLockOverlayView> KSLockOverlayView::withFrameStyle(const Rect& frame, std::int64_t style) {
    auto view = std::make_shared<KSLockOverlayView>(frame, style);
    view->_installSubviews();
    return view;
}

std::shared_ptr<const TKLegibilitySettings> KSLockOverlayView::_legibilitySettingsForStyle(std::int64_t style) const {
    if (style == 0 || style == 1)
        return KSLockScreenLegibilitySettingsForVariant(0);
    return KSUILockOverlayView::_legibilitySettingsForStyle(style);
}
