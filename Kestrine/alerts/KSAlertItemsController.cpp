/*
 * Decides when each alert item is shown, by which presenter, and when it has to wait or is turned
 * away. A new item joins a super-modal or a normal queue, and a queue pass then drops it, puts it
 * back, or hands it to a presenter and records a presentation. Deactivation takes an item out of
 * the queues and the presentations, runs its callbacks, and then either queues it again or starts
 * another pass on the freed space. Locking, unlocking and suppression move shown items back to the
 * queues in a batch that holds off passes until it ends. Pend reasons, setup, calls and lock state
 * hold items back, and some changes in them start a new pass. Entry points that assert it expect
 * the main thread, and the state has no lock of its own.
 */
#include "alerts/KSAlertItemsController.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemPresentation.h"
#include "alerts/KSAlertItemPresenter.h"
#include "alerts/KSAlertItemsControllerObserver.h"
#include "alerts/KSAlertItemsSessionHost.h"
#include "animations/KSAnimationAlertPending.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "lock/KSUserAuthenticationController.h"
#include "sillwork/SWStateCapture.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

namespace {

constexpr std::string_view kSetupGreetelCompletedNotification = "KSSetupGreetelCompletedNotification";
// Stands in for the frontmost application's identifier when there is none, so an item's allowed
// bundle IDs can name the shell itself.
constexpr std::string_view kShellBundleIdentifier = "com.orvane.kestrine";

std::string joinedReasons(const std::vector<std::string>& reasons) {
    return fmt::format("({})", fmt::join(reasons, ", "));
}

// The doubled braces are literal ones, so a set holding a and b comes out as {(a, b)}, while
// joinedReasons gives (a, b).
std::string describedSet(const std::set<std::string>& strings) {
    return fmt::format("{{({})}}", fmt::join(strings, ", "));
}

// A null presenter and one that does not derive from Object both end up as "(null)", because
// dynamic_cast returns null for either.
std::string describedPresenter(const std::shared_ptr<KSAlertItemPresenter>& presenter) {
    const auto* object = dynamic_cast<const Object*>(presenter.get());
    return object ? object->description() : "(null)";
}

// Without a session host the answer is false, so the setup rules hold nothing back.
bool isInSetupMode() {
    const auto& host = KSShellServices::current().alerts().alertItemsSessionHost();
    return host && host->isInSetupMode();
}

// Items are matched by pointer, not by content, and an item with no presentation leaves the list
// as it was.
void removePresentationOf(std::vector<std::shared_ptr<KSAlertItemPresentation>>& presentations,
                          const std::shared_ptr<KSAlertItem>& item) {
    std::erase_if(presentations, [&](const auto& presentation) { return presentation->alertItem() == item; });
}

} // namespace

// Observing starts in a second step because _startObserving calls sharedFromThis, which needs a
// shared_ptr that already owns the object; the constructor could not do this.
std::shared_ptr<KSAlertItemsController> KSAlertItemsController::create() {
    KS_ASSERT_MAIN_THREAD();
    const auto& host = KSShellServices::current().alerts().alertItemsSessionHost();
    auto controller = std::make_shared<KSAlertItemsController>(host ? host->loginSessionQuery() : nullptr);
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSAlertItemsController> KSAlertServices::alertItemsController() {
    return _made(_alertItemsController, &KSAlertItemsController::create);
}

// The boot reason is in the set from the start, so it stays non-empty until
// setForceAlertsToPendForReason is called with false and that same string.
KSAlertItemsController::KSAlertItemsController(std::function<bool()> isLoginSession)
    : _isLoginSession(std::move(isLoginSession)),
      _forceAlertsToPendReasons{std::string(KSForceAlertItemsToPendForBootReason)} {}

KSAlertItemsController::~KSAlertItemsController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The handle is unset if _startObserving never ran, as with an instance built without create.
    if (_stateCaptureHandle) {
        _stateCaptureHandle->invalidate();
    }
}

void KSAlertItemsController::_startObserving() {
    const auto center = NotificationCenter::defaultCenter();
    // The blocks hold a weak pointer, so being registered does not keep the controller alive, and
    // a block that runs after its end does nothing.
    const std::weak_ptr<KSAlertItemsController> weakSelf = sharedFromThis<KSAlertItemsController>();
    // Alert items wait while an animation runs.
    for (const auto& [name, pend] : {std::pair{KSAnimationWillHoldAlertItemsNotification, true},
                                     std::pair{KSAnimationDidReleaseAlertItemsNotification, false}}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, pend](const Notification& notification) {
            // A notification without a string under this key is ignored. The same reason must come
            // with the hold and the release, since the release erases exactly that string from the
            // set.
            const Value& reason = notification.userInfo()[std::string(kKSAnimationAlertPendingReasonKey)];
            if (const auto self = weakSelf.lock(); self && reason.isString()) {
                self->setForceAlertsToPendForReason(pend, reason.stringValue());
            }
        });
    }
    center->addObserver(weakSelf, std::string(kSetupGreetelCompletedNotification), nullptr, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) {
            self->_greetelDidExit();
        }
    });
    center->addObserver(weakSelf, std::string(KSActiveCallStateChangedNotification), nullptr,
                        [weakSelf](const auto&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_activeCallStateDidChange();
                            }
                        });
    // The block builds the description at the time it is called, and returns no value once the
    // controller is gone.
    _stateCaptureHandle = SWLogAddStateCaptureBlockWithTitle("Kestrine - KSAlertItemsController", [weakSelf] {
        const auto self = weakSelf.lock();
        return self ? std::optional<std::string>(self->description()) : std::nullopt;
    });
}

