/*
 * Hosts the platform's notification list on the cover's main page and acts as its delegate.
 * Requests from the dispatcher go into the list through a wrapper that compares visible content
 * before and after, so the owner is told when the list gains or loses content even if the list's
 * own transition callbacks did not run. Layout derives the list frame from the page metrics and
 * the header and footer offsets of the last presentation, and scrolling or content changes then
 * refresh the clipping line and the appearance. Permission, action and clearing requests leave
 * through the weakly held dispatcher.
 */
#include "cover/KSFoyerNotificationListViewController.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerClippingLine.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPresentation.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "update/KSSetupManager.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSPresentationHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFFoyerPresentationGraphicsQuality.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kMainPage = 1;
constexpr double kFooterPadding = 10;
constexpr long kFullGraphicsQuality = 100;
// At reduced quality one scroll callback in ten refreshes the presentation: counts 0, 10, 20 and
// so on.
constexpr std::uint64_t kReducedQualityScrollStride = 10;
// An unlock asked by a notification, to authenticate.
constexpr std::int32_t kUnlockIntentAuthenticate = 2;

// Scroll callbacks of every list in the process, counted at reduced graphics quality.
std::uint64_t gScrollCallbackCount = 0;

} // namespace

KSFoyerNotificationListViewController::KSFoyerNotificationListViewController()
    : _listViewController(std::make_shared<NCNotificationPriorityListViewController>()) {}

// Neither the observer nor the timer may outlive the controller; the timer can still be pending if
// the view never went through `viewWillDisappear`.
KSFoyerNotificationListViewController::~KSFoyerNotificationListViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_significantUserInteractionTimer) _significantUserInteractionTimer->cancel();
}

// Needs an object already owned by a shared pointer, so it cannot be used from the constructor or
// the destructor. Callbacks that may run later capture this weak reference and do not keep the
// controller alive.
std::weak_ptr<KSFoyerNotificationListViewController> KSFoyerNotificationListViewController::_weakSelf() {
    return std::dynamic_pointer_cast<KSFoyerNotificationListViewController>(shared_from_this());
}

std::shared_ptr<TKScrollView> KSFoyerNotificationListViewController::notificationListScrollView() const {
    return _listViewController->collectionView();
}

// --- View life cycle

void KSFoyerNotificationListViewController::viewDidLoad() {
    const auto self = _weakSelf().lock();
    _listViewController->setUserInteractionDelegate(self);
    _listViewController->setDestinationDelegate(self);
    // The clipping line and the clipping view must both exist before the list is added below,
    // since the transition block lays the list out and sets the frames of both.
    _clippingLine = KSFoyerClippingLine::withFrame(Rect{});
    _clippingLine->setLineAlpha(0);
    view()->addSubview(_clippingLine);
    _clippingView = std::make_shared<KSFTouchPassThroughView>(Rect{});
    _clippingView->setClipsToBounds(true);
    view()->addSubview(_clippingView);
    // The list gets its frame before it enters the clipping view, so it is never added at a stale
    // size. The completion has to be called for the child controller's addition to finish.
    sw_addChildViewControllerAnimatedTransitionBlock(
        self, _listViewController, false, [this](std::function<void()> completion) {
            _layoutListView();
            _clippingView->addSubview(_listViewController->view());
            completion();
        });
    // Clipping is left to the surrounding view, which spans the whole page width. Cells may thus
    // draw past the sides of the narrower list but are still cut off at its top edge.
    notificationListScrollView()->setClipsToBounds(false);
    registerViewForRole(_clippingLine, KSFoyerRegionRole::Accessory);
    registerViewForRoleOptions(notificationListScrollView(), KSFoyerRegionRole::Content,
                               KSFoyerRegionOptionReservedForHorizontalScrolling);
    _updatePresentation();
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerNotificationListViewController::viewWillLayoutSubviews() {
    KSFoyerViewControllerBase::viewWillLayoutSubviews();
    _layoutListView();
    // The order is set again after the base class has laid out: the list at the back and the line
    // in front, so that cells scrolling under the line do not cover it.
    view()->sendSubviewToBack(_clippingView);
    view()->bringSubviewToFront(_clippingLine);
}

void KSFoyerNotificationListViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    view()->setNeedsLayout();
    // The request outlives a disappearance while the gesture observer does not, so listening
    // resumes here for a request that was still waiting.
    if (_activeRaiseToListenNotificationRequest) _startListeningToRaiseGesture();
}

