#include "cover/KSFoyerBehaviorCompositor.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerParticipantRecords.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerView.h"
#include "workspace/KSFoyerAction.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSLog.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSSetupManager.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kActiveBehaviorReason = "KSFoyerActiveBehavior";
// The cover's own layout role, skipped when looking for content above it.
constexpr std::int64_t kCoverLayoutRole = 6;
constexpr std::int64_t kBacklightChangeSourceLiftToWake = 20;
// Camera, TodayCenter and Pellis: what setup mode withholds.
constexpr KSFoyerCapability kSetupRestrictedCapabilities =
    KSFoyerCapabilityCamera | KSFoyerCapabilityTodayCenter | KSFoyerCapabilityPellis;

bool isActive(const KSFoyerParticipating* participant) {
    return participant && participant->participantState() == KSFoyerParticipantState::Active;
}

void setRestricted(KSFoyerBehavior& behavior, KSFoyerCapability capabilities, bool restricted) {
    if (restricted) {
        behavior.addRestrictedCapabilities(capabilities);
    } else {
        behavior.removeRestrictedCapabilities(capabilities);
    }
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

KSFoyerBehaviorCompositor::KSFoyerBehaviorCompositor(KSFoyerViewController& foyer)
    : _foyer(foyer), _localBehavior(KSFoyerBehavior::behavior()),
      _shimraBehavior(KSFoyerBehavior::behavior()) {}

void KSFoyerBehaviorCompositor::listenForDisplayLayoutChanges(bool listen) {
    if (_listeningForDisplayLayoutChanges == listen) {
        return;
    }
    _listeningForDisplayLayoutChanges = listen;
    const auto center = NotificationCenter::defaultCenter();
    const std::string name(WKDisplayLayoutDidUpdateNotification);
    if (!listen) {
        center->removeObserver(&_foyer, name, nullptr);
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _foyer.sharedFromThis<KSFoyerViewController>();
    center->addObserver(weakSelf, name, nullptr, [weakSelf](const Notification& notification) {
        const auto main = WKSDisplayTypeNumber::forDisplayType(WKSDisplayType::Main);
        const auto self = weakSelf.lock();
        if (self && notification.object() && notification.object()->isEqual(*main)) {
            self->behaviors().displayLayoutDidUpdate();
        }
    });
}

std::shared_ptr<KSPolicyAggregator> KSFoyerBehaviorCompositor::policyAggregator() {
    if (!_policyAggregator) {
        if (const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
            _policyAggregator = manager->policyAggregator();
        }
    }
    return _policyAggregator;
}

void KSFoyerBehaviorCompositor::updateActiveBehaviorsForReason(const std::string& reason) {
    if (!_foyer.isViewLoaded() || _foyer.isTransitioning() || !_foyer.isActiveParticipant()) {
        return;
    }
    _updateCameraBehavior();
    updateScrollingBehavior();
    _updateNotificationsAndTodayViewBehavior();
    _updateSetupBehavior();
    _updateLiftToWakeBehavior();

    const bool modalActive = isActive(_foyer._layers.modalPresentationController().get());
    const bool bottomActive = isActive(_foyer._layers.bottomPresentationController().get());
    auto behavior = KSFoyerBehavior::behavior();
    const auto page = _foyer._pages.pageViewControllerAtIndex(_foyer._pages.lastSettledPageIndex());
    if (isActive(page.get()) && !modalActive && !bottomActive) {
        behavior->unionBehavior(page.get());
    }
    behavior->unionBehavior(_shimraBehavior.get());
    behavior->unionBehavior(_setupBehavior.get());
    behavior->unionBehavior(_localBehavior.get());
    if (bottomActive && !modalActive) {
        behavior->unionBehavior(
            KSFoyerBehaviorForParticipant(_foyer._layers.bottomPresentationController().get()).get());
    }
    if (modalActive) {
        behavior->unionBehavior(
            KSFoyerBehaviorForParticipant(_foyer._layers.modalPresentationController().get()).get());
    }
    _foyer._outsideParties.unionExternalBehaviors(*behavior);

    const std::shared_ptr<const KSFoyerBehavior> before = _activeBehavior;
    const KSFoyerBehavior empty;
    const KSFoyerBehavior& A = before ? *before : empty;
    _activeBehavior = behavior;
    const KSFoyerBehavior& B = *behavior;
    _foyer.idleTimer().eventPublisher()->updateWithIdleDimProviderReason(&B, reason);
    if (const auto& gestures = _foyer._pagingGestures.scrollGestureController()) {
        gestures->setScrollingStrategy(B.scrollingStrategy());
    }

    if (A.notificationBehavior() != B.notificationBehavior()) {
        KSLogFoyer().info("[Behavior] Notification behavior changed from %@ to %@ for reason: %@",
                          KSFoyerNotificationBehaviorDescription(A.notificationBehavior()),
                          KSFoyerNotificationBehaviorDescription(B.notificationBehavior()), reason);
        _foyer._notificationDispatcher->setActiveBehavior(_activeBehavior);
    }
    if (A.restrictedCapabilities() != B.restrictedCapabilities()) {
        KSLogFoyer().info("[Behavior] Restricted capabilities changed from %@ to %@ for reason: %@",
                          KSFoyerCapabilitiesDescription(A.restrictedCapabilities()),
                          KSFoyerCapabilitiesDescription(B.restrictedCapabilities()), reason);
        const bool tapmarkBefore = A.areRestrictedCapabilities(KSFoyerCapabilityTapmark);
        const bool tapmarkAfter = B.areRestrictedCapabilities(KSFoyerCapabilityTapmark);
        const bool unlockBefore = A.areRestrictedCapabilities(KSFoyerCapabilityUnlock);
        const bool unlockAfter = B.areRestrictedCapabilities(KSFoyerCapabilityUnlock);
        if (tapmarkBefore != tapmarkAfter || unlockBefore != unlockAfter) {
            if (const auto delegate = _foyer.delegate()) {
                delegate->foyerViewControllerRequestsTapmarkDisabledForReason(
                    _foyer, tapmarkAfter || unlockAfter, kActiveBehaviorReason);
            }
        }
        const KSFoyerCapability pages = _foyer._pages.pageCapabilities();
        if ((A.restrictedCapabilities() & pages) != (B.restrictedCapabilities() & pages)) {
            _foyer._pages.loadViewsForRestrictedPagesIfPossible();
        }
    }
    if (A.proximityDetectionMode() != B.proximityDetectionMode()) {
        KSLogFoyer().debug("%@ [Behavior] Proximity detection mode changed from %@ to %@ for reason: %@",
                           KSFLoggingMethodProem(&_foyer),
                           KSFoyerProximityDetectionModeDescription(A.proximityDetectionMode()),
                           KSFoyerProximityDetectionModeDescription(B.proximityDetectionMode()), reason);
        _foyer.setExpectsFaceContact(B.proximityDetectionMode() ==
                                     KSFoyerProximityDetectionMode::FaceContact);
    }
    if (!before || !before->isEqualToBehavior(B)) {
        KSLogFoyer().debug("%@ [Behavior] Aggregate behavior did change: %@ for reason: %@",
                           KSFLoggingMethodProem(&_foyer), B.description(), reason);
        _foyer.handleEventType(KSFoyerEventType::BehaviorChanged);
        _foyer._outsideParties.notifyObserversOfActiveBehavior();
    }
}

void KSFoyerBehaviorCompositor::_updateCameraBehavior() {
    const auto policy = policyAggregator();
    const bool allowed = policy &&
                         policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCameraSupported) &&
                         policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCamera);
    setRestricted(*_localBehavior, KSFoyerCapabilityCamera, !allowed);
}

