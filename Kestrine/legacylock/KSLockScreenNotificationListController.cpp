#include "legacylock/KSLockScreenNotificationListController.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"
#include "assistant/KSPolicyAggregator.h"
#include "banners/KSBulletinUtilities.h"
#include "banners/KSDefaultBannerView.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "kestrineservices/KSSCardItem.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSAwayCardListItem.h"
#include "legacylock/KSAwaySystemAlertItem.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenNotificationBannerItemFactory.h"
#include "legacylock/KSLockScreenNotificationCell.h"
#include "legacylock/KSLockScreenNotificationListView.h"
#include "legacylock/KSLockScreenNotificationScrollView.h"
#include "legacylock/KSLockScreenNotificationTableView.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSPresentingDelegate.h"
#include "legacylock/KSSnoozedAlarmListItem.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSClockNotificationManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The underlay style of the list.
constexpr std::int64_t kUnderlayStyle = 1;
// Quiet mode is the alert-behaviour override 1.
constexpr std::uint64_t kQuietModeOverride = 1;

std::vector<UserNotificationRequestRef> requestsOfNotice(const Value& userInfo) {
    std::vector<UserNotificationRequestRef> requests;
    const Value& list = userInfo[KSClockNotificationRequestssKey];
    if (list.type() != Value::Type::Array)
        return requests;
    for (const auto& item : list.arrayValue()) {
        if (auto request = item.objectValueAs<UserNotificationRequest>())
            requests.push_back(std::move(request));
    }
    return requests;
}

bool lockScreenBulletinsAllowed() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto aggregator = manager ? manager->policyAggregator() : nullptr;
    return aggregator && aggregator->allowsCapability(KSPolicyAggregatorCapability::LockScreenBulletin);
}

bool deviceIsLocked() {
    const auto aggregator = KSShellServices::current().lock().lockStateAggregator();
    return aggregator && aggregator->lockState() != 0;
}

} // namespace

std::shared_ptr<KSLockScreenNotificationListController> KSLockScreenNotificationListController::make() {
    auto controller = std::make_shared<KSLockScreenNotificationListController>();
    const std::weak_ptr<KSLockScreenNotificationListController> weakController = controller;
    controller->_clockToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSClockScheduledNotificationsDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakController](const Notification& notification) {
            if (const auto strong = weakController.lock()) {
                strong->scheduledClockPendingNotificationRequestsDidChange(
                    requestsOfNotice(notification.userInfo()));
            }
        });
    if (const auto clock = KSShellServices::current().notifications().clockNotificationManagerIfExists()) {
        clock->getPendingNotificationRequestsWithCompletionHandler(
            [weakController](const std::vector<UserNotificationRequestRef>& requests) {
                DispatchQueue::main()->async([weakController, requests] {
                    if (const auto strong = weakController.lock()) {
                        strong->scheduledClockPendingNotificationRequestsDidChange(requests);
                    }
                });
            });
    }
    KSShellServices::current().alerts().alertItemsController()->setLockScreenNotificationsAlertItemPresenter(
        controller);
    return controller;
}

KSLockScreenNotificationListController::KSLockScreenNotificationListController() = default;

KSLockScreenNotificationListController::~KSLockScreenNotificationListController() {
    if (_clockToken)
        NotificationCenter::defaultCenter()->removeObserver(_clockToken);
    if (_notificationView) {
        _notificationView->setDelegate(nullptr);
        _notificationView->setModel(nullptr);
        _notificationView->prepareForRemoval();
    }
}

std::shared_ptr<KSLockOverlayStylePropertiesFactory>
KSLockScreenNotificationListController::underlayPropertiesFactory() {
    return KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(kUnderlayStyle);
}

void KSLockScreenNotificationListController::loadView() {
    if (!_notificationView) {
        _notificationView = KSLockScreenNotificationListView::withFrame(Rect{});
        _notificationView->setDelegate(sharedFromThis<KSLockScreenNotificationListController>());
        _notificationView->setModel(sharedFromThis<KSLockScreenNotificationListController>());
    }
    setView(_notificationView);
    if (!_bounceAnimator)
        _addBounceAnimator();
    if (!_listItems.empty()) {
        if (const auto delegate = _delegate.lock())
            delegate->notificationListBecomingVisible(true);
        NotificationCenter::defaultCenter()->post(KSMarkLockedBulletinsAsReadNotification);
    }
    _updateRaiseGestureObservation();
}

void KSLockScreenNotificationListController::prepareForTeardown() {
    KS_ASSERT_MAIN_THREAD();
    if (_notificationView) {
        _notificationView->setDelegate(nullptr);
        _notificationView->setModel(nullptr);
        _notificationView->prepareForRemoval();
        _notificationView = nullptr;
    }
    if (_bounceAnimator) {
        _bounceAnimator->cancelAnimation();
        _bounceAnimator = nullptr;
    }
    setView(nullptr);
    _deferredModelUpdate = nullptr;
    _actionContext = nullptr;
    setActivePlugin(nullptr);
    _updateRaiseGestureObservation();
}

// --- State

bool KSLockScreenNotificationListController::hasAnyContent() const {
    return !_hasDeferredUpdateToClear && !_listItems.empty();
}

TDBulletinRef KSLockScreenNotificationListController::_firstBulletinWithRaiseAction() const {
    const auto item =
        _listItems.empty() ? nullptr : std::dynamic_pointer_cast<KSAwayBulletinListItem>(_listItems.front());
    const auto bulletin = item ? item->activeBulletin() : nullptr;
    return bulletin && ks_supportsRaiseAction(*bulletin) ? bulletin : nullptr;
}