void KSFoyerNotificationListViewController::viewDidAppear(bool animated) {
    KSFoyerViewControllerBase::viewDidAppear(animated);
    const auto weakSelf = _weakSelf();
    // Registered on appearing and removed by name in `viewWillDisappear`, so the notification
    // centre's arrival clears the list only while the cover is in view.
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSNotificationCenterControllerDidPresentNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) self->_didPresentNotificationCenter();
        });
    _updatePresentation();
}

void KSFoyerNotificationListViewController::viewWillDisappear(bool animated) {
    KSFoyerViewControllerBase::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(
        this, KSNotificationCenterControllerDidPresentNotification, nullptr);
    // While a permission request is unanswered the long look stays open, although the view is
    // going away, so that the action it belongs to can still finish.
    if (!_listSuppressLongLookDismissal) {
        _listViewController->dismissModalFullScreenAnimated(animated);
    }
    _stopListeningToRaiseGesture();
    // Cancelling and dropping the timer means no interaction action is sent after the view has
    // left, and lets the first interaction after the next appearance start a new one.
    if (_significantUserInteractionTimer) {
        _significantUserInteractionTimer->cancel();
        _significantUserInteractionTimer = nullptr;
    }
}

// --- Destination

void KSFoyerNotificationListViewController::postNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ posting notification %@ to %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()), _listViewController->className());
    // Coalescing runs before the insertion, so the new request is not yet in the list at that
    // point. A hidden preview takes precedence: a request that is both suppressed and marked to
    // coalesce when locked goes through the first branch only.
    if (isContentSuppressedForNotificationRequest(request)) {
        _coalesceHiddenPreviewNotificationRequestIfPossible(request);
    } else if (request->options().coalescesWhenLocked) {
        _coalesceNotificationRequestIfPossible(request);
    }
    _performSelfCorrectingListViewAction([&] { _listViewController->insertNotificationRequest(request); });
}

void KSFoyerNotificationListViewController::updateNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ updating notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    _performSelfCorrectingListViewAction([&] { _listViewController->modifyNotificationRequest(request); });
}

void KSFoyerNotificationListViewController::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    _performSelfCorrectingListViewAction([&] { _listViewController->removeNotificationRequest(request); });
    // The kept providers are found by thread and by contact, not by request, so both lookups are
    // made from the withdrawn request. They go after the list has removed its row.
    _hiddenPreviewContentProviders.erase(_threadIdentifierForNotificationRequest(request));
    std::erase(_phoneCoalescingContentProviders, _phoneCoalescingContentProviderWithSameContactAsNotificationRequest(request));
}

bool KSFoyerNotificationListViewController::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    return _listViewController->hasVisibleContent() && _listViewController->isContentExtensionVisible(request);
}

void KSFoyerNotificationListViewController::updateNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    // The section's own settings are applied first, then those of its direct subsections; anything
    // nested deeper is not walked.
    _hideOrShowRequestsForNotificationSectionSettings(settings);
    for (const auto& subSection : settings.subSectionSettings) {
        _hideOrShowRequestsForNotificationSectionSettings(subSection);
    }
}

bool KSFoyerNotificationListViewController::_notificationSectionSettingsHidesSection(
    const NCNotificationSectionSettings& settings) {
    // A section is shown only if all three settings are on. One allowed in the notification centre
    // but not on the lock screen, for example, is hidden here.
    return !(settings.notificationsEnabled && settings.showsInNotificationCenter && settings.showsInLockScreen);
}

void KSFoyerNotificationListViewController::_hideOrShowRequestsForNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    if (_notificationSectionSettingsHidesSection(settings)) {
        _listViewController->hideRequestsForNotificationSectionIdentifier(settings.sectionIdentifier,
                                                                          settings.subSectionIdentifier);
    } else {
        _listViewController->showRequestsForNotificationSectionIdentifier(settings.sectionIdentifier,
                                                                          settings.subSectionIdentifier);
    }
}

// --- Participant answers

void KSFoyerNotificationListViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    // During a dismissal the list may still have visible content, so the flag is tested first. The
    // darkening is then dropped while the rows leave and not after they have gone.
    if (!_listDismissingContent && _listViewController->hasVisibleContent()) {
        appearance.setBackgroundStyle(KSFoyerBackgroundStyle::DarkenSourceOver);
    }
}

void KSFoyerNotificationListViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    // The base class fills in its answers first, so the two values set below replace its own.
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.setScrollingStrategy(KSFoyerScrollingStrategy::RegionDefined);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::SystemWake);
}

void KSFoyerNotificationListViewController::updateForPresentation(
    const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    // The offsets are stored for the next layout pass, and only a real change asks for one. With
    // suggested insets of 150 at the top and 20 at the bottom, the header becomes 150 and the
    // footer 30; the same insets again leave the layout alone. The base class is called in either
    // case, even with no presentation.
    if (presentation && isViewLoaded()) {
        const EdgeInsets insets =
            presentation->suggestedInsetsForPreferredContentFrame(_listViewController->view()->frame());
        const double header = insets.top;
        const double footer = insets.bottom + kFooterPadding;
        if (!SWFloatEqualToFloat(header, _headerOffset) || !SWFloatEqualToFloat(footer, _footerOffset)) {
            _headerOffset = header;
            _footerOffset = footer;
            view()->setNeedsLayout();
        }
    }
    KSFoyerViewControllerBase::updateForPresentation(presentation);
}

void KSFoyerNotificationListViewController::rebuildEverythingForReason(const std::string& reason) {
    _updatePresentation();
    KSFoyerViewControllerBase::rebuildEverythingForReason(reason);
}

bool KSFoyerNotificationListViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // The base class sees the event first. Handling stops there only if it handled an event that
    // can be consumed; otherwise the list reacts as well.
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) return true;
    switch (event->type()) {
        case KSFoyerEventType::DidDisappear:
            _listViewController->dismissModalFullScreenAnimated(false);
            return false;
        case KSFoyerEventType::DidDeactivate:
            NCLogDispatch().log("Destination %{public}@ clearing all notifications because we were torn down",
                                className());
            _clearContentIncludingPersistent(true);
            return false;
        case KSFoyerEventType::ScreenOn:
            _listViewController->fadeIn();
            _updatePresentation();
            return false;
        case KSFoyerEventType::ScreenOff:
            if (!_listViewController->requests().empty()) {
                const auto scrollView = notificationListScrollView();
                // The resting position of the list is minus its top inset, not zero: with an inset
                // of 120 the offset becomes -120. The next wake thus starts at the first row,
                // without a long look open.
                scrollView->setContentOffset(Point{0, -scrollView->contentInset().top});
                _listViewController->dismissModalFullScreenAnimated(false);
            }
            return false;
        case KSFoyerEventType::AuthenticationChanged:
            // An event whose value is missing or not a boolean counts as not authenticated, so
            // previews are hidden rather than revealed.
            if (event->value().asBool().value_or(false)) {
                _expandHiddenPreviewNotifications();
            } else {
                _coalesceHiddenPreviewNotifications();
            }
            return false;
        case KSFoyerEventType::HomeButton:
            // The button is claimed only when a long look was really dismissed; with none open it
            // stays free for others to handle.
            if (_listViewController->dismissModalFullScreenAnimated(true)) {
                NCLogDispatch().log("Destination %{public}@ handled home button tap dismissing long look", className());
                KSLogFoyer().debug("Destination %@ handled home button tap dismissing long look", className());
                return event->isConsumable();
            }
            return false;
        default:
            return false;
    }
}

// --- The platform list's delegates

void KSFoyerNotificationListViewController::notificationListViewControllerDidSignificantUserInteraction(
    NCNotificationPriorityListViewController&) {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    // The first interaction starts the delay, and further ones are ignored until it ends. They do
    // not extend it, so continuous use still reports at a steady rate.
    if (_significantUserInteractionTimer) return;
    _significantUserInteractionTimer = std::make_shared<SWTimer>("KSFoyerNotificationListSignificantUserInteraction");
    const auto weakSelf = _weakSelf();
    _significantUserInteractionTimer->scheduleWithFireIntervalQueueHandler(
        kSignificantUserInteractionDelay, DispatchQueue::main(), [weakSelf](SWTimer&) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The state is checked when the timer fires, not when it was started, because the
            // cover may have become inactive in between.
            if (self->participantState() == KSFoyerParticipantState::Active) {
                self->sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction));
            }
            if (self->_significantUserInteractionTimer) self->_significantUserInteractionTimer->cancel();
            // Clearing the pointer is what allows the next interaction to start a timer; left set,
            // the check at the top would block each later one.
            self->_significantUserInteractionTimer = nullptr;
        });
}

