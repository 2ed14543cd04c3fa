#include "lock/KSLockScreenManager.h"

#include "core/KSLog.h"
#include "lock/KSLockScreenUnlockRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <string>

std::shared_ptr<KSLockScreenManager> KSLockScreenManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSLockScreenManager>::get([] { return std::make_shared<KSLockScreenManager>(); });
}

std::shared_ptr<KSLockScreenManager> KSLockScreenManager::sharedInstanceIfExists() {
    return SharedInstance<KSLockScreenManager>::ifExists();
}

void KSLockScreenManager::lockUIFromSourceWithOptions(int source, const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    (void)options;
    KSLogCommon().log("LockUI from source: %{public}@", std::to_string(source));
    _isUILocked = true;
    _hasUIEverBeenLocked = true;
}

void KSLockScreenManager::unlockUIFromSourceWithOptions(int source, const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    (void)options;
    KSLogCommon().log("UnlockUI from source: %{public}@", std::to_string(source));
    _isUILocked = false;
}

void KSLockScreenManager::unlockWithRequestCompletion(
    const std::shared_ptr<const KSLockScreenUnlockRequest>& request, const UnlockCompletion& completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request);
    KSLogCommon().log("Unlock request: %{public}@", request);
    unlockUIFromSourceWithOptions(request->source(), Value::Dictionary());
    if (completion) {
        completion(!_isUILocked);
    }
}