void KSLockScreenNotificationListController::_updateRaiseGestureObservation() {
    const bool listens = _onscreen && _notificationView && hasAnyContent() && _firstBulletinWithRaiseAction();
    if (listens == _listensForRaiseGesture)
        return;
    _listensForRaiseGesture = listens;
    const auto motion = KSShellServices::current().backlight().motionGestureController();
    const auto self = sharedFromThis<KSLockScreenNotificationListController>();
    if (listens)
        motion->addGestureObserver(self);
    else
        motion->removeGestureObserver(self);
}

void KSLockScreenNotificationListController::didReceiveRaiseGesture() {
    const auto bulletin = _firstBulletinWithRaiseAction();
    if (!bulletin)
        return;
    if (const auto block = TDBulletin::actionBlockForActionWithOrigin(*bulletin->raiseAction, kLockScreenOrigin))
        block();
}

void KSLockScreenNotificationListController::setIsOnscreen(bool onscreen) {
    _onscreen = onscreen;
    if (onscreen)
        _missedUnread = false;
    _updateRaiseGestureObservation();
}

void KSLockScreenNotificationListController::setInScreenOffMode(bool screenOff) {
    if (_notificationView)
        _notificationView->setInScreenOffMode(screenOff);
    if (screenOff)
        concealForChangeInMessagePrivacy();
}

void KSLockScreenNotificationListController::lockScreenViewDidEndScrollingOnPage(std::int64_t page) {
    if (_notificationView)
        _notificationView->lockScreenDidEndScrollingOnPage(page);
}

std::shared_ptr<KSAwayListItem>
KSLockScreenNotificationListController::listItemAtIndexPath(const TKIndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= count())
        return nullptr;
    return _listItems[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<TKScrollView> KSLockScreenNotificationListController::lockScreenScrollView() {
    const auto delegate = _delegate.lock();
    return delegate ? delegate->lockScreenScrollView() : nullptr;
}

std::shared_ptr<KSLockScreenNotificationCell>
KSLockScreenNotificationListController::cellAtTouchLocation(const Point& location) const {
    if (!_notificationView)
        return nullptr;
    for (const auto& cell : _notificationView->visibleNotificationCells()) {
        const Point inCell =
            RoundToScale(cell->convertPointFromView(location, nullptr), KSNotificationCellScreenScale());
        if (cell->bounds().containsPoint(inCell))
            return cell;
    }
    return nullptr;
}

// --- Hints

namespace {

constexpr double kTabletHintDisplacement = 30;
constexpr double kPhoneHintDisplacement = 24;

std::shared_ptr<TKGestureRecognizer> swipeRecognizerOf(const KSLockScreenNotificationCell& cell) {
    const auto& scrollView = cell.contentScrollView();
    return scrollView ? scrollView->panGestureRecognizer() : nullptr;
}

} // namespace

std::shared_ptr<KSCoordinatedPresenting> KSLockScreenNotificationListController::_asPresenting() {
    return std::static_pointer_cast<KSCoordinatedPresenting>(sharedFromThis<KSLockScreenNotificationListController>());
}

double KSLockScreenNotificationListController::hintDisplacement() const {
    return KSDeviceIsTablet() ? kTabletHintDisplacement : kPhoneHintDisplacement;
}

bool KSLockScreenNotificationListController::respondsToCoordinatedPresentingOperation(
    KSCoordinatedPresentingOperation operation) const {
    switch (operation) {
    case KSCoordinatedPresentingOperation::CancelGestureRecognizer:
    case KSCoordinatedPresentingOperation::ReenableGestureRecognizer:
    case KSCoordinatedPresentingOperation::ShouldBeginHintForGesture:
    case KSCoordinatedPresentingOperation::PresentingDelegate:
    case KSCoordinatedPresentingOperation::Gestures:
    case KSCoordinatedPresentingOperation::ConflictingGestures:
    case KSCoordinatedPresentingOperation::TapExcludedViews:
        return true;
    default:
        return false;
    }
}

void KSLockScreenNotificationListController::beginPresentationWithTouchLocationPresentationBegunHandler(
    const Point& location, std::function<void()> begun) {
    const auto view = viewIfLoaded();
    if (!_hintingCell && view && _notificationView) {
        const Point inList{location.x + _notificationView->scrollableRegion().minX(), location.y};
        _hintingCell = cellAtTouchLocation(view->convertPointToView(inList, nullptr));
        if (_hintingCell && _hintingCell->contentScrollView())
            _hintingCellStartingOffset = _hintingCell->contentScrollView()->contentOffset();
    }
    if (begun)
        begun();
}

void KSLockScreenNotificationListController::updateTransitionWithTouchLocationVelocity(const Point& location,
                                                                                        const Point&) {
    const auto scrollView = _hintingCell ? _hintingCell->contentScrollView() : nullptr;
    if (!scrollView)
        return;
    const double distance = scrollView->_shouldReverseLayoutDirection() ? location.x : -location.x;
    scrollView->setContentOffset({_hintingCellStartingOffset.x + distance, _hintingCellStartingOffset.y});
}

void KSLockScreenNotificationListController::endTransitionWithVelocityWasCancelledCompletion(
    const Point&, bool, std::function<void(bool)> completion) {
    const auto view = viewIfLoaded();
    const auto scrollView = _hintingCell ? _hintingCell->contentScrollView() : nullptr;
    if (scrollView && view &&
        std::abs(scrollView->contentOffset().x - _hintingCellStartingOffset.x) < view->bounds().width() * 0.5)
        scrollView->setContentOffset(_hintingCellStartingOffset);
    _hintingCell = nullptr;
    if (completion)
        completion(true);
}

void KSLockScreenNotificationListController::cancelGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_hintingCell && recognizer && recognizer == swipeRecognizerOf(*_hintingCell))
        recognizer->setEnabled(false);
    else if (_bounceAnimator)
        _bounceAnimator->cancelGestureRecognizer(recognizer);
}

