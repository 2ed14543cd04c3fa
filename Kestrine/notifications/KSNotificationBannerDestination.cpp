/*
 * Shows notification requests as banners in a window of its own, one at a time, and tells its
 * delegate when it can take the next. A posted request is dropped, handed to the long-look part,
 * fed to an already expanded banner, or made into a new short-look banner that waits off the main
 * queue for its content and is then presented over the root or the banner before it. A replace
 * timer and a dismiss timer run while an ordinary banner rests, and stop for touches and
 * expansion. The dismissal paths meet in _dismissBannerCompleted, which empties the window, clears
 * the shared _presentedBanner and, if unlocked, arms the present timer that announces readiness
 * again. Lock, setup, home screen and assistant events feed the same dismissal and readiness
 * paths. Much of the code asks presentedBanner() what is showing, so the moment it is stored or
 * cleared decides what the other methods see.
 */
#include "notifications/KSNotificationBannerDestination.h"

#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "notifications/KSNotificationBannerWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationExtensionContent.h"
#include "notifications/KSNotificationLongLookBannerDestination.h"
#include "notifications/KSNotificationsStatusBarHost.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinWindowNotifications.h"

#include "alerts/KSMainAlertManager.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "update/KSSetupManager.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchSemaphore.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationContentExtensions.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>

namespace {

constexpr const char* kAppSwitcherRevealedNotification = "KSUIAppSwitcherRevealedNotification";
constexpr TimeInterval kModifyAnimationDuration = 0.25;
constexpr unsigned kStatusBarAssertionLevel = 10;
// Hiding and showing the application's status bar both pass this reason, so the two calls concern
// the same request.
constexpr const char* kStatusBarReason = "KSNotificationBannerDestination";
constexpr const char* kUnlockRequestName = "KSNotificationBannerDestination";
constexpr std::int32_t kUnlockIntentAuthenticate = 2;
constexpr TKApplicationSceneDeactivationReason kResignActiveReason = 6;

// A null request goes nowhere, so a caller that tests a destination gets false and needs no check
// of its own.
bool goesTo(const NCNotificationRequestRef& request, const char* destination) {
    return request && request->requestDestinations().contains(destination);
}

// The log lines print this as public text, so they carry the digest in place of the identifier
// itself. It takes null, since a dismissal can be logged with no banner on screen.
std::string digestOf(const NCNotificationRequestRef& request) {
    return request ? NCLogDigest(request->notificationIdentifier()) : std::string("(null)");
}

} // namespace

// Set-up happens here and not in a constructor because the timers, observers and long-look part
// need a shared or weak pointer to the destination, which exists once make_shared has returned.
// Other methods use _longLookDestination, _bannerWindow and _presentTimer without a null check, so
// a destination has to come from here.
std::shared_ptr<KSNotificationBannerDestination>
KSNotificationBannerDestination::make(std::weak_ptr<KSMainAlertManager> alertManager) {
    auto destination = std::make_shared<KSNotificationBannerDestination>();
    destination->_alertManager = std::move(alertManager);
    destination->_longLookDestination = std::make_shared<KSNotificationLongLookBannerDestination>(destination);
    destination->_bannerWindow = KSNotificationBannerWindow::make();
    destination->_resignActiveAssertion =
        std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason);
    destination->_observeSystemEvents();
    destination->_setupTimers();
    KSShellServices::current().assistant().assistantController()->addObserver(destination);
    // The cover holds its providers weakly: a destination that goes leaves it.
    if (const auto foyer = _foyerOutsideParties()) {
        foyer->registerExternalBehaviorProvider(destination);
    }
    return destination;
}

// Looks the registry up afresh on each call and gives null while the lock screen manager does not
// exist, so callers test the result. It uses no instance state, which lets make call it before the
// destination is handed out.
std::shared_ptr<KSFoyerOutsidePartyRegistry> KSNotificationBannerDestination::_foyerOutsideParties() {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreenManager ? lockScreenManager->foyerOutsideParties() : nullptr;
}

// Called after the banner's long look has come or gone, so that the registry can ask this provider
// again.
void KSNotificationBannerDestination::_behaviorChanged() {
    if (const auto foyer = _foyerOutsideParties()) {
        foyer->externalBehaviorProviderBehaviorChanged(sharedFromThis<KSNotificationBannerDestination>());
    }
}

KSNotificationBannerDestination::~KSNotificationBannerDestination() {
    // The replace and dismiss slots are null whenever no countdown is set, hence the test. The
    // handlers hold the destination weakly, so one that is already running finds nothing to act
    // on.
    for (auto* timer : {&_presentTimer, &_replaceTimer, &_dismissTimer}) {
        if (*timer) {
            (*timer)->cancel();
        }
    }
    // A shown window is kept by the window list, and would keep its banners.
    if (_bannerWindow) {
        _cleanupRootViewControllerPresentationStack();
    }
}

// --- Questions about the banner on screen

bool KSNotificationBannerDestination::_isPresentingStickyBanner() const {
    // Sticky is judged by the request's option alone. A modal banner runs without timers too, but
    // it does not count as sticky when its request has dismissAutomatically set.
    const auto banner = presentedBanner();
    return banner && !banner->notificationRequest()->options().dismissAutomatically;
}

bool KSNotificationBannerDestination::_isPresentedBannerBeingDragged() const {
    const auto banner = presentedBanner();
    return banner && banner->isDragging();
}

// At rest means shown, not held by a finger, not leaving and not expanded. The replace and dismiss
// timers act in this state alone.
bool KSNotificationBannerDestination::_isShowingShortLookAtRest() const {
    const auto banner = presentedBanner();
    return banner && !banner->isDragging() && !banner->isBeingDismissed() &&
           !banner->hasCommittedToPresentingCustomContentProvidingViewController();
}

// Covers both the short-look banner kept here and the one of the long-look part. The underscored
// variants look at the banner kept here, so choose between them with care.
bool KSNotificationBannerDestination::isPresentingBanner() const {
    return _isPresentingBanner() || _longLookDestination->isPresentingBanner();
}

bool KSNotificationBannerDestination::_isPresentingBannerInLongLook() const {
    const auto banner = presentedBanner();
    return banner && banner->hasCommittedToPresentingCustomContentProvidingViewController();
}

bool KSNotificationBannerDestination::_isPresentingBannerForAudioMessage() const {
    const auto banner = presentedBanner();
    return banner && banner->notificationRequest()->isAudioMessageNotificationRequest();
}

bool KSNotificationBannerDestination::isPresentingBannerInLongLook() const {
    return _isPresentingBannerInLongLook() || _longLookDestination->isPresentingBanner();
}

bool KSNotificationBannerDestination::isDismissingBanner() const {
    const auto banner = presentedBanner();
    return banner && banner->isBeingDismissed();
}

bool KSNotificationBannerDestination::isPreventingAutomaticLock() const {
    const auto banner = presentedBanner();
    return (banner && banner->notificationRequest()->options().preventsAutomaticLock) ||
           _longLookDestination->isPreventingAutomaticLock();
}

