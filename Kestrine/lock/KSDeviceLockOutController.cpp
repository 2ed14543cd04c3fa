#include "lock/KSDeviceLockOutController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSDeviceLockOutController> KSDeviceLockOutController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSDeviceLockOutController>::get(
        [] { return std::make_shared<KSDeviceLockOutController>(); });
}

std::shared_ptr<KSDeviceLockOutController> KSDeviceLockOutController::sharedInstanceIfExists() {
    return SharedInstance<KSDeviceLockOutController>::ifExists();
}
