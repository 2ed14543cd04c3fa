/*
 * Passes the disappearance of an item's alert on to the weakly held delegate, after the toolkit's
 * own handling; a delegate already gone is skipped.
 */
#include "alerts/KSAlertController.h"

#include "alerts/KSAlertItem.h"

KSAlertController::KSAlertController(const std::shared_ptr<KSAlertItem>& alertItem) : _alertItem(alertItem) {}

void KSAlertController::viewDidDisappear(bool animated) {
    TKAlertController::viewDidDisappear(animated);
    if (const std::shared_ptr<KSAlertControllerDelegate> delegate = _delegate.lock()) {
        delegate->alertControllerDidDisappear(sharedFromThis<KSAlertController>());
    }
}
