#pragma once

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "assistant/KSAssistantObserver.h"
#include "backlight/KSMotionGestureController.h"
#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DispatchSemaphore;
class DispatchTimer;
class KSFoyerOutsidePartyRegistry;
class KSLockScreenManager;
class KSMainAlertManager;
class KSNotificationBannerWindow;
class KSNotificationExtensionContent;
class KSNotificationCenterController;
class KSNotificationLongLookBannerDestination;
class KSQuietModeStateAggregator;
class KSSetupManager;
class TKViewController;
class TKApplicationSceneDeactivationAssertion;

// Notification requests as banners at the top of the main screen, in their
// own window above the bulletin window. It takes a request when nothing
// holds the banner place (no sticky or dragged banner, no setup, no
// presentation pending; while locked only requests that also go to the lock
// screen), drops requests that must not alert (suppressed by the front
// application, already in an open notification centre, quiet mode), and
// shows the others; a request whose previews are for an authenticated user
// shows a hidden preview to anyone else. An ordinary banner
// may be replaced 2 s after it came up and goes away after 6 s; 1 s after a
// banner has gone the destination is ready again. Each readiness is reported
// to the dispatcher, which then offers what it held: readiness, not the
// arrival of requests, paces the banners. Locking, the home screen
// appearing, an application coming to the front and the switcher take
// banners away. A banner comes up once its content is ready (at most 10 s
// later; the wait is on a global queue), over the one it replaces; the
// request alerts as it comes up. Touching a banner holds its timers until the
// user lets go; flicking it away silences its request; pulling it down
// expands it into the long look (after an unlock when its preview is
// hidden), which stops its timers, makes the window key and the front
// application resign active until the long look is dismissed. The raise
// gesture expands a banner that brings an audio message and plays it. The
// status bars (the shell's and the front application's) stay hidden while
// a banner is up. It takes part in the cover's behaviour: an active
// participant while its own banner is expanded. Timers fire on a global
// queue and act on the main queue; everything else runs on the main thread.
// Make it with make().
class KSNotificationBannerDestination final : public Object,
                                              public NCNotificationDestination,
                                              public KSNotificationExtensionVisibilityProviding,
                                              public KSNotificationDestinationHomeButtonPressHandler,
                                              public NCNotificationViewControllerDelegate,
                                              public KSMotionGestureObserver,
                                              public KSAssistantObserver,
                                              public KSFoyerExternalBehaviorProviding {
public:
    static constexpr TimeInterval kPresentDelay = 1;
    static constexpr TimeInterval kReplaceDelay = 2;
    static constexpr TimeInterval kDismissDelay = 6;
    // How long a banner's presentation waits for its content.
    static constexpr TimeInterval kPresentationWait = 10;

    // Observes the shell's events, sets up the present timer and registers
    // with the cover's controller, when there is one. `alertManager`, the
    // main screen's alerts (none: no alert ever hosts the banners), answers
    // whether an alert hosts the banner window.
    static std::shared_ptr<KSNotificationBannerDestination> make(std::weak_ptr<KSMainAlertManager> alertManager);
    ~KSNotificationBannerDestination() override;

    std::string identifier() const override { return NCNotificationDestinationBanner; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const override;
    // From taking a request until the next readiness report.
    bool isReadyToReceive() const override { return _readyForNotificationRequests; }
    const std::shared_ptr<KSNotificationBannerWindow>& bannerWindow() const { return _bannerWindow; }
    bool isUserInteractionInProgress() const { return _userInteractionInProgress; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    // Clears the way for a critical request: a sticky or expanded banner goes.
    void prepareDestinationToReceiveCriticalNotificationRequest(const NCNotificationRequestRef& request);

    // Each with the expanded banners of requests that open expanded.
    bool isPresentingBanner() const;
    // The own banner expanded, or one of the long-look part.
    bool isPresentingBannerInLongLook() const;
    bool isDismissingBanner() const;
    // The backlight never locks automatically while this is true.
    bool isPreventingAutomaticLock() const;
    // The banner on screen, none when there is none.
    std::shared_ptr<NCNotificationShortLookViewController> presentedBanner() const { return _presentedBanner.load(); }

    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    // Shows the request over any banner, without the suppression checks and
    // without alerting; a modal banner stays until something dismisses it.
    void presentModalBannerForNotificationRequest(const NCNotificationRequestRef& request) {
        presentModalBannerForNotificationRequest(request, nullptr);
    }
    void presentModalBannerForNotificationRequest(const NCNotificationRequestRef& request,
                                                  const NCNotificationActionRef& sourceAction);
    // Shows the request as an ordinary banner and, once it is up, expands it
    // with its audio message playing.
    void presentModalBannerAndExpandForNotificationRequest(const NCNotificationRequestRef& request);
    // Performance tests: a test request comes up as a banner (and, for the
    // second, expands); the completion hears whether it did and gets a block
    // that takes it down again.
    using TestCompletion = std::function<void(bool finished, std::function<void()> cleanUp)>;
    // Dismisses whatever banner is up (the dispatcher hears it first, also
    // when nothing is up).
    void _dismissPresentedBannerAnimated(bool animated);
    // What the extension shows in the expanded banner; none when nothing.
    const std::shared_ptr<KSNotificationExtensionContent>& extensionContent() const { return _extensionContent; }
    // A sticky or expanded banner is dismissed and the press used; an
    // ordinary one is left to its timers, and the long-look part's banner to
    // the alert that hosts it.
    bool handleHomeButtonPress() override;

    std::shared_ptr<KSSetupManager> setupManager() const { return _setupManager.lock(); }
    void setSetupManager(std::weak_ptr<KSSetupManager> manager) { _setupManager = std::move(manager); }
    std::shared_ptr<KSLockScreenManager> lockScreenManager() const { return _lockScreenManager.lock(); }
    void setLockScreenManager(std::weak_ptr<KSLockScreenManager> manager) {
        _lockScreenManager = std::move(manager);
    }
    std::shared_ptr<KSNotificationCenterController> notificationCenterController() const {
        return _notificationCenterController.lock();
    }
    void setNotificationCenterController(std::weak_ptr<KSNotificationCenterController> controller) {
        _notificationCenterController = std::move(controller);
    }
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

    // Requests that open expanded, where content extensions show.
    const std::shared_ptr<KSNotificationLongLookBannerDestination>& longLookDestination() const {
        return _longLookDestination;
    }
    // For the long-look part: its banner comes up, is up, and has gone.
    void longLookBannerWillPresent(const NCNotificationRequestRef& request);
    void longLookBannerDidPresent(const NCNotificationRequestRef& request);
    void longLookBannerDidDismiss(const NCNotificationRequestRef& request);

    // What the banners tell the destination.
    void notificationViewControllerIsReadyToBePresented(NCNotificationShortLookViewController& banner) override;
    void notificationViewControllerDidCommitToShortLookPresentation(NCNotificationShortLookViewController& banner,
                                                                    bool presenting, TimeInterval duration) override;
    void notificationViewControllerDidDismissShortLook(NCNotificationShortLookViewController& banner,
                                                       bool finished) override;
    void notificationViewControllerWillBeginUserInteraction(NCNotificationShortLookViewController& banner) override;
    void notificationViewControllerDidEndUserInteraction(NCNotificationShortLookViewController& banner) override;
    bool notificationViewControllerSuggestsDismissingShortLook(NCNotificationShortLookViewController& banner) override;
    bool notificationViewControllerShouldInterpretTapAsDefaultAction(NCNotificationShortLookViewController&) override {
        return true;
    }
    void longLookWillPresentForNotificationViewController(NCNotificationShortLookViewController& banner) override;
    // An expanded preview that is hidden from this user needs an unlock first.
    void notificationViewControllerShouldFinishLongLookTransition(NCNotificationShortLookViewController& banner,
                                                                 const std::function<void(bool)>& completion) override;
    void notificationViewControllerDidCommitToLongLookPresentation(NCNotificationShortLookViewController& banner,
                                                                   bool presenting, TimeInterval duration) override;
    void notificationViewControllerDidPresentLongLook(NCNotificationShortLookViewController& banner,
                                                      bool presented) override;
    void notificationViewControllerDidDismissLongLook(NCNotificationShortLookViewController& banner,
                                                      bool finished) override;
    bool shouldLoadAudioAccessoryViewForNotificationViewController(NCNotificationShortLookViewController& banner) override;
    // The voice assistant coming up on the main screen takes the banner away;
    // the destination is ready again once it has gone.
    void assistantViewWillAppear(const std::shared_ptr<KSAssistantController>& assistant,
                                 KSAssistantViewType viewType) override;
    void assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>& assistant,
                                   KSAssistantViewType viewType) override;
    // Heard while an audio-message banner is up and not expanded.
    void didReceiveRaiseGesture() override;
    const std::shared_ptr<TKApplicationSceneDeactivationAssertion>& resignActiveAssertion() const {
        return _resignActiveAssertion;
    }

    // The cover's behaviour: the cover hears of each long look that comes
    // or goes.
    std::string foyerIdentifier() const override { return "KSNotificationBannerDestination"; }
    KSFoyerParticipantState participantState() const override {
        return _isPresentingBannerInLongLook() ? KSFoyerParticipantState::Active
                                               : KSFoyerParticipantState::Inactive;
    }
    KSFoyerIdleTimerDuration idleTimerDuration() const override {
        return KSFoyerIdleTimerDuration::UserAction;
    }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Automatic; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Inherit; }
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Inherit; }
    KSFoyerNotificationBehavior notificationBehavior() const override {
        return KSFoyerNotificationBehavior::Inherit;
    }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }

    // The materials the notification list and the control centre share.
    std::shared_ptr<Object> materialSettingsForNotificationViewController(NCNotificationShortLookViewController&) override;
    // While its content is suppressed a banner shows the hidden preview.
    std::optional<NCNotificationContent>
    notificationViewControllerStaticContentForNotificationRequest(NCNotificationShortLookViewController& banner,
                                                                 const NCNotificationRequestRef& request) override;
    void notificationViewControllerRequestPermissionToExecuteAction(
        NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
        const std::function<void(bool)>& completion) override;
    void notificationViewControllerExecuteAction(NCNotificationShortLookViewController& banner,
                                                 const NCNotificationActionRef& action, const Value& parameters,
                                                 const std::function<void(bool)>& completion) override;

    KSNotificationBannerDestination() = default;

