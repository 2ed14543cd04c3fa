#include "lock/KSLockStateAggregator.h"

#include "core/Kestrine.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSLockStateAggregator> KSLockStateAggregator::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSLockStateAggregator>::get(
        [] { return std::make_shared<KSLockStateAggregator>(); });
}

std::uint64_t KSLockStateAggregator::lockState() const {
    std::uint64_t state = 0;
    if (const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
        lockScreenManager && lockScreenManager->isUILocked()) {
        state |= kUILocked;
    }
    if (const auto application = KSApp()) {
        if (const auto& authentication = application->authenticationController();
            authentication && !authentication->isAuthenticated()) {
            state |= kPasscodeLocked;
        }
        if (const auto& lockOut = application->lockOutController(); lockOut && lockOut->isBlocked()) {
            state |= kBlocked;
        }
    }
    return state;
}