// --- Presenters and lock state

void KSAlertItemsController::setUnlockedAlertItemPresenter(std::shared_ptr<KSAlertItemPresenter> presenter) {
    // A new presenter changes the list of active ones but starts no pass, so waiting items stay
    // queued until something else triggers one. Presentations already recorded keep the presenter
    // they were made with.
    if (presenter != _unlockedAlertItemPresenter) {
        _unlockedAlertItemPresenter = std::move(presenter);
        _updateActiveDestinations();
    }
}

void KSAlertItemsController::setLockScreenModalAlertItemPresenter(std::shared_ptr<KSAlertItemPresenter> presenter) {
    if (presenter != _lockScreenModalAlertItemPresenter) {
        _lockScreenModalAlertItemPresenter = std::move(presenter);
        _updateActiveDestinations();
    }
}

void KSAlertItemsController::setLockScreenNotificationsAlertItemPresenter(
    std::shared_ptr<KSAlertItemPresenter> presenter) {
    if (presenter != _lockScreenNotificationsAlertItemPresenter) {
        _lockScreenNotificationsAlertItemPresenter = std::move(presenter);
        _updateActiveDestinations();
    }
}

// This swaps which presenters may be chosen and moves no alerts; the two convert methods do that.
// Set the mode before convertUnlockedAlertsToLockedAlerts, whose closing pass picks presenters
// from the list rebuilt here.
void KSAlertItemsController::setInUILockedMode(bool locked) {
    if (locked != _inUILockedMode) {
        _inUILockedMode = locked;
        _updateActiveDestinations();
    }
}

// The list is rebuilt from nothing and never holds null: up to two entries while locked, at most
// one otherwise. _presenterForAlertItem chooses solely among these, so a presenter that is set but
// not listed gets no new items.
void KSAlertItemsController::_updateActiveDestinations() {
    _activePresenters.clear();
    const auto add = [this](const std::shared_ptr<KSAlertItemPresenter>& presenter) {
        if (presenter) {
            _activePresenters.push_back(presenter);
        }
    };
    if (_inUILockedMode) {
        add(_lockScreenModalAlertItemPresenter);
        add(_lockScreenNotificationsAlertItemPresenter);
    } else {
        add(_unlockedAlertItemPresenter);
    }
}

bool KSAlertItemsController::_isActive(const std::shared_ptr<KSAlertItemPresenter>& presenter) const {
    return presenter && std::find(_activePresenters.begin(), _activePresenters.end(), presenter) !=
                            _activePresenters.end();
}

void KSAlertItemsController::convertUnlockedAlertsToLockedAlerts() {
    KSLogAlertItems().info("Converting unlocked alerts to locked alerts.");
    // Every deactivation below would normally start a pass and could present queued items halfway
    // through the walk. The batch puts that off and runs one pass at the end, when all items that
    // reappear are queued again.
    _performBatchActionsAnimatedProcessQueue(
        [this] {
            // With normal items A then B on screen, the walk meets B first and then A, and
            // prepending each gives A, B ahead of whatever was waiting.
            _takeDownPresentations(Direction::NewestFirst, kPresentationTypeNormal, _unlockedAlertItemPresenter,
                                   KSAlertItemDeactivateReason::Lock, &KSAlertItem::reappearsAfterLock);
            // Super-modal items are appended, so they are walked oldest first to keep their order,
            // behind those already queued.
            _takeDownPresentations(Direction::OldestFirst, kPresentationTypeSuperModal, _unlockedAlertItemPresenter,
                                   KSAlertItemDeactivateReason::Lock, &KSAlertItem::reappearsAfterLock);
        },
        true, true);
}

void KSAlertItemsController::convertLockedAlertsToUnlockedAlerts() {
    KSLogAlertItems().info("Converting locked alerts to unlocked alerts.");
    // The last argument is false, so no pass follows. The items that reappear stay queued until
    // another trigger, such as activatePendedAlertsIfNecessary.
    _performBatchActionsAnimatedProcessQueue(
        [this] {
            // A null presenter turns off the filter, so presentations are taken down whichever
            // presenter shows them.
            _takeDownPresentations(Direction::NewestFirst, kPresentationTypeNormal, nullptr,
                                   KSAlertItemDeactivateReason::Unlock, &KSAlertItem::reappearsAfterUnlock);
            _takeDownPresentations(Direction::OldestFirst, kPresentationTypeSuperModal, nullptr,
                                   KSAlertItemDeactivateReason::Unlock, &KSAlertItem::reappearsAfterUnlock);
        },
        true, false);
}