void KSLockScreenNotificationListController::reenableGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (const auto swipe = _hintingCell ? swipeRecognizerOf(*_hintingCell) : nullptr)
        swipe->setEnabled(true);
    if (_bounceAnimator)
        _bounceAnimator->reenableGestureRecognizer(recognizer);
}

bool KSLockScreenNotificationListController::shouldBeginHintForGesture(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!recognizer)
        return false;
    const auto cell = cellAtTouchLocation(recognizer->locationInView(nullptr));
    return cell && cell->shouldAnimateHintForTouchInCell(recognizer->locationInView(cell));
}

std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenNotificationListController::gestures() const {
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures;
    if (_bounceAnimator)
        gestures = _bounceAnimator->gestures();
    if (!_notificationView)
        return gestures;
    for (const auto& cell : _notificationView->visibleNotificationCells()) {
        if (auto swipe = swipeRecognizerOf(*cell))
            gestures.push_back(std::move(swipe));
    }
    return gestures;
}

std::vector<std::shared_ptr<TKView>> KSLockScreenNotificationListController::tapExcludedViews() const {
    return _bounceAnimator ? _bounceAnimator->tapExcludedViews() : std::vector<std::shared_ptr<TKView>>{};
}

void KSLockScreenNotificationListController::setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) {
    _presentingDelegate = delegate;
    if (_bounceAnimator)
        _bounceAnimator->setPresentingDelegate(sharedFromThis<KSLockScreenNotificationListController>());
}

void KSLockScreenNotificationListController::_addBounceAnimator() {
    _bounceAnimator = KSLockScreenBounceAnimator::withView(_notificationView);
    _bounceAnimator->setSettings(KSShellServices::current()
                                     .settings().prototypeController()
                                     ->rootSettings()
                                     ->lockScreenSettings()
                                     ->horizontalBounceSettings());
    _bounceAnimator->setPresentingDelegate(sharedFromThis<KSLockScreenNotificationListController>());
    const auto self = _asPresenting();
    if (const auto delegate = _delegate.lock()) {
        delegate->removeCoordinatedPresentingController(self);
        if (!_listItems.empty())
            delegate->addCoordinatedPresentingController(self);
    }
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    // The row is asked for first: the presenting delegate makes the list the
    // active hint controller when it lets the tap begin, and a tap the list
    // then refused would leave it so, keeping every later tap from the page.
    _bounceAnimator->setShouldBeginBlock([weakSelf](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        const auto self = weakSelf.lock();
        if (!self)
            return false;
        const auto cell = self->cellAtTouchLocation(recognizer->locationInView(nullptr));
        return cell && cell->lockScreenActionContext() &&
               self->presentingControllerGestureRecognizerShouldBegin(self.get(), recognizer);
    });
    _bounceAnimator->setPrepareBlock([weakSelf](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        if (const auto self = weakSelf.lock())
            self->beginPresentationWithTouchLocationPresentationBegunHandler(recognizer->locationInView(self->view()),
                                                                             nullptr);
    });
    _bounceAnimator->setTranslateBlock([weakSelf](double distance) {
        if (const auto self = weakSelf.lock())
            self->updateTransitionWithTouchLocationVelocity({distance, 0}, {0, 0});
    });
    const auto settle = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, nullptr);
            self->presentingControllerDidFinishPresentation(self.get());
        }
    };
    _bounceAnimator->setCompletedBlock(settle);
    _bounceAnimator->setCanceledBlock(settle);
}

bool KSLockScreenNotificationListController::presentingControllerGestureRecognizerShouldReceiveTouch(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKTouch>& touch) {
    return !_presentingDelegate ||
           _presentingDelegate->presentingControllerGestureRecognizerShouldReceiveTouch(this, recognizer, touch);
}

bool KSLockScreenNotificationListController::presentingControllerGestureRecognizerShouldBegin(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    return !_presentingDelegate || _presentingDelegate->presentingControllerGestureRecognizerShouldBegin(this, recognizer);
}

void KSLockScreenNotificationListController::presentingControllerWillHandleGesture(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_presentingDelegate)
        _presentingDelegate->presentingControllerWillHandleGesture(this, recognizer);
}

void KSLockScreenNotificationListController::presentingControllerDidFinishPresentation(KSCoordinatedPresenting*) {
    if (_presentingDelegate)
        _presentingDelegate->presentingControllerDidFinishPresentation(this);
}

std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenNotificationListController::conflictingGestures() const {
    const auto table = _notificationView ? _notificationView->tableView() : nullptr;
    if (!table)
        return {};
    return {table->panGestureRecognizer()};
}

