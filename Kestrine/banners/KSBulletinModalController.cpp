#include "banners/KSBulletinModalController.h"

#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinAttachmentFactory.h"
#include "banners/KSBulletinModalAlert.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/KSModalBulletinAlertAgent.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSBulletinEvent.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::uint32_t kTracePointWillMake = 730083168;
constexpr std::uint32_t kTracePointMade = kTracePointWillMake + 4;
// After an unlock the pended alerts come a moment later.
constexpr double kDequeueDelayAfterUnlock = 1;
constexpr std::string_view kRemindersBundleIdentifier = "com.orvane.reminders";

std::uint64_t& testBulletinCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

} // namespace

std::shared_ptr<KSBulletinModalController> KSBannerServices::bulletinModalController() {
    KS_ASSERT_MAIN_THREAD();
    return _made(_bulletinModalController, [] {
        KSTracePoint(kTracePointWillMake);
        auto controller = KSBulletinModalController::create();
        KSTracePoint(kTracePointMade);
        return controller;
    });
}

std::shared_ptr<KSBulletinModalController> KSBulletinModalController::create() {
    auto made = std::make_shared<KSBulletinModalController>();
    made->_init();
    return made;
}

void KSBulletinModalController::_init() {
    const auto self = sharedFromThis<KSBulletinModalController>();
    KSShellServices::current().banners().bulletinWindowController()->addBusyClient(self);
    _observer = std::make_shared<TDObserver>();
    const std::weak_ptr<KSBulletinModalController> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSAggregateLockStateDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            const auto strong = weakSelf.lock();
                            if (!strong || strong->isDeviceUILocked()) {
                                return;
                            }
                            DispatchQueue::main()->after(kDequeueDelayAfterUnlock, [weakSelf] {
                                if (const auto later = weakSelf.lock()) {
                                    later->_dequeuePendedEventsIfPossible();
                                }
                            });
                        });
    center->addObserver(weakSelf, KSMarkLockedBulletinsAsReadNotification, nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->_incomingBulletinEventQueue.clear();
                            }
                        });
}

KSBulletinModalController::~KSBulletinModalController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_observer) {
        _observer->invalidate();
    }
}

// --- State

bool KSBulletinModalController::isDeviceUILocked() const {
    return (KSShellServices::current().lock().lockStateAggregator()->lockState() &
            (KSLockStateAggregator::kUILocked | KSLockStateAggregator::kBlocked)) != 0;
}

bool KSBulletinModalController::isDevicePasscodeLocked() const {
    return (KSShellServices::current().lock().lockStateAggregator()->lockState() &
            KSLockStateAggregator::kPasscodeLocked) != 0;
}

bool KSBulletinModalController::isLockScreenActive() const {
    return std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSWorkspaceActiveAlert()) != nullptr;
}

bool KSBulletinModalController::isBulletinWindowBusy() const {
    const auto windowController = KSShellServices::current().banners().bulletinWindowControllerIfExists();
    return windowController && windowController->isBusy();
}

bool KSBulletinModalController::canShowAlertForFeed(std::uint64_t feed) const {
    if (isBulletinWindowBusy() || (isDeviceUILocked() && isLockScreenActive())) {
        return false;
    }
    return !isDevicePasscodeLocked() || (feed & kLockScreenFeed) != 0;
}

// --- Events

void KSBulletinModalController::_executeOrPendEventBlockForFeedBulletin(std::function<void()> block,
                                                                        std::uint64_t feed,
                                                                        const TDBulletinRef& bulletin) {
    if (canShowAlertForFeed(feed)) {
        block();
        return;
    }
    _incomingBulletinEventQueue.push_back(
        KSBulletinEvent::eventForBulletinFeedBlock(bulletin, feed, std::move(block)));
}

void KSBulletinModalController::_dequeuePendedEventsIfPossible() {
    // The events run may pend new ones: walk a copy and remove exactly those run.
    const auto pended = _incomingBulletinEventQueue;
    std::set<const KSBulletinEvent*> executed;
    for (const auto& event : pended) {
        if (canShowAlertForFeed(event->feed())) {
            event->execute();
            executed.insert(event.get());
        }
    }
    std::erase_if(_incomingBulletinEventQueue,
                  [&](const auto& event) { return executed.contains(event.get()); });
}

