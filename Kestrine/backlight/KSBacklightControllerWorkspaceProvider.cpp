/*
 * Forwards backlight and orientation-lock calls to the two managers behind them, looking the
 * manager up in the shell services on each call instead of caching it. Most calls dereference the
 * manager at once, so it has to be there. Three state queries use the IfExists lookups instead and
 * answer false when there is no manager. The minimum brightness goes through neither manager, but
 * to a free function.
 */
#include "backlight/KSBacklightControllerWorkspaceProvider.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"

std::shared_ptr<KSBacklightController> KSBacklightControllerWorkspaceProvider::_backlightController() const {
    return _services.backlight().backlightController();
}

std::shared_ptr<KSOrientationLockManager>
KSBacklightControllerWorkspaceProvider::_orientationLockManager() const {
    return _services.backlight().orientationLockManager();
}

// A result of -1 means never, so test for it before comparing: taken as a length it would be
// shorter than any real time.
float KSBacklightControllerWorkspaceProvider::autoLockTime() const {
    return _backlightController()->autoLockTime();
}

float KSBacklightControllerWorkspaceProvider::autoDimTime() const {
    return _backlightController()->autoDimTime();
}

bool KSBacklightControllerWorkspaceProvider::screenIsOn() const {
    return _backlightController()->screenIsOn();
}

// False means either a dark screen or no controller yet; screenIsOn needs the controller.
bool KSBacklightControllerWorkspaceProvider::screenIsOnIfMade() const {
    const auto backlight = _services.backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn();
}

void KSBacklightControllerWorkspaceProvider::resetIdleTimer() {
    _backlightController()->resetIdleTimer();
}

void KSBacklightControllerWorkspaceProvider::resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) {
    _backlightController()->resetIdleTimerAndUndimForSource(source);
}

// The flag starts out false in a new controller, so answering false without one gives the same
// result.
bool KSBacklightControllerWorkspaceProvider::isPendingScreenUnblankAfterCACommit() const {
    const auto backlight = _services.backlight().backlightControllerIfExists();
    return backlight && backlight->isPendingScreenUnblankAfterCACommit();
}

// Keep the argument order: bool and float convert silently, so passing (0.5f, true) would compile
// as animated at level 1.
void KSBacklightControllerWorkspaceProvider::setMinimumBrightnessLevel(bool animated, float level) {
    KSSetMinimumBrightnessLevel(animated, level);
}

void KSBacklightControllerWorkspaceProvider::setOrientationLockOverrideEnabledForReason(bool enabled,
                                                                                      const std::string& reason) {
    _orientationLockManager()->setLockOverrideEnabledForReason(enabled, reason);
}

void KSBacklightControllerWorkspaceProvider::enableOrientationLockOverrideForReasonSuggestOrientation(
    const std::string& reason, TKInterfaceOrientation orientation) {
    _orientationLockManager()->enableLockOverrideForReasonSuggestOrientation(reason, orientation);
}

// False does not tell a missing manager from one without an override.
bool KSBacklightControllerWorkspaceProvider::orientationLockOverrideEnabled() const {
    const auto orientationLock = _services.backlight().orientationLockManagerIfExists();
    return orientationLock && orientationLock->lockOverrideEnabled();
}

TKInterfaceOrientation KSBacklightControllerWorkspaceProvider::userLockOrientation() const {
    return _orientationLockManager()->userLockOrientation();
}

void KSBacklightControllerWorkspaceProvider::restoreOrientationLockFromPrefs() {
    _orientationLockManager()->restoreStateFromPrefs();
}
