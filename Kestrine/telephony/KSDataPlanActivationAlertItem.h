#pragma once

#include "telephony/KSDataPlanAccountAlertItem.h"

// The device has no data plan: offers to set one up. Declining one made to
// prompt for it offers to stop these prompts.
class KSDataPlanActivationAlertItem final : public KSDataPlanAccountAlertItem {
public:
    KSDataPlanActivationAlertItem(std::optional<std::string> accountURL, bool newAccount,
                                  bool promptToDisable)
        : KSDataPlanAccountAlertItem(std::move(accountURL)), _newAccount(newAccount),
          _promptToDisable(promptToDisable) {}

    bool isNewAccount() const { return _newAccount; }
    bool promptsToDisable() const { return _promptToDisable; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    // Offers to disable the prompts when asked to.
    void notNow() override;

private:
    bool _newAccount;
    bool _promptToDisable;
};