void KSFoyerNotificationListViewController::notificationListViewControllerDidScroll(
    NCNotificationPriorityListViewController&) {
    // Layout moves the frame, inset and offset of the list, which can raise scroll callbacks with
    // half-updated values. They are ignored, and `_layoutListView` refreshes once when it has
    // finished.
    if (_listBeingLaidOut) return;
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    if (KSFFoyerPresentationGraphicsQuality() == kFullGraphicsQuality) {
        _updatePresentation();
        return;
    }
    // The test comes before the increment, so the first callback refreshes. Out of 25 callbacks
    // counted from zero, those at 0, 10 and 20 do. Lists share the counter, and the end-of-scroll
    // callback refreshes for the position the skipped ones left behind.
    if (gScrollCallbackCount % kReducedQualityScrollStride == 0) _updatePresentation();
    ++gScrollCallbackCount;
}

void KSFoyerNotificationListViewController::notificationListViewControllerDidEndScrolling(
    NCNotificationPriorityListViewController&) {
    if (_listBeingLaidOut) return;
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    _updatePresentation();
}

void KSFoyerNotificationListViewController::notificationListViewControllerWillPresentInitialContent(
    NCNotificationPriorityListViewController&, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    KS_CONDITION_ASSERT(coordinator != nullptr);
    // This also clears the dismissing flag. If content returns while an earlier dismissal is still
    // animating, the completion of that dismissal finds the flag cleared and does not report the
    // list as empty.
    _setListHasContent(true);
    const auto weakSelf = _weakSelf();
    // The refresh runs inside the transition's animation block, so the line and the appearance
    // change together with the arriving rows.
    coordinator->animateAlongsideTransitionCompletion(
        [weakSelf](const TKViewControllerTransitionCoordinator&) {
            if (const auto self = weakSelf.lock()) self->_updatePresentation();
        },
        nullptr);
}

void KSFoyerNotificationListViewController::notificationListViewControllerIsUpdatingContent(
    NCNotificationPriorityListViewController&) {
    _updatePresentation();
}

void KSFoyerNotificationListViewController::notificationListViewControllerWillDismissRemainingContent(
    NCNotificationPriorityListViewController&, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    KS_CONDITION_ASSERT(coordinator != nullptr);
    // Set before the animation is arranged, so the refresh inside it already computes the
    // appearance without the darkening.
    _listDismissingContent = true;
    const auto weakSelf = _weakSelf();
    coordinator->animateAlongsideTransitionCompletion(
        [weakSelf](const TKViewControllerTransitionCoordinator&) {
            if (const auto self = weakSelf.lock()) self->_updatePresentation();
        },
        [weakSelf](const TKViewControllerTransitionCoordinator&) {
            const auto self = weakSelf.lock();
            // A cleared flag means that new content was presented, or that the change was already
            // reported, since the dismissal began.
            if (!self || !self->_listDismissingContent) return;
            self->_listDismissingContent = false;
            // The content is looked at again because a request may have arrived during the
            // animation; only a list that is still empty is reported as such.
            if (!self->_listViewController->hasVisibleContent()) self->_setListHasContent(false);
        });
}

void KSFoyerNotificationListViewController::notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
    NCNotificationPriorityListViewController&, const NCNotificationRequestRef& request,
    std::function<void(bool)> completion) {
    // The long look shows the content itself: one hidden from this user waits for the passcode.
    if (!isContentSuppressedForNotificationRequest(request)) {
        // Content this user may see needs no unlock, so the transition finishes at once.
        completion(true);
        return;
    }
    auto unlock = std::make_shared<KSLockScreenUnlockRequest>();
    unlock->setSource(KSUnlockSource::Notification);
    unlock->setIntent(kUnlockIntentAuthenticate);
    unlock->setName(className());
    // The result of the unlock becomes the answer to the list: the long look finishes opening if
    // it succeeds and is refused if it does not.
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(unlock,
                                                                                std::move(completion));
}

// Interaction needs at least one authentication since boot and a finished setup. A missing host or
// authentication controller counts as a refusal.
bool KSFoyerNotificationListViewController::notificationListViewControllerShouldAllowInteractionsForNotificationRequest(
    NCNotificationPriorityListViewController&, const NCNotificationRequestRef&) {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto authentication = host ? host->authenticationController() : nullptr;
    return authentication && authentication->hasAuthenticatedAtLeastOnceSinceBoot() &&
           !KSShellServices::current().update().setupManager()->isInSetupMode();
}

