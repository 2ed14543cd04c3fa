#include "telephony/KSDataPlanActivationAlertItem.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSDataPlanDisableAlertItem.h"

std::string KSDataPlanActivationAlertItem::alertTitle() const {
    return KSIconLocalizedString(_newAccount ? "DATA_PLAN_NEW_ACCOUNT_TITLE" : "DATA_PLAN_ADD_TITLE");
}

std::string KSDataPlanActivationAlertItem::alertMessage() const {
    return KSIconLocalizedString(_newAccount ? "DATA_PLAN_NEW_ACCOUNT_BODY" : "DATA_PLAN_ADD_EMPTY_BODY");
}

void KSDataPlanActivationAlertItem::notNow() {
    if (_promptToDisable) {
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
            std::make_shared<KSDataPlanDisableAlertItem>());
    }
}