void KSLockScreenNotificationListController::listViewDidBeginScrolling(KSLockScreenNotificationListView&) {
    const auto self = _asPresenting();
    if (_presentingDelegate) {
        for (const auto& gesture : conflictingGestures())
            _presentingDelegate->presentingControllerConflictingGestureDidBegin(self.get(), gesture);
    }
    if (const auto delegate = _delegate.lock())
        delegate->removeCoordinatedPresentingController(self);
}

void KSLockScreenNotificationListController::listViewDidEndScrolling(KSLockScreenNotificationListView&) {
    if (_listItems.empty())
        return;
    const auto self = _asPresenting();
    if (const auto delegate = _delegate.lock())
        delegate->addCoordinatedPresentingController(self);
    if (_presentingDelegate) {
        for (const auto& gesture : conflictingGestures())
            _presentingDelegate->presentingControllerConflictingGestureDidEnd(self.get(), gesture);
    }
}

void KSLockScreenNotificationListController::listViewCellDidBeginScrolling(
    KSLockScreenNotificationListView&, const std::shared_ptr<KSLockScreenNotificationCell>& cell) {
    if (_hintingCell || !cell)
        return;
    _hintingCell = cell;
    if (const auto scrollView = cell->contentScrollView())
        _hintingCellStartingOffset = scrollView->contentOffset();
    if (_presentingDelegate) {
        if (const auto swipe = swipeRecognizerOf(*cell))
            _presentingDelegate->presentingControllerWillHandleGesture(_asPresenting().get(), swipe);
    }
}

void KSLockScreenNotificationListController::listViewCellDidEndScrolling(
    KSLockScreenNotificationListView&, const std::shared_ptr<KSLockScreenNotificationCell>&) {
    if (_presentingDelegate)
        _presentingDelegate->presentingControllerDidFinishPresentation(_asPresenting().get());
    endTransitionWithVelocityWasCancelledCompletion({0, 0}, false, nullptr);
}

// --- Model updates

long KSLockScreenNotificationListController::_sortedIndexForItem(
    const std::shared_ptr<KSAwayListItem>& item) const {
    auto list = _listItems;
    list.push_back(item);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return KSAwayListItemSortsBefore(*a, *b); });
    return static_cast<long>(std::find(list.begin(), list.end(), item) - list.begin());
}

void KSLockScreenNotificationListController::_sortListItems() {
    std::stable_sort(_listItems.begin(), _listItems.end(),
                     [](const auto& a, const auto& b) { return KSAwayListItemSortsBefore(*a, *b); });
}

void KSLockScreenNotificationListController::noteListViewReadyForModelUpdate() {
    if (auto update = std::move(_deferredModelUpdate)) {
        _deferredModelUpdate = nullptr;
        update();
    }
}

void KSLockScreenNotificationListController::_performModelUpdate(std::function<void()> update,
                                                                 const std::function<void()>& viewUpdate) {
    if (!_notificationView) {
        update();
        return;
    }
    _deferredModelUpdate = std::move(update);
    viewUpdate();
    // A view that did not ask for the update still gets a model in step.
    noteListViewReadyForModelUpdate();
}

void KSLockScreenNotificationListController::_addItem(const std::shared_ptr<KSAwayListItem>& item) {
    item->setIsNewItem(true);
    const long index = _sortedIndexForItem(item);
    if (_onscreen) {
        NotificationCenter::defaultCenter()->post(KSMarkLockedBulletinsAsReadNotification);
    } else {
        _missedUnread = true;
    }
    const std::size_t before = _listItems.size();
    _performModelUpdate([this, item, index] { _listItems.insert(_listItems.begin() + index, item); },
                        [this, index] {
                            _notificationView->updateForAdditionOfItemAtIndexAllowHighlightOnInsert(
                                index, _messagePrivacyRevealState != 1);
                        });
    if (before == 0) {
        if (const auto delegate = _delegate.lock())
            delegate->notificationListBecomingVisible(true);
    }
    if (isUsingBanners() &&
        KSShellServices::current().lock().lockScreenNotificationBannerItemFactory()->supportsAwayListItem(item)) {
        _bannerQueue.push_back(item);
        if (_bannerTarget)
            _bannerTarget->signalSource(sharedFromThis<KSLockScreenNotificationListController>());
    }
    _updateRaiseGestureObservation();
}

void KSLockScreenNotificationListController::_modifyItem(const std::shared_ptr<KSAwayListItem>& item) {
    auto copy = _listItems;
    const auto found = std::find(copy.begin(), copy.end(), item);
    if (found == copy.end())
        return;
    const long oldIndex = static_cast<long>(found - copy.begin());
    std::stable_sort(copy.begin(), copy.end(),
                     [](const auto& a, const auto& b) { return KSAwayListItemSortsBefore(*a, *b); });
    const long newIndex = static_cast<long>(std::find(copy.begin(), copy.end(), item) - copy.begin());
    if (oldIndex != newIndex)
        item->setIsNewItem(true);
    _performModelUpdate([this] { _sortListItems(); },
                        [this, oldIndex, newIndex] {
                            _notificationView->updateForModificationOfItemWithOldIndexAndNewIndex(oldIndex,
                                                                                                  newIndex);
                        });
    _updateRaiseGestureObservation();
}

