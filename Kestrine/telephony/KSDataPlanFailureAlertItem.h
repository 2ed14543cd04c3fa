#pragma once

#include "telephony/KSDataPlanAccountAlertItem.h"

// Setting up or updating a data plan failed; offers to try again.
class KSDataPlanFailureAlertItem final : public KSDataPlanAccountAlertItem {
public:
    KSDataPlanFailureAlertItem(std::optional<std::string> accountURL, std::optional<std::string> carrierName,
                               bool newAccount)
        : KSDataPlanAccountAlertItem(std::move(accountURL)), _carrierName(std::move(carrierName)),
          _newAccount(newAccount) {}

    const std::optional<std::string>& carrierName() const { return _carrierName; }
    bool isNewAccount() const { return _newAccount; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    std::string laterButtonTitle() const override;
    std::string nowButtonTitle() const override;

private:
    std::optional<std::string> _carrierName;
    bool _newAccount;
};
