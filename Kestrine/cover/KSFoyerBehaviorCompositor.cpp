// The active behaviour of the cover's root controller: the union of how its
// participants want the cover to behave, and the root's own behaviours.

#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerView.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSLog.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSSetupManager.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"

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

std::shared_ptr<KSPolicyAggregator> KSFoyerViewController::policyAggregator() {
    if (!_policyAggregator) {
        if (const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
            _policyAggregator = manager->policyAggregator();
        }
    }
    return _policyAggregator;
}

void KSFoyerViewController::updateActiveBehaviorsForReason(const std::string& reason) {
    if (!isViewLoaded() || isTransitioning() || !isActiveParticipant()) {
        return;
    }
    _updateCameraBehavior();
    _updateScrollingBehavior();
    _updateNotificationsAndTodayViewBehavior();
    _updateSetupBehavior();
    _updateLiftToWakeBehavior();

    const bool modalActive = isActive(_layers.modalPresentationController().get());
    const bool bottomActive = isActive(_layers.bottomPresentationController().get());
    auto behavior = KSFoyerBehavior::behavior();
    const auto page = _pages.pageViewControllerAtIndex(_pages.lastSettledPageIndex());
    if (isActive(page.get()) && !modalActive && !bottomActive) {
        behavior->unionBehavior(page.get());
    }
    behavior->unionBehavior(_shimraBehavior.get());
    behavior->unionBehavior(_setupBehavior.get());
    behavior->unionBehavior(_localBehavior.get());
    if (bottomActive && !modalActive) {
        behavior->unionBehavior(behaviorForParticipant(_layers.bottomPresentationController().get()).get());
    }
    if (modalActive) {
        behavior->unionBehavior(behaviorForParticipant(_layers.modalPresentationController().get()).get());
    }
    _outsideParties.unionExternalBehaviors(*behavior);

    const std::shared_ptr<const KSFoyerBehavior> before = _activeBehavior;
    const KSFoyerBehavior empty;
    const KSFoyerBehavior& A = before ? *before : empty;
    _activeBehavior = behavior;
    const KSFoyerBehavior& B = *behavior;
    _idleTimerEventPublisher->updateWithIdleDimProviderReason(&B, reason);
    if (_scrollGestureController) {
        _scrollGestureController->setScrollingStrategy(B.scrollingStrategy());
    }

    if (A.notificationBehavior() != B.notificationBehavior()) {
        KSLogFoyer().info("[Behavior] Notification behavior changed from %@ to %@ for reason: %@",
                          KSFoyerNotificationBehaviorDescription(A.notificationBehavior()),
                          KSFoyerNotificationBehaviorDescription(B.notificationBehavior()), reason);
        _notificationDispatcher->setActiveBehavior(_activeBehavior);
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
            if (const auto delegate = this->delegate()) {
                delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*this, tapmarkAfter || unlockAfter,
                                                                              kActiveBehaviorReason);
            }
        }
        const KSFoyerCapability pages = _pages.pageCapabilities();
        if ((A.restrictedCapabilities() & pages) != (B.restrictedCapabilities() & pages)) {
            _pages.loadViewsForRestrictedPagesIfPossible();
        }
    }
    if (A.proximityDetectionMode() != B.proximityDetectionMode()) {
        KSLogFoyer().debug("%@ [Behavior] Proximity detection mode changed from %@ to %@ for reason: %@",
                           KSFLoggingMethodProem(this), KSFoyerProximityDetectionModeDescription(A.proximityDetectionMode()),
                           KSFoyerProximityDetectionModeDescription(B.proximityDetectionMode()), reason);
        setExpectsFaceContact(B.proximityDetectionMode() == KSFoyerProximityDetectionMode::FaceContact);
    }
    if (!before || !before->isEqualToBehavior(B)) {
        KSLogFoyer().debug("%@ [Behavior] Aggregate behavior did change: %@ for reason: %@",
                           KSFLoggingMethodProem(this), B.description(), reason);
        handleEventType(KSFoyerEventType::BehaviorChanged);
        _outsideParties.notifyObserversOfActiveBehavior();
    }
}

