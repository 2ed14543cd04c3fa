#pragma once

#include "hardware/KSLockScreenForeground.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenInfoOverlayViewController.h"
#include "legacylock/KSLockScreenBatteryChargingViewController.h"
#include "legacylock/KSLockScreenEmergencyCallViewController.h"
#include "legacylock/KSLockScreenNotificationListDelegate.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "legacylock/KSLockScreenSlideUpToAppController.h"
#include "legacylock/KSLockScreenTimerViewController.h"
#include "legacylock/KSLockScreenViewControllerDelegate.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "lock/KSLockScreenActionProvider.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "wallpaper/KSWallpaperObserver.h"

#include "foundation/Value.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSAppStatusBarSettingsAssertion;
class KSShimraWallpaperController;
class RunLoopTimer;
class KSAwayBulletinListItem;
class KSLockOverlayContext;
class KSLockScreenFullscreenBulletinAlerts;
class KSLockScreenGreetelViewController;
class KSLockScreenDeviceBlockViewController;
class KSLockScreenResetRestoreViewController;
class KSLockScreenPasscodeOverlayViewController;
class KSLockScreenUserPictureViewController;
class KSLockScreenTemperatureWarningViewController;
class KSLockScreenActionManager;
class KSLockScreenDateViewController;
class KSLockScreenDeviceInformationTextViewController;
class KSLockScreenHintManager;
class KSSCardItem;
class KSLockScreenStatusTextViewController;
class KSLockScreenNotificationListController;
class KSLockScreenNowPlayingController;
class KSLockScreenView;
class KSDisableAppStatusBarUserInteractionChangesAssertion;
class TDObserver;

