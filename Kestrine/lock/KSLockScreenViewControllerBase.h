#pragma once

#include "alerts/KSAlert.h"
#include "lock/KSAutoUnlockRule.h"
#include "workspace/KSLockSource.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSTesselUnlockBehavior.h"
#include "workspace/KSUILockOptions.h"

#include "sillwork/SWTimingFunction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Posted (no object) by a lock-screen controller that comes on screen or is
// taken down without the lock manager driving it; the lock manager follows
// with its lock bit.
inline constexpr std::string_view kKSLockScreenExternalPartyWantsUILockNotification =
    "KSLockScreenExternalPartyWantsUILockNotification";
inline constexpr std::string_view kKSLockScreenExternalPartyWantsUIUnlockNotification =
    "KSLockScreenExternalPartyWantsUIUnlockNotification";

// Posted (no object) when the lock screen leaves screen-off mode.
inline constexpr std::string_view KSLockScreenUndimmedNotification = "KSLockScreenUndimmedNotification";
// Posted (no object) when the lock screen dimmed the screen (it entered screen-off mode).
inline constexpr std::string_view KSAwayViewDimmedNotification = "KSAwayViewDimmedNotification";

class KSHomeButtonShowPasscodeRecognizer;
class KSLockScreenActionContext;
class KSLockScreenPluginContext;