void KSBulletinModalController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver&, const TDBulletinRef& bulletin, std::uint64_t feed, bool playLightsAndSirens,
    const std::function<void(bool)>& reply) {
    const bool taken = bulletin && playLightsAndSirens && (feed & kModalFeed) != 0;
    if (taken) {
        const std::weak_ptr<KSBulletinModalController> weakSelf = sharedFromThis<KSBulletinModalController>();
        _executeOrPendEventBlockForFeedBulletin(
            [weakSelf, bulletin] {
                if (const auto self = weakSelf.lock())
                    self->_addBulletin(bulletin);
            },
            feed, bulletin);
    }
    if (reply) {
        reply(taken);
    }
}

void KSBulletinModalController::observerAddBulletinForFeed(TDObserver& observer,
                                                           const TDBulletinRef& bulletin,
                                                           std::uint64_t feed) {
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(observer, bulletin, feed, true, nullptr);
}

void KSBulletinModalController::_addBulletin(const TDBulletinRef& bulletin) {
    if (KSBulletinShouldSuppressAlertForBulletin(*bulletin) ||
        (_quietModeEnabled && !bulletin->bulletinAlertShouldOverrideQuietMode)) {
        return;
    }
    const auto& agent = KSShellServices::current().banners().modalBulletinAlertAgent();
    if (!agent) {
        KSLogCommon().error("No user agent for the modal alert of bulletin %{public}@", bulletin->bulletinID);
        return;
    }
    const auto registry = agent->modalBulletinAlertHandlerRegistry();
    if (!_handlersByBulletinID.contains(bulletin->bulletinID)) {
        std::shared_ptr<KSBulletinAlertHandler> plugin;
        if (const auto handlers = registry->alertHandlersForSection(bulletin->sectionID)) {
            for (const auto& candidate : *handlers) {
                if (candidate && candidate->bindBulletinForRegistry(bulletin, *registry)) {
                    plugin = candidate;
                    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
                    if (!lockManager || !lockManager->isUILocked()) {
                        _syncDismissalForBulletin(bulletin);
                    }
                    break;
                }
            }
        }
        _handlersByBulletinID[bulletin->bulletinID] = plugin;
    }
    handlerForBulletinID(bulletin->bulletinID)
        ->handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent::Added, bulletin, *registry);
}

void KSBulletinModalController::_sendEventToBoundHandler(KSBulletinAlertHandlerEvent event,
                                                         const TDBulletinRef& bulletin) {
    const auto handler = handlerForBulletinID(bulletin->bulletinID);
    const auto& agent = KSShellServices::current().banners().modalBulletinAlertAgent();
    if (!handler || !agent) {
        return;
    }
    handler->handleEventWithBulletinForRegistry(event, bulletin, *agent->modalBulletinAlertHandlerRegistry());
}

void KSBulletinModalController::_sendEventToBoundHandlerWhenAllowed(KSBulletinAlertHandlerEvent event,
                                                                    const TDBulletinRef& bulletin,
                                                                    std::uint64_t feed) {
    if (!bulletin)
        return;
    const std::weak_ptr<KSBulletinModalController> weakSelf = sharedFromThis<KSBulletinModalController>();
    _executeOrPendEventBlockForFeedBulletin(
        [weakSelf, event, bulletin] {
            if (const auto self = weakSelf.lock()) {
                self->_sendEventToBoundHandler(event, bulletin);
            }
        },
        feed, bulletin);
}

void KSBulletinModalController::observerModifyBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin,
                                                              std::uint64_t feed) {
    _sendEventToBoundHandlerWhenAllowed(KSBulletinAlertHandlerEvent::Modified, bulletin, feed);
}

void KSBulletinModalController::observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    _sendEventToBoundHandlerWhenAllowed(KSBulletinAlertHandlerEvent::Removed, bulletin, kAllFeeds);
}

void KSBulletinModalController::handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent event,
                                                                   const TDBulletinRef& bulletin,
                                                                   KSBulletinAlertHandlerRegistryProtocol&) {
    switch (event) {
    case KSBulletinAlertHandlerEvent::Added: {
        const auto superseded = alertForBulletinID(bulletin->bulletinID);
        const auto alert = KSBulletinModalAlert::withBulletinSupersededAlert(bulletin, superseded);
        _alertsByBulletinID[bulletin->bulletinID] = alert;
        if (const auto& agent = KSShellServices::current().banners().modalBulletinAlertAgent()) {
            agent->activateModalBulletinAlert(alert);
        }
        break;
    }
    case KSBulletinAlertHandlerEvent::Removed:
        if (const auto alert = alertForBulletinID(bulletin->bulletinID)) {
            alert->deactivateForReason(KSAlertItemDeactivateReason::Replaced);
        }
        break;
    case KSBulletinAlertHandlerEvent::Modified:
        break;
    }
}