void KSLockScreenNotificationListController::_removeItem(const std::shared_ptr<KSAwayListItem>& item,
                                                         bool updateView) {
    const auto found = std::find(_listItems.begin(), _listItems.end(), item);
    if (found == _listItems.end())
        return;
    const long index = static_cast<long>(found - _listItems.begin());
    std::erase(_bannerQueue, item);
    auto update = [this, item] {
        const auto at = std::find(_listItems.begin(), _listItems.end(), item);
        if (at != _listItems.end())
            _listItems.erase(at);
        _hasDeferredUpdateToClear = false;
    };
    if (_listItems.size() == 1) {
        _hasDeferredUpdateToClear = true;
        if (const auto delegate = _delegate.lock())
            delegate->notificationListBecomingVisible(false);
    }
    if (_notificationView && updateView) {
        _performModelUpdate(update, [this, index, item] {
            _notificationView->updateForRemovalOfItemAtIndexRemovedItem(index, item);
        });
    } else {
        update();
    }
    _updateRaiseGestureObservation();
}

bool KSLockScreenNotificationListController::removeLockScreenNotificationsPassingTest(
    const std::function<bool(const KSAwayListItem&)>& test) {
    bool removed = false;
    for (const auto& item : std::vector(_listItems)) {
        if (!test(*item))
            continue;
        removed = true;
        _removeItem(item, false);
    }
    if (removed && _notificationView)
        _notificationView->updateForRemovalOfItems();
    return removed;
}

bool KSLockScreenNotificationListController::removeItemsForUnlock() {
    return removeLockScreenNotificationsPassingTest(
        [](const KSAwayListItem& item) { return item.canBeRemovedByUnlock(); });
}

bool KSLockScreenNotificationListController::removeItemsForNotificationCenterPresentation() {
    return removeLockScreenNotificationsPassingTest(
        [](const KSAwayListItem& item) { return item.canBeRemovedByNotificationCenterPresentation(); });
}

// --- Bulletin requests

void KSLockScreenNotificationListController::_enqueueRequest(Request request) {
    {
        std::lock_guard guard(_requestLock);
        _requests.push_back(std::move(request));
    }
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_runNextRequest();
    });
}

void KSLockScreenNotificationListController::_runNextRequest() {
    Request request;
    {
        std::lock_guard guard(_requestLock);
        if (_requestRunning || _requests.empty())
            return;
        request = std::move(_requests.front());
        _requests.pop_front();
        _requestRunning = true;
    }
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    request([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->_requestLock);
            self->_requestRunning = false;
        }
        DispatchQueue::main()->async([weakSelf] {
            if (const auto strong = weakSelf.lock())
                strong->_runNextRequest();
        });
    });
}

std::shared_ptr<KSAwayBulletinListItem>
KSLockScreenNotificationListController::_bulletinItemHoldingBulletinID(const std::string& bulletinID) const {
    for (const auto& item : _listItems) {
        const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item);
        if (bulletinItem && bulletinItem->containsBulletinWithID(bulletinID))
            return bulletinItem;
    }
    return nullptr;
}

void KSLockScreenNotificationListController::observerAddBulletinForFeed(TDObserver& observer,
                                                                        const TDBulletinRef& bulletin,
                                                                        std::uint64_t feed) {
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(observer, bulletin, feed, true, nullptr);
}

void KSLockScreenNotificationListController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver& observer, const TDBulletinRef& bulletin, std::uint64_t, bool playLightsAndSirens,
    const std::function<void(bool)>& reply) {
    _observer = observer.sharedFromThis<TDObserver>();
    if (!bulletin || !lockScreenBulletinsAllowed() ||
        !(deviceIsLocked() || bulletin->allowsAddingToLockScreenWhenUnlocked)) {
        if (reply)
            reply(false);
        return;
    }
    if (bulletin->wantsFullscreenPresentation)
        KSLogAlarm().info("Add bulletin to Lock Screen: %@", bulletin->bulletinID);
    const auto item = KSAwayBulletinListItem::withBulletinAndObserver(bulletin, _observer);
    item->setShouldPlayLightsAndSirens(playLightsAndSirens);
    _enqueueRequest([item](RequestDone done) { item->prepareWithCompletion(done); });
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    _enqueueRequest([weakSelf, bulletin, item, reply](RequestDone done) {
        if (const auto self = weakSelf.lock())
            self->_placeBulletin(bulletin, item);
        if (reply)
            reply(false);
        done();
    });
}

void KSLockScreenNotificationListController::_placeBulletin(
    const TDBulletinRef& bulletin, const std::shared_ptr<KSAwayBulletinListItem>& prepared) {
    std::shared_ptr<KSAwayBulletinListItem> item = _bulletinItemHoldingBulletinID(bulletin->bulletinID);
    if (item) {
        item->modifyBulletin(bulletin);
    } else {
        for (const auto& listed : _listItems) {
            const auto candidate = std::dynamic_pointer_cast<KSAwayBulletinListItem>(listed);
            if (candidate && candidate->canCoalesceWithBulletin(*bulletin)) {
                item = candidate;
                item->addBulletin(bulletin);
                break;
            }
        }
    }
    const bool isNew = item == nullptr;
    if (isNew)
        item = prepared;
    item->setTimestamp(Date::now());
    const auto delegate = this->delegate();
    if (isNew) {
        if (bulletin->wantsFullscreenPresentation && delegate) {
            KSLogAlarm().info("Present item on %@: %@", className(), item->description());
            delegate->presentFullscreenBulletinAlertWithItem(item);
        }
        _addItem(item);
    } else {
        _modifyItem(item);
        _modifyFullscreenBulletinAlertIfWanted(*bulletin, item);
    }
}