// Walking newest first and putting each normal item at the front keeps their
// former order at the head of the queue.
void KSAlertItemsController::_takeDownPresentations(Direction direction, int type,
                                                    const std::shared_ptr<KSAlertItemPresenter>& presenter,
                                                    KSAlertItemDeactivateReason reason,
                                                    bool (KSAlertItem::*reappears)() const) {
    _enumerateWithDirectionPresentationsWithType(direction, type, [&](const auto& item, const auto& shownBy, bool&) {
        // With a presenter given, items shown by others are left alone. With null, which is also
        // what an unset unlocked presenter passes, all presentations of the type are taken.
        if (presenter && shownBy != presenter) {
            return;
        }
        // Deactivation has to come before the item is queued again, because it also removes the
        // item from both queues and would undo the step below.
        _deactivateAlertItemReasonAnimated(item, reason, false);
        // An item that answers false here is not queued again, so it is gone unless someone
        // activates it anew.
        if (((*item).*reappears)()) {
            if (item->behavesSuperModally()) {
                _superModalItemsQueue.appendObject(item);
            } else {
                _alertItemsQueue.prependObject(item);
            }
        }
    });
}

// --- Activation and deactivation

void KSAlertItemsController::activateAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    if (!alertItem) {
        return;
    }
    KSLogAlertItems().log("Received request to activate alertItem: %{public}@", alertItem->publicDescription());
    // The item is queued even when it could be shown at once, so every activation goes through the
    // same checks. During a pass or a batch the call below returns at once and the item waits in
    // the queue; a running pass does not pick it up, since it works on a list taken earlier.
    _queueForAlertItem(*alertItem).appendObject(alertItem);
    _processAlertItemQueuesAnimated(animated);
}

void KSAlertItemsController::deactivateAlertItemReasonAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                               KSAlertItemDeactivateReason reason, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    // Pended makes the private method put the item back in its queue, so an outside caller using
    // it would not get rid of the alert.
    if (reason == KSAlertItemDeactivateReason::Pended) {
        RaiseInternalInconsistencyIn("Only the KSAlertItemsController can deactivate for pended reasons.",
                                     "deactivateAlertItem:reason:animated:");
    }
    _deactivateAlertItemReasonAnimated(alertItem, reason, animated);
}

// The result tells whether there was something in the list, not whether an item was found waiting
// or shown. Pended raises here too, as each item goes through the public method.
bool KSAlertItemsController::_deactivateAlertItems(const KSAlertItemsObjectQueue::Objects& items,
                                                   KSAlertItemDeactivateReason reason, bool animated) {
    for (const auto& item : items) {
        deactivateAlertItemReasonAnimated(item, reason, animated);
    }
    return !items.empty();
}

bool KSAlertItemsController::canDeactivateAlertForMenuClickOrSystemGesture() const {
    const auto visible = visibleAlertItem();
    // With nothing visible this is true, as no alert stands in the way, whereas the deactivating
    // method below returns false in that case because it dismissed nothing.
    return !visible || visible->allowMenuButtonDismissal();
}

bool KSAlertItemsController::deactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated) {
    const auto visible = visibleAlertItem();
    if (!visible || !visible->allowMenuButtonDismissal()) {
        return false;
    }
    // One call dismisses one alert. The next one beneath it needs another click or gesture.
    _deactivateAlertItemReasonAnimated(visible, KSAlertItemDeactivateReason::MenuButton, animated);
    return true;
}

void KSAlertItemsController::moveActiveUnlockedAlertsToPendingWithAnimation(bool animated) {
    // Unless something forces alerts to pend, the items would be shown again by the next pass, so
    // they are left where they are.
    if (!forceAlertsToPend()) {
        return;
    }
    _performBatchActionsAnimatedProcessQueue(
        [&] {
            // Pended appends each item to its queue, so going oldest first keeps the order: A and
            // B shown end up queued as A, B. Alerts on the lock-screen presenters are not touched.
            _enumerateWithDirectionPresentationsWithType(
                Direction::OldestFirst, kPresentationTypeAll, [&](const auto& item, const auto& presenter, bool&) {
                    if (presenter == _unlockedAlertItemPresenter) {
                        _deactivateAlertItemReasonAnimated(item, KSAlertItemDeactivateReason::Pended, animated);
                    }
                });
        },
        animated, false);
}

// Items that still may not be shown are put back by the pass, so calling this too often does no
// more than repeat the checks.
void KSAlertItemsController::activatePendedAlertsIfNecessary() {
    _processAlertItemQueuesAnimated(true);
}

void KSAlertItemsController::setForceAlertsToPendForReason(bool forcePending, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        RaiseInternalInconsistency("a valid reason must be given for changing the pending state");
    }
    if (forcePending) {
        KSLogAlertItems().log("Adding pend alert items reason: %@", reason);
        // The reasons form a set, not a count: adding one twice still takes a single removal.
        // Adding a reason keeps new items waiting but leaves shown ones up;
        // moveActiveUnlockedAlertsToPendingWithAnimation takes those down.
        _forceAlertsToPendReasons.insert(reason);
        return;
    }
    KSLogAlertItems().log("Removing pend alert items reason: %@", reason);
    // A pass runs just when this removal ends the pending state. With two reasons held, removing
    // the first changes nothing on screen and removing the second releases the items; removing an
    // unknown reason while nothing is pending does nothing.
    const bool wasPending = forceAlertsToPend();
    _forceAlertsToPendReasons.erase(reason);
    if (wasPending && !forceAlertsToPend()) {
        activatePendedAlertsIfNecessary();
    }
}

