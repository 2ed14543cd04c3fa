#pragma once

#include "base/KSDeviceClass.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSBounceSettings.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLockScreenPasscodeSettings.h"
#include "settings/KSLockScreenTesselSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>
#include <string>

class KWSModule;

// The tunable settings of the lock screen, both the cover pages and the
// older lock screen: test switches that force pieces to show, the
// thresholds of page changes, unlock slides and release speeds, the
// wallpaper animations of unlocking, the bounces, and the code through which
// a tester switches the cover pages on.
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
    // Turning it on brings up the cover's emergency dialer; off takes it down.
    Setting<bool> showEmergencyDialer{this, "showEmergencyDialer"};
    // Turning it on lays a view of the cover's regions over it; off removes it.
    Setting<bool> showRegionsDebugView{this, "showRegionsDebugView"};
    // Offer the now-playing controls on the lock screen whatever is playing.
    Setting<bool> showNowPlaying{this, "showNowPlaying"};
    // While the device has any lock state, processes reported for drawing
    // into the screen while it showed secure content are ended.
    Setting<bool> killsInsecureDrawingApps{this, "killsInsecureDrawingApps"};
    // The switch to the home wallpaper after an unlock: the outgoing and the
    // incoming wallpaper (mirrored curves).
    Child<KSAnimationSettings> unlockToPhoneWallpaperOutSettings{this, "unlockToPhoneWallpaperOutSettings"};
    Child<KSAnimationSettings> unlockToPhoneWallpaperInSettings{this, "unlockToPhoneWallpaperInSettings"};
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
    // Read by nothing in the shell.
    Setting<bool> alwaysPutPluginsBelowScrollView{this, "alwaysPutPluginsBelowScrollView"};
    // The last text entered in the "Input Lock Screen Code" row.
    Setting<std::string> lockScreenCode{this, "lockScreenCode"};

    // Stores the code; the lock-screen preferences' access code switches the
    // cover pages on, restarting the shell, when they are off.
    void setLockScreenCode(const std::string& code);
    // Ends the shell for a relaunch, which builds the lock screen anew.
    static void restartKestrine();

    // Does not call KSUISettings's, so the object does not follow prototyping
    // changes. The test switches, pellisIconType and lockScreenCode keep
    // whatever they hold.
    void setDefaultValues() override;

    // "LockScreen Settings": its 22 sections.
    static std::shared_ptr<KWSModule> settingsControllerModule();

private:
    static bool _isTabletClassDevice() { return KSDeviceIsTablet(); }
};
