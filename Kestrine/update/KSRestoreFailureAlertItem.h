#pragma once

#include "alerts/KSAlertItem.h"

// Shown when a restore from a computer failed (its backup agent died): the
// device must restart, from the alert's one button or from an unlock. Shows
// on the lock screen and in setup; the home button may dismiss it. Main
// thread only.
class KSRestoreFailureAlertItem final : public KSAlertItem {
public:
    static constexpr double kRestartDelay = 1.0;

    KSRestoreFailureAlertItem();

    std::string alertMessage() const override;
    bool forcesModalAlertAppearance() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }
    bool shouldShowInLockScreen() const override { return true; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void performUnlockAction() override;

private:
    // Reboots 1 s later.
    static void _restart();

    friend class KSRestoreFailureAlertItemTestApi;
};
