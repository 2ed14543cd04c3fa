#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"

// An alert that an installation could not go ahead. Dismissed without any of
// its buttons (other than to wait in the pending queue), it brings the install
// alert back after the default duration. Shown in setup. Main thread only.
class KSBaseSoftwareUpdateInstallFailureAlertItem : public KSBaseSoftwareUpdateAlertItem {
public:
    using KSBaseSoftwareUpdateAlertItem::KSBaseSoftwareUpdateAlertItem;

    bool actionTaken() const { return _actionTaken; }
    void setActionTaken(bool taken) { _actionTaken = taken; }

    bool forcesModalAlertAppearance() const override { return false; }
    bool shouldShowInLockScreen() const override { return true; }
    bool dismissOnLock() const override { return false; }
    bool allowMenuButtonDismissal() const override { return false; }
    bool reappearsAfterLock() const override { return true; }
    bool allowInSetup() const override { return true; }
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;

protected:
    // Remind me later: the install alert comes back after the default
    // duration, or a week later when `week`.
    void _remindMeLater(bool week);
    // Retry: installs now.
    void _installNow();
    // The two buttons, unless configured for the locked device.
    void _addRemindMeLaterAndRetryButtons(bool locked, bool weekReminder);

private:
    bool _actionTaken = false;
};