// The managers and controllers behind this and the next few questions are optional. One that is
// missing or gone answers no: not in setup, not visible, not locked.
bool KSNotificationBannerDestination::_isInSetupMode() const {
    const auto setupManager = _setupManager.lock();
    return setupManager && setupManager->isInSetupMode();
}

bool KSNotificationBannerDestination::_isNotificationCenterVisible() const {
    const auto notificationCenterController = _notificationCenterController.lock();
    return notificationCenterController && notificationCenterController->isVisible();
}

bool KSNotificationBannerDestination::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

bool KSNotificationBannerDestination::_isUILocked() const {
    const auto lockScreenManager = _lockScreenManager.lock();
    return lockScreenManager && lockScreenManager->isUILocked();
}

// Without a lock screen manager the device counts as not authenticated, although _isUILocked then
// says it is not locked. Previews with a setting other than 0 therefore stay hidden in that case.
bool KSNotificationBannerDestination::_isDeviceAuthenticated() const {
    const auto lockScreenManager = _lockScreenManager.lock();
    return lockScreenManager && lockScreenManager->_userAuthController()->isAuthenticated();
}

bool KSNotificationBannerDestination::isContentSuppressedForNotificationRequest(
    const NCNotificationRequestRef& request) const {
    // Setting 0 shows the content in either state, 2 hides it in either state, and other values
    // hide it until the device is authenticated. For setting 1, an unauthenticated device tests 1
    // != 0 and suppresses, while an authenticated one tests 1 == 2 and shows.
    const auto setting = request->options().contentPreviewSetting;
    return _isDeviceAuthenticated() ? setting == 2 : setting != 0;
}

bool KSNotificationBannerDestination::_presentedBannerMatchesNotificationRequest(
    const NCNotificationRequestRef& request) const {
    const auto banner = presentedBanner();
    if (!banner || !request) {
        return false;
    }
    // Compared by identifier and section, not by pointer, because an update or withdrawal may come
    // as a new request object for the same notification.
    const auto& presented = banner->notificationRequest();
    return presented->notificationIdentifier() == request->notificationIdentifier() &&
           presented->sectionIdentifier() == request->sectionIdentifier();
}

bool KSNotificationBannerDestination::_canReceiveNotificationRequestIfLocked(
    const NCNotificationRequestRef& request) const {
    // An unlocked device lets any request through. A locked one needs a request that names the
    // lock screen among its destinations, the same test that _setReadyForNotificationRequests
    // hands to the delegate.
    return !_isUILocked() || goesTo(request, NCNotificationDestinationLockScreen);
}

bool KSNotificationBannerDestination::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    // The long-look part is asked first, since its banner lies above the one kept here when both
    // exist.
    const auto banner =
        _longLookDestination->isPresentingBanner() ? _longLookDestination->presentedBanner() : presentedBanner();
    return banner && banner->isContentExtensionVisible(request);
}

// --- Taking requests

bool KSNotificationBannerDestination::canReceiveNotificationRequest(const NCNotificationRequestRef& request) const {
    if (!request) {
        return false;
    }
    // The four reasons for refusing are tested in turn, and a later one is looked at only if the
    // earlier ones are false, so the log shows at most one of them as 1. With a dragged banner
    // during setup, the line reads bannerDragged 1 and inSetupMode 0, and the result is 0.
    const bool sticky = _isPresentingStickyBanner();
    const bool dragged = !sticky && _isPresentedBannerBeingDragged();
    const bool setup = !sticky && !dragged && _isInSetupMode();
    const bool pending = !sticky && !dragged && !setup && _isPendingBannerPresentation();
    const bool busy = sticky || dragged || setup || pending;
    const bool shouldLongLook = _longLookDestination->shouldReceiveNotificationRequest(request);
    const bool canLongLook = shouldLongLook && _longLookDestination->canReceiveNotificationRequest(request);
    const bool lockOK = _canReceiveNotificationRequestIfLocked(request);
    // A request meant for the long-look part follows that part's own answer. Any other is refused
    // while that part shows a banner. An own banner that is expanded and not sticky is no
    // obstacle, since _postNotificationRequest forwards the request to it.
    const bool result =
        !busy && lockOK && (shouldLongLook ? canLongLook : !_longLookDestination->isPresentingBanner());
    NCLogDispatch().log("Destination %{public}@ can receive notification %{public}@: %d [ stickyVisible: %d "
                        "bannerDragged: %d inSetupMode: %d pendingBannerPresentation: %d "
                        "shouldLongLookDestinationReceive: %d canLongLookDestinationReceive: %d "
                        "canReceiveNotificationRequestIfLocked: %d]",
                        className(), digestOf(request), result, sticky, dragged, setup, pending, shouldLongLook,
                        canLongLook, lockOK);
    return result;
}

// An ordinary post: not modal, so the suppression rules apply, and with no source action or
// completion.
void KSNotificationBannerDestination::postNotificationRequest(const NCNotificationRequestRef& request) {
    _postNotificationRequest(request, false, nullptr, nullptr);
}

void KSNotificationBannerDestination::presentModalBannerForNotificationRequest(
    const NCNotificationRequestRef& request, const NCNotificationActionRef& sourceAction) {
    if (!request) {
        NCLogDispatch().error("Refusing to present a modal banner without a notification request");
        return;
    }
    NCLogDispatch().log("Presenting modal banner for notification %{public}@ action %{public}@ on %{public}@",
                        digestOf(request), sourceAction ? sourceAction->identifier() : std::string("(null)"),
                        presentedBanner() ? presentedBanner()->className() : _rootViewController()->className());
    // Modal skips the suppression rules, makes the banner reveal its additional content and leaves
    // it without replace and dismiss timers.
    _postNotificationRequest(request, true, sourceAction, nullptr);
}

void KSNotificationBannerDestination::presentModalBannerAndExpandForNotificationRequest(
    const NCNotificationRequestRef& request) {
    if (!request) {
        NCLogDispatch().error("Refusing to present a modal banner without a notification request");
        return;
    }
    NCLogDispatch().log("Presenting and expanding modal banner for notification %{public}@ on %{public}@",
                        digestOf(request),
                        presentedBanner() ? presentedBanner()->className() : _rootViewController()->className());
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    // The modal flag is false here, so this request can still be dropped by the suppression rules.
    // The expansion hangs on the completion of the presentation and does not take place when no
    // new banner is presented.
    _postNotificationRequest(request, false, nullptr, [weakSelf] {
        const auto self = weakSelf.lock();
        if (const auto banner = self ? self->presentedBanner() : nullptr) {
            banner->expandAndPlayAudioMessage();
        }
    });
}

void KSNotificationBannerDestination::_runBannerPresentationTestWithBeginBlockCompletion(
    std::function<void()> begin, TestCompletion completion) {
    const auto request = NCNotificationRequest::notificationRequestWithRequestDestination(identifier());
    // The begin block runs before posting, so what it marks includes the wait for the banner's
    // content as well as the animation.
    if (begin) {
        begin();
    }
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    _postNotificationRequest(request, false, nullptr, [weakSelf, completion = std::move(completion)] {
        if (completion) {
            // The test gets a closure that dismisses the banner, so it decides itself when to end
            // the run. The closure holds the destination weakly and does nothing once that has
            // gone.
            completion(true, [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_dismissPresentedBannerAnimated(true);
                }
            });
        }
    });
}