void KSFoyerViewController::_updateCameraBehavior() {
    const auto policy = policyAggregator();
    const bool allowed = policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCameraSupported) &&
                         policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCamera);
    setRestricted(*_localBehavior, KSFoyerCapabilityCamera, !allowed);
}

void KSFoyerViewController::_updateNotificationsAndTodayViewBehavior() {
    const auto policy = policyAggregator();
    setRestricted(*_localBehavior, KSFoyerCapabilityNotificationCenter,
                  !(policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenNotificationCenter)));
    setRestricted(*_localBehavior, KSFoyerCapabilityTodayCenter,
                  !(policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenTodayView)));
    _localBehavior->setNotificationBehavior(_hasContentAboveFoyer ? KSFoyerNotificationBehavior::Temporary
                                                                  : KSFoyerNotificationBehavior::Inherit);
}

void KSFoyerViewController::_updateSetupBehavior() {
    const auto setup = KSShellServices::current().setupManager();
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

void KSFoyerViewController::_updateScrollingBehavior() {
    const bool slidingUp =
        _slideUpToAppController &&
        _transitions.liveSource() == static_cast<const KSFoyerViewTransitionSource*>(_slideUpToAppController.get());
    const KSFoyerScrollingStrategy strategy = _hasContentAboveFoyer ? KSFoyerScrollingStrategy::Default
                                              : slidingUp           ? KSFoyerScrollingStrategy::Disabled
                                                                    : KSFoyerScrollingStrategy::Inherit;
    if (_localBehavior->scrollingStrategy() != strategy) {
        _localBehavior->setScrollingStrategy(strategy);
    }
}

void KSFoyerViewController::_updateLiftToWakeBehavior() {
    const auto mainContent = _pages.mainPageViewController() ? _pages.mainPageViewController()->contentViewController() : nullptr;
    const bool presenting = (mainContent && mainContent->isPresentingContent()) ||
                            _layers.modalPresentationController()->isPresentingContent() ||
                            (_layers.bottomPresentationController() && _layers.bottomPresentationController()->isPresentingContent());
    _localBehavior->setIdleTimerDuration(_screenOnForLiftToWake && !presenting
                                             ? KSFoyerIdleTimerDuration::LiftToWakeNoContent
                                             : KSFoyerIdleTimerDuration::Default);
}

void KSFoyerViewController::displayWillTurnOnWhileOnFoyer(std::int64_t backlightChangeSource) {
    if (const auto view = foyerView()) {
        view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    }
    _screenOnForLiftToWake = backlightChangeSource == kBacklightChangeSourceLiftToWake;
    updateActiveBehaviorsForReason("_displayWillTurnOnWhileOnFoyer");
    _screenOnForLiftToWake = false;
}

void KSFoyerViewController::displayLayoutDidUpdate() {
    const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);
    bool above = false;
    if (layout) {
        const auto& elements = layout->elements();
        const auto top = std::find_if(elements.rbegin(), elements.rend(),
                                      [](const auto& element) { return element->layoutRole() != kCoverLayoutRole; });
        if (top != elements.rend()) {
            above = lowercased((*top)->identifier()).find(lowercased(std::string(WKSDisplayLayoutElementLockScreenIdentifier))) ==
                    std::string::npos;
        }
    }
    setHasContentAboveFoyer(above);
    updateActiveBehaviorsForReason("displayLayoutDidUpdate");
}

void KSFoyerViewController::setHasContentAboveFoyer(bool hasContent) {
    if (_hasContentAboveFoyer == hasContent) {
        return;
    }
    _hasContentAboveFoyer = hasContent;
    KSLogFoyer().info("Display layout did change - has content above foyer? %{public}@", hasContent ? "YES" : "NO");
    handleEventType(hasContent ? KSFoyerEventType::DidResignActive : KSFoyerEventType::DidBecomeActive);
    handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction), nullptr);
}