// The older lock screen, shown while the cover pages are off. It owns its
// two-page view (passcode page 99, main page 100) and the date and timer
// children, answers the lock manager's unlock questions, hands typed
// passcodes to the lock manager, and keeps the idle timer, the lock
// wallpaper and the legibility of its texts in step with the page shown.
// The delegate is the lock manager (the shared one unless another is set).
// Main thread only.
class KSLockScreenViewController : public KSLockScreenViewControllerBase,
                                   public KSLockScreenViewDelegate,
                                   public KSLockScreenTimerViewControllerDelegate,
                                   public KSUIPasscodeLockViewDelegate,
                                   public KSLockScreenActionProvider,
                                   public KSLockScreenForegroundProvider,
                                   public KSWallpaperObserver,
                                   public KSLockScreenInfoOverlayDelegate,
                                   public KSLockScreenNotificationListDelegate,
                                   public KSLockScreenBatteryChargingViewControllerDelegate,
                                   public KSLockScreenPluginManagerDelegate,
                                   public KSLockScreenSlideUpToAppControllerDelegate {
public:
    static constexpr double kPasscodeIdleDuration = 20;
    static constexpr double kPluginIdleDuration = 25;
    static constexpr double kAttemptDelay = 0.2;

    KSLockScreenViewController();
    ~KSLockScreenViewController() override;

    std::shared_ptr<KSLockScreenViewControllerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<KSLockScreenViewControllerDelegate>& delegate) { _delegate = delegate; }

    // The view once loaded, else nullptr; the second loads it.
    std::shared_ptr<KSLockScreenView> lockScreenViewIfLoaded() const;
    std::shared_ptr<KSLockScreenForeground> lockScreenForegroundIfLoaded() const override;
    const std::shared_ptr<KSLockScreenDateViewController>& dateViewController() const { return _dateViewController; }
    const std::shared_ptr<KSLockScreenTimerViewController>& timerViewController() const {
        return _timerViewController;
    }
    const std::shared_ptr<KSLockScreenStatusTextViewController>& statusTextViewController() const {
        return _statusTextViewController;
    }
    // Lost mode hides the notifications and shows the owner's footnote.
    void prepareToEnterLostMode() override;
    void noteExitingLostMode() override;
    bool deviceInformationTextViewCanUseFullHeight() override;
    KSLockScreenActionManager& lockScreenActionManager();

    // --- View and alert
    void loadView() override;
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void displayDidDisappear() override;
    std::int64_t statusBarStyle() const override { return 306; }
    std::uint64_t statusBarStyleOverridesToCancel() const override { return 211; }
    bool showsKestrineStatusBar() const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    bool _shouldDismissSwitcherOnActivation() const override { return true; }
    // Phones keep the older lock screen upright.
    bool forcesPortraitOrientation() const;
    // Where portrait is forced the wallpaper stays portrait while the lock screen is up.
    void activate() override;
    void deactivate() override;
    void willBeginDeactivationForTransitionToAppsAnimated(bool animated) override;
    bool shouldAutorotate() const override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    void updateLegibility();

    // --- Unlock rules
    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;
    bool canUIUnlockFromSource(KSUnlockSource source) const override;
    bool
    requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource source,
                                                          const KSUIUnlockOptions& options) const override;
    bool canBeDeactivatedForUIUnlockFromSource(KSUnlockSource source) const override;
    void prepareForUIUnlock() override;
    void prepareForExternalUIUnlock() override;
    void finishUIUnlockFromSource(KSUnlockSource source) override;
    bool wantsToAnimateFromPasscodeLockOnFailedPasscodeAttemptAndBlocked() const { return true; }
    bool wasAutoUnlocked() const { return _wasAutoUnlocked; }
    std::shared_ptr<KSLockScreenActionContext> currentLockScreenActionContext() const override;
    void prepareForTesselUnlockWithCompletion(Completion completion) override;
    // The older lock screen never unlocks by fingerprint: a fingerprint
    // unlock (event 4) takes the authentication back at once.
    void handleBiometricEvent(std::uint64_t event) override;
    void shakeSlideToUnlockTextWithCustomText(const std::string& text) override;

    // --- Passcode withheld during a call: while a call runs and the next
    // unlock should return to it, the passcode page stays away and an unlock
    // from the lock screen goes back to the call.
    static constexpr const char* kHidingPasscodeDuringCallChangedNotification =
        "KSLockScreenHidingPasscodeViewDuringCallChangedNotification";
    void setForcesPasscodeViewDuringCall(bool forces) override;
    bool isHidingPasscodeViewDuringCall() const override { return _isHidingPasscodeWhileInCall; }
    void noteNextUnlockShouldReturnToCallIfPossible(bool returnToCall) override;

    // --- Passcode page
    bool isPasscodeLockVisible() const override;
    void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated, Completion completion) override;
    bool isAttemptingPasscodeUnlock() const { return _attemptingPasscodeUnlock; }

    // --- Emergency dialer, installed on the passcode page. The dialer has no
    // delegate: its close request and its service's end reach this
    // controller as the lock manager's lock screen.
    static constexpr double kEmergencyDialerDuration = 0.4;
    void launchEmergencyDialer() override;
    void exitEmergencyDialerAnimated(bool animated) override;
    bool isMakingEmergencyCall() const override;
    void emergencyDialerExitedWithError(const std::optional<std::string>& error);
    const std::shared_ptr<KSLockScreenEmergencyCallViewController>& emergencyCallController() const {
        return _emergencyCallController;
    }

    // --- Screen-off mode and idle timer
    bool isInScreenOffMode() const override { return _inScreenOffMode; }
    void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) override;
    // The display comes on for `source` (an unlock source): fades the lock
    // screen in, to the battery view when power was connected.
    void startLockScreenFadeInAnimationForSource(KSUnlockSource source) override;

    // --- Charging view: shown for a moment after power is connected, with
    // the other content faded out while it shows the battery.
    const std::shared_ptr<KSLockScreenBatteryChargingViewController>& chargingViewController() const {
        return _chargingViewController;
    }
    bool isChargingViewControllerVisible() const { return _chargingViewControllerVisible; }
    void chargingViewControllerFadedOutContent(KSLockScreenBatteryChargingViewController& controller) override;

    // The assertion on the shell's status bar's alpha while this is the active alert.
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& statusBarSettingsAssertion() const {
        return _statusBarSettingsAssertion;
    }
    void screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(KSScreenFadeAnimationController& controller,
                                                                         bool hidden,
                                                                         const std::string& requester) override;
    bool wantsLockScreenIdleTimer() const override { return !isMakingEmergencyCall(); }
    bool isMainPageVisible() const override;
    bool isCurrentPageTransparent() const override;
    bool isUncoveredByFadingAlerts() const override { return true; }
    bool shouldShowLockStatusBarTime() const override;

    // KSLockScreenViewDelegate
    void lockScreenViewDidScrollToPage(KSLockScreenView& view, std::int64_t page) override;
    void lockScreenViewDidScrollWithNewScrollPercentageTracking(double percentage, bool tracking) override;
    void lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
        double percentScrolled, double velocity, double targetPercentage) override;
    void lockScreenViewDidEndScrollingOnPage(KSLockScreenView& view, std::int64_t page) override;
    std::optional<std::string> effectiveCustomSlideToUnlockText() override;
    bool wantsToShowStatusBarTime() override { return shouldShowLockStatusBarTime(); }

    // KSLockScreenTimerViewControllerDelegate
    void timerControllerDidStartTimer(KSLockScreenTimerViewController& controller) override;
    void timerControllerDidStopTimer(KSLockScreenTimerViewController& controller) override;

    // KSUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) override;
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView& view) override;
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView& view) override;
    void passcodeLockViewKeypadKeyDown(KSUIPasscodeLockView& view) override;
    void passcodeLockViewKeypadKeyUp(KSUIPasscodeLockView& view) override;
    // Typing on the alphanumeric keyboard holds the page still for a moment
    // after each change, since its keys report no presses of their own.
    static constexpr double kTimedPasscodeHysteresisDuration = 0.25;

    // KSLockScreenActionProvider: the custom action context of the base.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override {
        return _customLockScreenActionContext();
    }

    // KSWallpaperObserver: lock wallpaper changes recolour the texts.
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

    // --- Overlays: kept by priority, the last one on screen.
    static constexpr double kOverlayTransitionDuration = 0.5;
    void addOverlayTransitionIfNecessaryAnimatedCompletion(const std::shared_ptr<KSLockOverlayContext>& overlay,
                                                           bool transition, bool animated, Completion completion);
    void removeOverlayTransitionIfNecessaryAnimatedCompletion(const std::shared_ptr<KSLockOverlayContext>& overlay,
                                                              bool transition, bool animated, Completion completion);
    // The top overlay, with transition and animation.
    void removeOverlay();
    const std::vector<std::shared_ptr<KSLockOverlayContext>>& prioritizedOverlays() const { return _prioritizedOverlays; }
    void noteModalBannerIsVisible(bool visible) override;
    void setSlideToUnlockAnimating(bool animating) override;
    // The blocked overlay, then the temperature one, each animated.
    void noteDeviceBlockedStatusUpdated() override;
    bool isShowingOverheatUI() const override { return _thermalWarningController != nullptr; }
    // The restore or reset progress overlay, animated.
    void noteResetRestoreStateUpdated() override { _addOrRemoveResetRestoreViewIfNecessary(true); }
    const std::shared_ptr<KSLockScreenResetRestoreViewController>& resetRestoreViewController() const {
        return _resetRestoreViewController;
    }
    const std::shared_ptr<KSLockScreenDeviceBlockViewController>& blockedController() const {
        return _blockedController;
    }
    // KSLockOverlayViewControllerDelegate
    void overlayWantsStyleChange(KSLockOverlayViewController& overlay, std::uint64_t style) override;
    // KSLockScreenInfoOverlayDelegate: the information overlay was tapped.
    void infoOverlayWantsDismissal() override { _removeInfoOverlayViewAnimated(true); }
    // The setup overlay, while the device is in setup mode.
    const std::shared_ptr<KSLockScreenGreetelViewController>& greetelController() const { return _greetelController; }
    const std::shared_ptr<KSLockScreenInfoOverlayViewController>& infoOverlayViewController() const {
        return _infoOverlayViewController;
    }
    const std::shared_ptr<KSLockScreenPasscodeOverlayViewController>& passcodeOverlayViewController() const {
        return _passcodeOverlayViewController;
    }
    const std::shared_ptr<KSLockScreenUserPictureViewController>& userPictureViewController() const {
        return _userPictureViewController;
    }

    // --- Notification list
    static constexpr double kNotificationListFadeDuration = 0.15;
    // How far the list and the top grabber move up while notifications unlock.
    static constexpr double kNotificationUnlockShift = 77;
    static constexpr const char* kNotificationListRequester = "NotificationList";
    const std::shared_ptr<KSLockScreenNotificationListController>& notificationController() const {
        return _notificationController;
    }
    // The observer through which bulletins reach the list.
    const std::shared_ptr<TDObserver>& bulletinObserver() const { return _bulletinObserver; }
    bool isNotificationListVisible() const { return _notificationListVisible; }
    // The media controls' feed: made and enabled while the view is up.
    const std::shared_ptr<KSLockScreenNowPlayingController>& nowPlayingController() const {
        return _nowPlayingController;
    }
    bool lockScreenIsShowingBulletins() const override;
    // Card items from the card-items service go to the notification list.
    void activateCardItemAnimated(const std::shared_ptr<KSSCardItem>& cardItem, bool animated);
    void updateCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    void deactivateCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    bool hasNotifications() const;
    std::optional<bool> hasAuthenticatedForNotificationAction() const override {
        return _hasAuthenticatedForNotificationAction;
    }
    // KSLockScreenNotificationListDelegate
    void attemptToUnlockUIFromNotification() override;
    void notificationListBecomingVisible(bool visible) override;
    // While the list shows as banners, the list itself stays hidden.
    void bannerEnablementChanged() override;
    std::shared_ptr<TKScrollView> lockScreenScrollView() override;
    void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) override;
    // Full-screen bulletins (alarms), as the list asks.
    void presentFullscreenBulletinAlertWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) override;
    void modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) override;
    void dismissFullscreenBulletinAlertWithItemReason(const std::shared_ptr<KSAwayBulletinListItem>& item,
                                                      const std::string& reason) override;
    const KSLockScreenFullscreenBulletinAlerts& fullscreenBulletins() const { return *_fullscreenBulletins; }
    // Geometry for the animation that unlocks from a notification.
    void translateNotificationListView();
    void translateTopGrabber();
    void setStationaryContentAlpha(double alpha);
    bool didNotificationsPassTopGrabber() const;
    bool isAnimatingNotificationListView() const;

    // --- Plug-ins: the active one's restrictions and overrides apply, the
    // displayed one's view and overlay are on screen, and both are offered
    // the hardware buttons.
    KSLockScreenPluginManager& pluginManager();
    bool enableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    bool disableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    std::shared_ptr<KSLockScreenPlugin> activeLockScreenPlugin() const;
    bool isLockScreenPluginViewVisible() const;
    bool suppressesNotificationCenter() const override;
    bool suppressesControlCenter() const override;
    bool shouldShowSlideToUnlockTextImmediately() override;
    bool lockScreenViewPhonePluginIsActive() override;
    bool handleMenuButtonTap() override;
    bool handleMenuButtonDoubleTap() override { return false; }
    bool handleLockButtonPressed() override;
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    bool handleHeadsetButtonPressed(bool longPress) override;
    // KSLockScreenPluginManagerDelegate
    void pluginManagerWillUnloadPlugin(KSLockScreenPluginManager& manager,
                                       const std::shared_ptr<KSLockScreenPlugin>& plugin) override;
    void pluginManagerActivePluginDidChange(KSLockScreenPluginManager& manager,
                                            const std::shared_ptr<KSLockScreenPlugin>& plugin) override;
    void pluginManagerDisplayedPluginDidUpdateAppearance(KSLockScreenPluginManager& manager,
                                                         const std::shared_ptr<KSLockScreenPlugin>& plugin) override;
    void pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(KSLockScreenPluginManager& manager,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& from,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& to) override;
    // Opens the application or address of a plug-in's application action
    // (unlocking first when needed); other actions are not handled here.
    bool pluginManagerPluginHandleAction(KSLockScreenPluginManager& manager,
                                         const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                         const std::shared_ptr<const KSLockScreenPluginAction>& action) override;

    // --- Slide-up applications, hints and system gestures. The camera slides
    // up from the bottom-right grabber, the suggested application from the
    // bottom-left one; the hint manager lets taps, presses and pans on the
    // grabbers and edges hint at what they pull out.
    static constexpr const char* kCameraGrabberImageName = "camera-lockscreen";
    static constexpr const char* kCameraLaunchURL = "camera://?launchsource=lockscreen";
    static constexpr const char* kSuggestedAppChangedNotification = "KSSuggestedAppChangedNotification";
    static constexpr const char* kNewSuggestedAppKey = "KSNewSuggestedAppKey";
    const std::shared_ptr<KSLockScreenSlideUpToAppController>& lockScreenCameraController() const {
        return _cameraController;
    }
    const std::shared_ptr<KSLockScreenSlideUpToAppController>& lockScreenBottomLeftAppController() const {
        return _bottomLeftAppController;
    }
    const std::shared_ptr<KSLockScreenHintManager>& lockScreenHintManager() const { return _hintManager; }
    void activateCameraAnimated(bool animated) override;
    // Edges are the rectangle-edge bits (1 top, 2 left, 4 bottom); 0 for none.
    std::uint64_t hintEdgeForController(const KSCoordinatedPresenting* controller) const;
    double hintDisplacementForController(const KSCoordinatedPresenting* controller) const;
    bool isPresentationEnabledForPresentingControllerLocationInWindow(
        const std::shared_ptr<KSCoordinatedPresenting>& controller, const Point& location) const;
    bool isBounceEnabledForPresentingControllerLocationInWindow(
        const std::shared_ptr<KSCoordinatedPresenting>& controller, const Point& location) const;
    void _setHintManagerEnabledIfPossible(bool enabled) {
        _setHintManagerEnabledIfPossibleRemovingLockScreenView(enabled, false);
    }
    // Passed on to the hint manager while it has the view.
    void addCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller) override;
    void removeCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller) override;
    void resetCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller) override;
    bool isSystemGesturePermittedForPresentingController(const Object* controller) const override;
    // false for a touch at the bottom edge under either slide-up grabber.
    bool allowSystemGestureAtLocation(const Point& location) const override;
    void setLockHUDAndBottomGrabberHiddenForRequester(bool hidden, const std::string& requester) override;
    bool isAllowingWallpaperBlurUpdates() override;

    // KSLockScreenSlideUpToAppControllerDelegate
    void prepareForSlideUpAppLaunchAnimated(bool animated) override;
    std::int64_t presentingControllerIdentifierForController(KSLockScreenSlideUpToAppController& controller) override;
    void addGrabberViewToLockScreenViewForController(const std::shared_ptr<TKView>& grabber,
                                                     const std::shared_ptr<KSLockScreenView>& view,
                                                     KSLockScreenSlideUpToAppController& controller) override;
    std::shared_ptr<TKView> grabberViewInLockScreenViewForController(const std::shared_ptr<KSLockScreenView>& view,
                                                                     KSLockScreenSlideUpToAppController& controller) override;
    void adjustWallpaperForVerticalScrollPercentage(double percentage) override;
    bool controllerShouldUseAdditionalTopPadding(KSLockScreenSlideUpToAppController& controller) override;
    bool controllerShouldInvertVerticalPadding(KSLockScreenSlideUpToAppController& controller) override;
    bool isAnotherSlideUpControllerBlockingController(KSLockScreenSlideUpToAppController& controller) override;
    void passcodeViewDidBecomeActiveForController(bool active, KSLockScreenSlideUpToAppController& controller) override;
    std::shared_ptr<TKViewController> viewControllerToUseAsParent() override;
    bool lockScreenIsActive() override;

    // --- Moving-photo wallpaper: its press, what the lock screen does while
    // the clip plays, and the still picture once unlocked. While it plays the
    // texts fade (over this long) and the pages stand still.
    static constexpr double kShimraFadeDuration = 0.5;
    KSShimraWallpaperController& shimraWallpaper() { return *_shimraWallpaper; }

