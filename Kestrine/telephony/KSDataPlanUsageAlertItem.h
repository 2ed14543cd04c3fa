#pragma once

#include "telephony/KSDataPlanAccountAlertItem.h"

// The data plan is nearly or wholly used up.
class KSDataPlanUsageAlertItem final : public KSDataPlanAccountAlertItem {
public:
    // `remainingPortion`: the part of the plan left, 0 to 1.
    KSDataPlanUsageAlertItem(std::optional<std::string> accountURL, float remainingPortion)
        : KSDataPlanAccountAlertItem(std::move(accountURL)), _remainingPortion(remainingPortion) {}

    float remainingPortion() const { return _remainingPortion; }
    std::string alertTitle() const override;
    // The percentage left while more than 0.01 is left; else the empty text.
    std::string alertMessage() const override;

private:
    float _remainingPortion;
};
