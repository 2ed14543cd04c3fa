#include "legacylock/KSLockScreenViewController.h"

#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenActionContext.h"

void KSLockScreenViewController::setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated,
                                                                          Completion completion) {
    _passcodeLockVisible = visible;
    KSLockScreenViewControllerBase::setPasscodeLockVisibleAnimatedCompletion(visible, animated, std::move(completion));
}

void KSLockScreenViewController::setInScreenOffModeForAutoUnlock(bool screenOff, bool) {
    _inScreenOffMode = screenOff;
}

bool KSLockScreenViewController::shouldAutoUnlockForSource(int source) const {
    return source == 3 || source == 22;
}

bool KSLockScreenViewController::requiresPasscodeInputForUIUnlockFromSourceWithOptions(int, const Value&) const {
    return KSDeviceLockOutController::sharedInstance()->isLockedOut();
}

void KSLockScreenViewController::finishUIUnlockFromSource(int source) {
    _passcodeLockVisible = false;
    KSLockScreenViewControllerBase::finishUIUnlockFromSource(source);
}