void KSLockScreenNotificationListController::_modifyFullscreenBulletinAlertIfWanted(
    const TDBulletin& bulletin, const std::shared_ptr<KSAwayBulletinListItem>& item) {
    const auto delegate = this->delegate();
    if (!bulletin.wantsFullscreenPresentation || !delegate)
        return;
    KSLogAlarm().info("Modify item on %@: %@", className(), item->description());
    delegate->modifyFullscreenBulletinAlertWithItem(item);
}

void KSLockScreenNotificationListController::observerModifyBulletin(TDObserver&,
                                                                    const TDBulletinRef& bulletin) {
    if (!bulletin)
        return;
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    _enqueueRequest([weakSelf, bulletin](RequestDone done) {
        if (const auto self = weakSelf.lock()) {
            if (const auto item = self->_bulletinItemHoldingBulletinID(bulletin->bulletinID)) {
                item->modifyBulletin(bulletin);
                item->setTimestamp(Date::now());
                self->_modifyItem(item);
                self->_modifyFullscreenBulletinAlertIfWanted(*bulletin, item);
            } else {
                KSLogCommon().error(
                    "KSLockScreenNotificationListController: Attempting to modify a bulletin I don't have");
            }
        }
        done();
    });
}

void KSLockScreenNotificationListController::observerRemoveBulletin(TDObserver&,
                                                                    const TDBulletinRef& bulletin) {
    if (!bulletin)
        return;
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    _enqueueRequest([weakSelf, bulletin](RequestDone done) {
        if (const auto self = weakSelf.lock()) {
            if (const auto item = self->_bulletinItemHoldingBulletinID(bulletin->bulletinID)) {
                item->removeBulletin(bulletin);
                self->_clearActionContextIfItBelongsToBulletinID(bulletin->bulletinID);
                if (!item->bulletins().empty()) {
                    self->_modifyItem(item);
                    self->_modifyFullscreenBulletinAlertIfWanted(*bulletin, item);
                } else {
                    self->_removeItem(item, true);
                    if (const auto delegate = self->delegate())
                        delegate->dismissFullscreenBulletinAlertWithItemReason(item, "bulletin removed");
                }
            } else {
                KSLogCommon().error(
                    "KSLockScreenNotificationListController: Attempting to remove a bulletin I don't have");
            }
        }
        done();
    });
}

void KSLockScreenNotificationListController::observerNoteAlertBehaviorOverridesChanged(
    TDObserver&, std::uint64_t overrides) {
    _quietModeEnabled = overrides == kQuietModeOverride;
}

void KSLockScreenNotificationListController::observerNoteServerConnectionStateChanged(TDObserver& observer,
                                                                                      bool connected) {
    if (!connected)
        return;
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    observer.getAlertBehaviorOverridesWithCompletion([weakSelf](std::uint64_t overrides) {
        if (const auto self = weakSelf.lock())
            self->_quietModeEnabled = overrides == kQuietModeOverride;
    });
}

void KSLockScreenNotificationListController::_clearActionContextIfItBelongsToBulletinID(
    const std::string& bulletinID) {
    const auto bulletin = _actionContext ? _actionContext->bulletin() : nullptr;
    if (bulletin && bulletin->bulletinID == bulletinID)
        setLockScreenActionContext(nullptr);
}

// --- Alert items and snoozed alarms

void KSLockScreenNotificationListController::presentAlertItemAnimated(
    const std::shared_ptr<KSAlertItem>& alertItem, bool animated) {
    if (!alertItem)
        return;
    for (const auto& item : _listItems) {
        const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item);
        if (alert && alert->currentAlert() == alertItem)
            return;
    }
    const auto item = std::make_shared<KSAwaySystemAlertItem>(alertItem);
    if (animated) {
        _addItem(item);
    } else {
        TKView::performWithoutAnimation([this, item] { _addItem(item); });
    }
}

void KSLockScreenNotificationListController::dismissAlertItemAnimated(
    const std::shared_ptr<KSAlertItem>& alertItem, bool animated) {
    std::shared_ptr<KSAwaySystemAlertItem> found;
    for (const auto& item : _listItems) {
        const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item);
        if (alert && alertItem && alert->currentAlert() == alertItem)
            found = alert;
    }
    if (!found) {
        KSLogCommon().info("not deactivating system alert for alert %@",
                           alertItem ? alertItem->description() : "(null)");
        return;
    }
    if (animated) {
        _removeItem(found, true);
    } else {
        TKView::performWithoutAnimation([this, found] { _removeItem(found, true); });
    }
}

// --- Card items

std::shared_ptr<KSAwayCardListItem>
KSLockScreenNotificationListController::_cardListItemForCardItem(const KSSCardItem& cardItem) const {
    for (const auto& item : _listItems) {
        const auto card = std::dynamic_pointer_cast<KSAwayCardListItem>(item);
        // By the card's identifier: an updated card is no longer equal to the one listed.
        if (card && card->cardItem() && card->cardItem()->identifier() == cardItem.identifier())
            return card;
    }
    return nullptr;
}

void KSLockScreenNotificationListController::activateCardItemAnimated(const std::shared_ptr<KSSCardItem>& cardItem,
                                                                      bool) {
    updateCardItem(cardItem);
}

void KSLockScreenNotificationListController::updateCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (!cardItem)
        return;
    if (const auto listed = _cardListItemForCardItem(*cardItem)) {
        listed->setCardItem(cardItem);
        _modifyItem(listed);
        return;
    }
    const auto item = std::make_shared<KSAwayCardListItem>();
    item->setCardItem(cardItem);
    _addItem(item);
}

