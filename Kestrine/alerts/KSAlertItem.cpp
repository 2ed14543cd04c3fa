/*
 * Links an alert item to the shared alert-item controller, which carries out its activation and
 * deactivation, and manages the alert controller that displays its text.
 */
#include "alerts/KSAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"

#include <fmt/format.h>

void KSAlertItem::activateAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(alertItem);
}

std::string KSAlertItem::publicDescription() const {
    return fmt::format("<{}: {}>", className(), static_cast<const void*>(this));
}

void KSAlertItem::didActivate() {
    // Set once and not reset on take-down, so it tells whether the item was ever shown, not
    // whether it is showing now.
    _everActivated = true;
}

void KSAlertItem::deactivate() {
    KSShellServices::current().alerts().alertItemsController()->deactivateAlertItem(
        std::static_pointer_cast<KSAlertItem>(shared_from_this()));
}

std::shared_ptr<KSAlertController>
KSAlertItem::prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(bool locked,
                                                                                bool requirePasscodeForActions) {
    // Goes through the virtual method so that a kind's own clean-up runs for the old controller
    // too.
    clearAlertController();
    _currentAlertController = std::make_shared<KSAlertController>(std::static_pointer_cast<KSAlertItem>(shared_from_this()));
    // The new controller must be stored first, because this hook fills it through
    // _currentAlertController, which the base version dereferences unchecked.
    configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    return _currentAlertController;
}

void KSAlertItem::configureRequirePasscodeForActions(bool, bool) {
    _currentAlertController->setAlertTitle(alertTitle());
    _currentAlertController->setMessage(alertMessage());
}

void KSAlertItem::clearAlertController() { _currentAlertController.reset(); }
