/*
 * Gates a bulletin action on the passcode lock and hands the completion over only when an unlock
 * is requested.
 */
#include "banners/KSBulletinActionUnlock.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSLockStateAggregator.h"

bool KSBulletinActionUnlockIfNeeded(const std::string& requesterName, bool needsUnlock,
                                    std::function<void(bool unlocked)> completion) {
    // The lock state is a bit mask, so the passcode bit alone is tested and other bits do not
    // matter. An action that needs no unlock skips reading the state.
    if (!needsUnlock || (KSShellServices::current().lock().lockStateAggregator()->lockState() &
                         KSLockStateAggregator::kPasscodeLocked) == 0) {
        return false;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(2);
    request->setName(requesterName);
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(request,
                                                                                std::move(completion));
    return true;
}
