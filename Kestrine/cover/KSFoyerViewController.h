#pragma once

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerAppearanceCompositor.h"
#include "cover/KSFoyerBehaviorCompositor.h"
#include "cover/KSFoyerExternalPresentationProviding.h"
#include "cover/KSFoyerFingerprint.h"
#include "cover/KSFoyerLayers.h"
#include "cover/KSFoyerLegibilityProvider.h"
#include "cover/KSFoyerOutsideParties.h"
#include "cover/KSFoyerPages.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerSlideUpCoordinator.h"
#include "cover/KSFoyerSlideUpToAppController.h"
#include "cover/KSFoyerSourceTransitions.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerTransitionContext.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewControllerProtocol.h"
#include "cover/KSFoyerViewPresenting.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"
#include "workspace/KSFoyerExternalEventHandling.h"

#include "cover/KSFoyerActionPerformer.h"
#include "cover/KSFoyerApplicationHosters.h"
#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerCountdown.h"
#include "cover/KSFoyerDeviceStateCards.h"
#include "cover/KSFoyerIdleTimer.h"
#include "cover/KSFoyerModalNotificationDestination.h"
#include "cover/KSFoyerPagingGestures.h"
#include "cover/KSFoyerPluginPresenter.h"
#include "cover/KSFoyerScreenFadeIn.h"
#include "cover/KSFoyerWallpaperOverlay.h"
#include "cover/KSFoyerWorkspaceRequests.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSAppViewController.h"

#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
class KSApplicationHosting;
class KSWorkspaceApplication;
class KSWorkspaceTransitionRequest;
class KSShimraWallpaperController;
class KSFoyerSetupViewController;
class KSFoyerMainPageViewController;
class KSFoyerNotificationDispatcher;
class KSFoyerPageViewController;
class KSFoyerPresentationViewController;
class KSFoyerView;
class KSFoyerTodayViewController;
class KSFoyerViewControllerBase;
class KSLockScreenDateViewController;
class KSLockScreenUnlockRequest;
class KSPolicyAggregator;

class KSFoyerViewController;

// The lock-screen manager, as the cover's root controller asks it.
class KSFoyerViewControllerDelegate {
public:
    virtual ~KSFoyerViewControllerDelegate() = default;
    // Fingerprint use is switched off (true) or on again for the reason.
    virtual void foyerViewControllerRequestsTapmarkDisabledForReason(KSFoyerViewController& controller,
                                                                     bool disabled, const std::string& reason) = 0;
    // Unlock as the request says; the completion tells whether it did.
    virtual void foyerViewControllerUnlockWithRequestCompletion(
        KSFoyerViewController& controller, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
        std::function<void(bool unlocked)> completion) = 0;
    // The moving-photo wallpaper has played to its end.
    virtual void foyerViewControllerShimraPlayingDidFinish(KSFoyerViewController&) {}
};

