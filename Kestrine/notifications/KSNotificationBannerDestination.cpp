#include "notifications/KSNotificationBannerDestination.h"

#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindowController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "update/KSSetupManager.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

namespace {

constexpr const char* kAppSwitcherRevealedNotification = "KSUIAppSwitcherRevealedNotification";
constexpr TimeInterval kModifyAnimationDuration = 0.25;

bool goesTo(const NCNotificationRequestRef& request, const char* destination) {
    return request && request->requestDestinations().contains(destination);
}

std::string digestOf(const NCNotificationRequestRef& request) {
    return request ? NCLogDigest(request->notificationIdentifier()) : std::string("(null)");
}

} // namespace

std::shared_ptr<KSNotificationBannerDestination> KSNotificationBannerDestination::make() {
    auto destination = std::make_shared<KSNotificationBannerDestination>();
    destination->_observeSystemEvents();
    destination->_setupTimers();
    return destination;
}

KSNotificationBannerDestination::~KSNotificationBannerDestination() {
    for (auto* timer : {&_presentTimer, &_replaceTimer, &_dismissTimer}) {
        if (*timer) {
            (*timer)->cancel();
        }
    }
}

// --- Questions about the banner on screen

bool KSNotificationBannerDestination::_isPresentingStickyBanner() const {
    const auto banner = presentedBanner();
    return banner && !banner->notificationRequest()->options().dismissAutomatically;
}

bool KSNotificationBannerDestination::_isPresentedBannerBeingDragged() const {
    const auto banner = presentedBanner();
    return banner && banner->isDragging();
}

bool KSNotificationBannerDestination::_isShowingShortLookAtRest() const {
    const auto banner = presentedBanner();
    return banner && !banner->isDragging() && !banner->hasCommittedToPresentingCustomContentProvidingViewController();
}

bool KSNotificationBannerDestination::isDismissingBanner() const {
    const auto banner = presentedBanner();
    return banner && banner->isBeingDismissed();
}

bool KSNotificationBannerDestination::isPreventingAutomaticLock() const {
    const auto banner = presentedBanner();
    return banner && banner->notificationRequest()->options().preventsAutomaticLock;
}

bool KSNotificationBannerDestination::_isInSetupMode() const {
    return _setupManager && _setupManager->isInSetupMode();
}

bool KSNotificationBannerDestination::_isNotificationCenterVisible() const {
    return _notificationCenterController && _notificationCenterController->isVisible();
}

bool KSNotificationBannerDestination::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

bool KSNotificationBannerDestination::_isUILocked() const {
    return _lockScreenManager && _lockScreenManager->isUILocked();
}

bool KSNotificationBannerDestination::_presentedBannerMatchesNotificationRequest(
    const NCNotificationRequestRef& request) const {
    const auto banner = presentedBanner();
    if (!banner || !request) {
        return false;
    }
    const auto& presented = banner->notificationRequest();
    return presented->notificationIdentifier() == request->notificationIdentifier() &&
           presented->sectionIdentifier() == request->sectionIdentifier();
}

bool KSNotificationBannerDestination::_canReceiveNotificationRequestIfLocked(
    const NCNotificationRequestRef& request) const {
    return !_isUILocked() || goesTo(request, NCNotificationDestinationLockScreen);
}

bool KSNotificationBannerDestination::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    const auto banner = presentedBanner();
    return banner && banner->isContentExtensionVisible(request);
}

// --- Taking requests

