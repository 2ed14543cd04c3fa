#include "telephony/KSDataPlanUsageAlertItem.h"

#include "base/KSPercentFormatting.h"
#include "icons/KSIconStrings.h"

std::string KSDataPlanUsageAlertItem::alertTitle() const {
    return KSIconLocalizedString("DATA_PLAN_ADD_TITLE");
}

std::string KSDataPlanUsageAlertItem::alertMessage() const {
    if (_remainingPortion > 0.01f) {
        return KSIconStringWithName(KSIconLocalizedString("DATA_PLAN_ADD_LOW_BODY"),
                                    KSFormattedPercentStringForNumber(_remainingPortion));
    }
    return KSIconLocalizedString("DATA_PLAN_ADD_EMPTY_BODY");
}
