#pragma once

#include "telephony/KSDataPlanAccountAlertItem.h"

#include "foundation/Date.h"

// The data plan is about to expire.
class KSDataPlanExpirationAlertItem final : public KSDataPlanAccountAlertItem {
public:
    KSDataPlanExpirationAlertItem(std::optional<std::string> accountURL, Date expirationDate)
        : KSDataPlanAccountAlertItem(std::move(accountURL)), _expirationDate(expirationDate) {}

    const Date& expirationDate() const { return _expirationDate; }
    std::string alertTitle() const override;
    // The time left, in minutes, hours or days.
    std::string alertMessage() const override;

    // The message for a plan that expires `seconds` from now (negative: already past).
    static std::string expirationMessageForTimeInterval(double seconds);

private:
    Date _expirationDate;
};