bool KSFoyerNotificationListViewController::notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
    NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request) {
    // Stricter than plain interaction: the extra actions also stay away while the request's
    // content is hidden.
    return notificationListViewControllerShouldAllowInteractionsForNotificationRequest(list, request) &&
           !isContentSuppressedForNotificationRequest(request);
}

void KSFoyerNotificationListViewController::notificationListViewControllerRequestPermissionToExecuteAction(
    NCNotificationPriorityListViewController&, const NCNotificationActionRef& action,
    const NCNotificationRequestRef& request, const Value& parameters, const std::function<void(bool)>& completion) {
    const auto dispatcher = this->dispatcher();
    if (!dispatcher) {
        // The completion is called here without a check, so the caller has to supply one.
        completion(false);
        return;
    }
    // Raised before the dispatcher is asked, because the answer may come back within the call
    // itself; raising it afterwards would leave it set and keep later long looks from being
    // dismissed.
    _listSuppressLongLookDismissal = true;
    const auto weakSelf = _weakSelf();
    dispatcher->destinationRequestPermissionToExecuteActionForNotificationRequest(
        *this, action, request, parameters, [weakSelf, completion](bool permitted) {
            // Only the flag depends on the controller still being alive. The completion is called
            // either way, so the list is not left waiting for an answer.
            if (const auto self = weakSelf.lock()) self->_listSuppressLongLookDismissal = false;
            completion(permitted);
        });
}

void KSFoyerNotificationListViewController::notificationListViewControllerRequestsClearingNotificationRequests(
    NCNotificationPriorityListViewController&, const std::set<NCNotificationRequestRef>& requests) {
    // With no dispatcher, as when the cover is inactive, the request to clear is dropped.
    if (const auto dispatcher = this->dispatcher()) dispatcher->destinationClearNotificationRequests(*this, requests);
}

void KSFoyerNotificationListViewController::notificationListViewControllerRequestsExecuteAction(
    NCNotificationPriorityListViewController&, const NCNotificationActionRef& action,
    const NCNotificationRequestRef& request, const Value& parameters, const std::function<void(bool)>& completion) {
    if (const auto dispatcher = this->dispatcher()) {
        dispatcher->destinationPerformActionForNotificationRequest(*this, action, request, parameters, completion);
    } else if (completion) {
        completion(false);
    }
}

std::shared_ptr<TKViewController>
KSFoyerNotificationListViewController::notificationListViewControllerPreferredViewControllerForPresenting(
    NCNotificationPriorityListViewController&, const std::shared_ptr<TKViewController>& viewController) {
    // Follows the chain of presented controllers to its end: if A presents B and B presents C, the
    // answer is C. A controller that presents nothing is returned itself, and null stays null.
    auto topmost = viewController;
    while (topmost && topmost->presentedViewController()) topmost = topmost->presentedViewController();
    return topmost;
}

Rect KSFoyerNotificationListViewController::notificationListViewControllerConvertRectToLocalWindowSpace(
    NCNotificationPriorityListViewController&, const Rect& rect, const std::shared_ptr<TKView>& view) {
    // With no view to convert from, the rectangle is passed back unchanged.
    return view ? view->convertRectToView(rect, nullptr) : rect;
}

std::shared_ptr<Object>
KSFoyerNotificationListViewController::notificationListViewControllerMaterialSettings(NCNotificationPriorityListViewController&) {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->notificationAndCCMaterialSettings();
}

// --- The raise gesture

void KSFoyerNotificationListViewController::notificationListViewControllerRaiseGestureDetectionEnabledForNotificationRequest(
    NCNotificationPriorityListViewController&, bool enabled, const NCNotificationRequestRef& request) {
    if (enabled) {
        _startListeningToRaiseGesture();
        // The stored request lets listening resume on the next appearance and tells
        // `didReceiveRaiseGesture` what to present. Turning detection off clears it, so neither
        // happens after that.
        _activeRaiseToListenNotificationRequest = request;
    } else {
        _stopListeningToRaiseGesture();
        _activeRaiseToListenNotificationRequest = nullptr;
    }
}

