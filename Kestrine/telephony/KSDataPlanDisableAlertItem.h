#pragma once

#include "telephony/KSDataPlanAlertItem.h"

// Offers to stop the data-plan prompts in the mobile-data settings.
class KSDataPlanDisableAlertItem final : public KSDataPlanAlertItem {
public:
    static constexpr const char* kMobileDataSettingsURL = "prefs:root=MOBILE_DATA_SETTINGS_ID";

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    void showSettings();
};
