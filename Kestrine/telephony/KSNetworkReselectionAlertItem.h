#pragma once

#include "telephony/KSPhoneAlertItem.h"

// The modem lost its network and asks the user to pick one in the carrier
// settings; the network's restriction texts when the last registration was
// refused with a mobility-management cause.
class KSNetworkReselectionAlertItem final : public KSPhoneAlertItem {
public:
    static constexpr const char* kCarrierSettingsURL = "prefs:root=Carrier";

    KSNetworkReselectionAlertItem();

    // Texts chosen again from the registration cause code; when not locked,
    // "DISMISS_ALERT" and the preferred "SETTINGS".
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    std::string lockLabel() const override;
    std::string shortLockLabel() const override;
    void performUnlockAction() override;

private:
    void _showPrefs();
};
