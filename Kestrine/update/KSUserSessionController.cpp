#include "update/KSUserSessionController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUserSessionController> KSUserSessionController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSUserSessionController>::get(
        [] { return std::make_shared<KSUserSessionController>(); });
}

std::shared_ptr<KSUserSessionController> KSUserSessionController::sharedInstanceIfExists() {
    return SharedInstance<KSUserSessionController>::ifExists();
}
