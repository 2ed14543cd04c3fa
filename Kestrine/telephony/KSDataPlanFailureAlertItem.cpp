#include "telephony/KSDataPlanFailureAlertItem.h"

#include "icons/KSIconStrings.h"

std::string KSDataPlanFailureAlertItem::alertTitle() const {
    return KSIconLocalizedString("DATA_PLAN_FAILED_TITLE");
}

std::string KSDataPlanFailureAlertItem::alertMessage() const {
    return KSIconStringWithName(KSIconLocalizedString(_newAccount ? "DATA_PLAN_FAILED_ACTIVATE_FORMAT"
                                                                  : "DATA_PLAN_FAILED_UPDATE_FORMAT"),
                                _carrierName.value_or(std::string()));
}

std::string KSDataPlanFailureAlertItem::laterButtonTitle() const {
    return KSIconLocalizedString("DATA_PLAN_FAILED_TRY_LATER");
}

std::string KSDataPlanFailureAlertItem::nowButtonTitle() const {
    return KSIconLocalizedString("DATA_PLAN_FAILED_TRY_AGAIN");
}
