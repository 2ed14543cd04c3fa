#pragma once

#include "settings/KSAnimationSettings.h"
#include "settings/KSBounceSettings.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLockScreenPasscodeSettings.h"
#include "settings/KSLockScreenTesselSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include "sillwork/SWPlatform.h"

// The tunable settings of the lock screen.
class KSLockScreenSettings : public KSUISettingsSubclass<KSLockScreenSettings> {
public:
    Child<KSFoyerScrollModifierSettings> foyerScrollModifierSettings{this, "foyerScrollModifierSettings"};
    Child<KSHorizontalScrollFailureRecognizerSettings> horizontalScrollFailureRecognizerSettings{
        this, "horizontalScrollFailureRecognizerSettings"};
    Child<KSLockScreenTesselSettings> tesselSettings{this, "tesselSettings"};
    // Show the user picture on the cover even where the device does not support user pictures.
    Setting<bool> showUserPicture{this, "showUserPicture"};
    // Show the logout button on the cover even where logout is not supported.
    Setting<bool> showLogoutButton{this, "showLogoutButton"};
    // Show the cover's cards for a hot device, a blocked device and a reset
    // or restore, whatever the device's state.
    Setting<bool> showThermalTrap{this, "showThermalTrap"};
    Setting<bool> showBlockedUI{this, "showBlockedUI"};
    Setting<bool> showResetRestore{this, "showResetRestore"};
    // Offer the now-playing controls on the lock screen whatever is playing.
    Setting<bool> showNowPlaying{this, "showNowPlaying"};
    // While the device has any lock state, processes reported for drawing
    // into the screen while it showed secure content are ended.
    Setting<bool> killsInsecureDrawingApps{this, "killsInsecureDrawingApps"};
    // The home wallpaper coming in, and the lock wallpaper going out, as the lock screen goes away.
    Child<KSAnimationSettings> unlockWallpaperInSettings{this, "unlockWallpaperInSettings"};
    Child<KSAnimationSettings> unlockWallpaperOutSettings{this, "unlockWallpaperOutSettings"};

    // How far (as a fraction) a cover transition must have gone before the
    // idle timer is held off, on a phone and on a tablet.
    Setting<double> unlockSlideForIdleTimerDisabledPercentage{this, "unlockSlideForIdleTimerDisabledPercentage"};
    Setting<double> unlockSlideForIdleTimerDisabledPercentageSlabra{
        this, "unlockSlideForIdleTimerDisabledPercentageSlabra"};

    // How far (as a fraction of the width) a drag from the older lock
    // screen's main page must go to finish on the passcode page: the camera
    // figure on phones, the today figure on tablets.
    Setting<double> mainToCameraViewSlideCompletionPercentage{this, "mainToCameraViewSlideCompletionPercentage"};
    Setting<double> mainToTodayViewSlideCompletionPercentage{this, "mainToTodayViewSlideCompletionPercentage"};
    Child<KSLockScreenPasscodeSettings> passcodeSettings{this, "passcodeSettings"};
    // The sideways bounce of the older lock screen's main page when it is tapped.
    Child<KSBounceSettings> horizontalBounceSettings{this, "horizontalBounceSettings"};
    // The lock wallpaper's alpha at the end of a slide to unlock on the older lock screen.
    Setting<double> unlockSwipeWallpaperAlpha{this, "unlockSwipeWallpaperAlpha"};
    // The tap bounce of the older lock screen's slide-up grabbers.
    Child<KSBounceSettings> verticalBounceSettings{this, "verticalBounceSettings"};
    // How far (points) the older lock screen's notification list or one of
    // its rows must be dragged before the idle timer is held off, on a phone
    // and on a tablet.
    Setting<double> notificationScrollForIdleTimerDisabledOffset{this, "notificationScrollForIdleTimerDisabledOffset"};
    Setting<double> notificationScrollForIdleTimerDisabledOffsetSlabra{
        this, "notificationScrollForIdleTimerDisabledOffsetSlabra"};
    // The upward speed (points per second) a released slide-up must reach to open its application.
    Setting<double> appGrabberSlideUpVelocityThreshold{this, "appGrabberSlideUpVelocityThreshold"};
    // A test switch: the cover's slide-up grabber offers a stand-in target
    // when nothing is suggested, by pellisIconType (0 the music application,
    // 1 an assistant hand-over, 2 a call hand-over).
    Setting<bool> showPellisIcon{this, "showPellisIcon"};
    Setting<std::int64_t> pellisIconType{this, "pellisIconType"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        const bool tablet = _isTabletClassDevice();
        mainToCameraViewSlideCompletionPercentage = tablet ? 0.3 : 0.35;
        mainToTodayViewSlideCompletionPercentage = tablet ? 0.25 : 0.333;
        unlockSwipeWallpaperAlpha = 0.5;
        horizontalBounceSettings()->multiplier = 0.5;
        appGrabberSlideUpVelocityThreshold = 450;
        unlockSlideForIdleTimerDisabledPercentage = 0.2;
        unlockSlideForIdleTimerDisabledPercentageSlabra = 0.2;
        notificationScrollForIdleTimerDisabledOffset = 30;
        notificationScrollForIdleTimerDisabledOffsetSlabra = 30;
        killsInsecureDrawingApps = true;
    }

private:
    static bool _isTabletClassDevice() { return SWPlatform::sharedInstance()->deviceClass() == 2; }
};
