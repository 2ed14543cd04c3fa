#pragma once

#include "animations/KSWallpaperOverlayLending.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerAppearanceCompositor.h"
#include "cover/KSFoyerBehavior.h"
#include "cover/KSFoyerBehaviorCompositor.h"
#include "cover/KSFoyerEvent.h"
#include "cover/KSFoyerExternalBehaviorProviding.h"
#include "cover/KSFoyerExternalEventHandling.h"
#include "cover/KSFoyerExternalPresentationProviding.h"
#include "cover/KSFoyerFingerprint.h"
#include "cover/KSFoyerLayers.h"
#include "cover/KSFoyerLegibilityProvider.h"
#include "cover/KSFoyerNotificationDestination.h"
#include "cover/KSFoyerOutsideParties.h"
#include "cover/KSFoyerPages.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerScrollGestureController.h"
#include "cover/KSFoyerSlideUpCoordinator.h"
#include "cover/KSFoyerSlideUpToAppController.h"
#include "cover/KSFoyerSourceTransitions.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerTransitionContext.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewControllerProtocol.h"
#include "cover/KSFoyerViewPresenting.h"
#include "cover/KSFoyerWallpaperOverlayHosting.h"
#include "cover/KSWallpaperColorProvider.h"

#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerCountdown.h"
#include "cover/KSFoyerDeviceStateCards.h"
#include "cover/KSFoyerPluginPresenter.h"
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
class KSFoyerBlockEventHandler;
class KSFoyerFullscreenNotificationViewController;
class KSShimraWallpaperController;
class KSFoyerSetupViewController;
class KSFoyerIdleTimerEventPublisher;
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

// Told when the cover's active behaviour changes.
class KSFoyerViewControllerObserver {
public:
    virtual ~KSFoyerViewControllerObserver() = default;
    virtual void foyerControllerDidChangeActiveBehavior(KSFoyerViewController& controller,
                                                        const std::shared_ptr<const KSFoyerBehavior>& behavior) = 0;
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
                              public KSFoyerWallpaperOverlayHosting,
                              public KSWallpaperOverlayLending,
                              public KSFoyerLegibilityProviderDelegate,
                              public KSFoyerNotificationDestination,
                              public KSFoyerScrollGestureControllerDelegate,
                              public TKSettingsKeyObserver,
                              public KSFoyerViewTransitionSource {
public:
    using PageViewControllers = KSFoyerPages::PageViewControllers;

    // The main page must be one of the pages (asserted). Use the
    // make functions: they finish the set-up that needs the shared handle.
    static std::shared_ptr<KSFoyerViewController>
    withPageViewControllers(const PageViewControllers& pages,
                            const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                            std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider);
    // With a new legibility provider on the shared wallpaper controller.
    static std::shared_ptr<KSFoyerViewController>
    withPageViewControllers(const PageViewControllers& pages,
                            const std::shared_ptr<KSFoyerMainPageViewController>& mainPage);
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
    // Leaves an application shown below the cover and the passcode, then
    // scrolls to the camera page (with the actions for the camera); nothing
    // more without a camera page.
    void activateCameraAnimated(bool animated) override { activateCameraAnimatedWithActions(animated, {}); }
    void activateCameraAnimatedWithActions(bool animated, KSAppViewController::Actions actions);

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

    // --- Workspace requests while locked: true when the cover took the request
    // (the caller then runs no transaction for it).
    bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);