void KSBulletinModalController::destroyingAlertWithBulletin(const KSBulletinModalAlert* alert,
                                                            const TDBulletinRef& bulletin) {
    if (!bulletin)
        return;
    const auto found = _alertsByBulletinID.find(bulletin->bulletinID);
    if (found == _alertsByBulletinID.end()) {
        return;
    }
    // A freed alert's weak entry has expired; it is the stored one unless a newer alert took its place.
    const auto stored = found->second.lock();
    if (stored && stored.get() != alert) {
        return;
    }
    _syncDismissalForBulletin(bulletin);
    _alertsByBulletinID.erase(found);
}

void KSBulletinModalController::_syncDismissalForBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin->allowsAddingToLockScreenWhenUnlocked) {
        _observer->removeBulletinsInSectionFromFeed({bulletin}, bulletin->sectionID, kLockScreenFeed);
    }
}

// --- Housekeeping

void KSBulletinModalController::observerPurgeReferencesToBulletinID(TDObserver&,
                                                                    const std::string& bulletinID) {
    _handlersByBulletinID.erase(bulletinID);
}

void KSBulletinModalController::observerNoteInvalidatedBulletinIDs(
    TDObserver&, const std::vector<std::string>& bulletinIDs) {
    const std::set<std::string> identifiers(bulletinIDs.begin(), bulletinIDs.end());
    std::erase_if(_incomingBulletinEventQueue,
                  [&](const auto& event) { return identifiers.contains(event->bulletinID()); });
    for (const auto& identifier : identifiers) {
        _handlersByBulletinID.erase(identifier);
        if (const auto alert = alertForBulletinID(identifier)) {
            alert->deactivateForReason(KSAlertItemDeactivateReason::Replaced);
        }
    }
}

void KSBulletinModalController::observerNoteAlertBehaviorOverridesChanged(TDObserver&,
                                                                          std::uint64_t overrides) {
    _quietModeEnabled = overrides == 1;
}

void KSBulletinModalController::observerNoteServerConnectionStateChanged(TDObserver& observer,
                                                                         bool connected) {
    if (connected) {
        observer.getAlertBehaviorOverridesWithCompletion([this, &observer](std::uint64_t overrides) {
            observerNoteAlertBehaviorOverridesChanged(observer, overrides);
        });
    }
}

std::optional<TDThumbnailSizeConstraints>
KSBulletinModalController::observerThumbnailSizeConstraintsForAttachmentType(TDObserver&, std::int64_t type) {
    return KSBulletinAttachmentFactory::modalThumbnailConstraintsForAttachmentType(type);
}

std::shared_ptr<Object> KSBulletinModalController::observerComposedAttachmentImageForTypeThumbnailDataKey(
    TDObserver&, std::int64_t type, const Value::Bytes& data, const std::string&) {
    return KSBulletinAttachmentFactory::modalImageForAttachmentTypeThumbnailData(type, data);
}

std::shared_ptr<KSBulletinModalAlert>
KSBulletinModalController::alertForBulletinID(const std::string& bulletinID) const {
    const auto found = _alertsByBulletinID.find(bulletinID);
    return found == _alertsByBulletinID.end() ? nullptr : found->second.lock();
}

std::shared_ptr<KSBulletinAlertHandler>
KSBulletinModalController::handlerForBulletinID(const std::string& bulletinID) const {
    const auto found = _handlersByBulletinID.find(bulletinID);
    if (found == _handlersByBulletinID.end()) {
        return nullptr;
    }
    return found->second ? found->second
                         : std::const_pointer_cast<KSBulletinModalController>(
                               sharedFromThis<KSBulletinModalController>());
}

// --- Test bulletin

void KSBulletinModalController::showTestBulletin() {
    const std::uint64_t counter = ++testBulletinCounter();
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "TestBulletin-" + std::to_string(counter);
    bulletin->title = "Reminder #" + std::to_string(counter);
    bulletin->message = "Pick up bread and coffee\nat the corner shop";
    bulletin->sectionID = "TestSectionID";
    auto launching = [](std::string identifier, std::string title) {
        TDBulletinAction action;
        action.identifier = std::move(identifier);
        action.launchBundleID = std::string(kRemindersBundleIdentifier);
        action.appearance = TDBulletinAction::Appearance{std::move(title), std::nullopt, {}, 0};
        return action;
    };
    bulletin->defaultAction = launching("view", "View Reminder");
    bulletin->supplementaryActions = {launching("remind", "Remind me in 15 minutes"),
                                      launching("complete", "Mark As Completed")};
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(*_observer, bulletin, kModalFeed, true, nullptr);
}
