#include "notifications/KSNCScreenController.h"

#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSUILockOptions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "power/PowerAssertions.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <fmt/format.h>

namespace {
// Unlock source of a notification.
// How long the pocket query may take.
constexpr TimeInterval kPocketQueryTimeout = 0.3;
// How long a notification keeps the lock screen lit, and waits for the device
// to leave the pocket.
constexpr TimeInterval kNotificationWakeInterval =
    KSBacklightController::kDefaultLockScreenDimIntervalWhenNotificationsPresent;
constexpr const char* kCancelOutOfPocketMessage = "_cancelTurnOnScreenForOutOfPocketEvents";
// Numbers the power assertions' names; main thread only.
int powerAssertionCount = 0;
} // namespace

KSNCScreenController::KSNCScreenController(std::shared_ptr<KSBacklightController> backlightController,
                                           std::weak_ptr<KSLockScreenManager> lockScreenManager,
                                           std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
                                           std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator)
    : _backlightController(std::move(backlightController)), _lockScreenManager(std::move(lockScreenManager)),
      _lockStateAggregator(std::move(lockStateAggregator)),
      _quietModeStateAggregator(std::move(quietModeStateAggregator)), _delayedMessages(RunLoop::main()) {}

bool KSNCScreenController::canTurnOnScreenForNotificationRequest(const NCNotificationRequestRef& request) const {
    const bool hasRequest = request != nullptr;
    const bool canTurnOnDisplay = hasRequest && request->options().canTurnOnDisplay;
    const bool quietModeActive = _isQuietModeEnabledAndActive();
    const bool overridesQuietMode = hasRequest && request->options().overridesQuietMode;
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const bool caseLatched = host && host->caseIsEnabledAndLatched();
    const auto lockScreenManager = _lockScreenManager.lock();
    const bool lostMode = lockScreenManager && lockScreenManager->isInLostMode();
    const bool uiLocked = _isDeviceUILocked();
    const bool alertsWhenLocked = hasRequest && request->options().alertsWhenLocked;
    const bool toLockScreen =
        hasRequest && request->requestDestinations().contains(NCNotificationDestinationLockScreen);
    const bool toBanner = hasRequest && request->requestDestinations().contains(NCNotificationDestinationBanner);
    const bool result = canTurnOnDisplay && (!quietModeActive || overridesQuietMode) && !caseLatched && !lostMode &&
                        (uiLocked ? alertsWhenLocked && toLockScreen : toBanner);
    NCLogDispatch().info("Screen can be turned on for notification %{public}@: %d [ hasRequest: %d canTurnOnDisplay: "
                         "%d isQuietModeEnabledAndActive: %d overridesQuietMode: %d caseIsEnabledAndLatched: %d "
                         "isInLostMode: %d isDeviceUILocked: %d alertsWhenLocked: %d sentToLockScreenDestination: %d "
                         "sentToBannerDestination: %d ]",
                         hasRequest ? NCLogDigest(request->notificationIdentifier()) : std::string("(null)"), result,
                         hasRequest, canTurnOnDisplay, quietModeActive, overridesQuietMode, caseLatched, lostMode,
                         uiLocked, alertsWhenLocked, toLockScreen, toBanner);
    return result;
}

void KSNCScreenController::turnOnScreenForNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    const auto backlightController = _backlightController.lock();
    const bool screenIsOn = backlightController && backlightController->screenIsOn();
    NCLogDispatch().info("Turn on screen for notification %{public}@ [ overridesPocketMode: %d screenIsOn: %d ]",
                         NCLogDigest(request->notificationIdentifier()), request->options().overridesPocketMode,
                         screenIsOn);
    if (request->options().overridesPocketMode || screenIsOn) {
        _turnOnScreen();
    } else {
        _turnOnScreenForPocketMode();
    }
}

void KSNCScreenController::_turnOnScreenForPocketMode() {
    _pocketStateManager->setDelegate(std::dynamic_pointer_cast<CMPocketStateDelegate>(shared_from_this()));
    KSLogCommon().info("PocketStateManager: query state");
    const std::weak_ptr<KSNCScreenController> weakSelf = sharedFromThis<KSNCScreenController>();
    _pocketStateManager->queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(
        DispatchQueue::main(), kNotificationWakeInterval, kPocketQueryTimeout, [weakSelf](CMPocketState state) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            KSLogCommon().info("PocketStateManager: query responded with state: %ld", static_cast<long>(state));
            if (_ks_isScreenObscuredInPocketState(state)) {
                self->_turnOnScreenForOutOfPocketEventBeforeTimeInterval(kNotificationWakeInterval);
            } else {
                self->_turnOnScreen();
            }
        });
}