bool KSAlertItemsController::captureSuppressionAssertionWithPortReason(std::uint32_t port, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    const auto assertion = KSAssertion::withClientPortReason(port, reason);
    // Nothing has been changed yet at this point, so a failure leaves no pend reason behind.
    if (!assertion) {
        KSLogAlertItems().log("Failed to create alertItemsSuppression assertion for reason %{public}@", reason);
        return false;
    }
    KSLogAlertItems().info("Adding alertItemsSuppression assertion : %@", assertion);
    assertion->setDelegate(sharedFromThis<KSAlertItemsController>());
    _suppressionAssertions.push_back(assertion);
    // The reason has to be set before the next call, which returns early when alerts are not
    // forced to pend.
    setForceAlertsToPendForReason(true, std::string(KSSuppressionAssertionsPendReason));
    moveActiveUnlockedAlertsToPendingWithAnimation(true);
    return true;
}

void KSAlertItemsController::assertionExpired(const std::shared_ptr<KSAssertion>& assertion) {
    std::erase(_suppressionAssertions, assertion);
    // All assertions share one pend reason, so it may go only with the last of them. With two
    // held, the first to expire just shortens the list.
    if (_suppressionAssertions.empty()) {
        KSLogAlertItems().log("Removing alertItemsSuppression assertion : %@", assertion);
        setForceAlertsToPendForReason(false, std::string(KSSuppressionAssertionsPendReason));
    }
}

// --- Queries

KSAlertItemsObjectQueue::Objects
KSAlertItemsController::_alertItemsPassingTest(const std::function<bool(const KSAlertItem&)>& test) const {
    // The result lists waiting super-modal items, then waiting normal ones, then shown ones. An
    // item that is both waiting and shown appears once, because the walk skips those already
    // collected.
    auto items = _superModalItemsQueue.objectsPassingTest(test);
    const auto normal = _alertItemsQueue.objectsPassingTest(test);
    items.insert(items.end(), normal.begin(), normal.end());
    _enumerateWithDirectionPresentationsWithType(Direction::OldestFirst, kPresentationTypeAll,
                                                 [&](const auto& item, const auto&, bool&) {
                                                     if (test(*item) &&
                                                         std::find(items.begin(), items.end(), item) == items.end()) {
                                                         items.push_back(item);
                                                     }
                                                 });
    return items;
}

// Waiting items count as well as shown ones, so this can be true with nothing on screen.
bool KSAlertItemsController::hasAlerts() const {
    return _alertItemsQueue.hasObject() || _superModalItemsQueue.hasObject() || !_alertItemPresentations.empty() ||
           !_superModalAlertItemPresentations.empty();
}

bool KSAlertItemsController::hasLockScreenModalAlert() const {
    // A modal item that is merely queued does not count; it must have a presentation on this
    // presenter.
    return _lockScreenModalAlertItemPresenter && _hasPresentationForPresenter(_lockScreenModalAlertItemPresenter);
}

std::shared_ptr<KSAlertItem> KSAlertItemsController::visibleAlertItem() const {
    // A super-modal presentation wins over a normal one even if the normal one is newer. New
    // presentations are pushed at the end, so back() is the newest of its tier.
    if (!_superModalAlertItemPresentations.empty()) {
        return _superModalAlertItemPresentations.back()->alertItem();
    }
    if (!_alertItemPresentations.empty()) {
        return _alertItemPresentations.back()->alertItem();
    }
    return nullptr;
}

bool KSAlertItemsController::dontLockOverAlertItems() const {
    bool prevents = false;
    _enumerateWithDirectionPresentationsWithType(Direction::OldestFirst, kPresentationTypeAll,
                                                 [&](const auto& item, const auto&, bool& stop) {
                                                     // Each item overwrites the result, but the walk
                                                     // stops at the first true, so one item that prevents
                                                     // locking over it is enough.
                                                     prevents = stop = item->_preventLockOver();
                                                 });
    return prevents;
}

void KSAlertItemsController::noteVolumeOrLockPressedOverLockedAlerts() {
    _enumerateWithDirectionPresentationsWithType(
        Direction::OldestFirst, kPresentationTypeAll, [&](const auto& item, const auto& presenter, bool&) {
            // The null check keeps a presentation without a presenter from matching a lock-screen
            // presenter that is unset.
            if (presenter && (presenter == _lockScreenModalAlertItemPresenter ||
                              presenter == _lockScreenNotificationsAlertItemPresenter)) {
                item->_noteVolumeOrLockPressed();
            }
        });
}

void KSAlertItemsController::addObserver(const std::shared_ptr<KSAlertItemsControllerObserver>& observer) {
    _observers.add(observer);
}