// The root controller of the cover pages: the lock screen while the cover is
// on. It owns the paged cover (the page controllers it is built with), the
// modal layer above them, the date view and the cover's notification
// dispatcher; it routes every cover event to its participants, unions what
// they publish into one active behaviour and one active appearance, and
// carries the appearance into its views (date, status bar, page dots, page
// content, background, foreground offset, legibility, wallpaper effect,
// tint). It is the lock-screen controller that the lock-screen manager
// makes when the cover is in use, shown and taken down as a full-screen
// alert; its display-layout element is the lock screen's.
//
// The root view is loaded at the first display and dropped when the display
// has disappeared; the date view controller lives as long as the view.
// Main thread only.
class KSFoyerViewController : public KSLockScreenViewControllerBase,
                              public virtual KSFoyerViewPresenting,
                              public KSFoyerViewControllerProtocol,
                              public TKSettingsKeyObserver,
                              public KSFoyerViewTransitionSource {
public:
    using PageViewControllers = KSFoyerPages::PageViewControllers;

    // The main page must be one of the pages (asserted). Use the make
    // function: it finishes the set-up that needs the shared handle. Without
    // a legibility provider, a new one on the shared wallpaper controller.
    static std::shared_ptr<KSFoyerViewController>
    withPageViewControllers(const PageViewControllers& pages,
                            const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                            std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider = nullptr);
    KSFoyerViewController(const PageViewControllers& pages,
                          const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                          std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider);
    ~KSFoyerViewController() override;

    // --- The display (from the alert machinery)
    // The display is about to show the cover: active from here on.
    void displayWillAppear() override;
    void displayWillDisappear() override;
    // The display has gone: the view, the date view and the status-bar
    // assertions are dropped and the cover goes inactive.
    void displayDidDisappear() override;
    void activate() override;
    void deactivate() override;
    // The participants (the idle timer among them) hear of it first.
    void _deactivateLayoutElement() override;

    // --- Alert answers: stacks with every alert (the base's), translucent, keeps its own status bar.
    void didStackWithAlert(const std::shared_ptr<KSAlert>&) override {}
    bool hasTranslucentBackground() const override { return true; }
    bool _shouldDismissSwitcherOnActivation() const override { return true; }
    bool managesOwnStatusBarAtActivation() const override { return true; }
    bool showsKestrineStatusBar() const override { return true; }
    // The root view, resized to the size (its origin kept).
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    // While the active behaviour restricts the centre.
    bool suppressesNotificationCenter() const override;
    bool suppressesControlCenter() const override;
    // Only the control centre, and only while the behaviour does not restrict it.
    bool isSystemGesturePermittedForPresentingController(const Object* controller) const override;
    bool wantsTimeInStatusBar() const override { return shouldShowLockStatusBarTime(); }
    std::int64_t statusBarStyle() const override { return 306; }
    std::uint64_t statusBarStyleOverridesToCancel() const override { return 211; }

    // --- Buttons: each becomes a consumable event; true when a participant consumed it.
    bool handleMenuButtonTap() override;
    bool handleLockButtonPressed() override;
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    bool handleHeadsetButtonPressed(bool held) override;
    // The finger on the sensor (biometric event 1) restarts the idle timer
    // and reaches the participants; every event then goes to the fingerprint
    // behaviour and the show-passcode recognizer.
    void handleBiometricEvent(std::uint64_t event) override;
    // The home button's down and up reach the fingerprint behaviour.
    void noteMenuButtonDown() override;
    void noteMenuButtonUp() override;
    // The fingerprint behaviour and the home button's show-passcode recognizer.
    KSFoyerFingerprint& fingerprint() { return _fingerprint; }

    // --- Passcode and authentication
    // The modal layer holds the passcode content.
    bool isPasscodeLockVisible() const override;
    // Showing does nothing (and never completes) while the passcode is up or
    // unlock is disabled; hiding dismisses every passcode content.
    void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated,
                                                 KSLockScreenViewControllerBase::Completion completion) override;
    void setAuthenticated(bool authenticated) override;
    // While fingerprints may unlock: a new recognizer, told whether a finger
    // is on the sensor now, which then hears every biometric event and
    // authentication change; else none (logged).
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>
    createHomeButtonShowPasscodeRecognizerForHomeButtonPress() override;

    // --- UI unlock
    // While the active behaviour restricts unlocking.
    bool isUnlockDisabled() const override;
    bool canUIUnlockFromSource(KSUnlockSource source) const override;
    bool canBeDeactivatedForUIUnlockFromSource(KSUnlockSource source) const override;
    void prepareForUIUnlock() override;
    // The participants hear of the unlock, then the action waiting for it runs.
    void finishUIUnlockFromSource(KSUnlockSource source) override;
    // Only for the cover's own source, with nothing shown in the modal layer or on the main page.
    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;
    bool shouldUnlockUIOnKeyDownEvent() const override;

    // --- Backlight and screen-off mode
    void setBacklightLevel(double level) override;
    bool isInScreenOffMode() const override { return _screenOffMode; }
    void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) override;
    bool wantsLockScreenIdleTimer() const override;

    // --- What the cover shows
    // true while the date view is hidden: the status bar then shows the time.
    bool shouldShowLockStatusBarTime() const override;
    bool isMainPageVisible() const override;
    bool isMakingEmergencyCall() const override;
    // The main page's content shows the now-playing controls.
    bool isShowingMediaControls() const override;
    // Presents the emergency dialer unless it is up already.
    void launchEmergencyDialer() override;
    void exitEmergencyDialerAnimated(bool animated) override;
    // As the workspace requests open the camera, with no actions.
    void activateCameraAnimated(bool animated) override;

    // --- Device-state cards: the temperature warning, the device block (not
    // for a device blocked by its temperature) and a reset or restore, each
    // while its state holds (or its test switch is on), in the modal layer.
    void noteDeviceBlockedStatusUpdated() override;
    void noteResetRestoreStateUpdated() override { noteDeviceBlockedStatusUpdated(); }
    bool isShowingOverheatUI() const override;
    // The device-state cards and the setup content.
    KSFoyerDeviceStateCards& deviceCards() { return _deviceCards; }
    // The running transition source stops.
    void didCompleteTransitionOutOfLockScreen() override;

    // --- Charging, the countdown and the screen coming on
    // The screen comes on to the cover for the unlock source: a power
    // change (sources 20 and 21) shows the battery card while on power, any
    // other source but lift to wake (5) the charge text under the date.
    void startLockScreenFadeInAnimationForSource(KSUnlockSource source) override;
    // The charging indication; made with the controller's shared handle.
    KSFoyerChargingIndicator& charging() const { return *_charging; }
    // The countdown under the date, enabled except in screen-off mode.
    KSFoyerCountdown& countdown() const { return *_countdown; }

    // The call, shown again from the lock screen (no unlock, animated).
    void launchInCallAlert() override;

    // --- The slide-up to an application from the bottom edge
    const std::shared_ptr<KSFoyerSlideUpToAppController>& slideUpToAppController() const {
        return _slideUpToAppController;
    }
    // Its delegate is the controller's KSFoyerSlideUpCoordinator.

    // --- Lock-screen plug-ins: the displayed plug-in is cover content,
    // inside the main page or on the modal layer by its presentation style.
    KSFoyerPluginPresenter& plugins() const { return *_plugins; }
    // Handed to the plug-in manager.
    bool enableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    bool disableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;

    // --- Workspace requests while locked and the camera on its page.
    KSFoyerWorkspaceRequests& workspaceRequests() { return _workspaceRequests; }

    // --- Hosting applications: through the pages and layers that host one.
    bool canHostAnApp() const override { return true; }
    bool isHostingAnApp() const override { return _applicationHosters.isHostingAnApp(); }
    std::shared_ptr<KSApplication> hostedApp() const override { return _applicationHosters.hostedApp(); }
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) override {
        _applicationHosters.hostedAppWillRotateToInterfaceOrientation(orientation);
    }

    // --- Accessors
    // The loaded root view, or nullptr; never loads it.
    std::shared_ptr<KSFoyerView> foyerView() const;
    // The pages, the allowed ones and the one last settled on.
    KSFoyerPages& pages() { return _pages; }
    const KSFoyerPages& pages() const { return _pages; }
    // KSFoyerViewControllerProtocol: as the root view's pages are laid out.
    bool isLayoutRightToLeft() const override;
    // The modal layer and the bottom layer with the application below the cover.
    KSFoyerLayers& layers() { return _layers; }
    const KSFoyerLayers& layers() const { return _layers; }
    const std::shared_ptr<KSFoyerNotificationDispatcher>& notificationDispatcher() const { return _notificationDispatcher; }
    const std::shared_ptr<KSLockScreenDateViewController>& dateViewController() const { return _dateViewController; }
    const std::shared_ptr<KSFoyerLegibilityProvider>& legibilityProvider() const { return _legibilityProvider; }
    std::shared_ptr<KSFoyerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerViewControllerDelegate>& delegate) { _delegate = delegate; }
    // The observers and the outside event handlers, behaviour and presentation providers.
    KSFoyerOutsideParties& outsideParties() { return _outsideParties; }
    // The cover idle timer and the reasons that hold it off (held once each).
    KSFoyerIdleTimer& idleTimer() const { return *_idleTimer; }
    void addIdleTimerDisabledAssertionReason(const std::string& reason) override {
        _idleTimer->addDisabledAssertionReason(reason);
    }
    void removeIdleTimerDisabledAssertionReason(const std::string& reason) override {
        _idleTimer->removeDisabledAssertionReason(reason);
    }
    // Handles a ResetIdleTimer action without a sender.
    void resetIdleTimerForAlert() override;

    // The active appearance and how it is carried into the views.
    KSFoyerAppearanceCompositor& compositor() { return _compositor; }
    const KSFoyerAppearanceCompositor& compositor() const { return _compositor; }
    // The sources' transitions, one at a time; the transition sources' delegate.
    KSFoyerSourceTransitions& transitions() { return _transitions; }
    const KSFoyerSourceTransitions& transitions() const { return _transitions; }

    // KSFoyerViewTransitionSource: the root controller as the source of the
    // zero-length transitions that settle the pages.
    std::string transitionSourceIdentifier() const override { return foyerIdentifier(); }
    bool isTransitioning() const override { return _transitions.transitionType() != 0; }
    const KSFoyerTransitionContext& transitionContext() const override {
        return _transitions.transitionContext();
    }
    void cancelTransition() override {}

    // --- The moving-photo wallpaper
    // Its press recognizer goes to the root view (none while moving photos
    // are restricted) and begins only over a background that does not blur;
    // while it plays the idle timer holds and the pages do not scroll (the
    // moving-photo behaviour says so).
    KSShimraWallpaperController& shimraWallpaper() { return *_shimraWallpaper; }
    // The wallpaper overlay (the root view's background) and the lock wallpaper's colours.
    KSFoyerWallpaperOverlay& wallpaperOverlay() { return _wallpaperOverlay; }
    // The real status bar's assertion and the cover's fake bar.
    KSFoyerStatusBar& statusBar() const { return *_statusBar; }

    // --- Events
    // Raises an event of the type; home and lock presses are dropped (false)
    // while the screen is off or a page moves under the finger.
    bool handleEventType(KSFoyerEventType type);

    // The active behaviour and the root's own behaviours.
    KSFoyerBehaviorCompositor& behaviors() { return _behaviors; }
    const KSFoyerBehaviorCompositor& behaviors() const { return _behaviors; }

    // --- KSFoyerParticipating and the records the root publishes (its active ones)
    std::string foyerIdentifier() const override { return "KSFoyerViewController"; }
    KSFoyerParticipantState participantState() const override { return _participantState; }
    bool isActiveParticipant() const { return _participantState == KSFoyerParticipantState::Active; }
    std::string appearanceIdentifier() const override;
    KSFoyerBackgroundStyle backgroundStyle() const override;
    std::vector<std::shared_ptr<KSFoyerComponent>> components() const override;
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    std::shared_ptr<const TKColor> backgroundColor() const override;
    KSFoyerIdleTimerDuration idleTimerDuration() const override;
    KSFoyerIdleTimerMode idleTimerMode() const override;
    KSFoyerIdleWarnMode idleWarnMode() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override;
    KSFoyerNotificationBehavior notificationBehavior() const override;
    KSFoyerCapability restrictedCapabilities() const override;
    KSFoyerProximityDetectionMode proximityDetectionMode() const override;
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override;
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;

    // KSFoyerViewControlling: the root has no presenter.
    std::shared_ptr<KSFoyerViewPresenting> presenter() const override { return nullptr; }
    void setPresenter(const std::shared_ptr<KSFoyerViewPresenting>&) override {}
    std::int64_t presentationStyle() const override { return 0; }
    std::int64_t presentationType() const override { return 0; }
    std::int64_t presentationTransition() const override { return 0; }
    std::int64_t presentationPriority() const override { return 0; }
    std::int64_t presentationAltitude() const override { return 0; }
    // Screen on and off reach the idle timer first; then nothing goes
    // anywhere while the cover is inactive. A button goes to one chain only
    // (the modal layer, else the bottom layer, else the settled page) and the
    // answer is whether it was consumed; any other event goes to every
    // participant and the answer is false.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;

    // KSFoyerViewPresenting: the top of every presenter chain.
    void updateBehaviorForController(const std::shared_ptr<KSFoyerViewControlling>& controller) override;
    void updateAppearanceForController(const std::shared_ptr<KSFoyerViewControlling>& controller) override;
    void updateAppearanceForControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSFoyerViewControlling>& controller, std::shared_ptr<const SWAnimationSettings> settings,
        KSFoyerViewPresenting::Completion completion) override;
    std::shared_ptr<const KSFoyerAppearance> activeAppearance() const override {
        return _compositor.activeAppearance();
    }
    std::shared_ptr<const KSFoyerBehavior> activeBehavior() const override {
        return _behaviors.activeBehavior();
    }
    // The outside presentation providers' regions, in the window's space; nullptr before the view loads.
    std::shared_ptr<const KSFoyerPresentation> externalPresentation() const override;
    // Taken while the cover is active (KSFoyerActionPerformer says what each does).
    void handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                const std::shared_ptr<KSFoyerParticipating>& sender) override;

    // TKSettingsKeyObserver: any change of the lock-screen settings
    // re-evaluates the device-state cards and rebuilds the cover.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

    // --- TKViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutorotate() const override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    // Appearance updates wait for the rotation's own animation; its end
    // updates once more and posts "FoyerRotationDone".
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    void _finishConstruction();

    void _setFoyerView(const std::shared_ptr<KSFoyerView>& view);
    std::shared_ptr<KSFoyerViewController> _self();

    bool _screenOffMode = false;
    bool _preventAppearanceUpdatesForRotation = false;
    std::weak_ptr<KSFoyerViewControllerDelegate> _delegate;
    KSFoyerApplicationHosters _applicationHosters;
    std::shared_ptr<KSFoyerNotificationDispatcher> _notificationDispatcher;
    KSFoyerModalNotificationDestination _modalNotifications{*this};
    std::unique_ptr<KSFoyerIdleTimer> _idleTimer;
    KSFoyerPagingGestures _pagingGestures{*this};
    KSFoyerParticipantState _participantState{0};
    KSFoyerPages _pages;
    KSFoyerLayers _layers{*this};
    KSFoyerBehaviorCompositor _behaviors{*this};
    KSFoyerDeviceStateCards _deviceCards{*this};
    KSFoyerFingerprint _fingerprint{*this};
    std::shared_ptr<KSShimraWallpaperController> _shimraWallpaper;
    KSFoyerWallpaperOverlay _wallpaperOverlay{*this};
    std::shared_ptr<KSLockScreenDateViewController> _dateViewController;
    std::shared_ptr<KSFoyerLegibilityProvider> _legibilityProvider;
    std::unique_ptr<KSFoyerStatusBar> _statusBar = std::make_unique<KSFoyerStatusBar>(*this);
    std::unique_ptr<KSFoyerChargingIndicator> _charging;
    std::unique_ptr<KSFoyerCountdown> _countdown;
    std::shared_ptr<KSFoyerSlideUpToAppController> _slideUpToAppController;
    KSFoyerSlideUpCoordinator _slideUpCoordinator{*this};
    std::unique_ptr<KSFoyerPluginPresenter> _plugins = std::make_unique<KSFoyerPluginPresenter>(*this);
    KSFoyerAppearanceCompositor _compositor{*this};
    KSFoyerOutsideParties _outsideParties{*this};
    KSFoyerSourceTransitions _transitions{*this};
    KSFoyerWorkspaceRequests _workspaceRequests{*this};
    KSFoyerActionPerformer _actions{*this};
    KSFoyerScreenFadeIn _screenFadeIn{*this};

    friend class KSFoyerViewControllerTestApi;
    // The collaborators below present on the modal layer as the controller does.
    friend class KSFoyerPluginPresenter;
    friend class KSFoyerChargingIndicator;
    friend class KSFoyerStatusBar;
    friend class KSFoyerAppearanceCompositor;
    friend class KSFoyerSourceTransitions;
    friend class KSFoyerPages;
    friend class KSFoyerLayers;
    friend class KSFoyerBehaviorCompositor;
};