void KSFoyerBehaviorCompositor::_updateNotificationsAndTodayViewBehavior() {
    const auto policy = policyAggregator();
    setRestricted(
        *_localBehavior, KSFoyerCapabilityNotificationCenter,
        !(policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenNotificationCenter)));
    setRestricted(*_localBehavior, KSFoyerCapabilityTodayCenter,
                  !(policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenTodayView)));
    _localBehavior->setNotificationBehavior(_hasContentAboveFoyer ? KSFoyerNotificationBehavior::Temporary
                                                                  : KSFoyerNotificationBehavior::Inherit);
}

void KSFoyerBehaviorCompositor::_updateSetupBehavior() {
    const auto setup = KSShellServices::current().update().setupManager();
    if (!setup->isInSetupMode()) {
        _setupBehavior = nullptr;
        return;
    }
    if (_setupBehavior) {
        return;
    }
    _setupBehavior = KSFoyerBehavior::behavior();
    _setupBehavior->setRestrictedCapabilities(kSetupRestrictedCapabilities);
    if (!setup->fromOTASoftwareUpdate()) {
        _setupBehavior->setNotificationBehavior(KSFoyerNotificationBehavior::Disabled);
    }
}

void KSFoyerBehaviorCompositor::updateScrollingBehavior() {
    const bool slidingUp =
        _foyer._slideUpToAppController &&
        _foyer._transitions.liveSource() ==
            static_cast<const KSFoyerViewTransitionSource*>(_foyer._slideUpToAppController.get());
    const KSFoyerScrollingStrategy strategy = _hasContentAboveFoyer ? KSFoyerScrollingStrategy::Default
                                              : slidingUp           ? KSFoyerScrollingStrategy::Disabled
                                                                    : KSFoyerScrollingStrategy::Inherit;
    if (_localBehavior->scrollingStrategy() != strategy) {
        _localBehavior->setScrollingStrategy(strategy);
    }
}