void KSAlertItemsController::removeObserver(const std::shared_ptr<KSAlertItemsControllerObserver>& observer) {
    _observers.remove(observer);
}

// --- Queue passes

void KSAlertItemsController::_performBatchActionsAnimatedProcessQueue(const std::function<void()>& actions,
                                                                      bool animated, bool processQueue) {
    if (!actions) {
        return;
    }
    // This is a plain flag and not a counter, so a batch must not run inside another: the end of
    // the inner one would clear it for both.
    _delayProcessingQueue = true;
    actions();
    _delayProcessingQueue = false;
    if (processQueue) {
        _processAlertItemQueuesAnimated(animated);
    }
}

// One tier per pass: the normal queue waits while any super-modal item is queued.
void KSAlertItemsController::_processAlertItemQueuesAnimated(bool animated) {
    // Items, presenters and observers are called during a pass and may activate or deactivate
    // alerts, which leads back here. Returning keeps a second pass from starting inside the first,
    // and what they queued waits for a later one.
    if (_isProcessingQueue || _delayProcessingQueue) {
        return;
    }
    _isProcessingQueue = true;
    // The tier is chosen once, before items are handled. Even if this pass empties the super-modal
    // queue, the normal items get their turn in a later call.
    _processAlertItemsFromQueueAnimated(_superModalItemsQueue.hasObject() ? _superModalItemsQueue : _alertItemsQueue,
                                        animated);
    _isProcessingQueue = false;
}

void KSAlertItemsController::_processAlertItemsFromQueueAnimated(KSAlertItemsObjectQueue& queue, bool animated) {
    // The queue is emptied up front and the loop goes over the list taken from it, so an item
    // appended again below is not met twice in one pass. With A, B, C queued and just B shown, the
    // queue ends as A, C.
    for (const auto& item : queue.dequeueAllObjects()) {
        if (const auto presentation = _presentationForAlertItem(item)) {
            KSLogAlertItems().log(
                "Activation - ignoring activation attempt for %{public}@ because it's already presented by %{public}@.",
                item->publicDescription(), describedPresenter(presentation->presenter()));
            continue;
        }
        // One list serves both checks. The first returns true just when the list is empty, so the
        // second starts clean and can use its length as its own answer.
        std::vector<std::string> reasons;
        if (!_isAlertItemPresentable(item, reasons)) {
            KSLogAlertItems().log(
                "Activation - Failed to activate %{public}@ because it's not allowed at this time for reason: %{public}@",
                item->publicDescription(), joinedReasons(reasons));
            // A refused item is told so and is not queued again, unlike the pended ones further
            // down.
            item->didFailToActivate();
            continue;
        }
        if (_shouldPendAlertItem(item, reasons)) {
            KSLogAlertItems().log("Activation - Pending activation of %{public}@ due to reason: %{public}@",
                                  item->publicDescription(), joinedReasons(reasons));
            queue.appendObject(item);
            continue;
        }
        // The presenter is looked up anew, because _shouldPendAlertItem reports only reasons and
        // not its choice.
        const auto presenter = _presenterForAlertItem(*item);
        if (!presenter) {
            KSLogAlertItems().log("Activation - Pending activation of %{public}@ because no presenter is capable of "
                                  "presenting it currently.",
                                  item->publicDescription());
            queue.appendObject(item);
            continue;
        }
        KSLogAlertItems().log("Activation - Presenting %{public}@ with presenter: %{public}@",
                              item->publicDescription(), describedPresenter(presenter));
        _presentAlertItemWithPresenterAnimated(item, presenter, animated);
    }
}

// These are grounds to turn an item away for good. Conditions that may pass belong in
// _shouldPendAlertItem, which keeps the item queued.
bool KSAlertItemsController::_isAlertItemPresentable(const std::shared_ptr<KSAlertItem>& item,
                                                     std::vector<std::string>& reasons) const {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    if (restart && restart->isPendingExit()) {
        reasons.emplace_back("The system is shutting down or pending a restart.");
    }
    const KSAlertItem& asked = *item;
    const std::type_info& itemClass = typeid(asked);
    // The types must match exactly, so a subclass does not count. Waiting items count as well as
    // shown ones: with X1 and X2 of one class queued, X2 is refused whether X1 was just shown or
    // put back. The item cannot match through its own queue entry, which the pass has already
    // taken out.
    if (item->ignoreIfAlreadyDisplaying() &&
        !_alertItemsPassingTest([&](const KSAlertItem& other) { return typeid(other) == itemClass; }).empty()) {
        reasons.emplace_back("Already presenting an item of this class type.");
    }
    // An item that is willing to wait for the end of setup passes here and is held by the setup
    // check in _shouldPendAlertItem.
    if (isInSetupMode() && !item->allowInSetup() && !item->pendInSetupIfNotAllowed()) {
        reasons.emplace_back("Alert cannot show while we're in Setup.");
    }
    if (_isLoginUser() && !item->allowInLoginWindow()) {
        reasons.emplace_back("Alert cannot show in the login window session.");
    }
    return reasons.empty();
}