void KSNotificationBannerDestination::_runLongLookPresentationTestWithBeginBlockCompletion(
    std::function<void()> begin, TestCompletion completion) {
    const auto request = NCNotificationRequest::notificationRequestWithRequestDestination(identifier());
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    _postNotificationRequest(request, false, nullptr,
                             [weakSelf, begin = std::move(begin), completion = std::move(completion)] {
                                 const auto self = weakSelf.lock();
                                 const auto banner = self ? self->presentedBanner() : nullptr;
                                 // Without a banner neither begin nor completion is called.
                                 if (!banner) {
                                     return;
                                 }
                                 // Here begin waits until the short look is up, so what it marks
                                 // is the expansion alone and not the arrival of the banner.
                                 if (begin) {
                                     begin();
                                 }
                                 banner->presentLongLookAnimated(true, [weakSelf, completion](bool finished) {
                                     if (completion) {
                                         completion(finished, [weakSelf] {
                                             if (const auto self = weakSelf.lock()) {
                                                 self->_dismissPresentedBannerAnimated(true);
                                             }
                                         });
                                     }
                                 });
                             });
}

// Tries the ways a request can go in a fixed order: dropped by suppression, taken by the long-look
// part, forwarded to the expanded banner, and last a new short look. The completion travels with
// the second and fourth ways and is not called for a request that is dropped or forwarded.
void KSNotificationBannerDestination::_postNotificationRequest(const NCNotificationRequestRef& request, bool modal,
                                                               const NCNotificationActionRef& sourceAction,
                                                               Completion completion) {
    if (!request) {
        return;
    }
    NCLogDispatch().debug("Destination %{public}@ received notification %{public}@", className(), digestOf(request));
    const bool notificationCenterVisible = _isNotificationCenterVisible();
    const bool suppressedByApplication = ks_shouldSuppressAlert(*request);
    // Three grounds drop a banner: the application asks for it, the visible notification center is
    // itself a destination of the request, or quiet mode is active and the request does not
    // override it. A visible notification center does not stop a request that is not bound for it.
    const bool suppressed = suppressedByApplication ||
                            (notificationCenterVisible && goesTo(request, NCNotificationDestinationNotificationCenter)) ||
                            (_isQuietModeEnabledAndActive() && !request->options().overridesQuietMode);
    if (!modal && suppressed) {
        NCLogDispatch().log("Banner for notification %{public}@ was dropped. suppressed: %d notificationCenterVisible: %d",
                            digestOf(request), suppressedByApplication, notificationCenterVisible);
        const std::weak_ptr<KSNotificationBannerDestination> weakSelf =
            sharedFromThis<KSNotificationBannerDestination>();
        // Readiness is announced on a later turn of the main queue, so the delegate is not called
        // back from inside the call that posted the request. Without the announcement a dropped
        // request would not be followed by a notice that the next may come.
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_setReadyForNotificationRequests();
            }
        });
        return;
    }
    if (_longLookDestination->shouldReceiveNotificationRequest(request)) {
        _readyForNotificationRequests = false;
        // Finding the presenter also shows the banner window if no banner is up, so this part's
        // banner appears in the same window, over the current banner or over the root.
        _longLookDestination->postNotificationRequest(request, _viewControllerForPresentation(), true,
                                                      std::move(completion));
        return;
    }
    // The expanded banner takes the request in, as its conversation goes on.
    if (const auto banner = presentedBanner(); banner && _isPresentingBannerInLongLook()) {
        NCLogDispatch().log("Forwarding notification %{public}@ to long look banner %{public}@", digestOf(request),
                            banner->className());
        banner->didReceiveNotificationRequest(request);
        return;
    }
    _readyForNotificationRequests = false;
    // Requests are refused from here until the banner is presented.
    _bannerPresentationSemaphore = std::make_shared<DispatchSemaphore>(0);
    // Made after the semaphore is in place, because prepareToBePresented may report readiness at
    // once. A signal that finds no semaphore is lost, and the banner would then come up only when
    // the wait runs out.
    const auto banner = _notificationViewControllerForRequest(request);
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    _scheduleNotificationViewControllerPresentationBlock(
        [weakSelf, banner, modal, request, sourceAction, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->_presentNotificationViewController(banner, modal, request, sourceAction, completion);
                // Stored after the presentation call, which reads presentedBanner() to find the
                // banner being replaced. Stored earlier, the new banner would take itself for its
                // predecessor and be presented from itself.
                self->_presentedBanner.store(banner);
                if (!modal) {
                    // Comes after the store, since it asks whether the banner now presented
                    // carries an audio message.
                    self->_updateMotionGestureObservation();
                }
            }
        });
}

std::shared_ptr<NCNotificationShortLookViewController>
KSNotificationBannerDestination::_notificationViewControllerForRequest(const NCNotificationRequestRef& request) {
    auto banner = NCNotificationShortLookViewController::withNotificationRequest(request);
    // The delegate is set before the banner prepares itself, so that its ready report reaches
    // notificationViewControllerIsReadyToBePresented and ends the wait.
    banner->setDelegate(std::dynamic_pointer_cast<NCNotificationViewControllerDelegate>(shared_from_this()));
    banner->prepareToBePresented();
    return banner;
}

void KSNotificationBannerDestination::_scheduleNotificationViewControllerPresentationBlock(
    std::function<void()> block) {
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    // The wait blocks its thread, so it runs on a global queue, and the main queue stays free to
    // load the content and receive the ready signal. The job holds its own reference to the
    // semaphore, which outlives the member being cleared or replaced.
    DispatchQueue::global(QualityOfService::Default)
        ->async([weakSelf, semaphore = _bannerPresentationSemaphore, block = std::move(block)] {
            // A banner whose content never becomes ready comes up when the wait ends.
            semaphore->wait(kPresentationWait);
            DispatchQueue::main()->async([weakSelf, block] {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // Cleared before the block runs, which ends the pending state. A ready signal that
                // comes after a timed-out wait then finds no semaphore and is ignored.
                self->_bannerPresentationSemaphore = nullptr;
                block();
            });
        });
}