void KSNCScreenController::_turnOnScreenForOutOfPocketEventBeforeTimeInterval(TimeInterval interval) {
    KSLogCommon().info("PocketStateManager: turn on screen for out of pocket event before %lf", interval);
    _turnOnScreenForOutOfPocketEvent = true;
    _createPowerAssertion();
    _delayedMessages.cancelPreviousPerformRequests(this, kCancelOutOfPocketMessage, Value());
    const std::weak_ptr<KSNCScreenController> weakSelf = sharedFromThis<KSNCScreenController>();
    _delayedMessages.performAfterDelay(this, kCancelOutOfPocketMessage, Value(), interval, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_cancelTurnOnScreenForOutOfPocketEvents();
        }
    });
}

void KSNCScreenController::pocketStateManagerDidUpdateState(CMPocketStateManager&, CMPocketState state) {
    KSLogCommon().info("pocketStateManager:didUpdateState:%ld", static_cast<long>(state));
    if (_ks_isScreenObscuredInPocketState(state)) {
        return;
    }
    const std::weak_ptr<KSNCScreenController> weakSelf = sharedFromThis<KSNCScreenController>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_turnOnScreenForOutOfPocketEventIfNecessary();
        }
    });
}

void KSNCScreenController::_turnOnScreenForOutOfPocketEventIfNecessary() {
    if (!_turnOnScreenForOutOfPocketEvent) {
        return;
    }
    KSLogCommon().info("PocketStateManager: turn on screen for out of pocket event");
    _turnOnScreen();
    _cancelTurnOnScreenForOutOfPocketEvents();
    _delayedMessages.cancelPreviousPerformRequests(this, kCancelOutOfPocketMessage, Value());
}

void KSNCScreenController::_cancelTurnOnScreenForOutOfPocketEvents() {
    _releasePowerAssertion();
    _turnOnScreenForOutOfPocketEvent = false;
}

void KSNCScreenController::_createPowerAssertion() {
    if (_powerAssertionID != 0) {
        return;
    }
    KSLogCommon().info("About to take out a power assertion so we keep the device awake while we wait to see if it "
                       "is removed from the pocket");
    _powerAssertionName = fmt::format("com.orvane.kestrine.pocketNotification.{}", ++powerAssertionCount);
    const Value properties{{"AssertType", Value("NoIdleSleepAssertion")},
                           {"AssertLevel", Value(std::int64_t{255})},
                           {"AssertName", Value(_powerAssertionName)}};
    std::uint32_t identifier = 0;
    const int status = PowerAssertions::sharedInstance()->createWithProperties(properties, identifier);
    if (status != PowerAssertions::kSuccess) {
        KSLogCommon().error("Unable to take power assertion with name %{public}@ - returned %#x", _powerAssertionName,
                            status);
        return;
    }
    _powerAssertionID = identifier;
}

void KSNCScreenController::_releasePowerAssertion() {
    if (_powerAssertionID == 0) {
        return;
    }
    KSLogCommon().info("Releasing power assertion: %@", _powerAssertionName);
    PowerAssertions::sharedInstance()->release(_powerAssertionID);
    _powerAssertionID = 0;
    _powerAssertionName.clear();
}

void KSNCScreenController::turnOnScreenIfPossibleForNotificationRequest(const NCNotificationRequestRef& request) {
    if (canTurnOnScreenForNotificationRequest(request)) {
        turnOnScreenForNotificationRequest(request);
    }
}

void KSNCScreenController::resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request) {
    const auto backlightController = _backlightController.lock();
    if (!request || !request->options().preventsAutomaticLock || !backlightController) {
        return;
    }
    NCLogDispatch().info("Reset idle timer for notification %{public}@", NCLogDigest(request->notificationIdentifier()));
    backlightController->resetIdleTimer();
}

void KSNCScreenController::_turnOnScreen() {
    const auto backlightController = _backlightController.lock();
    if (_isDeviceUILocked()) {
        const bool screenIsOn = backlightController && backlightController->screenIsOn();
        KSLogCommon().log("Reset idle timer [ doFadeIn: %d ]", !screenIsOn);
        if (const auto lockScreenManager = _lockScreenManager.lock()) {
            // The lock screen comes up with the screen on first, fading in only from a dark screen.
            lockScreenManager->unlockUIFromSourceWithOptions(
                KSUnlockSource::Notification,
                {.turnOnScreenFirst = true, .startFadeInAnimation = !screenIsOn});
        }
        if (backlightController) {
            backlightController->resetLockScreenIdleTimerWithDuration(kNotificationWakeInterval);
        }
        return;
    }
    KSLogCommon().log("Reset idle timer");
    if (backlightController) {
        backlightController->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceNotification);
    }
}

bool KSNCScreenController::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

bool KSNCScreenController::_isDeviceUILocked() const {
    const auto lockStateAggregator = _lockStateAggregator.lock();
    return lockStateAggregator && lockStateAggregator->hasAnyLockState();
}