void KSFoyerNotificationListViewController::_startListeningToRaiseGesture() {
    NCLogDispatch().debug("%{public}@ is listening to raise gesture", className());
    KSShellServices::current().backlight().motionGestureController()->addGestureObserver(
        sharedFromThis<KSFoyerNotificationListViewController>());
}

void KSFoyerNotificationListViewController::_stopListeningToRaiseGesture() {
    NCLogDispatch().debug("%{public}@ stopped listening to raise gesture", className());
    // A shared reference to the controller is taken here, so this must not be called from the
    // destructor.
    KSShellServices::current().backlight().motionGestureController()->removeGestureObserver(
        sharedFromThis<KSFoyerNotificationListViewController>());
}

void KSFoyerNotificationListViewController::didReceiveRaiseGesture() {
    NCLogDispatch().debug("%{public}@ received raise gesture", className());
    // A raise without a waiting request is ignored. The request is not cleared after use, so a
    // second raise presents it again until detection is turned off.
    if (!_activeRaiseToListenNotificationRequest) return;
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto dispatcher = host ? host->notificationDispatcher() : nullptr;
    // The banner destination is reached through the presentation host and its dispatcher, and each
    // of them may be absent; the gesture then has no effect.
    if (const auto banners = dispatcher ? dispatcher->bannerDestination() : nullptr) {
        banners->presentModalBannerAndExpandForNotificationRequest(_activeRaiseToListenNotificationRequest);
    }
}

// --- Content presence

void KSFoyerNotificationListViewController::_setListHasContent(bool hasContent) {
    // Either report ends a running dismissal: with content it has been overtaken, without content
    // it is complete.
    _listDismissingContent = false;
    _listPresentingContent = hasContent;
    if (const auto delegate = _delegate.lock()) delegate->notificationListViewControllerHasContent(*this, hasContent);
}

// Reports a change of content that the list's transition callbacks did not. Inserting into an
// empty list turns `before` false into `after` true; if the list announced its first content
// during the action, the presenting flag is already set and the owner is not told twice. Removing
// the last row reports an empty list, unless a dismissal is under way, whose completion will do
// so.
void KSFoyerNotificationListViewController::_performSelfCorrectingListViewAction(const std::function<void()>& action) {
    const bool before = _listViewController->hasVisibleContent();
    action();
    const bool after = _listViewController->hasVisibleContent();
    if (before == after) return;
    if (after && !_listPresentingContent) {
        _setListHasContent(true);
    } else if (!after && _listPresentingContent && !_listDismissingContent) {
        _setListHasContent(false);
    }
}

// --- Layout and the clipping line

Rect KSFoyerNotificationListViewController::_suggestedListViewFrame() const {
    const auto list = _listViewController;
    Rect frame = KSFFoyerViewMetrics::suggestedFrameForListForPagePageBoundsInsets(
        kMainPage, viewIfLoaded()->bounds(), EdgeInsets{0, -list->leftInsetMargin(), 0, -list->rightInsetMargin()});
    // The header only ever pushes the list down, and the height shrinks by the same amount so the
    // bottom edge stays put. A suggested frame at 100 with height 500 and a header of 150 becomes
    // 150 with height 450; a header of 80 changes nothing.
    if (_headerOffset > frame.origin.y) {
        frame.size.height -= _headerOffset - frame.origin.y;
        frame.origin.y = _headerOffset;
    }
    // Leaves one point above the list for the clipping line, which `_layoutListView` places at
    // this origin minus 1.
    frame.origin.y += 1;
    return frame;
}

EdgeInsets KSFoyerNotificationListViewController::_listViewContentInset() const {
    EdgeInsets insets = KSFFoyerViewMetrics::suggestedContentInsetsForListForPagePageBounds(kMainPage, viewIfLoaded()->bounds());
    // Takes back the point added to the frame's origin, so the first row rests where the metrics
    // put it. With an origin of 150 and an inset of 20, the list starts at 151 with an inset of
    // 19, and the row is still at 170.
    insets.top -= 1;
    insets.bottom = _footerOffset;
    return insets;
}

