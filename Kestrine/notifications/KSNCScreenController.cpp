#include "notifications/KSNCScreenController.h"

#include "backlight/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "core/KSLog.h"
#include "core/KSUILockOptions.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

namespace {
// Unlock source of a notification.
constexpr int kUnlockSourceNotification = 10;
} // namespace

KSNCScreenController::KSNCScreenController(std::shared_ptr<KSBacklightController> backlightController,
                                           std::shared_ptr<KSLockScreenManager> lockScreenManager,
                                           std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
                                           std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator)
    : _backlightController(std::move(backlightController)), _lockScreenManager(std::move(lockScreenManager)),
      _lockStateAggregator(std::move(lockStateAggregator)),
      _quietModeStateAggregator(std::move(quietModeStateAggregator)) {}

bool KSNCScreenController::canTurnOnScreenForNotificationRequest(const NCNotificationRequestRef& request) const {
    const bool hasRequest = request != nullptr;
    const bool canTurnOnDisplay = hasRequest && request->options().canTurnOnDisplay;
    const bool quietModeActive = _isQuietModeEnabledAndActive();
    const bool overridesQuietMode = hasRequest && request->options().overridesQuietMode;
    const auto application = KSApp();
    const bool caseLatched = application && application->caseIsEnabledAndLatched();
    const bool lostMode = _lockScreenManager && _lockScreenManager->isInLostMode();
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
    const bool screenIsOn = _backlightController && _backlightController->screenIsOn();
    NCLogDispatch().info("Turn on screen for notification %{public}@ [ overridesPocketMode: %d screenIsOn: %d ]",
                         NCLogDigest(request->notificationIdentifier()), request->options().overridesPocketMode,
                         screenIsOn);
    _turnOnScreen();
}

void KSNCScreenController::turnOnScreenIfPossibleForNotificationRequest(const NCNotificationRequestRef& request) {
    if (canTurnOnScreenForNotificationRequest(request)) {
        turnOnScreenForNotificationRequest(request);
    }
}

void KSNCScreenController::resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request || !request->options().preventsAutomaticLock || !_backlightController) {
        return;
    }
    NCLogDispatch().info("Reset idle timer for notification %{public}@", NCLogDigest(request->notificationIdentifier()));
    _backlightController->resetIdleTimer();
}

void KSNCScreenController::_turnOnScreen() {
    if (_isDeviceUILocked()) {
        const bool screenIsOn = _backlightController && _backlightController->screenIsOn();
        KSLogCommon().log("Reset idle timer [ doFadeIn: %d ]", !screenIsOn);
        if (_lockScreenManager) {
            // The lock screen comes up with the screen on first, fading in only from a dark screen.
            _lockScreenManager->unlockUIFromSourceWithOptions(
                kUnlockSourceNotification, Value{{kKSUIUnlockOptionsTurnOnScreenFirstKey, Value(true)},
                                                 {kKSUIUnlockOptionsStartFadeInAnimation, Value(!screenIsOn)}});
        }
        return;
    }
    KSLogCommon().log("Reset idle timer");
    if (_backlightController) {
        _backlightController->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceNotification);
    }
}

bool KSNCScreenController::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

bool KSNCScreenController::_isDeviceUILocked() const {
    return _lockStateAggregator && _lockStateAggregator->hasAnyLockState();
}