void KSLockScreenNotificationListController::deactivateCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (!cardItem)
        return;
    if (const auto listed = _cardListItemForCardItem(*cardItem))
        _removeItem(listed, true);
}

void KSLockScreenNotificationListController::scheduledClockPendingNotificationRequestsDidChange(
    const std::vector<UserNotificationRequestRef>& requests) {
    std::vector<UserNotificationRequestRef> snoozed;
    for (const auto& request : requests) {
        if (request && KSSnoozedAlarmListItem::isFromSnooze(*request))
            snoozed.push_back(request);
    }
    const auto holds = [](const UserNotificationRequestRef& a, const UserNotificationRequestRef& b) {
        return a && b && a->identifier() == b->identifier();
    };
    std::vector<std::shared_ptr<KSSnoozedAlarmListItem>> listed;
    for (const auto& item : _listItems) {
        if (auto alarm = std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item))
            listed.push_back(std::move(alarm));
    }
    for (const auto& alarm : listed) {
        const bool pending = std::any_of(snoozed.begin(), snoozed.end(), [&](const auto& request) {
            return holds(request, alarm->notificationRequest());
        });
        if (!pending)
            _removeItem(alarm, true);
    }
    for (const auto& request : snoozed) {
        const bool shown = std::any_of(listed.begin(), listed.end(), [&](const auto& alarm) {
            return holds(request, alarm->notificationRequest());
        });
        if (shown)
            continue;
        auto alarm = std::make_shared<KSSnoozedAlarmListItem>();
        alarm->setNotificationRequest(request);
        _addItem(alarm);
    }
}

// --- Actions

void KSLockScreenNotificationListController::setLockScreenActionContext(
    std::shared_ptr<KSLockScreenActionContext> context) {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    if (host && host->caseIsEnabledAndLatched())
        context = nullptr;
    _actionContext = std::move(context);
}

void KSLockScreenNotificationListController::handleLockScreenActionWithContext(
    const std::shared_ptr<KSLockScreenActionContext>& context) {
    if (!context)
        return;
    if (context->requiresUIUnlock()) {
        setLockScreenActionContext(context);
        if (const auto delegate = _delegate.lock())
            delegate->attemptToUnlockUIFromNotification();
        return;
    }
    const std::weak_ptr<KSLockScreenNotificationListController> weakSelf =
        sharedFromThis<KSLockScreenNotificationListController>();
    auto perform = [weakSelf, context] {
        if (const auto self = weakSelf.lock())
            self->_dismissBulletinsForContext(*context);
        if (context->action())
            context->action()();
    };
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const bool authenticated =
        host && host->authenticationController() && host->authenticationController()->isAuthenticated();
    if (!context->requiresAuthentication() || authenticated) {
        perform();
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->authenticateForNotificationActionWithCompletion([perform](bool success) {
            if (success)
                perform();
        });
    }
}

void KSLockScreenNotificationListController::_dismissBulletinsForContext(
    const KSLockScreenActionContext& context) {
    const auto bulletin = context.bulletin();
    if (!bulletin)
        return;
    const TDBulletinAction* action = nullptr;
    for (const auto* candidate : {bulletin->defaultAction ? &*bulletin->defaultAction : nullptr,
                                  bulletin->alternateAction ? &*bulletin->alternateAction : nullptr,
                                  bulletin->dismissAction ? &*bulletin->dismissAction : nullptr}) {
        if (candidate && candidate->identifier == context.identifier())
            action = candidate;
    }
    for (const auto& candidate : bulletin->supplementaryActions) {
        if (candidate.identifier == context.identifier())
            action = &candidate;
    }
    const bool dismiss = action ? action->shouldDismissBulletin : bulletin->clearable;
    if (!dismiss)
        return;
    const auto item = _bulletinItemHoldingBulletinID(bulletin->bulletinID);
    const auto observer = item ? item->observer() : nullptr;
    if (!observer)
        return;
    std::vector<std::string> identifiers;
    for (const auto& held : item->bulletins())
        identifiers.push_back(held->bulletinID);
    observer->clearBulletinsInSection(identifiers, bulletin->sectionID);
}

// --- Message privacy

void KSLockScreenNotificationListController::revealForChangeInMessagePrivacy() {
    _messagePrivacyRevealState = 1;
    for (const auto& listed : std::vector(_listItems)) {
        const auto item = std::dynamic_pointer_cast<KSAwayBulletinListItem>(listed);
        const auto active = item ? item->activeBulletin() : nullptr;
        if (!active)
            continue;
        std::vector<TDBulletinRef> others;
        for (const auto& bulletin : item->bulletins()) {
            if (bulletin != active)
                others.push_back(bulletin);
        }
        if (!others.empty() && !item->canCoalesceWithBulletin(*others.back())) {
            for (const auto& bulletin : others) {
                item->removeBulletin(bulletin);
                const auto split = KSAwayBulletinListItem::withBulletinAndObserver(bulletin, _observer);
                split->setTimestamp(item->timestamp());
                _addItem(split);
            }
        }
        item->modifyBulletin(item->activeBulletin());
        _modifyItem(item);
    }
    _messagePrivacyRevealState = 2;
}