bool KSNotificationBannerDestination::canReceiveNotificationRequest(const NCNotificationRequestRef& request) const {
    if (!request) {
        return false;
    }
    const bool sticky = _isPresentingStickyBanner();
    const bool dragged = !sticky && _isPresentedBannerBeingDragged();
    const bool setup = !sticky && !dragged && _isInSetupMode();
    const bool pending = !sticky && !dragged && !setup && _isPendingBannerPresentation();
    const bool busy = sticky || dragged || setup || pending;
    const bool lockOK = _canReceiveNotificationRequestIfLocked(request);
    const bool result = !busy && lockOK;
    NCLogDispatch().log("Destination %{public}@ can receive notification %{public}@: %d [ stickyVisible: %d "
                        "bannerDragged: %d inSetupMode: %d pendingBannerPresentation: %d "
                        "shouldLongLookDestinationReceive: %d canLongLookDestinationReceive: %d "
                        "canReceiveNotificationRequestIfLocked: %d]",
                        className(), digestOf(request), result, sticky, dragged, setup, pending, false, false, lockOK);
    return result;
}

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
                        "KSBulletinWindow");
    _postNotificationRequest(request, true, sourceAction, nullptr);
}

void KSNotificationBannerDestination::_postNotificationRequest(const NCNotificationRequestRef& request, bool modal,
                                                               const NCNotificationActionRef&,
                                                               Completion completion) {
    if (!request) {
        return;
    }
    NCLogDispatch().debug("Destination %{public}@ received notification %{public}@", className(), digestOf(request));
    const bool notificationCenterVisible = _isNotificationCenterVisible();
    const bool suppressed = (notificationCenterVisible && goesTo(request, NCNotificationDestinationNotificationCenter)) ||
                            (_isQuietModeEnabledAndActive() && !request->options().overridesQuietMode);
    if (!modal && suppressed) {
        NCLogDispatch().log("Banner for notification %{public}@ was dropped. suppressed: %d notificationCenterVisible: %d",
                            digestOf(request), false, notificationCenterVisible);
        const std::weak_ptr<KSNotificationBannerDestination> weakSelf =
            sharedFromThis<KSNotificationBannerDestination>();
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_setReadyForNotificationRequests();
            }
        });
        return;
    }
    _readyForNotificationRequests = false;
    _presentNotificationViewController(NCNotificationShortLookViewController::withNotificationRequest(request), modal,
                                       request, std::move(completion));
}

void KSNotificationBannerDestination::_presentNotificationViewController(
    const std::shared_ptr<NCNotificationShortLookViewController>& banner, bool modal,
    const NCNotificationRequestRef& request, Completion completion) {
    const auto delegate = this->delegate().lock();
    const auto windowController = KSBulletinWindowController::sharedInstance();
    if (!_isBulletinWindowClient) {
        _isBulletinWindowClient = true;
        windowController->addWindowClient(std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
    }
    const auto root = windowController->rootViewController();
    const auto previous = presentedBanner();
    if (previous) {
        NCLogDispatch().debug("Replacing banner for notification %{public}@", digestOf(previous->notificationRequest()));
        if (delegate) {
            delegate->destinationWillDismissNotificationRequest(*this, previous->notificationRequest());
        }
        _cancelReplaceAndDismissTimers();
    }
    root->addChildViewController(banner);
    root->view()->addSubview(banner->view());
    banner->didMoveToParentViewController(root);
    if (previous) {
        previous->willMoveToParentViewController(nullptr);
        previous->view()->removeFromSuperview();
        previous->removeFromParentViewController();
    }
    _presentedBanner.store(banner);
    if (delegate) {
        delegate->destinationDidPresentNotificationRequest(*this, request);
    }
    if (completion) {
        completion();
    }
    if (request->options().dismissAutomatically && !modal) {
        NCLogDispatch().log("Presented banner for notification %{public}@ on %{public}@", digestOf(request),
                            root->className());
        _startReplaceAndDismissTimersForRequest(request);
    } else {
        NCLogDispatch().log("Presented sticky banner for notification %{public}@ on %{public}@", digestOf(request),
                            root->className());
    }
}

void KSNotificationBannerDestination::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (!_presentedBannerMatchesNotificationRequest(request)) {
        return;
    }
    NCLogDispatch().debug("Modifying notification %{public}@ in banner", digestOf(request));
    const auto banner = presentedBanner();
    banner->setNotificationRequest(request);
    TKView::animateWithDurationAnimations(kModifyAnimationDuration, [banner] { banner->updateContent(); });
}

