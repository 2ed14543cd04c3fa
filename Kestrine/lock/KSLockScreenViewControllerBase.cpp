#include "lock/KSLockScreenViewControllerBase.h"

void KSLockScreenViewControllerBase::setPasscodeLockVisibleAnimatedCompletion(bool, bool, Completion completion) {
    if (completion) {
        completion();
    }
}

bool KSLockScreenViewControllerBase::canUIUnlockFromSource(int) const {
    return true;
}

bool KSLockScreenViewControllerBase::canBeDeactivatedForUIUnlockFromSource(int) const {
    return true;
}

void KSLockScreenViewControllerBase::finishUIUnlockFromSource(int) {}

bool KSLockScreenViewControllerBase::shouldAutoUnlockForSource(int) const {
    return false;
}

void KSLockScreenViewControllerBase::prepareForTesselUnlockWithCompletion(Completion completion) {
    if (completion) {
        completion();
    }
}

void KSLockScreenViewControllerBase::setCustomLockScreenActionContext(
    std::shared_ptr<KSLockScreenActionContext> context) {
    if (context != _customContext) {
        _customContext = std::move(context);
    }
}
