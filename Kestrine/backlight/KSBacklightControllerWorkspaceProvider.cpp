#include "backlight/KSBacklightControllerWorkspaceProvider.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"

namespace {

std::shared_ptr<KSBacklightController> backlightController() {
    return KSShellServices::current().backlight().backlightController();
}

std::shared_ptr<KSOrientationLockManager> orientationLockManager() {
    return KSShellServices::current().backlight().orientationLockManager();
}

} // namespace

float KSBacklightControllerWorkspaceProvider::autoLockTime() const {
    return backlightController()->autoLockTime();
}

float KSBacklightControllerWorkspaceProvider::autoDimTime() const {
    return backlightController()->autoDimTime();
}

bool KSBacklightControllerWorkspaceProvider::screenIsOn() const {
    return backlightController()->screenIsOn();
}

bool KSBacklightControllerWorkspaceProvider::screenIsOnIfMade() const {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn();
}

void KSBacklightControllerWorkspaceProvider::resetIdleTimer() {
    backlightController()->resetIdleTimer();
}

void KSBacklightControllerWorkspaceProvider::resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) {
    backlightController()->resetIdleTimerAndUndimForSource(source);
}

void KSBacklightControllerWorkspaceProvider::setOrientationLockOverrideEnabledForReason(bool enabled,
                                                                                      const std::string& reason) {
    orientationLockManager()->setLockOverrideEnabledForReason(enabled, reason);
}

void KSBacklightControllerWorkspaceProvider::enableOrientationLockOverrideForReasonSuggestOrientation(
    const std::string& reason, TKInterfaceOrientation orientation) {
    orientationLockManager()->enableLockOverrideForReasonSuggestOrientation(reason, orientation);
}

TKInterfaceOrientation KSBacklightControllerWorkspaceProvider::userLockOrientation() const {
    return orientationLockManager()->userLockOrientation();
}

void KSBacklightControllerWorkspaceProvider::restoreOrientationLockFromPrefs() {
    orientationLockManager()->restoreStateFromPrefs();
}
