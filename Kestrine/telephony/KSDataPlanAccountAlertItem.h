#pragma once

#include "telephony/KSDataPlanAlertItem.h"

#include <optional>
#include <string>

// A data-plan alert that can take the user to the carrier's account page in
// the data-activation application; "later" and "now" buttons.
class KSDataPlanAccountAlertItem : public KSDataPlanAlertItem, public KSDataPlanAlertActions {
public:
    explicit KSDataPlanAccountAlertItem(std::optional<std::string> accountURL)
        : _accountURL(std::move(accountURL)) {}

    const std::optional<std::string>& accountURL() const { return _accountURL; }
    void setAccountURL(std::optional<std::string> url) { _accountURL = std::move(url); }

    // The buttons, unless locked; kinds call it first, then set their texts.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void notNow() override {}
    // Launches the data-activation application in the background with the account URL.
    void takeAction() override;

    virtual std::string laterButtonTitle() const;
    virtual std::string nowButtonTitle() const;

private:
    std::optional<std::string> _accountURL;
};