bool KSAlertItemsController::_shouldPendAlertItem(const std::shared_ptr<KSAlertItem>& item,
                                                  std::vector<std::string>& reasons) const {
    // The checks do not stop at the first hit, so the log shows all the reasons an item waits.
    if (forceAlertsToPend()) {
        reasons.push_back(fmt::format("Forced to pend for reasons: {}", describedSet(_forceAlertsToPendReasons)));
    }
    const bool superModal = item->behavesSuperModally();
    // Another super-modal item may still go up on top of a visible one.
    if (hasVisibleSuperModalAlert() && !superModal) {
        reasons.emplace_back("Restricted because we have a currently visible super modal presentation.");
    }
    if (isInSetupMode() && !item->allowInSetup()) {
        reasons.emplace_back("Restricted because we're in Setup.");
    }
    // Super-modal items ignore this restriction. No set means the item may appear over anything,
    // while an empty set matches no application and holds it back.
    if (const auto& allowed = item->allowedBundleIDs(); !superModal && allowed) {
        const auto frontmost = KSWorkspaceFrontmostApplication();
        const std::string bundleIdentifier = frontmost ? frontmost->bundleIdentifier() : std::string(kShellBundleIdentifier);
        if (allowed->count(bundleIdentifier) == 0) {
            reasons.push_back(
                fmt::format("Restricted to only appear over the following bundle ids: {}", describedSet(*allowed)));
        }
    }
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    if (item->pendWhileKeyBagLocked()) {
        const auto authentication = host ? host->authenticationController() : nullptr;
        // The item waits just when a controller exists and says the user is not authenticated;
        // without a host or controller there is no restriction.
        if (authentication && !authentication->isAuthenticated()) {
            reasons.emplace_back("Restricted while the keybag is locked.");
        }
    }
    const auto presenter = _presenterForAlertItem(*item);
    if (!presenter) {
        reasons.emplace_back("Restricted because there's no presenter that can handle this alert item at this time.");
    } else if (item->_didEverActivate() && !presenter->canPresentMultipleAlertItemsSimultaneously() &&
               _hasPresentationForPresenter(presenter)) {
        reasons.emplace_back("Restricted because the presenter for this alert item is busy.");
    }
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    if (telephony && telephony->isEmergencyCallActive() && !item->shouldShowInEmergencyCall()) {
        reasons.emplace_back("Restricted while in an emergency call.");
    }
    if (host && host->caseIsEnabledAndLatched()) {
        // This check has an effect beyond its answer: the sound call is made every time a pass
        // tests the item in this state, although the item is not shown.
        item->playPresentationSound();
        reasons.emplace_back("Restricted while the snugfold is on.");
    }
    return !reasons.empty();
}

std::shared_ptr<KSAlertItemPresenter> KSAlertItemsController::_presenterForAlertItem(const KSAlertItem& item) const {
    // In locked mode an item that should not show in the lock screen skips the block below, and as
    // the active list is then made of lock-screen presenters, the unlocked one is normally not in
    // it and the item waits.
    const bool locked = _inUILockedMode && item.shouldShowInLockScreen();
    const bool loginWindow = _isLoginUser() && item.allowInLoginWindow();
    if (locked || loginWindow) {
        // A login-window item asks for the modal presenter without having to force that look. If
        // the modal one is not active, the notifications presenter is the next choice, then the
        // unlocked one.
        if ((loginWindow || item.forcesModalAlertAppearance()) && _isActive(_lockScreenModalAlertItemPresenter)) {
            return _lockScreenModalAlertItemPresenter;
        }
        if (_isActive(_lockScreenNotificationsAlertItemPresenter)) {
            return _lockScreenNotificationsAlertItemPresenter;
        }
    }
    return _isActive(_unlockedAlertItemPresenter) ? _unlockedAlertItemPresenter : nullptr;
}

bool KSAlertItemsController::_hasPresentationForPresenter(const std::shared_ptr<KSAlertItemPresenter>& presenter) const {
    return _presentedAlertItemForPresenter(presenter) != nullptr;
}

std::shared_ptr<KSAlertItem>
KSAlertItemsController::_presentedAlertItemForPresenter(const std::shared_ptr<KSAlertItemPresenter>& presenter) const {
    std::shared_ptr<KSAlertItem> presented;
    // The walk does not stop at a match, so the last one wins: the newest normal item on this
    // presenter, or its newest super-modal item if there is no normal one. Null means the
    // presenter shows nothing.
    _enumerateWithDirectionPresentationsWithType(Direction::OldestFirst, kPresentationTypeAll,
                                                 [&](const auto& item, const auto& shownBy, bool&) {
                                                     if (shownBy == presenter) {
                                                         presented = item;
                                                     }
                                                 });
    return presented;
}

