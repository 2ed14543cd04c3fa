#include "alerts/KSAlertItem.h"

#include "alerts/KSAlertItemsController.h"

#include <fmt/format.h>

void KSAlertItem::activateAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
    KSAlertItemsController::sharedInstance()->activateAlertItem(alertItem);
}

std::string KSAlertItem::_publicDescription() const {
    return fmt::format("<{}: {}>", className(), static_cast<const void*>(this));
}

void KSAlertItem::didActivate() {
    _everActivated = true;
}

void KSAlertItem::deactivate() {
    KSAlertItemsController::sharedInstance()->deactivateAlertItem(
        std::static_pointer_cast<KSAlertItem>(shared_from_this()));
}