// Puts a prepared banner on screen and tells the delegate of the change. The new banner is
// presented from the previous one, so replacements stack up, root to A to B, until
// _cleanupRootViewControllerPresentationStack takes the stack down. It must run while
// _presentedBanner still holds the previous banner.
void KSNotificationBannerDestination::_presentNotificationViewController(
    const std::shared_ptr<NCNotificationShortLookViewController>& banner, bool modal,
    const NCNotificationRequestRef& request, const NCNotificationActionRef& sourceAction, Completion completion) {
    const auto delegate = this->delegate().lock();
    // The delegate is told to suppress alerts for a modal banner, unless its request reveals
    // additional content on presentation. A request that is not modal gives false whatever its
    // options say.
    const bool suppressAlerts = modal && !request->options().revealsAdditionalContentOnPresentation;
    if (delegate) {
        delegate->destinationWillPresentNotificationRequest(*this, request, suppressAlerts);
    }
    const auto previous = presentedBanner();
    const auto previousRequest = previous ? previous->notificationRequest() : nullptr;
    if (previous) {
        // The old banner stays on screen during the animation, so touches are turned off to keep
        // it from being dragged or expanded while it is replaced.
        previous->setInteractionEnabled(false);
        NCLogDispatch().debug("Replacing banner for notification %{public}@", digestOf(previousRequest));
        if (delegate) {
            delegate->destinationWillDismissNotificationRequest(*this, previousRequest);
        }
        // This looks at the presented banner to decide, so it has to come while that is still the
        // old one. It also empties the timer slots: _startTimer refuses a slot that is in use, and
        // the new banner would get no countdown.
        _cancelReplaceAndDismissTimers();
    }
    // The previous banner if there is one, otherwise the root, with the window shown as a side
    // effect.
    const auto from = _viewControllerForPresentation();
    // Without content extensions a request that opens expanded shows its
    // additional content in the banner itself.
    const bool reveal =
        modal || (!NCNotificationContentExtensions::isSupported() &&
                  KSNotificationLongLookBannerDestination::shouldNotificationRequestPresentAsLongLook(request));
    banner->setRevealAdditionalContentOnPresentation(reveal);
    banner->setPresentationSourceAction(sourceAction);
    // The banner window turns with the interface: a banner keeps its margins
    // when the top edge grows or shrinks under it.
    banner->view()->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    const std::weak_ptr<TKViewController> weakFrom = from;
    from->presentViewControllerAnimatedCompletion(
        banner, true, [weakSelf, weakFrom, previousRequest, request, completion = std::move(completion)] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (const auto delegate = self->delegate().lock()) {
                // The old request counts as dismissed once the new banner is fully up, and that is
                // reported before the new one is reported as presented. The delegate thus sees
                // will present, will dismiss, did dismiss, did present.
                if (previousRequest) {
                    delegate->destinationDidDismissNotificationRequest(*self, previousRequest);
                }
                delegate->destinationDidPresentNotificationRequest(*self, request);
            }
            // The previous banner vanishes under the new one.
            if (const auto from = weakFrom.lock()) {
                // For a first banner the presenter is the root, so it is the root's own view that
                // is hidden here. The cleanup shows it again.
                from->view()->setHidden(true);
            }
            if (completion) {
                completion();
            }
        });
    // The timers count from the start of the presentation.
    if (request->options().dismissAutomatically && !modal) {
        NCLogDispatch().log("Presented banner for notification %{public}@ on %{public}@", digestOf(request),
                            from->className());
        // The request is passed along because _presentedBanner does not name the new banner yet.
        // If a touch is in progress no timers start here, and the end of that interaction starts
        // them.
        _startReplaceAndDismissTimersForRequest(request);
    } else {
        NCLogDispatch().log("Presented sticky banner for notification %{public}@ on %{public}@", digestOf(request),
                            from->className());
    }
}

std::shared_ptr<TKViewController> KSNotificationBannerDestination::_rootViewController() const {
    return std::dynamic_pointer_cast<TKViewController>(_bannerWindow->rootViewController());
}

// More than a lookup: with no banner up it makes the window visible, so call it only when
// something is about to be presented.
std::shared_ptr<TKViewController> KSNotificationBannerDestination::_viewControllerForPresentation() {
    if (auto banner = presentedBanner()) {
        return banner;
    }
    _bannerWindow->setHidden(false);
    return _rootViewController();
}

// Returns the window to its empty state. It also runs from the destructor, where a shared pointer
// to the destination can no longer be made, so nothing here may ask for one.
void KSNotificationBannerDestination::_cleanupRootViewControllerPresentationStack() {
    const auto root = _rootViewController();
    if (root->presentedViewController()) {
        // The root is asked to dismiss, and not the topmost banner, because replaced banners are
        // still in the chain of presentations below it.
        root->dismissViewControllerAnimatedCompletion(false, nullptr);
    }
    // The presentation of the first banner hid this view. Left hidden, it would stay so when the
    // window is shown for the next banner.
    root->view()->setHidden(false);
    _bannerWindow->setHidden(true);
}

void KSNotificationBannerDestination::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    // Decides which banner is changed: the long-look part goes first, then the banner kept here if
    // its identifier and section match. A request that matches neither is ignored and does not
    // become a new banner.
    const bool longLookMatch = _longLookDestination->canModifyNotificationRequest(request);
    if (!longLookMatch && !_presentedBannerMatchesNotificationRequest(request)) {
        return;
    }
    NCLogDispatch().debug("Modifying notification %{public}@ in banner", digestOf(request));
    const auto banner = longLookMatch ? _longLookDestination->presentedBanner() : presentedBanner();
    // The new request goes in before the animation block, so that updateContent draws from the new
    // data.
    banner->setNotificationRequest(request);
    TKView::animateWithDurationAnimations(kModifyAnimationDuration, [banner] { banner->updateContent(); });
}

void KSNotificationBannerDestination::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    // An ordinary banner stays up until its timers end it.
    if (_longLookDestination->canWithdrawNotificationRequest(request) ||
        (!_longLookDestination->isPresentingBanner() && !_isPresentingBannerInLongLook() &&
         _isPresentingStickyBanner() && _presentedBannerMatchesNotificationRequest(request))) {
        NCLogDispatch().debug("Withdrawing notification %{public}@ from banner", digestOf(request));
        _dismissPresentedBannerAnimated(true);
    }
}

void KSNotificationBannerDestination::prepareDestinationToReceiveCriticalNotificationRequest(
    const NCNotificationRequestRef&) {
    // These are the banners that stand in the way: a sticky one makes
    // canReceiveNotificationRequest refuse, and an expanded one would take the new request in. An
    // ordinary short look can stay, since a new banner simply replaces it.
    if (_isPresentingBannerInLongLook() || _isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
    }
}

// --- Readiness and timers

void KSNotificationBannerDestination::_setReadyForNotificationRequests() {
    // Marks the destination free and lets the delegate send more. On a locked device the delegate
    // gets a test along with the notice, so that requests not bound for the lock screen are held
    // back, in step with _canReceiveNotificationRequestIfLocked.
    NCLogDispatch().log("Destination %{public}@ is now ready to receive notifications", className());
    _readyForNotificationRequests = true;
    const auto delegate = this->delegate().lock();
    if (!delegate) {
        return;
    }
    if (_isUILocked()) {
        delegate->destinationDidBecomeReadyToReceiveNotificationsPassingTest(
            *this, [](const NCNotificationRequestRef& request) {
                return goesTo(request, NCNotificationDestinationLockScreen);
            });
    } else {
        delegate->destinationDidBecomeReadyToReceiveNotifications(*this);
    }
}

void KSNotificationBannerDestination::_setReadyForNotificationRequestsCoalescingWith(
    const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ is now ready to receive notifications coalescing with %{public}@",
                        className(), digestOf(request));
    // Used while a banner is expanded: the notice names that banner's request, so the delegate can
    // pick the requests that belong with it.
    _readyForNotificationRequests = true;
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationDidBecomeReadyToReceiveNotificationsCoalescedWith(*this, request);
    }
}