// A presenter that shows one item at a time gives up the item it shows (which
// waits again); an item shown before waits for the presenter instead.
void KSAlertItemsController::_presentAlertItemWithPresenterAnimated(
    const std::shared_ptr<KSAlertItem>& item, const std::shared_ptr<KSAlertItemPresenter>& presenter, bool animated) {
    KS_PARAMETER_ASSERT(item != nullptr);
    KS_PARAMETER_ASSERT(presenter != nullptr);
    if (!presenter->canPresentMultipleAlertItemsSimultaneously()) {
        // Each round removes one presentation, which is what ends the loop. Pended puts the item
        // back in its queue without starting a pass.
        while (const auto shown = _presentedAlertItemForPresenter(presenter)) {
            _deactivateAlertItemReasonAnimated(shown, KSAlertItemDeactivateReason::Pended, false);
        }
    }
    const auto presentation = std::make_shared<KSAlertItemPresentation>(item, presenter);
    KSLogAlertItems().info("Activation - Presenter:%@ will present presentation: %@", describedPresenter(presenter),
                           presentation);
    item->willActivate();
    _observers.notify(&KSAlertItemsControllerObserver::alertItemsControllerWillActivateAlertItem, *this, item);
    // Both lists are cleared of the item first, so it has one presentation at most and that one
    // sits at the end as the newest. It is recorded before the presenter is called, so code
    // running during the presentation already finds it as shown.
    removePresentationOf(_alertItemPresentations, item);
    removePresentationOf(_superModalAlertItemPresentations, item);
    (item->behavesSuperModally() ? _superModalAlertItemPresentations : _alertItemPresentations).push_back(presentation);
    presenter->presentAlertItemAnimated(item, animated);
    _observers.notify(&KSAlertItemsControllerObserver::alertItemsControllerDidActivateAlertItem, *this, item);
    // The item hears of its activation last, after the observers, whereas willActivate comes
    // before them.
    item->didActivate();
    KSLogAlertItems().log("Activation - Presenter:%@ did present presentation: %@", describedPresenter(presenter),
                          presentation);
}

void KSAlertItemsController::_deactivateAlertItemReasonAnimated(const std::shared_ptr<KSAlertItem>& item,
                                                                KSAlertItemDeactivateReason reason, bool animated) {
    if (!item) {
        return;
    }
    KSLogAlertItems().info("Will deactivate alertItem: %@ for reason: %{public}@", item->publicDescription(),
                           KSStringFromAlertItemDeactivateReason(reason));
    bool found = false;
    // Both queues are searched instead of asking _queueForAlertItem, so the result does not depend
    // on what the item answers now about being super-modal.
    for (auto* queue : {&_alertItemsQueue, &_superModalItemsQueue}) {
        if (queue->containsObject(item)) {
            queue->removeObject(item);
            // A waiting item has nothing on screen to dismiss, hence the null block, but it still
            // gets its deactivation callbacks.
            _reallyDeactivateAlertItemForReasonDeactivateBlock(item, reason, nullptr);
            found = true;
        }
    }
    // An item that is both waiting and shown gets the callbacks for each place, while the
    // observers below are told once.
    _enumerateWithDirectionPresentationsWithType(
        Direction::OldestFirst, kPresentationTypeAll, [&](const auto& shown, const auto& presenter, bool&) {
            if (shown == item) {
                _dismissAlertItemFromPresenterForReasonAnimated(item, presenter, reason, animated);
                found = true;
            }
        });
    // For an item that is neither waiting nor shown, no callback runs, no observer is told and no
    // pass starts.
    if (found) {
        _observers.notify(&KSAlertItemsControllerObserver::alertItemsControllerDidDeactivateAlertItemForReason, *this,
                          item, reason);
        if (reason == KSAlertItemDeactivateReason::Pended) {
            // The item is queued after the removals above, which would otherwise take it out
            // again. No pass follows, since that could show it again while the caller is still
            // making room or clearing the screen.
            _queueForAlertItem(*item).appendObject(item);
        } else {
            // The dismissal may have freed a presenter or ended a restriction for waiting items,
            // so they get another try.
            _processAlertItemQueuesAnimated(true);
        }
    }
    KSLogAlertItems().log("Deactivated alertItem: %{public}@", item->publicDescription());
}

void KSAlertItemsController::_dismissAlertItemFromPresenterForReasonAnimated(
    const std::shared_ptr<KSAlertItem>& item, const std::shared_ptr<KSAlertItemPresenter>& presenter,
    KSAlertItemDeactivateReason reason, bool animated) {
    // Holding the shared pointer keeps the presentation alive for the last log line, after it has
    // left both lists.
    const auto presentation = _presentationForAlertItem(item);
    if (!presentation) {
        RaiseInternalInconsistency(fmt::format(
            "We must have a presentation for an alert item to dismiss it (alertItem: {}).", item->publicDescription()));
    }
    KSLogAlertItems().info("Deactivation - Presenter:%@ will dismiss presentation: %@.", describedPresenter(presenter),
                           presentation);
    // The dismissal runs between the item's will and did callbacks.
    _reallyDeactivateAlertItemForReasonDeactivateBlock(item, reason, [&] {
        if (presenter) {
            presenter->dismissAlertItemAnimated(item, animated);
        }
    });
    // The lists are updated after those callbacks, so during them the item still counts as shown.
    // If a pass met the same item at that time, it would drop it as already presented.
    removePresentationOf(_alertItemPresentations, item);
    removePresentationOf(_superModalAlertItemPresentations, item);
    KSLogAlertItems().log("Deactivation - Presenter:%@ did dismiss presentation: %@.", describedPresenter(presenter),
                          presentation);
}