void KSFoyerNotificationListViewController::_layoutListView() {
    // The frame and inset helpers read the bounds of the loaded view without checking, so this
    // test has to come before them. It also skips layouts that run before `viewDidLoad` has made
    // the clipping view.
    if (!isViewLoaded() || !_clippingView) return;
    const Rect area = view()->bounds();
    const Rect frame = _suggestedListViewFrame();
    // The clipping view takes up the vertical offset and reaches to the bottom of the page. On a
    // page 800 high with the list at 151 it is 649 high, and the list inside it starts at 0 with
    // the same height.
    _clippingView->setFrame(Rect::make(0, frame.origin.y, area.size.width, area.size.height - frame.origin.y));
    _clippingLine->setFrame(Rect::make(frame.origin.x, frame.origin.y - 1, frame.size.width, 1));
    // From here until the flag is cleared, scroll callbacks caused by the new frame, inset and
    // offset are ignored.
    _listBeingLaidOut = true;
    _listViewController->view()->setFrame(Rect::make(frame.origin.x, 0, frame.size.width, area.size.height - frame.origin.y));
    const auto scrollView = notificationListScrollView();
    // The old inset has to be read before it is replaced, as it tells whether the list was resting
    // at its top. Going from 100 to 120, an offset of -100 moves to -120, while a list scrolled to
    // -40 keeps its place.
    const double oldTop = scrollView->contentInset().top;
    const EdgeInsets inset = _listViewContentInset();
    scrollView->setContentInset(inset);
    // A list resting at its top stays there, so its first row starts under the
    // date view even when the inset arrives after the rows.
    if (SWFloatEqualToFloat(scrollView->contentOffset().y, -oldTop)) {
        scrollView->setContentOffset(Point{scrollView->contentOffset().x, -inset.top});
    }
    _listBeingLaidOut = false;
    // Runs after the flag is cleared and makes up for the callbacks ignored above, using the final
    // geometry.
    _updatePresentation();
}

void KSFoyerNotificationListViewController::_updatePresentation() {
    // May be called before the view has loaded, or early in `viewDidLoad`; without a line there is
    // nothing to draw yet.
    if (!isViewLoaded() || !_clippingLine) return;
    const auto scrollView = notificationListScrollView();
    Rect cells = Rect::make(0, 0, 0, 0);
    for (const Rect& frame : _listViewController->visibleCellFrames()) cells = cells.unionWith(frame);
    // The distance from the top of the visible area to the first visible cell. At rest it equals
    // the top inset, and it shrinks as the rows move up.
    const double distance = cells.minY() - scrollView->contentOffset().y;
    const double top = scrollView->contentInset().top;
    double alpha = 0;
    // The line fades in as rows pass under the top edge. With an inset of 100, a distance of 100
    // gives 0, 75 gives 0.25 and 0 gives 1; at -50 the quotient of 1.5 is held to 1. A zero inset
    // is excluded because it would be divided by.
    if (distance < top && top > 0) alpha = std::clamp(std::fabs((distance - top) / top), 0.0, 1.0);
    _clippingLine->setLineAlpha(alpha);
    // Visible content may have changed along with the scroll position, and the background style
    // depends on it, so the appearance is rebuilt on each refresh.
    rebuildAppearance();
}

// --- Clearing

void KSFoyerNotificationListViewController::_clearContentIncludingPersistent(bool includePersistent) {
    KSLogFoyer().debug("%{public}@ clearing notifications; includePersistent = %d", className(), includePersistent);
    // Clearing goes through the wrapper, so the owner hears when the last visible row goes. A
    // persistent row that stays keeps the list reported as having content.
    _performSelfCorrectingListViewAction([&] {
        if (includePersistent) {
            _listViewController->clearAll();
        } else {
            _listViewController->clearAllNonPersistent();
        }
    });
    _hiddenPreviewContentProviders.clear();
    _phoneCoalescingContentProviders.clear();
    // Timers of snoozed alarms are stopped before their providers are released, since the map is
    // what leads to them. The provider collections are emptied in both modes.
    for (const auto& [key, provider] : _staticContentProviders) {
        _invalidateTimerIfSnoozeAlarmNotificationStaticContentProvider(provider);
    }
    _staticContentProviders.clear();
    if (hasContent()) _updatePresentation();
}

void KSFoyerNotificationListViewController::_didPresentNotificationCenter() {
    const auto state = appearState();
    // Only a cover that is appearing or in view reacts; one that is leaving or gone keeps its
    // notifications.
    if (state != TKViewControllerAppearState::Appearing && state != TKViewControllerAppearState::Appeared) return;
    NCLogDispatch().log("Destination %{public}@ clearing all non-persistent notifications because notification "
                        "center presented",
                        className());
    _clearContentIncludingPersistent(false);
}