void KSLockScreenNotificationListController::concealForChangeInMessagePrivacy() {
    if (_messagePrivacyRevealState == 0)
        return;
    std::shared_ptr<KSAwayBulletinListItem> head;
    std::vector<std::shared_ptr<KSAwayBulletinListItem>> pending;
    const auto flush = [&] {
        if (!head)
            return;
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            head->addBulletin((*it)->bulletins().back());
            _removeItem(*it, true);
        }
        head->modifyBulletin(head->activeBulletin());
        _modifyItem(head);
        pending.clear();
        head = nullptr;
    };
    for (const auto& listed : std::vector(_listItems)) {
        const auto item = std::dynamic_pointer_cast<KSAwayBulletinListItem>(listed);
        if (!head) {
            head = item;
        } else if (item && item->bulletins().size() == 1 &&
                   head->canCoalesceWithBulletin(*item->bulletins().front())) {
            pending.push_back(item);
        } else {
            flush();
            head = item;
        }
    }
    flush();
    _messagePrivacyRevealState = 0;
}

namespace {

std::int64_t notificationBehaviorOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    return plugin ? plugin->appearance()->notificationBehavior() : 0;
}

// Behaviours 0 (untouched) and 3 (gives way to notifications) leave the list up.
bool listVisibleForBehavior(std::int64_t behavior) { return behavior == 0 || behavior == 3; }

// The plug-in shows the list's new items as banners instead.
constexpr std::int64_t kBannerBehavior = 2;
// The device's own screen, not a car screen.
constexpr std::int64_t kDeviceBannerTargetIdiom = 0;

} // namespace

void KSLockScreenNotificationListController::setActivePlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (plugin == _activePlugin)
        return;
    const auto oldBehavior = notificationBehaviorOf(_activePlugin);
    const auto newBehavior = notificationBehaviorOf(plugin);
    _activePlugin = plugin;
    if ((oldBehavior == kBannerBehavior) != (newBehavior == kBannerBehavior))
        _setUsingBanners(newBehavior == kBannerBehavior);
    const bool visible = listVisibleForBehavior(newBehavior);
    if (visible != listVisibleForBehavior(oldBehavior) && hasAnyContent()) {
        if (const auto delegate = this->delegate())
            delegate->notificationListBecomingVisible(visible);
    }
}

bool KSLockScreenNotificationListController::isUsingBanners() const {
    return notificationBehaviorOf(_activePlugin) == kBannerBehavior;
}

void KSLockScreenNotificationListController::_setUsingBanners(bool usingBanners) {
    KSLogCommon().info("Toggled banner enablement in the lockscreen: %@", usingBanners ? "YES" : "NO");
    const auto manager = KSUIBannerTargetManager::sharedInstance();
    if (usingBanners) {
        manager->addObserver(sharedFromThis<KSLockScreenNotificationListController>());
        for (const auto& target : manager->targets())
            bannerTargetManagerDidAddTarget(*manager, target);
    } else {
        _bannerQueue.clear();
        manager->removeObserver(this);
        for (const auto& target : manager->targets())
            bannerTargetManagerDidRemoveTarget(*manager, target);
    }
    if (const auto delegate = this->delegate())
        delegate->bannerEnablementChanged();
}

void KSLockScreenNotificationListController::bannerTargetManagerDidAddTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    if (_bannerTarget || !target || target->bannerTargetIdiom() != kDeviceBannerTargetIdiom)
        return;
    _bannerTarget = target;
    _bannerTarget->registerSource(sharedFromThis<KSLockScreenNotificationListController>());
}

void KSLockScreenNotificationListController::bannerTargetManagerDidRemoveTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    if (!target || target != _bannerTarget)
        return;
    const auto released = std::exchange(_bannerTarget, nullptr);
    released->unregisterSource(sharedFromThis<KSLockScreenNotificationListController>());
}

std::shared_ptr<KSUIBannerItem> KSLockScreenNotificationListController::_bannerItemForFirstQueuedItem() const {
    if (_bannerQueue.empty())
        return nullptr;
    auto self = std::const_pointer_cast<KSLockScreenNotificationListController>(
        sharedFromThis<KSLockScreenNotificationListController>());
    return KSShellServices::current()
        .lock().lockScreenNotificationBannerItemFactory()
        ->bannerItemWithAwayListItemUnlockActionHandlerDelegate(_bannerQueue.front(), self, self);
}

std::shared_ptr<KSUIBannerItem>
KSLockScreenNotificationListController::peekNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    return _bannerItemForFirstQueuedItem();
}

std::shared_ptr<KSUIBannerItem>
KSLockScreenNotificationListController::dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    auto item = _bannerItemForFirstQueuedItem();
    if (!_bannerQueue.empty())
        _bannerQueue.pop_front();
    return item;
}

std::shared_ptr<KSUIBannerView>
KSLockScreenNotificationListController::newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    if (!context || context->source().get() != static_cast<KSUIBannerSource*>(this)) {
        char reason[256];
        std::snprintf(reason, sizeof reason, "%s sent to incorrect source(%p) -> %s", __func__,
                      static_cast<const void*>(this), context ? context->description().c_str() : "(null)");
        RaiseInternalInconsistency(reason);
    }
    return KSDefaultBannerView::withContext(context);
}

void KSLockScreenNotificationListController::bannerItemWasTapped(KSLockScreenNotificationBannerItem&) {
    if (isUsingBanners() && _bannerTarget)
        _bannerTarget->dismissCurrentBannerContextForSource(*this);
}