// Waiting and shown items share this sequence, so they get the same callbacks in the same order,
// ending with _deactivationCompleted.
void KSAlertItemsController::_reallyDeactivateAlertItemForReasonDeactivateBlock(
    const std::shared_ptr<KSAlertItem>& item, KSAlertItemDeactivateReason reason,
    const std::function<void()>& deactivateBlock) {
    item->willDeactivateForReason(reason);
    if (deactivateBlock) {
        deactivateBlock();
    }
    item->didDeactivateForReason(reason);
    item->_deactivationCompleted();
}

// An item is recorded in at most one of the two lists, so the search order does not affect the
// result. Null means it is not shown.
std::shared_ptr<KSAlertItemPresentation>
KSAlertItemsController::_presentationForAlertItem(const std::shared_ptr<KSAlertItem>& item) const {
    for (const auto* presentations : {&_superModalAlertItemPresentations, &_alertItemPresentations}) {
        for (const auto& presentation : *presentations) {
            if (presentation->alertItem() == item) {
                return presentation;
            }
        }
    }
    return nullptr;
}

// The walk goes over a copy, so the block may change the presentations.
void KSAlertItemsController::_enumerateWithDirectionPresentationsWithType(Direction direction, int type,
                                                                          const PresentationBlock& block) const {
    // Age is ordered within a tier, not across both. With S1, S2 super-modal and N1, N2 normal,
    // oldest first gives S1, S2, N1, N2 and newest first gives N2, N1, S2, S1.
    Presentations presentations;
    if (type & kPresentationTypeSuperModal) {
        presentations.insert(presentations.end(), _superModalAlertItemPresentations.begin(),
                             _superModalAlertItemPresentations.end());
    }
    if (type & kPresentationTypeNormal) {
        presentations.insert(presentations.end(), _alertItemPresentations.begin(), _alertItemPresentations.end());
    }
    if (direction == Direction::NewestFirst) {
        std::reverse(presentations.begin(), presentations.end());
    }
    bool stop = false;
    // A presentation that the block removes from the lists is still visited if its turn comes
    // later, so blocks that change the lists must cope with that.
    for (const auto& presentation : presentations) {
        block(presentation->alertItem(), presentation->presenter(), stop);
        if (stop) {
            break;
        }
    }
}

// The item is asked each time, so one whose answer changes goes to the other queue the next time
// it is queued.
KSAlertItemsObjectQueue& KSAlertItemsController::_queueForAlertItem(const KSAlertItem& item) {
    return item.behavesSuperModally() ? _superModalItemsQueue : _alertItemsQueue;
}

bool KSAlertItemsController::_isLoginUser() const {
    // The query is empty when there was no session host at creation, and the session then counts
    // as an ordinary one.
    return _isLoginSession && _isLoginSession();
}

void KSAlertItemsController::_greetelDidExit() {
    // Items held back by setup get a new try. While alerts are forced to pend, a pass would just
    // put them back, and removing the last reason starts one anyway.
    if (!forceAlertsToPend()) {
        activatePendedAlertsIfNecessary();
    }
}

void KSAlertItemsController::_activeCallStateDidChange() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    // A change that leaves a call in progress starts no pass. Without a telephony manager there is
    // no call to wait for, so the pass runs.
    if (!telephony || !telephony->inCall()) {
        _processAlertItemQueuesAnimated(true);
    }
}

// --- Description

SWDescriptionBuilder KSAlertItemsController::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder KSAlertItemsController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    // The builder takes Object pointers, so a presenter that is unset or does not derive from
    // Object is passed as null.
    const auto presenterObject = [](const std::shared_ptr<KSAlertItemPresenter>& presenter) {
        return dynamic_cast<const Object*>(presenter.get());
    };
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(&_superModalItemsQueue, "superModalItemsQueue");
        builder.appendObjectWithName(&_alertItemsQueue, "alertItemsQueue");
        builder.appendArraySectionWithNameSkipIfEmpty(_superModalAlertItemPresentations, "superModalPresentations",
                                                      false);
        builder.appendArraySectionWithNameSkipIfEmpty(_alertItemPresentations, "presentations", false);
    });
    builder.appendBodySectionWithNameMultilinePrefixBlock("Presenters", multilinePrefix, [&] {
        builder.appendObjectWithName(presenterObject(_lockScreenModalAlertItemPresenter),
                                     "lockScreenModalAlertItemPresenter");
        builder.appendObjectWithName(presenterObject(_lockScreenNotificationsAlertItemPresenter),
                                     "lockScreenNotificationsAlertItemPresenter");
        builder.appendObjectWithName(presenterObject(_unlockedAlertItemPresenter), "unlockedAlertItemPresenter");
    });
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array active;
        for (const auto& presenter : _activePresenters) {
            // A presenter that is not an Object is left out here, so this list can be shorter than
            // the real one.
            if (const auto object = std::dynamic_pointer_cast<Object>(presenter)) {
                active.emplace_back(object);
            }
        }
        builder.appendArraySectionWithNameSkipIfEmpty(active, "activePresenters", false);
    });
    return builder;
}