    // --- Hosting applications: through the pages that host one.
    bool canHostAnApp() const override { return true; }
    bool isHostingAnApp() const override;
    std::shared_ptr<KSApplication> hostedApp() const;
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) override;

    // --- Accessors
    // The loaded root view, or nullptr; never loads it.
    std::shared_ptr<KSFoyerView> foyerView() const;
    // The pages, the allowed ones and the one last settled on.
    KSFoyerPages& pages() { return _pages; }
    const KSFoyerPages& pages() const { return _pages; }
    // KSFoyerViewControllerProtocol: as the root view's pages are laid out.
    bool isLayoutRightToLeft() const override;
    // The allowed pages that host applications.
    std::vector<std::shared_ptr<KSApplicationHosting>> applicationHosters() const;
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
    // Reasons that hold the cover idle timer off (held once each).
    void addIdleTimerDisabledAssertionReason(const std::string& reason) override;
    void removeIdleTimerDisabledAssertionReason(const std::string& reason) override;
    // Handles a ResetIdleTimer action without a sender.
    void resetIdleTimerForAlert() override;
    bool isIdleTimerDisabledForReason(const std::string& reason) const;
    bool isIdleTimerDisabled() const;
    const std::shared_ptr<KSFoyerIdleTimerEventPublisher>& idleTimerEventPublisher() const {
        return _idleTimerEventPublisher;
    }
    // The paging gestures, while the view is loaded.
    const std::shared_ptr<KSFoyerScrollGestureController>& scrollGestureController() const {
        return _scrollGestureController;
    }
    // KSFoyerScrollGestureControllerDelegate: false over a horizontally
    // scrolling region of the settled page or of an active layer, and over a
    // slider (of theirs, of their isolated content or of the root view).
    bool controllerShouldAllowPanScrollingWithSystemGestureRecognizer(
        KSFoyerScrollGestureController& controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // A cancelled paging drag ends on the page it started from.
    void controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController& controller) override;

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
    // The lock wallpaper's colours, held weakly; set by the lock-screen manager.
    std::shared_ptr<KSWallpaperColorProvider> wallpaperColorProvider() const { return _wallpaperColorProvider.lock(); }
    void setWallpaperColorProvider(const std::shared_ptr<KSWallpaperColorProvider>& provider);

    // KSFoyerWallpaperOverlayHosting: the overlay is the root view's background.
    void startHostingWallpaperOverlay(const std::shared_ptr<KSFoyerBackgroundView>& overlay) override;
    std::shared_ptr<KSFoyerBackgroundView> relinquishHostingOfWallpaperOverlay() override;
    // KSWallpaperOverlayLending: the same, for the zoom down into the home screen.
    std::shared_ptr<TKView> lendWallpaperOverlay() override;
    void takeBackWallpaperOverlay(const std::shared_ptr<TKView>& overlay) override;
    // The real status bar's assertion and the cover's fake bar.
    KSFoyerStatusBar& statusBar() const { return *_statusBar; }

    // --- Events
    // Raises an event of the type; home and lock presses are dropped (false)
    // while the screen is off or a page moves under the finger.
    bool handleEventType(KSFoyerEventType type);
    // Screen on and off reach the idle timer first; then nothing goes
    // anywhere while the cover is inactive. A button goes to one chain only
    // (the modal layer, else the bottom layer, else the settled page) and the
    // answer is whether it was consumed; any other event goes to every
    // participant and the answer is false.
    bool routeEvent(const std::shared_ptr<const KSFoyerEvent>& event);
    // A fresh record of an active participant; nullptr for an inactive one or none.
    static std::shared_ptr<KSFoyerBehavior> behaviorForParticipant(const KSFoyerViewControlling* participant);
    static std::shared_ptr<KSFoyerAppearance> appearanceForParticipant(const KSFoyerViewControlling* participant);
    static std::shared_ptr<KSFoyerPresentation> presentationForParticipant(const KSFoyerViewControlling* participant);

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
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override { return routeEvent(event); }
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
    // While the cover is active: an action carrying an unlock (its
    // context's intent) asks the delegate to unlock and keeps the context
    // as the action of the unlock; one without intent runs its block. A
    // Dismiss from content takes that content (or its layer) away, from a
    // page it goes back to the main page. A significant user interaction
    // raises its event.
    void handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                const std::shared_ptr<KSFoyerParticipating>& sender) override;
    // The argument is not used: the active appearance is rebuilt.
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);

    // KSFoyerNotificationDestination: the modal destination. Each post gets
    // a full-screen notification card of its own on the modal layer; an
    // update or a withdrawal goes to the first card showing a request of the
    // same identifier (none: ignored), section settings to every card.
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) override;
    // The cover dispatcher's answer.
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;

    // TKSettingsKeyObserver: any change of the lock-screen settings
    // re-evaluates the device-state cards and rebuilds the cover.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

    // KSFoyerLegibilityProviderDelegate
    void foyerLegibilityProviderDidUpdate(const std::shared_ptr<KSFoyerLegibilityProvider>& provider) override;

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
    bool preventsAppearanceUpdatesForRotation() const { return _preventAppearanceUpdatesForRotation; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    void _finishConstruction();
    // Blacks the screen out over the cover and fades it in as the backlight
    // comes up; nothing while a fade-in runs or before the view is loaded.
    void _startFadeInAnimationForSourceFadingToBatteryView(KSBacklightChangeSource source,
                                                           bool fadingToBatteryView);

    void _setFoyerView(const std::shared_ptr<KSFoyerView>& view);
    std::shared_ptr<KSFoyerViewController> _self();

    // Pages

    // Outside participants and actions
    void _handleUnlockAction(const std::shared_ptr<const KSFoyerAction>& action);
    void _handleDismissActionFromSender(const std::shared_ptr<KSFoyerParticipating>& sender);

    // Device-state cards

    bool _screenOffMode = false;
    bool _preventAppearanceUpdatesForRotation = false;
    std::weak_ptr<KSFoyerViewControllerDelegate> _delegate;
    std::vector<std::weak_ptr<KSApplicationHosting>> _applicationHosters;
    std::shared_ptr<KSFoyerNotificationDispatcher> _notificationDispatcher;
    // The idle-timer publisher reports back into the routing through the redirect handler.
    std::shared_ptr<KSFoyerBlockEventHandler> _redirectHandler;
    std::shared_ptr<KSFoyerIdleTimerEventPublisher> _idleTimerEventPublisher;
    std::shared_ptr<KSFoyerScrollGestureController> _scrollGestureController;
    KSFoyerParticipantState _participantState{0};
    KSFoyerPages _pages;
    KSFoyerLayers _layers{*this};
    KSFoyerBehaviorCompositor _behaviors{*this};
    KSFoyerDeviceStateCards _deviceCards{*this};
    KSFoyerFingerprint _fingerprint{*this};
    std::shared_ptr<KSShimraWallpaperController> _shimraWallpaper;
    std::weak_ptr<KSWallpaperColorProvider> _wallpaperColorProvider;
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

    bool _canHandleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const;
    // Drops the controller (and every hoster that has gone) from the application hosters.
    void _forgetApplicationHoster(const KSFoyerViewControllerBase* controller);
    // The full-screen notification cards on the modal layer, front first.
    std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>>
    _fullscreenNotificationViewControllers() const;
    std::shared_ptr<KSFoyerFullscreenNotificationViewController>
    _fullscreenNotificationViewControllerForRequest(const NCNotificationRequestRef& request) const;
    // Restarts the idle timer while the cover is the main screen's active alert.
    void _resetIdleTimerIfTopMost();
};
