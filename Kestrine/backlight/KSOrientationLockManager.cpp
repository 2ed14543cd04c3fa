#include "backlight/KSOrientationLockManager.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSOrientationLockManager> KSOrientationLockManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSOrientationLockManager>::get(
        [] { return std::make_shared<KSOrientationLockManager>(); });
}

std::shared_ptr<KSOrientationLockManager> KSOrientationLockManager::sharedInstanceIfExists() {
    return SharedInstance<KSOrientationLockManager>::ifExists();
}

void KSOrientationLockManager::setLockOverrideEnabledForReason(bool enabled, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        KSLogCommon().error("Refusing a rotation-lock override without a reason");
        return;
    }
    if (enabled) {
        _lockOverrideReasons.insert(reason);
    } else {
        _lockOverrideReasons.erase(reason);
    }
}