// Makes the present timer once and leaves it unarmed, with a start time of forever.
// _resetPresentTimer arms the same timer again and again, unlike the replace and dismiss timers,
// which are made anew for each countdown.
void KSNotificationBannerDestination::_setupTimers() {
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    _presentTimer = DispatchTimer::withQueue(DispatchQueue::global(QualityOfService::UserInteractive));
    // The handler belongs to the timer, so a strong reference to the timer inside it would keep
    // the two alive in a cycle.
    std::weak_ptr<DispatchTimer> weakTimer = _presentTimer;
    _presentTimer->setEventHandler([weakSelf, weakTimer] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        NCLogDispatch().debug("present timer fired %@", weakTimer.lock().get());
        // This check runs on a global queue while the main queue stores the banner, so
        // _presentedBanner has to remain readable from both. A banner that came up after the timer
        // was armed ends the matter here, since its own timers or its dismissal announce
        // readiness.
        if (self->_isPresentingBanner()) {
            NCLogDispatch().error("Presentation timer should only fire with no banners");
            return;
        }
        DispatchQueue::main()->async([weakSelf] {
            if (const auto strong = weakSelf.lock()) {
                strong->_setReadyForNotificationRequests();
            }
        });
    });
    _presentTimer->setTimer(DispatchTimeForever, DispatchTimeForever);
    _presentTimer->resume();
}

void KSNotificationBannerDestination::_resetPresentTimer() {
    NCLogDispatch().debug("resetting present timer %@", _presentTimer.get());
    // Arming it again moves the deadline instead of adding a second shot, so several events in
    // quick succession lead to one notice, kPresentDelay after the last. The repeat interval is
    // forever, so it fires once.
    _presentTimer->setTimer(kPresentDelay, DispatchTimeForever, 0);
}

// Makes a one-shot timer that fires on a global queue and runs its handler on the main queue. The
// caller has to keep the returned pointer, since the handler holds the timer weakly.
std::shared_ptr<DispatchTimer> KSNotificationBannerDestination::_startTimerWithDelay(TimeInterval delay,
                                                                                     std::function<void()> handler) {
    auto timer = DispatchTimer::withQueue(DispatchQueue::global(QualityOfService::UserInteractive));
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    std::weak_ptr<DispatchTimer> weakTimer = timer;
    timer->setEventHandler([weakSelf, weakTimer, handler = std::move(handler)] {
        NCLogDispatch().debug("timer fired %@", weakTimer.lock().get());
        DispatchQueue::main()->async([weakSelf, handler] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Checked on the main queue just before the handler runs, because canceling does not
            // take back a job already queued there. If the banner has meanwhile been grabbed,
            // expanded or sent away, the late shot does nothing.
            if (!self->_isShowingShortLookAtRest()) {
                NCLogDispatch().error("timer should only fire while in short look");
                return;
            }
            handler();
        });
    });
    timer->setTimer(delay, DispatchTimeForever, 0);
    timer->resume();
    return timer;
}

void KSNotificationBannerDestination::_startTimer(std::shared_ptr<DispatchTimer>& timer, TimeInterval delay,
                                                  std::function<void()> handler, const char* name) {
    // A slot stays filled after its timer has fired, until _cancelTimer empties it. A second start
    // without a cancel between is logged and ignored, and the old timer stays as it is.
    if (timer) {
        const auto banner = presentedBanner();
        NCLogDispatch().error("tried to start a timer that was not canceled %{public}@ notification %{public}@",
                              timer.get(), digestOf(banner ? banner->notificationRequest() : nullptr));
        return;
    }
    timer = _startTimerWithDelay(delay, std::move(handler));
    NCLogDispatch().debug(std::string("started ") + name + " timer %@", timer.get());
}

void KSNotificationBannerDestination::_cancelTimer(std::shared_ptr<DispatchTimer>& timer, const char* name) {
    if (!timer) {
        return;
    }
    NCLogDispatch().debug(std::string("canceling ") + name + " timer %@", timer.get());
    timer->cancel();
    // Canceling alone is not enough: _startTimer takes a null slot as the sign that it may start a
    // new timer.
    timer.reset();
}

void KSNotificationBannerDestination::_startReplaceAndDismissTimersForRequest(const NCNotificationRequestRef& request) {
    // Sticky requests get no countdown. During a touch the start is put off, and
    // notificationViewControllerDidEndUserInteraction calls here again.
    if (!request->options().dismissAutomatically || _userInteractionInProgress) {
        return;
    }
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    // When this one fires the banner stays up, but the delegate hears that a new request may
    // replace it. The dismiss timer below runs on its own and takes the banner away if nothing has
    // replaced it.
    _startTimer(_replaceTimer, kReplaceDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_setReadyForNotificationRequests();
        }
    }, "replace");
    _startTimer(_dismissTimer, kDismissDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_dismissPresentedBannerAnimated(true);
        }
    }, "dismiss");
}

void KSNotificationBannerDestination::_cancelReplaceAndDismissTimers() {
    // The timers are reached through the presented banner, so call this before _presentedBanner is
    // cleared or overwritten. With no banner, or a sticky one, it leaves both slots as they are.
    const auto banner = presentedBanner();
    if (banner && banner->notificationRequest()->options().dismissAutomatically) {
        _cancelTimer(_replaceTimer, "replace");
        _cancelTimer(_dismissTimer, "dismiss");
    }
}

// --- Dismissal

void KSNotificationBannerDestination::_dismissPresentedBannerAnimated(bool animated) {
    _dismissPresentedBannerAndClearNotification(false, animated);
}

// Starts the dismissal of whichever banner is on top, the long-look part's before the one kept
// here. Except when there is no banner, it does not finish the work: the cleanup waits for the
// banner's own report that it has gone.
void KSNotificationBannerDestination::_dismissPresentedBannerAndClearNotification(bool, bool animated) {
    const bool longLook = _longLookDestination->isPresentingBanner();
    const auto banner = longLook ? _longLookDestination->presentedBanner() : presentedBanner();
    const auto request = banner ? banner->notificationRequest() : nullptr;
    NCLogDispatch().log("Dismissing banner for notification %{public}@", digestOf(request));
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationWillDismissNotificationRequest(*this, request);
    }
    if (!banner) {
        // With no banner there is nobody to report back, so the completion runs at once. The
        // window is still emptied and, on an unlocked device, readiness still follows.
        _dismissBannerCompleted();
        return;
    }
    // The banner tells when it has gone.
    if (longLook) {
        _longLookDestination->dismissPresentedBannerAnimated(animated);
    } else if (banner->hasCommittedToPresentingCustomContentProvidingViewController()) {
        banner->dismissLongLookAnimated(animated);
    } else {
        banner->dismissShortLookAnimated(animated);
    }
}

// The common end of the dismissals. Afterwards presentedBanner() is null, so whatever needs the
// banner, such as canceling its timers, has to happen before this call.
void KSNotificationBannerDestination::_dismissBannerCompleted() {
    _cleanupRootViewControllerPresentationStack();
    _presentedBanner.store(nullptr);
    // On a locked device no countdown starts. A banner that ends while locked leaves the timer
    // unarmed, the unlock arms it through _lockStateChanged, and readiness is announced
    // kPresentDelay later.
    if (!_isUILocked()) {
        _resetPresentTimer();
    }
}