private:
    void _setUpIfNeeded();
    void _registerSharedLockScreenActionProviders();
    void _createCameraControllerIfNecessary();
    void _addCameraGrabberIfNecessary();
    void _addBottomLeftGrabberIfNecessaryForAutoUnlock(bool forAutoUnlock);
    // The camera and bottom-left grabbers again, after what hid them went.
    void _addSlideUpGrabbersIfNecessary();
    // The top and bottom grabbers show where the policy allows the
    // notification and control centres on the lock screen.
    void _updateTopAndBottomGrabbersForPolicy();
    void _updateGrabbersForScreenOffMode();
    void _setStatusBarUserInteractionEnabledForTopGrabber(bool enabled);
    void _refreshCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller);
    bool _isActiveAlert() const;
    bool _activePluginRestricts(std::uint64_t capabilities) const;
    void _removeActivePluginView();
    std::shared_ptr<KSLockScreenViewController> _self();
    void _releaseLockScreenView();
    void _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(bool canAdd, bool canRemove);
    void _addRemoveOrChangePasscodeViewIfNecessary() { _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(true, true); }
    void _addDateView();
    void _addStatusTextView();
    void _addDeviceInformationTextView();
    void _removeDeviceInformationTextView();
    // Takes `child` from this controller, its view first cleared by `clearView`.
    void _removeChildViewController(const std::shared_ptr<TKViewController>& child,
                                    const std::function<void(KSLockScreenView&)>& clearView);
    void _addTimerViewIfNecessary();
    void _removeTimerView();
    void _updateDateTimerStatusBarAndLockSlider();
    std::shared_ptr<const TKLegibilitySettings> _notificationListLegibilitySettings() const;
    std::shared_ptr<const TKLegibilitySettings> _pluginLegibilitySettings() const;
    void _attemptUnlockWithDelayType(int type);
    void _handleAttemptResult(bool success);
    void _passcodeStateChanged();
    void _adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(double percentage, bool tracking);
    bool _isAuthenticated() const;
    bool _isBlocked() const;
    std::shared_ptr<KSLockOverlayContext> _topOverlay() const;
    void _transitionOverlayAnimatedFromToCompletion(bool animated, const std::shared_ptr<KSLockOverlayContext>& from,
                                                    const std::shared_ptr<KSLockOverlayContext>& to,
                                                    Completion completion);
    void _addUserPictureOverlayIfNecessary();
    void _addUserPictureOverlay();
    void _removeUserPictureOverlay();
    void _addPasscodeOverlayWithCompletion(std::function<void(bool success)> completion);
    void _removePasscodeOverlayWithCompletion(Completion completion);
    void _unsupportedChargingAccessoryStateChanged();
    void _addOrRemoveGreetelBackgroundIfNecessary();
    void _removeGreetelBackground();
    void _addInfoOverlayViewWithTitle(const std::string& title);
    void _removeInfoOverlayViewAnimated(bool animated);
    void _addOrRemoveModalBannerOverlay(bool animated);
    void _removeModalBannerOverlay(bool animated);
    // `thermal` picks the temperature overlay, else the device-blocked one.
    void _addOrRemoveBlockingOverlayIfNecessary(bool thermal, bool animated);
    void _removeBlockingOverlay(bool thermal, bool animated);
    void _addOrRemoveResetRestoreViewIfNecessary(bool animated);
    void _removeRestoreView(bool animated);
    // Hides the lock screen's own elements while an overlay is up, for its requester.
    // The activation and deactivation blocks of one of this controller's own overlay kinds.
    void _setOverlayBlocksForRequester(KSLockOverlayContext& context, const std::string& requester,
                                       bool hidesSlideToUnlock, bool hidesLogoutButton);
    void _setOverlayActiveForRequester(const std::string& requester, bool active, bool hidesSlideToUnlock,
                                       bool hidesLogoutButton);
    void _presentEmergencyDialer(bool wasBlocked);
    void _destroyEmergencyDialerAnimated(bool animated);
    static void _adjustIdleTimerForEmergencyDialerActive(bool active);
    void _addNotificationView();
    void _removeNotificationView();
    void _notificationCenterDidPresent();
    // The centre is about to come down: it takes this screen's top grabber as its own.
    void _notificationCenterWillPresent();
    void _handleDisplayTurnedOff();
    void _setupAlphaStatusBarAssertion(double alpha);
    void _clearAlphaStatusBarAssertion();
    void _addBatteryChargingViewAndShowBattery(bool showBattery);
    void _removeBatteryChargingView();
    void _updateBatteryChargingViewAnimated(bool animated);
    void _powerStatusChanged();
    void _fadeViewsForChargingViewVisible(bool visible);
    void _cleanupBatteryChargingViewWithAnimationDuration(double duration);
    // On the main page, without a charging view: the charge text, without the battery.
    void _showChargingTextIfNecessary();
    void _startFadeInAnimationForSourceFadingToBatteryView(std::int64_t backlightSource, bool fadingToBatteryView);
    // A wake for backlight source 6 asks for the passcode page at once.
    void _handleDisplayTurnedOnWhileUILocked(const Value& userInfo);

    std::weak_ptr<KSLockScreenViewControllerDelegate> _delegate;
    std::shared_ptr<KSLockScreenView> _lockScreenView;
    std::shared_ptr<KSLockScreenDateViewController> _dateViewController;
    std::shared_ptr<KSLockScreenTimerViewController> _timerViewController;
    std::shared_ptr<KSLockScreenStatusTextViewController> _statusTextViewController;
    std::shared_ptr<KSLockScreenDeviceInformationTextViewController> _deviceInformationTextViewController;
    std::shared_ptr<KSUIPasscodeLockView> _authorizationAttemptView;
    std::unique_ptr<KSLockScreenActionManager> _lockScreenActionManager;
    std::shared_ptr<Object> _observerToken;
    std::vector<std::shared_ptr<KSLockOverlayContext>> _prioritizedOverlays;
    std::shared_ptr<KSLockOverlayContext> _fullScreenOverlayContext;
    std::shared_ptr<KSLockScreenUserPictureViewController> _userPictureViewController;
    std::shared_ptr<KSLockOverlayContext> _userPictureOverlayContext;
    std::shared_ptr<KSLockScreenGreetelViewController> _greetelController;
    std::shared_ptr<KSLockOverlayContext> _greetelOverlayContext;
    std::shared_ptr<KSLockScreenInfoOverlayViewController> _infoOverlayViewController;
    std::shared_ptr<KSLockScreenPasscodeOverlayViewController> _passcodeOverlayViewController;
    std::shared_ptr<KSLockOverlayContext> _passcodeOverlayContext;
    std::shared_ptr<KSLockOverlayContext> _infoOverlayContext;
    std::shared_ptr<KSLockScreenDeviceBlockViewController> _blockedController;
    std::shared_ptr<KSLockOverlayContext> _blockedOverlayContext;
    std::shared_ptr<KSLockScreenTemperatureWarningViewController> _thermalWarningController;
    std::shared_ptr<KSLockOverlayContext> _thermalWarningContext;
    std::shared_ptr<KSLockScreenResetRestoreViewController> _resetRestoreViewController;
    std::shared_ptr<KSLockOverlayContext> _resetRestoreOverlayContext;
    std::shared_ptr<KSLockScreenEmergencyCallViewController> _emergencyCallController;
    bool _retryingEmergencyDialerCreationWhileBlocked = false;
    bool _setUp = false;
    bool _inScreenOffMode = false;
    std::shared_ptr<RunLoopTimer> _timedPasscodeHysteresisTimer;
    bool _attemptingPasscodeUnlock = false;
    bool _wasAutoUnlocked = false;
    bool _suppressWallpaperAlphaChangeOnScroll = false;
    bool _forcePasscodeWhileInCall = false;
    bool _isHidingPasscodeWhileInCall = false;
    bool _nextUnlockShouldReturnToCall = false;
    std::shared_ptr<KSLockScreenNotificationListController> _notificationController;
    std::shared_ptr<TDObserver> _bulletinObserver;
    std::shared_ptr<KSLockScreenNowPlayingController> _nowPlayingController;
    bool _notificationListVisible = false;
    bool _hasAuthenticatedForNotificationAction = false;
    // Whether the legibility asked the view for the white slide-to-unlock look.
    bool _requestsWhiteSlideToUnlockDisplay = false;
    std::shared_ptr<KSLockScreenBatteryChargingViewController> _chargingViewController;
    bool _chargingViewControllerVisible = false;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarSettingsAssertion;
    std::shared_ptr<KSDisableAppStatusBarUserInteractionChangesAssertion> _topGrabberStatusBarAssertion;
    std::shared_ptr<KSLockScreenPluginManager> _pluginManager;
    std::shared_ptr<KSLockScreenSlideUpToAppController> _cameraController;
    std::shared_ptr<KSLockScreenSlideUpToAppController> _bottomLeftAppController;
    std::shared_ptr<KSLockScreenHintManager> _hintManager;
    std::shared_ptr<KSShimraWallpaperController> _shimraWallpaper;
    std::unique_ptr<KSLockScreenFullscreenBulletinAlerts> _fullscreenBulletins;

    friend class KSLockScreenViewControllerTestApi;
    // It forgets its action provider only in an action manager already made.
    friend class KSLockScreenFullscreenBulletinAlerts;

    std::shared_ptr<KSLockScreenView> _lockScreenViewCreatingIfNecessary();
    bool _shouldHidePasscodeForActiveCall() const;
    void _evaluateLockUIForActiveCalls();
    // --- What the time, date and status bar show, from the overlays and the charging view.
    double _effectiveOpacityForVisibleDateView() const;
    double _effectiveVisibleStatusBarAlpha() const;
    bool _shouldShowDate() const;
    bool _shouldShowChargingText() const;
    void _beginTimedPasscodeHysteresis();
    void _endTimedPasscodeHysteresis();
    void _removeAllOverlays();
    void _setNowPlayingControllerEnabled(bool enabled);
    bool _activePluginHidesNotificationList() const;
    void _updateAppearanceForPlugin();
    void _setHintManagerEnabledIfPossibleRemovingLockScreenView(bool enabled, bool removingView);
    void _handleSuggestedAppChanged(const Value& userInfo);
    // Holds the idle timer off (or lets it go) for a slide; answers whether that changed.
    static bool _disableIdleTimer(bool disable);
};
