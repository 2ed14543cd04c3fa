/*
 * Copies an alert's title, message and button label into a list row once, when the row is built,
 * and carries a press of the button back to the alert. The press acts only if the button was
 * showing at that time.
 */
#include "legacylock/KSAwaySystemAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItem.h"
#include "base/KSShellServices.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSDeviceAccessHost.h"

KSAwaySystemAlertItem::KSAwaySystemAlertItem(const std::shared_ptr<KSAlertItem>& alert) {
    _setCurrentAlert(alert);
}

void KSAwaySystemAlertItem::_setCurrentAlert(const std::shared_ptr<KSAlertItem>& alert) {
    // A null alert leaves the row with empty texts and no button.
    if (!alert || alert == _currentAlert) {
        return;
    }
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool locked = lockScreenManager && lockScreenManager->isUILocked();
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const bool lockedOut = host && host->lockOutController() && host->lockOutController()->isLockedOut();
    const auto controller =
        alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(locked, lockedOut);
    // Without a controller the texts come from the alert itself, and the row then gets no button.
    _title = controller ? controller->title() : alert->alertTitle();
    _message = controller ? controller->message() : alert->alertMessage();
    _currentAlert = alert;
    // True only with both a controller and a preferred action, so the label below can dereference
    // them unchecked.
    _showingButton = alert->displayActionButtonOnLockScreen() && controller && controller->preferredAction();
    setButtonLabel(_showingButton ? std::optional<std::string>(controller->preferredAction()->title())
                                  : std::nullopt);
}

void KSAwaySystemAlertItem::buttonPressed() {
    if (!_showingButton || !_currentAlert) {
        return;
    }
    // The controller is asked for again, since the row keeps only the alert; it or its action may
    // be gone by now, and the alert is still deactivated.
    const auto controller = _currentAlert->alertController();
    if (controller && controller->preferredAction()) {
        controller->preferredAction()->invokeHandler();
    }
    _currentAlert->deactivate();
}