void KSFoyerBehaviorCompositor::_updateLiftToWakeBehavior() {
    const auto mainContent = _foyer._pages.mainPageViewController()
                                 ? _foyer._pages.mainPageViewController()->contentViewController()
                                 : nullptr;
    const bool presenting = (mainContent && mainContent->isPresentingContent()) ||
                            _foyer._layers.modalPresentationController()->isPresentingContent() ||
                            (_foyer._layers.bottomPresentationController() &&
                             _foyer._layers.bottomPresentationController()->isPresentingContent());
    _localBehavior->setIdleTimerDuration(_screenOnForLiftToWake && !presenting
                                             ? KSFoyerIdleTimerDuration::LiftToWakeNoContent
                                             : KSFoyerIdleTimerDuration::Default);
}

void KSFoyerBehaviorCompositor::displayWillTurnOnWhileOnFoyer(std::int64_t backlightChangeSource) {
    if (const auto view = _foyer.foyerView()) {
        view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    }
    _screenOnForLiftToWake = backlightChangeSource == kBacklightChangeSourceLiftToWake;
    updateActiveBehaviorsForReason("_displayWillTurnOnWhileOnFoyer");
    _screenOnForLiftToWake = false;
}

void KSFoyerBehaviorCompositor::displayLayoutDidUpdate() {
    const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);
    bool above = false;
    if (layout) {
        const auto& elements = layout->elements();
        const auto top = std::find_if(elements.rbegin(), elements.rend(), [](const auto& element) {
            return element->layoutRole() != kCoverLayoutRole;
        });
        if (top != elements.rend()) {
            above = lowercased((*top)->identifier())
                        .find(lowercased(std::string(WKSDisplayLayoutElementLockScreenIdentifier))) ==
                    std::string::npos;
        }
    }
    setHasContentAboveFoyer(above);
    updateActiveBehaviorsForReason("displayLayoutDidUpdate");
}

void KSFoyerBehaviorCompositor::setHasContentAboveFoyer(bool hasContent) {
    if (_hasContentAboveFoyer == hasContent) {
        return;
    }
    _hasContentAboveFoyer = hasContent;
    KSLogFoyer().info("Display layout did change - has content above foyer? %{public}@",
                      hasContent ? "YES" : "NO");
    _foyer.handleEventType(hasContent ? KSFoyerEventType::DidResignActive
                                      : KSFoyerEventType::DidBecomeActive);
    _foyer.handleActionFromSender(
        KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction), nullptr);
}