private:
    // What the extension's content asked as it dismissed the expanded banner:
    // "mark-read" clears the notification everywhere.
    void _extensionContentRequestedDismissal(const NCNotificationRequestRef& request, const Value& context);
    using Completion = std::function<void()>;

    void _postNotificationRequest(const NCNotificationRequestRef& request, bool modal,
                                  const NCNotificationActionRef& sourceAction, Completion completion);
    std::shared_ptr<NCNotificationShortLookViewController>
    _notificationViewControllerForRequest(const NCNotificationRequestRef& request);
    void _scheduleNotificationViewControllerPresentationBlock(std::function<void()> block);
    void _presentNotificationViewController(const std::shared_ptr<NCNotificationShortLookViewController>& banner,
                                            bool modal, const NCNotificationRequestRef& request,
                                            const NCNotificationActionRef& sourceAction, Completion completion);
    // The presented banner, or the window's root view controller with the window shown.
    std::shared_ptr<TKViewController> _viewControllerForPresentation();
    std::shared_ptr<TKViewController> _rootViewController() const;
    void _cleanupRootViewControllerPresentationStack();
    void _postBannerPresentationNotice(NCNotificationShortLookViewController& banner, bool presenting);
    void _setStatusBarsHidden(bool hidden, TimeInterval duration);
    void _executeAction(const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
                        const Value& parameters, const std::function<void(bool)>& completion);
    void _setReadyForNotificationRequests();
    // Ready for what coalesces with `request` only: the expanded banner takes it in.
    void _setReadyForNotificationRequestsCoalescingWith(const NCNotificationRequestRef& request);
    void _updateMotionGestureObservation();
    void _setupTimers();
    void _resetPresentTimer();
    std::shared_ptr<DispatchTimer> _startTimerWithDelay(TimeInterval delay, std::function<void()> handler);
    void _startTimer(std::shared_ptr<DispatchTimer>& timer, TimeInterval delay, std::function<void()> handler,
                     const char* name);
    void _cancelTimer(std::shared_ptr<DispatchTimer>& timer, const char* name);
    void _startReplaceAndDismissTimersForRequest(const NCNotificationRequestRef& request);
    void _cancelReplaceAndDismissTimers();
    void _dismissPresentedBannerAndClearNotification(bool clear, bool animated);
    void _dismissBannerCompleted();
    void _dismissNonStickyBanner();
    void _dismissBannerForUILocking();
    void _lockStateChanged();
    void _setupModeChanged();
    void _observeSystemEvents();
    // The cover's controller of the shared lock manager; none without one.
    static std::shared_ptr<KSFoyerOutsidePartyRegistry> _foyerOutsideParties();
    void _behaviorChanged();

    bool _isPresentingBanner() const { return presentedBanner() != nullptr; }
    bool _isPresentingBannerInLongLook() const;
    bool _isPresentingBannerForAudioMessage() const;
    bool _isPresentingStickyBanner() const;
    bool _isPresentedBannerBeingDragged() const;
    bool _isShowingShortLookAtRest() const;
    bool _isPendingBannerPresentation() const { return _bannerPresentationSemaphore != nullptr; }
    bool _isInSetupMode() const;
    bool _isNotificationCenterVisible() const;
    bool _isQuietModeEnabledAndActive() const;
    bool _isUILocked() const;
    bool _isDeviceAuthenticated() const;
    // Its preview setting keeps the request's texts from this user (0 always
    // shows them, 1 only to an authenticated user, 2 never).
    bool isContentSuppressedForNotificationRequest(const NCNotificationRequestRef& request) const;
    bool _presentedBannerMatchesNotificationRequest(const NCNotificationRequestRef& request) const;
    bool _canReceiveNotificationRequestIfLocked(const NCNotificationRequestRef& request) const;
    // The active alert of the main screen hosts the banner window.
    bool _isPresentingActiveAlert() const;

    // Not held: the shell owns these services.
    std::weak_ptr<KSSetupManager> _setupManager;
    std::weak_ptr<KSLockScreenManager> _lockScreenManager;
    std::weak_ptr<KSNotificationCenterController> _notificationCenterController;
    std::weak_ptr<KSMainAlertManager> _alertManager;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
    // Read by the present timer's handler on its own queue.
    std::atomic<std::shared_ptr<NCNotificationShortLookViewController>> _presentedBanner;
    std::shared_ptr<DispatchTimer> _presentTimer;
    std::shared_ptr<DispatchTimer> _replaceTimer;
    std::shared_ptr<DispatchTimer> _dismissTimer;
    // Set while a presentation waits for its banner's content.
    std::shared_ptr<DispatchSemaphore> _bannerPresentationSemaphore;
    std::shared_ptr<KSNotificationBannerWindow> _bannerWindow;
    std::shared_ptr<KSNotificationLongLookBannerDestination> _longLookDestination;
    // What the application's notification extension shows in the expanded banner.
    std::shared_ptr<KSNotificationExtensionContent> _extensionContent;
    // The shell's status bar held hidden while a banner shows.
    std::shared_ptr<Object> _statusBarAssertion;
    // Held while the own banner is expanded: the front application resigns active.
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    // Held while the user-interaction callbacks change the flag and the timers.
    std::mutex _userInteractionLock;
    bool _userInteractionInProgress = false;
    bool _readyForNotificationRequests = true;

    friend class KSNotificationBannerDestinationTestApi;

    void _runBannerPresentationTestWithBeginBlockCompletion(std::function<void()> begin,
                                                            TestCompletion completion);
    void _runLongLookPresentationTestWithBeginBlockCompletion(std::function<void()> begin,
                                                              TestCompletion completion);
};
