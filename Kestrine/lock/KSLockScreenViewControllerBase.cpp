#include "lock/KSLockScreenViewControllerBase.h"

#include "lock/KSLockScreenActionContext.h"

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

void KSLockScreenViewControllerBase::finishUIUnlockFromSource(int) {
    // The action waiting for this unlock runs once, now that the lock screen goes.
    if (const auto context = _customLockScreenActionContext()) {
        setCustomLockScreenActionContext(nullptr);
        if (context->action()) {
            context->action()();
        }
    }
}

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