void KSNotificationBannerDestination::_dismissNonStickyBanner() {
    // Concerns the banner kept here, expanded or not, provided its request dismisses
    // automatically. A sticky banner stays, and so does one that belongs to the long-look part
    // with nothing beneath it.
    if (_isPresentingBanner() && !_isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
    }
}

void KSNotificationBannerDestination::_dismissBannerForUILocking() {
    if (isPresentingBanner()) {
        // Not animated, so that the banner does not linger on screen while the lock screen comes
        // up. Sticky and expanded banners go as well.
        _dismissPresentedBannerAnimated(false);
    }
}

// True when the alert manager's active alert is hosted in this banner window. An alert shown in
// some other window does not count, which is why the host windows are compared one by one.
bool KSNotificationBannerDestination::_isPresentingActiveAlert() const {
    const auto alertManager = _alertManager.lock();
    const auto alert = alertManager ? alertManager->activeAlert() : nullptr;
    if (!alert) {
        return false;
    }
    const auto wrappers = alertManager->hostedAccessoryWrappersForAlert(alert);
    return std::ranges::any_of(wrappers, [this](const auto& wrapper) {
        const auto& host = wrapper->windowHostWrapper();
        return host && host->window() == std::static_pointer_cast<TKWindow>(_bannerWindow);
    });
}

// Returns true when the press was used up here. An ordinary short look gives false, so the press
// goes on to its usual effect.
bool KSNotificationBannerDestination::handleHomeButtonPress() {
    if (_longLookDestination->isPresentingBanner()) {
        // The alert over it has the press.
        if (_isPresentingActiveAlert()) {
            return false;
        }
        _longLookDestination->dismissPresentedBannerAnimated(true);
        return true;
    }
    if (_isPresentingBannerInLongLook() || _isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
        return true;
    }
    return false;
}

// --- System events

void KSNotificationBannerDestination::_lockStateChanged() {
    // Two notifications lead here, and one change of lock state may post both. Running twice does
    // no harm: the timer is armed anew and the preview is loaded again.
    if (!_isUILocked()) {
        _resetPresentTimer();
    }
    // The preview follows the new authentication state.
    const auto banner = presentedBanner();
    // Setting 0 shows the content whether or not the device is authenticated, so for it a change
    // of state has nothing to reload.
    if (banner && banner->notificationRequest()->options().contentPreviewSetting != 0) {
        banner->reloadStaticContentProvider();
    }
}

void KSNotificationBannerDestination::_setupModeChanged() {
    // canReceiveNotificationRequest refuses during setup. Arming the timer when setup ends brings
    // a new readiness notice, so the delegate can offer what was refused.
    if (!_isInSetupMode()) {
        _resetPresentTimer();
    }
}

void KSNotificationBannerDestination::_observeSystemEvents() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<Object> weakSelf = shared_from_this();
    // The lock manager's own change as well: without it a banner that ended
    // while locked would leave the destination waiting for good when the
    // aggregate state is not posted on the unlock.
    for (const std::string_view name : {KSAggregateLockStateDidChangeNotification, KSDeviceLockStateChangedNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [this](const Notification&) { _lockStateChanged(); });
    }
    center->addObserver(weakSelf, std::string(KSInGreetelModeDidChangeNotification), nullptr,
                        [this](const Notification&) { _setupModeChanged(); });
    // In these three cases something else takes the screen: the home screen icons, an application,
    // or the app switcher. Each ends a banner that is not sticky.
    for (const std::string& name : {std::string(KSHomescreenIconsWillAppearNotification),
                                   std::string(KSAppWillBecomeForegroundNotification),
                                   std::string(kAppSwitcherRevealedNotification)}) {
        center->addObserver(weakSelf, name, nullptr, [this](const Notification&) { _dismissNonStickyBanner(); });
    }
    center->addObserver(weakSelf, std::string(KSLockScreenUIWillLockNotification), nullptr,
                        [this](const Notification&) { _dismissBannerForUILocking(); });
}

// --- What the banners tell

void KSNotificationBannerDestination::notificationViewControllerIsReadyToBePresented(
    NCNotificationShortLookViewController&) {
    // The semaphore is null once the wait has ended, so a banner that reports after the time limit
    // has no effect here.
    if (_bannerPresentationSemaphore) {
        _bannerPresentationSemaphore->signal();
    }
}

void KSNotificationBannerDestination::notificationViewControllerDidCommitToShortLookPresentation(
    NCNotificationShortLookViewController& banner, bool presenting, TimeInterval duration) {
    // Serves both directions. The notice goes out first, so that observers have the banner's
    // animator in hand as the movement begins, and the status bars then change over the same
    // duration.
    _postBannerPresentationNotice(banner, presenting);
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    TKView::animateWithDurationAnimations(duration, [weakSelf, presenting, duration] {
        if (const auto self = weakSelf.lock()) {
            self->_setStatusBarsHidden(presenting, duration);
        }
    });
}

// What sits below the banner (the floating video) keeps clear of it: the
// notice carries the banner's animator and, as it comes, its start frame just
// above the top of the screen.
void KSNotificationBannerDestination::_postBannerPresentationNotice(NCNotificationShortLookViewController& banner,
                                                                    bool presenting) {
    Value::Dictionary userInfo{{std::string(KSBulletinPresentationAnimatorKey), Value(banner.presentationAnimator())}};
    std::string_view name = KSBulletinWindowWillDismissBulletinNotification;
    if (presenting) {
        name = KSBulletinWindowWillPresentBulletinNotification;
        Rect start = banner.view()->frame();
        // The frame is moved up by its own height, so its lower edge meets the top of the screen.
        // A banner 90 high starts at y = -90 and ends at 0. A dismissal sends no frame, just the
        // animator.
        start.origin.y = -start.size.height;
        userInfo[std::string(KSBulletinPresentationFrameKey)] = KSBulletinPresentationFrameValue(start);
    }
    NotificationCenter::defaultCenter()->post(std::string(name), shared_from_this(), Value(std::move(userInfo)));
}

// The front application's own status bar and the shell's one.
void KSNotificationBannerDestination::_setStatusBarsHidden(bool hidden, TimeInterval duration) {
    if (const auto application = KSWorkspaceForegroundPrimaryApplication()) {
        application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(
            hidden, kStatusBarReason, SWAnimationSettings::settingsWithDuration(duration));
    }
    if (const auto& statusBar = KSShellServices::current().notifications().notificationsStatusBarHost();
        hidden && statusBar) {
        // When one banner replaces another, the new assertion is taken before the assignment lets
        // go of the old one, so there is no moment without one in which the shell's bar could
        // flash up.
        _statusBarAssertion = statusBar->hideShellStatusBar(kStatusBarAssertionLevel, kStatusBarReason);
    } else {
        // Dropping the assertion is what lets the shell's bar come back. The same branch runs when
        // there is no status bar host to ask.
        _statusBarAssertion.reset();
    }
}

