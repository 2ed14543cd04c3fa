#pragma once

#include "lock/KSLockScreenViewControllerBase.h"

#include "foundation/Value.h"

// The older lock screen, shown when the cover pages are off: it keeps its
// passcode and screen-off state, needs the passcode while the user has not
// proved who they are, and unlocks on its own for the cover accessory and a
// fingerprint match.
class KSLockScreenViewController : public KSLockScreenViewControllerBase {
public:
    KSLockScreenViewController() = default;

    bool isPasscodeLockVisible() const override { return _passcodeLockVisible; }
    void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated, Completion completion) override;
    bool isInScreenOffMode() const override { return _inScreenOffMode; }
    void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) override;
    // YES for the cover accessory (3) and a fingerprint match (22).
    bool shouldAutoUnlockForSource(int source) const override;
    // The passcode goes away with the lock screen, and the custom action
    // context's action runs.
    void finishUIUnlockFromSource(int source) override;

    // Sent by the lock manager to this controller only.
    bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(int source, const Value& options) const;
    bool wantsToAnimateFromPasscodeLockOnFailedPasscodeAttemptAndBlocked() const { return true; }

private:
    bool _passcodeLockVisible = false;
    bool _inScreenOffMode = false;
};
