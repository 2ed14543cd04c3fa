#pragma once

#include "alerts/KSAlertItem.h"

// Notes on the lock screen that the device has been upgraded to its system
// version, and whether setup runs next. Shown in setup and over the lock
// screen; unlocking takes it away. Main thread only.
class KSSetupUpgradeAlertItem final : public KSAlertItem {
public:
    explicit KSSetupUpgradeAlertItem(bool goingToSetup);

    bool isGoingToSetup() const { return _goingToSetup; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    bool unlocksScreen() const override { return false; }
    bool shouldShowInLockScreen() const override { return true; }
    bool allowLockScreenDismissal() const override { return false; }
    void performUnlockAction() override { deactivate(); }
    // Title and message; unless the actions need the passcode, a close button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    bool _goingToSetup;
};
