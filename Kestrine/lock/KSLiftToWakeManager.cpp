#include "lock/KSLiftToWakeManager.h"

#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "cover/KSFoyerViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSBacklightChangeSource.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/NotificationCenter.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "sillwork/SWDescriptionBuilder.h"

namespace {

constexpr std::uint32_t kSleepToWakeUnlockTraceCode = 0x2B840330;

} // namespace

std::shared_ptr<KSLiftToWakeManager> KSLiftToWakeManager::make() {
    return withLiftToWakeController(KSShellServices::current().lock().liftToWakeController());
}

std::shared_ptr<KSLiftToWakeManager>
KSLiftToWakeManager::withLiftToWakeController(const std::shared_ptr<KSLiftToWakeController>& controller) {
    std::shared_ptr<KSLiftToWakeManager> manager(new KSLiftToWakeManager(controller));
    if (controller) {
        controller->addObserver(manager);
    }
    const std::weak_ptr<KSLiftToWakeManager> weakManager = manager;
    NotificationCenter::defaultCenter()->addObserver(
        weakManager, std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
        [weakManager](const Notification& notification) {
            if (const auto strong = weakManager.lock()) {
                strong->_backlightWillTurnOn(notification);
            }
        });
    return manager;
}

// The cover holds its external handlers weakly and drops one that has gone,
// so a manager destroyed while registered leaves nothing behind there.
KSLiftToWakeManager::~KSLiftToWakeManager() {
    if (_liftToWakeController) {
        _liftToWakeController->removeObserver(this);
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<KSLockScreenManager> KSLiftToWakeManager::_lockScreenManager() const {
    return KSShellServices::current().lock().lockScreenManager();
}

std::shared_ptr<KSBacklightController> KSLiftToWakeManager::_backlightController() const {
    return _accessorBacklightController ? _accessorBacklightController
                                        : KSShellServices::current().backlight().backlightController();
}

void KSLiftToWakeManager::_backlightWillTurnOn(const Notification& notification) {
    const KSBacklightChangeSource source =
        notification.userInfo()[std::string(KSBacklightChangeSourceKey)].integerValue();
    if (source == KSBacklightChangeSourceProx) {
        return;
    }
    _gestureWokeScreen = source == KSBacklightChangeSourceLiftToWake;
}

void KSLiftToWakeManager::liftToWakeControllerDidObserveTransition(KSLiftToWakeController&,
                                                                   KSLiftToWakeTransition transition) {
    KSLogLiftToWake().info("Transition received: %{public}@", KSLiftToWakeTransitionDescription(transition));
    if (RWSHIDServicesProximityDetectionActive()) {
        KSLogLiftToWake().info("Ignoring transition -- prox is active");
        _ignoredTransition(transition);
        return;
    }
    if (const auto assistant = KSWorkspaceAssistantIfMade()) {
        std::string explanation;
        if (!assistant
                 ->mainDisplayPolicyAllowsCapability(KSPolicyAggregatorCapability::LiftToWake, &explanation)
                 .value_or(true)) {
            KSLogLiftToWake().info("Ignoring transition - policy aggregator denied with with reason: %@", explanation);
            _ignoredTransition(transition);
            return;
        }
    }
    const auto lockManager = _lockScreenManager();
    switch (transition) {
    case KSLiftToWakeTransitionNone:
        KSLogLiftToWake().info("Unknown transition!");
        _ignoredTransition(transition);
        return;
    case KSLiftToWakeTransitionSleepToWake:
        if (lockManager->isUILocked()) {
            _wakeFromSleep();
        } else {
            KSLogLiftToWake().info("Resetting idle timer for transition sleep -> wake");
            _backlightController()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceLiftToWake);
        }
        return;
    case KSLiftToWakeTransitionWakeToWake:
        if (lockManager->isUILocked()) {
            KSLogLiftToWake().info("Resetting lock screen idle timer for transition wake -> wake");
            _backlightController()->resetLockScreenIdleTimer();
        } else {
            KSLogLiftToWake().info("Resetting idle timer for transition wake -> wake");
            _backlightController()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceLiftToWake);
        }
        return;
    case KSLiftToWakeTransitionWakeToSleep:
        _sleepIfStillUnused();
        return;
    default:
        return;
    }
}

void KSLiftToWakeManager::_wakeFromSleep() {
    const auto lockManager = _lockScreenManager();
    if (const auto foyer = lockManager->foyerViewController()) {
        foyer->outsideParties().registerExternalEventHandler(sharedFromThis<KSLiftToWakeManager>());
    }
    KSLogLiftToWake().info("Attemping unlock for transition sleep -> wake");
    KSTracePoint(kSleepToWakeUnlockTraceCode);
    lockManager->unlockUIFromSourceWithOptions(KSUnlockSource::LiftToWake,
                                               {.turnOnScreenFirst = true, .startFadeInAnimation = true});
    _significantUserInteractionOccuredSinceWake = false;
}

void KSLiftToWakeManager::_sleepIfStillUnused() {
    const auto lockManager = _lockScreenManager();
    const auto& lockScreen = lockManager->lockScreenViewController();
    const bool mainPageVisible = lockManager->isLockScreenVisible() && lockScreen && lockScreen->isMainPageVisible() &&
                                 !lockManager->isUIUnlocking();
    const auto foyer = lockManager->foyerViewController();
    const bool idleTimerDisabled = foyer && foyer->idleTimer().isDisabled();
    if (_gestureWokeScreen && mainPageVisible && !idleTimerDisabled && !_significantUserInteractionOccuredSinceWake) {
        KSLogLiftToWake().info("Turning screen off for transition wake -> sleep");
        _backlightController()->startFadeOutAnimationFromLockSource(KSLockSource::LiftToWake);
        if (foyer) {
            foyer->outsideParties().unregisterExternalEventHandler(sharedFromThis<KSLiftToWakeManager>());
        }
        return;
    }
    KSLogLiftToWake().info("Not turning screen off for transition wake -> sleep because gestureWokeScreen: %d "
                           "isLockScreenMainPageVisible: %d idleTimerRunning: %d "
                           "significantUserInteractionOccuredSinceWake: %d",
                           _gestureWokeScreen, mainPageVisible, !idleTimerDisabled,
                           _significantUserInteractionOccuredSinceWake);
    _ignoredTransition(KSLiftToWakeTransitionWakeToSleep);
}

KSFoyerParticipantState KSLiftToWakeManager::participantState() const {
    return _liftToWakeController && _liftToWakeController->isEnabled() ? KSFoyerParticipantState::Active
                                                                        : KSFoyerParticipantState::Inactive;
}

bool KSLiftToWakeManager::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (!event || !_gestureWokeScreen) {
        return false;
    }
    if (event->type() != KSFoyerEventType::SignificantUserInteraction && event->type() != KSFoyerEventType::Unlock) {
        return false;
    }
    _significantUserInteractionOccuredSinceWake = true;
    return event->isConsumable();
}

std::string KSLiftToWakeManager::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(_gestureWokeScreen, "gestureWokeScreen");
    builder.appendBoolWithName(_liftToWakeController && _liftToWakeController->isEnabled(), "enabled");
    builder.appendObjectWithName(_liftToWakeController, "liftToWakeController");
    return builder.build();
}
