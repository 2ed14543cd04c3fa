#pragma once

#include "telephony/KSDataPlanAlertItem.h"

#include <optional>
#include <string>

// Setting up or updating a data plan succeeded; one "OK" button, also over the lock screen.
class KSDataPlanCompletionAlertItem final : public KSDataPlanAlertItem {
public:
    KSDataPlanCompletionAlertItem(std::optional<std::string> carrierName, bool newAccount)
        : _carrierName(std::move(carrierName)), _newAccount(newAccount) {}

    const std::optional<std::string>& carrierName() const { return _carrierName; }
    bool isNewAccount() const { return _newAccount; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::optional<std::string> _carrierName;
    bool _newAccount;
};
