#include "lock/KSUserAuthenticationController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUserAuthenticationController> KSUserAuthenticationController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSUserAuthenticationController>::get(
        [] { return std::make_shared<KSUserAuthenticationController>(); });
}

std::shared_ptr<KSUserAuthenticationController> KSUserAuthenticationController::sharedInstanceIfExists() {
    return SharedInstance<KSUserAuthenticationController>::ifExists();
}