// The common base of every lock-screen controller, and the one set of
// operations through which the lock manager and the rest of the shell drive
// whichever controller is in use. Each controller overrides what it supports;
// the answers here are those of a controller that supports nothing: it lets
// every unlock through, never auto-unlocks, shows no passcode of its own and
// keeps no screen-off state. Main thread only.
class KSLockScreenViewControllerBase : public KSAlert,
                                       public KSTesselUnlockBehavior,
                                       public KSAutoUnlockRule,
                                       public KSScreenFadeAnimationControllerDelegate {
public:
    using Completion = std::function<void()>;

    // The passcode on the lock screen itself.
    virtual bool isPasscodeLockVisible() const { return false; }
    void setPasscodeLockVisibleAnimated(bool visible, bool animated) {
        setPasscodeLockVisibleAnimatedCompletion(visible, animated, nullptr);
    }
    // The base runs the completion at once.
    virtual void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated, Completion completion);

    // Unlock.
    virtual bool isUnlockDisabled() const { return false; }
    virtual void prepareForUIUnlock() {}
    virtual bool canUIUnlockFromSource(KSUnlockSource source) const;
    virtual bool canBeDeactivatedForUIUnlockFromSource(KSUnlockSource source) const;
    // Whether an unlock from `source` needs the passcode typed. The lock
    // manager asks the older lock screen and the login window; the base (the
    // cover) always needs it, and its unlock is judged by the lock-out alone.
    virtual bool
    requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource /*source*/,
                                                          const KSUIUnlockOptions& /*options*/) const {
        return true;
    }
    virtual void attemptToUnlockUIFromNotification() {}
    // Whether the passcode was given for a notification action since the lock
    // screen was set up; nothing from a controller that does not ask for one.
    virtual std::optional<bool> hasAuthenticatedForNotificationAction() const { return std::nullopt; }
    // Asks for the passcode before a notification action; the completion
    // hears whether it was given. The base asks nothing and answers false.
    virtual void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) {
        if (completion) completion(false);
    }
    // The base runs the custom action context's action once and drops the context.
    virtual void finishUIUnlockFromSource(KSUnlockSource source);
    virtual void prepareForExternalUIUnlock() {}

    // Coming on screen locks the UI when the lock manager did not bring the
    // lock screen up itself, leaves screen-off mode while the screen is lit
    // and takes down the alert items of the unlocked session.
    void activate() override;
    // Going off screen lights the screen for an alert that follows and
    // restarts the idle timer. Unless it is only an event deactivation, or the
    // lock manager has just finished an unlock it drove, someone else took the
    // lock screen down: the lock manager hears it must clear its lock bit.
    void deactivate() override;
    // The orientation machinery catches up with the device before the screen
    // lights again.
    void updateOrientationForUndim();
    bool _isLockAlert() const override { return true; }
    // Any alert may come up over the lock screen.
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const override;
    // The display layout knows a lock screen by one identifier, whichever controller it is.
    std::string displayLayoutElementIdentifier() const override;
    // An animated leave for the applications is announced (the biometric
    // event log times the unlock animation from it).
    void willBeginDeactivationForTransitionToAppsAnimated(bool animated) override;
    // The controller's own auto-unlock rule; the base never auto-unlocks.
    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;
    virtual bool shouldUnlockUIOnKeyDownEvent() const { return true; }
    virtual void prepareForTesselUnlockWithCompletion(Completion completion);
    // For a home-button press that needs the passcode: what decides whether
    // the passcode shows; none (the base) shows it at once.
    virtual std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>
    createHomeButtonShowPasscodeRecognizerForHomeButtonPress() {
        return nullptr;
    }

    // Camera, calls and the emergency dialer.
    void activateCamera() { activateCameraAnimated(true); }
    virtual void activateCameraAnimated(bool) {}
    virtual void launchInCallAlert() {}
    virtual void launchEmergencyDialer() {}
    virtual void exitEmergencyDialerAnimated(bool) {}
    virtual bool isMakingEmergencyCall() const { return false; }
    virtual void noteStartingPhoneCallWhileUILocked() {}
    virtual void setForcesPasscodeViewDuringCall(bool) {}
    virtual bool isHidingPasscodeViewDuringCall() const { return false; }
    virtual void noteNextUnlockShouldReturnToCallIfPossible(bool) {}

    // Screen and idle timer.
    virtual bool wantsScreenToAutoDim() const { return true; }
    virtual bool canRelockForAutoDimTimer() const { return true; }
    virtual bool wantsLockScreenIdleTimer() const { return true; }
    virtual void startLockScreenFadeInAnimationForSource(KSUnlockSource) {}
    // Reasons of others (a full-screen alert's) that hold the lock screen's own
    // idle timer off, and a request to restart it; only the cover keeps one.
    virtual void addIdleTimerDisabledAssertionReason(const std::string&) {}
    virtual void removeIdleTimerDisabledAssertionReason(const std::string&) {}
    virtual void resetIdleTimerForAlert() {}
    // KSScreenFadeAnimationControllerDelegate: nothing to hide by default.
    void screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(KSScreenFadeAnimationController&, bool,
                                                                         const std::string&) override {}
    // The base keeps no screen-off state: the controllers do, and call the
    // base when their state changes.
    virtual bool isInScreenOffMode() const { return false; }
    void setInScreenOffMode(bool screenOff) { setInScreenOffModeForAutoUnlock(screenOff, false); }
    // Entering screen-off mode: the backlight's pending factor drops to 0, the
    // lock-screen idle timer stops, the volume HUD goes, other processes and
    // the shell hear the lock screen dimmed, and orientation events stop.
    // Leaving it: the pending factor is 1 again and everyone hears the lock
    // screen undimmed. The auto-unlock flag is for the controllers.
    virtual void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock);
    virtual bool shouldDisableALS() const { return true; }

    // Lost mode, device state and buttons.
    virtual void prepareToEnterLostMode() {}
    virtual void noteExitingLostMode() {}
    virtual void noteDeviceBlockedStatusUpdated() {}
    virtual void noteResetRestoreStateUpdated() {}
    virtual bool handleMenuButtonTap() { return false; }
    // Lock-screen plug-ins, for controllers that host them: true when the
    // plug-in of the context's name was newly enabled, or was enabled and is
    // now disabled.
    virtual bool enableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
        (void)context;
        return false;
    }
    virtual bool disableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
        (void)context;
        return false;
    }
    virtual bool handleMenuButtonHeld() { return false; }
    virtual void noteMenuButtonDown() {}
    virtual void noteMenuButtonUp() {}
    // Whether a sheet's system gesture (the control centre's) may present it
    // over this lock screen, and whether a system gesture may start at a point.
    virtual bool isSystemGesturePermittedForPresentingController(const Object* /*controller*/) const { return false; }
    virtual bool allowSystemGestureAtLocation(const Point& /*location*/) const { return true; }
    // Such a sheet coming up hides the lock HUD and the bottom grabber for
    // `requester`, and going shows them again; a controller without them
    // does nothing.
    virtual void setLockHUDAndBottomGrabberHiddenForRequester(bool /*hidden*/,
                                                              const std::string& /*requester*/) {}
    // Fingerprint events (the biometric event numbers).
    void handleBiometricEvent(std::uint64_t) override {}
    // Who acts on the controller's fingerprint requests (the fingerprint
    // coordinator, while fingerprints may unlock). Held weakly.
    std::shared_ptr<KSTesselUnlockBehaviorDelegate> tesselUnlockBehaviorDelegate() const override {
        return _tesselUnlockBehaviorDelegate.lock();
    }
    void setTesselUnlockBehaviorDelegate(const std::shared_ptr<KSTesselUnlockBehaviorDelegate>& delegate) override {
        _tesselUnlockBehaviorDelegate = delegate;
    }

    // What the lock screen shows.
    virtual bool shouldShowSlideshowButton() const { return true; }
    virtual bool shouldShowLockStatusBarTime() const { return false; }
    virtual bool shouldShowStatusBarOnDeactivation() const { return true; }
    virtual bool lockScreenIsShowingBulletins() const { return false; }
    virtual void noteModalBannerIsVisible(bool) {}
    virtual bool isShowingMediaControls() const { return false; }
    virtual void setShowingMediaControls(bool) {}
    virtual void shakeSlideToUnlockTextWithCustomText(const std::string&) {}
    // The slide-to-unlock text glints, or stands still (while a modal banner is up).
    virtual void setSlideToUnlockAnimating(bool) {}
    virtual void didCompleteTransitionOutOfLockScreen() {}
    // Whether the controller shows the device's overheating screen.
    virtual bool isShowingOverheatUI() const { return false; }
    virtual bool isMainPageVisible() const { return false; }
    // The page on screen lets what lies behind the lock screen show through,
    // so that leaving it needs no fade.
    virtual bool isCurrentPageTransparent() const { return false; }
    // An alert that leaves for this lock screen fades out to uncover it.
    virtual bool isUncoveredByFadingAlerts() const { return false; }

    // The action that waits for the unlock.
    virtual std::shared_ptr<KSLockScreenActionContext> currentLockScreenActionContext() const { return nullptr; }
    const std::shared_ptr<KSLockScreenActionContext>& _customLockScreenActionContext() const {
        return _customContext;
    }
    void setCustomLockScreenActionContext(std::shared_ptr<KSLockScreenActionContext> context);

    // State the lock manager keeps current.
    bool isAuthenticated() const { return _authenticated; }
    virtual void setAuthenticated(bool authenticated) { _authenticated = authenticated; }
    double backlightLevel() const { return _backlightLevel; }
    virtual void setBacklightLevel(double level) { _backlightLevel = level; }

    // The lock wallpaper comes in behind the lock screen as it appears, and
    // gives way to the home wallpaper once the lock screen has left the
    // alert stack.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The wallpaper leaves the lock variant for the home one, with the
    // unlock-wallpaper animations (the out one timed by `outTimingFunction`
    // when given; none while the lock screen goes in the background), then
    // runs `completion`; at once when the wallpaper no longer shows the lock
    // variant. With `adjustWindowLevel` the wallpaper window first goes back
    // under the applications.
    void transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
        std::optional<SWTimingFunction> outTimingFunction, bool adjustWindowLevel, Completion completion);
    // The wallpaper window back under the applications, then the home variant.
    void transitionWallpaperFromLock();

protected:
    // The wallpaper window just below the lock screen, showing the lock variant.
    void _showLockWallpaperBehindLockScreen();
    // Once the lock screen is no longer among the main workspace's alerts.
    void _transitionWallpaperFromLockIfGone();
    // The wallpaper window back under the applications, whatever it shows.
    void _putWallpaperWindowUnderApplications();

private:
    std::shared_ptr<KSLockScreenActionContext> _customContext;
    std::weak_ptr<KSTesselUnlockBehaviorDelegate> _tesselUnlockBehaviorDelegate;
    bool _authenticated = false;
    double _backlightLevel = 0.0;
};
