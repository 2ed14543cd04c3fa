#include "telephony/KSDataPlanAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"

void KSDataPlanAlertItem::didDeactivateForReason(KSAlertItemDeactivateReason reason) {
    const auto controller = alertController();
    if (KSAlertItemIsUserDeactivate(reason) && controller && controller->actions().empty()) {
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
            sharedFromThis<KSDataPlanAlertItem>());
    }
    KSAlertItem::didDeactivateForReason(reason);
}

void KSDataPlanAlertItem::_addButton(const std::string& title, std::function<void()> action) {
    const std::weak_ptr<KSDataPlanAlertItem> weakSelf = sharedFromThis<KSDataPlanAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        title, TKAlertActionStyle::Default, [weakSelf, action = std::move(action)](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
            if (action) {
                action();
            }
        }));
}