void KSNotificationBannerDestination::notificationViewControllerDidDismissShortLook(
    NCNotificationShortLookViewController& banner, bool finished) {
    // An unfinished dismissal leaves the banner up, so nothing is cleaned up. A banner that has
    // been replaced is passed over too, since its dismissal was reported when its successor came
    // up, and cleaning up now would take the successor away.
    if (!finished || presentedBanner().get() != &banner) {
        return;
    }
    // Copied first, because _dismissBannerCompleted gives up the destination's hold on the banner,
    // and the request is still needed for the delegate afterwards.
    const auto request = banner.notificationRequest();
    NCLogDispatch().log("Short look dismissed for notification %{public}@", digestOf(request));
    _extensionContent.reset();
    // The order matters: the timers are found through the presented banner, which the next call
    // clears.
    _cancelReplaceAndDismissTimers();
    _dismissBannerCompleted();
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationDidDismissNotificationRequest(*this, request);
    }
    // With no banner presented any more, this takes the destination off the raise gesture.
    _updateMotionGestureObservation();
}

void KSNotificationBannerDestination::notificationViewControllerWillBeginUserInteraction(
    NCNotificationShortLookViewController&) {
    const std::lock_guard lock(_userInteractionLock);
    // Repeated begin reports count as one, and a single end report closes the interaction.
    if (_userInteractionInProgress) {
        return;
    }
    _userInteractionInProgress = true;
    NCLogDispatch().debug("User interaction started");
    // An expanded banner has no countdown left to stop, since
    // longLookWillPresentForNotificationViewController has already canceled it.
    if (!_isPresentingBannerInLongLook()) {
        _cancelReplaceAndDismissTimers();
    }
}

void KSNotificationBannerDestination::notificationViewControllerDidEndUserInteraction(
    NCNotificationShortLookViewController& banner) {
    const std::lock_guard lock(_userInteractionLock);
    if (!_userInteractionInProgress) {
        return;
    }
    // Cleared before the timers are started, because _startReplaceAndDismissTimersForRequest
    // returns early while the flag is set.
    _userInteractionInProgress = false;
    NCLogDispatch().debug("User interaction ended");
    // The timers start again from zero, for the banner still at rest.
    if (presentedBanner().get() == &banner && !banner.isBeingDismissed() &&
        !banner.hasCommittedToPresentingCustomContentProvidingViewController()) {
        _startReplaceAndDismissTimersForRequest(banner.notificationRequest());
    }
}

// --- The long look of the own banner

void KSNotificationBannerDestination::longLookWillPresentForNotificationViewController(
    NCNotificationShortLookViewController&) {
    _bannerWindow->makeKeyAndVisible();
    // Taken here and given back in two places: when the long look fails to present, and when it
    // has been dismissed. Any new way out of the long look has to give it back too, or the
    // assertion stays in force.
    _resignActiveAssertion->acquire();
    // The banner must not be replaced or dismissed by a countdown while it expands. If the
    // expansion fails, the timers are started afresh.
    _cancelReplaceAndDismissTimers();
}

void KSNotificationBannerDestination::notificationViewControllerShouldFinishLongLookTransition(
    NCNotificationShortLookViewController& banner, const std::function<void(bool)>& completion) {
    const auto lockScreenManager = _lockScreenManager.lock();
    // Content that is not suppressed expands straight away, and so does any content when there is
    // no lock screen manager to ask. With setting 1 on a device that is not authenticated, the
    // unlock request comes first and its outcome decides whether the transition finishes.
    if (!isContentSuppressedForNotificationRequest(banner.notificationRequest()) || !lockScreenManager) {
        completion(true);
        return;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(kUnlockIntentAuthenticate);
    request->setName(kUnlockRequestName);
    lockScreenManager->unlockWithRequestCompletion(request, completion);
}

void KSNotificationBannerDestination::notificationViewControllerDidCommitToLongLookPresentation(
    NCNotificationShortLookViewController&, bool presenting, TimeInterval duration) {
    // The short look hid the status bars when it came, so there is nothing to do on the way in. On
    // the way out the banner goes from long look to gone without a short-look dismissal, so the
    // bars are brought back here.
    if (presenting) {
        return;
    }
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    TKView::animateWithDurationAnimations(duration, [weakSelf, duration] {
        if (const auto self = weakSelf.lock()) {
            self->_setStatusBarsHidden(false, duration);
        }
    });
}

void KSNotificationBannerDestination::notificationViewControllerDidPresentLongLook(
    NCNotificationShortLookViewController& banner, bool presented) {
    // The expansion was broken off, so what longLookWillPresentForNotificationViewController set
    // up is undone: the assertion is given back and the countdown starts again from zero.
    if (!presented) {
        _resignActiveAssertion->relinquish();
        // The short look stays, at rest again.
        if (presentedBanner().get() == &banner) {
            _startReplaceAndDismissTimersForRequest(banner.notificationRequest());
        }
        return;
    }
    NCLogDispatch().log("Long look presented for notification %{public}@", digestOf(banner.notificationRequest()));
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    // Kept in a member for as long as the long look is up, and dropped when the banner has been
    // dismissed. The callback holds the destination weakly, as the destination itself owns this
    // object.
    _extensionContent = KSNotificationExtensionContent::forBanner(
        banner.sharedFromThis<NCNotificationShortLookViewController>(),
        [weakSelf, request = banner.notificationRequest()](const Value& context) {
            if (const auto self = weakSelf.lock()) {
                self->_extensionContentRequestedDismissal(request, context);
            }
        });
    // An expanded banner can take further requests for its conversation, so readiness is announced
    // with its request attached. If that does not apply, content that is still suppressed is
    // loaded again now that the banner is open.
    if (!_longLookDestination->isPresentingBanner() && NCNotificationContentExtensions::isSupported()) {
        _setReadyForNotificationRequestsCoalescingWith(banner.notificationRequest());
    } else if (isContentSuppressedForNotificationRequest(banner.notificationRequest())) {
        banner.reloadStaticContentProvider();
    }
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    _behaviorChanged();
    _updateMotionGestureObservation();
}

void KSNotificationBannerDestination::notificationViewControllerDidDismissLongLook(
    NCNotificationShortLookViewController& banner, bool finished) {
    // A dismissal that was broken off leaves the long look up, with its assertion and extension
    // content in place.
    if (!finished) {
        return;
    }
    const auto request = banner.notificationRequest();
    NCLogDispatch().log("Long look dismissed for notification %{public}@", digestOf(request));
    _extensionContent.reset();
    // There are no timers to cancel first, since they were stopped before the long look came up.
    _dismissBannerCompleted();
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationDidDismissNotificationRequest(*this, request);
    }
    _resignActiveAssertion->relinquish();
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    // Comes after the own banner has been cleared, so that a provider query made in response no
    // longer finds it.
    _behaviorChanged();
}

void KSNotificationBannerDestination::_extensionContentRequestedDismissal(const NCNotificationRequestRef& request,
                                                                          const Value& context) {
    // The action is tested for being a string before it is read, as the context comes from the
    // extension. Marking as read asks the delegate to clear the request, and any other context
    // just dismisses the banner.
    const Value& action = context["action"];
    if (action.isString() && action.stringValue() == KSNotificationExtensionContent::kMarkReadAction) {
        NCLogDispatch().log("Notification %{public}@ marked read from its extension", digestOf(request));
        if (const auto delegate = this->delegate().lock()) {
            delegate->destinationRequestsClearingNotificationRequest(*this, request);
        }
    }
    _dismissPresentedBannerAnimated(true);
}