void KSNotificationBannerDestination::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    // An ordinary banner stays up until its timers end it.
    if (_isPresentingStickyBanner() && _presentedBannerMatchesNotificationRequest(request)) {
        NCLogDispatch().debug("Withdrawing notification %{public}@ from banner", digestOf(request));
        _dismissPresentedBannerAnimated(true);
    }
}

void KSNotificationBannerDestination::prepareDestinationToReceiveCriticalNotificationRequest(
    const NCNotificationRequestRef&) {
    if (_isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
    }
}

// --- Readiness and timers

void KSNotificationBannerDestination::_setReadyForNotificationRequests() {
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

void KSNotificationBannerDestination::_setupTimers() {
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
    _presentTimer = DispatchTimer::withQueue(DispatchQueue::global(QualityOfService::UserInteractive));
    std::weak_ptr<DispatchTimer> weakTimer = _presentTimer;
    _presentTimer->setEventHandler([weakSelf, weakTimer] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        NCLogDispatch().debug("present timer fired %@", weakTimer.lock().get());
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
    _presentTimer->setTimer(kPresentDelay, DispatchTimeForever, 0);
}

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
    timer.reset();
}

void KSNotificationBannerDestination::_startReplaceAndDismissTimersForRequest(const NCNotificationRequestRef& request) {
    if (!request->options().dismissAutomatically) {
        return;
    }
    const std::weak_ptr<KSNotificationBannerDestination> weakSelf = sharedFromThis<KSNotificationBannerDestination>();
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

void KSNotificationBannerDestination::_dismissPresentedBannerAndClearNotification(bool, bool) {
    const auto banner = presentedBanner();
    const auto request = banner ? banner->notificationRequest() : nullptr;
    NCLogDispatch().log("Dismissing banner for notification %{public}@", digestOf(request));
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationWillDismissNotificationRequest(*this, request);
    }
    if (banner) {
        banner->_setBeingDismissed(true);
        _cancelReplaceAndDismissTimers();
        banner->willMoveToParentViewController(nullptr);
        banner->view()->removeFromSuperview();
        banner->removeFromParentViewController();
    }
    _dismissBannerCompleted();
}

void KSNotificationBannerDestination::_dismissBannerCompleted() {
    if (_isBulletinWindowClient) {
        _isBulletinWindowClient = false;
        KSBulletinWindowController::sharedInstance()->removeWindowClient(
            std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
    }
    _presentedBanner.store(nullptr);
    if (!_isUILocked()) {
        _resetPresentTimer();
    }
}

void KSNotificationBannerDestination::_dismissNonStickyBanner() {
    if (_isPresentingBanner() && !_isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
    }
}

void KSNotificationBannerDestination::_dismissBannerForUILocking() {
    if (_isPresentingBanner()) {
        _dismissPresentedBannerAnimated(false);
    }
}

bool KSNotificationBannerDestination::handleHomeButtonPress() {
    if (_isPresentingStickyBanner()) {
        _dismissPresentedBannerAnimated(true);
        return true;
    }
    return false;
}

// --- System events

void KSNotificationBannerDestination::_lockStateChanged() {
    if (!_isUILocked()) {
        _resetPresentTimer();
    }
}

void KSNotificationBannerDestination::_setupModeChanged() {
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
    for (const std::string& name : {std::string(KSHomescreenIconsWillAppearNotification),
                                   std::string(KSAppWillBecomeForegroundNotification),
                                   std::string(kAppSwitcherRevealedNotification)}) {
        center->addObserver(weakSelf, name, nullptr, [this](const Notification&) { _dismissNonStickyBanner(); });
    }
    center->addObserver(weakSelf, std::string(KSLockScreenUIWillLockNotification), nullptr,
                        [this](const Notification&) { _dismissBannerForUILocking(); });
}
