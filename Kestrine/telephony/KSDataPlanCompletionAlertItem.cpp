#include "telephony/KSDataPlanCompletionAlertItem.h"

#include "icons/KSIconStrings.h"

std::string KSDataPlanCompletionAlertItem::alertTitle() const {
    return KSIconLocalizedString(_newAccount ? "DATA_PLAN_ACTIVATED_TITLE" : "DATA_PLAN_UPDATED_TITLE");
}

std::string KSDataPlanCompletionAlertItem::alertMessage() const {
    return KSIconStringWithName(
        KSIconLocalizedString(_newAccount ? "DATA_PLAN_ACTIVATED_FORMAT" : "DATA_PLAN_UPDATED_FORMAT"),
        _carrierName.value_or(std::string()));
}

void KSDataPlanCompletionAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                       bool requirePasscodeForActions) {
    KSDataPlanAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _addButton(KSIconLocalizedString("OK"), nullptr);
}