bool KSNotificationBannerDestination::shouldLoadAudioAccessoryViewForNotificationViewController(
    NCNotificationShortLookViewController& banner) {
    return banner.notificationRequest()->isAudioMessageNotificationRequest();
}

// --- The voice assistant

void KSNotificationBannerDestination::assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&,
                                                              KSAssistantViewType viewType) {
    // Other view types of the assistant leave the banner alone. The main screen takes down sticky
    // and expanded banners as well.
    if (viewType == KSAssistantViewTypeMainScreen && isPresentingBanner()) {
        _dismissPresentedBannerAnimated(true);
    }
}

void KSNotificationBannerDestination::assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&,
                                                                KSAssistantViewType viewType) {
    if (viewType == KSAssistantViewTypeMainScreen) {
        // Announced at once and not through the present timer. On a locked device the notice still
        // carries the lock screen test.
        _setReadyForNotificationRequests();
    }
}

// --- The raise gesture

void KSNotificationBannerDestination::_updateMotionGestureObservation() {
    // Brings the gesture observation into line with the current state, so it is called again after
    // a banner has come, gone or expanded. The destination listens while an unexpanded audio
    // message banner is up, with priority 1 if it is sticky and 0 if not, and otherwise takes
    // itself off the list.
    const auto controller = KSShellServices::current().backlight().motionGestureController();
    const auto self = sharedFromThis<KSNotificationBannerDestination>();
    if (_isPresentingBannerForAudioMessage() && !_isPresentingBannerInLongLook()) {
        controller->addGestureObserverWithPriority(self, _isPresentingStickyBanner() ? 1 : 0);
        NCLogDispatch().debug("Destination %{public}@ is listening to raise gesture", className());
    } else {
        controller->removeGestureObserver(self);
    }
}

void KSNotificationBannerDestination::didReceiveRaiseGesture() {
    NCLogDispatch().debug("Destination %{public}@ received raise gesture", className());
    // Asked again when the gesture arrives, because the banner may have gone or been replaced
    // since the destination began to listen. It also guarantees that presentedBanner() is not null
    // at the end of this method.
    if (!_isPresentingBannerForAudioMessage()) {
        return;
    }
    if (!_isPresentingBannerInLongLook()) {
        // Stopped before the expansion starts, so that a countdown about to end does not dismiss
        // the banner as the message begins to play.
        _cancelReplaceAndDismissTimers();
    }
    presentedBanner()->expandAndPlayAudioMessage();
}

std::shared_ptr<Object>
KSNotificationBannerDestination::materialSettingsForNotificationViewController(NCNotificationShortLookViewController&) {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->notificationAndCCMaterialSettings();
}

std::optional<NCNotificationContent>
KSNotificationBannerDestination::notificationViewControllerStaticContentForNotificationRequest(
    NCNotificationShortLookViewController& banner, const NCNotificationRequestRef& request) {
    // Gives the placeholder content for a hidden preview, and nothing when the real content may
    // show. A banner that has committed to its long look gets no placeholder, even if its request
    // is still suppressed by its setting.
    if (!isContentSuppressedForNotificationRequest(request) ||
        banner.hasCommittedToPresentingCustomContentProvidingViewController()) {
        return std::nullopt;
    }
    return NCNotificationHiddenPreviewContent(request);
}

bool KSNotificationBannerDestination::notificationViewControllerSuggestsDismissingShortLook(
    NCNotificationShortLookViewController&) {
    const auto banner = presentedBanner();
    // Sending the banner away also silences what it announces, when the request has an action for
    // that. Without one the banner is just dismissed.
    if (const auto silence = banner ? banner->notificationRequest()->silenceAction() : nullptr) {
        _executeAction(silence, banner->notificationRequest(), Value::Dictionary(), nullptr);
    }
    _dismissPresentedBannerAnimated(true);
    return true;
}

void KSNotificationBannerDestination::notificationViewControllerRequestPermissionToExecuteAction(
    NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
    const std::function<void(bool)>& completion) {
    NCLogDispatch().log("Destination %{public}@ requesting permission to execute action %{public}@ with parameters "
                        "%{private}@",
                        identifier(), action ? action->identifier() : std::string("(null)"),
                        parameters.isNull() ? std::string("{}") : parameters.description());
    const auto delegate = this->delegate().lock();
    if (!delegate) {
        // With no delegate nobody can grant permission, so the answer is no. It is still given, so
        // that the banner is not left waiting for a reply.
        if (completion) {
            completion(false);
        }
        return;
    }
    delegate->destinationRequestsPermissionToExecuteAction(*this, action, banner.notificationRequest(), parameters,
                                                           completion);
}

void KSNotificationBannerDestination::notificationViewControllerExecuteAction(
    NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
    const std::function<void(bool)>& completion) {
    _executeAction(action, banner.notificationRequest(), parameters, completion);
}

// Shared by the actions a user picks on the banner and the silence action of a dismissal. The
// parameters are logged as private, as they may hold what the user typed, while the identifiers
// are public.
void KSNotificationBannerDestination::_executeAction(const NCNotificationActionRef& action,
                                                     const NCNotificationRequestRef& request, const Value& parameters,
                                                     const std::function<void(bool)>& completion) {
    NCLogDispatch().log("Destination %{public}@ executing action %{public}@ with parameters %{private}@", identifier(),
                        action ? action->identifier() : std::string("(null)"),
                        parameters.isNull() ? std::string("{}") : parameters.description());
    executeActionThroughDelegate(action, request, parameters, completion);
}

// --- The long-look part

void KSNotificationBannerDestination::longLookBannerWillPresent(const NCNotificationRequestRef& request) {
    if (const auto delegate = this->delegate().lock()) {
        // The last argument is false: banners of the long-look part do not ask the delegate to
        // suppress alerts, whereas modal ones presented here may.
        delegate->destinationWillPresentNotificationRequest(*this, request, false);
    }
}

void KSNotificationBannerDestination::longLookBannerDidPresent(const NCNotificationRequestRef& request) {
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationDidPresentNotificationRequest(*this, request);
    }
}

void KSNotificationBannerDestination::longLookBannerDidDismiss(const NCNotificationRequestRef& request) {
    // What lay under the expanded banner goes with it.
    _cancelReplaceAndDismissTimers();
    // Comes after the timers are canceled, which needs the banner that is cleared here. That
    // banner may be an ordinary one still lying beneath the expanded one, with its countdown
    // running.
    _dismissBannerCompleted();
    const auto delegate = this->delegate().lock();
    if (!delegate) {
        return;
    }
    delegate->destinationDidDismissNotificationRequest(*this, request);
    NCLogDispatch().log("Destination %{public}@ is now ready to receive notifications", className());
    _readyForNotificationRequests = true;
    // The delegate hears of the dismissal first and of the readiness second, so it has let go of
    // the old request before it offers a new one. The notice does not wait for the present timer.
    delegate->destinationDidBecomeReadyToReceiveNotifications(*this);
}
